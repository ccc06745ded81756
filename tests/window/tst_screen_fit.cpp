// The window on screens of several sizes (the offscreen screens of tests/support/screens.json):
// where the available area holds it, the stored size, centred; where not, inside the area, and
// every control of every sheet can be scrolled into view. The call log's window inside the area
// too, beside the panel where there is room.
#include "FakeBridge.h"
#include "WindowTestSupport.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QWindow>

namespace {

QScreen *ScreenNamed(const QString &name)
{
  for (QScreen *screen : QGuiApplication::screens())
    if (screen->name() == name)
      return screen;
  qFatal("no screen %s", qPrintable(name));
}

// The form, placed on the screen and shown.
void PlaceAndShow(TForm1 &form, QScreen *screen)
{
  form.setScreen(screen);
  form.PlaceOnScreen();
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
}

// The size of the part of the control that its group boxes leave to be seen (some fields of
// the stored layout reach past their group box's edge).
QSize UnclippedSize(QWidget *control, QWidget *contents)
{
  QRect part(control->mapTo(contents, QPoint()), control->size());
  for (QWidget *outer = control->parentWidget(); outer != contents; outer = outer->parentWidget())
    part &= QRect(outer->mapTo(contents, QPoint()), outer->size());
  return part.size();
}

QList<QScrollArea *> Scrollers(TForm1 &form)
{
  return Child(form, "PageControl1")->findChildren<QScrollArea *>();
}

} // namespace

class TstScreenFit : public QObject {
  Q_OBJECT

private slots:
  void init() { FakeBridge::Install(); }

  // Screen, and whether its available area holds the window at scale 1 and at scale 2.
  void placement_data()
  {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("holds");
    const bool doubled = QGuiApplication::primaryScreen()->devicePixelRatio() > 1.5;
    QTest::newRow("large") << "large" << true;
    QTest::newRow("1024x600") << "small" << false;
    QTest::newRow("1280x800") << "laptop" << !doubled;
  }

  void placement()
  {
    QFETCH(QString, screen);
    QFETCH(bool, holds);
    TForm1 form;
    QScreen *target = ScreenNamed(screen);
    PlaceAndShow(form, target);
    const QRect area = target->availableGeometry();
    QCOMPARE(form.screen(), target);
    QVERIFY2(area.contains(form.frameGeometry()),
             qPrintable(Describe(form.frameGeometry()) + " outside " + Describe(area)));
    if (!holds)
      return;
    QCOMPARE(form.size(), QSize(1085, 555));
    QCOMPARE(Child(form, "PageControl1")->geometry(), QRect(8, 8, 1073, 537));
    QVERIFY(std::abs(form.frameGeometry().center().x() - area.center().x()) <= 1);
    QVERIFY(std::abs(form.frameGeometry().center().y() - area.center().y()) <= 1);
    auto *pages = Child<QTabWidget>(form, "PageControl1");
    for (int index = 0; index < pages->count(); ++index) {
      pages->setCurrentIndex(index);
      QApplication::processEvents();
      for (QScrollArea *scroller : Scrollers(form))
        QVERIFY2(!scroller->isVisible() || (!scroller->horizontalScrollBar()->isVisible() &&
                                            !scroller->verticalScrollBar()->isVisible()),
                 qPrintable(pages->widget(index)->objectName()));
    }
  }

  // Taken to a smaller screen, the window is shrunk and moved into that screen's area.
  void aChangeOfScreenKeepsTheFrameInside()
  {
    TForm1 form;
    PlaceAndShow(form, ScreenNamed(QStringLiteral("large")));
    QScreen *small = ScreenNamed(QStringLiteral("small"));
    form.windowHandle()->setScreen(small);
    QCOMPARE(form.screen(), small);
    QTRY_VERIFY2(small->availableGeometry().contains(form.frameGeometry()),
                 qPrintable(Describe(form.frameGeometry())));
  }

  // Screen, and whether its available area holds the panel and the call log side by side.
  void logWindow_data()
  {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("beside");
    const bool doubled = QGuiApplication::primaryScreen()->devicePixelRatio() > 1.5;
    QTest::newRow("1024x600") << "small" << false;
    QTest::newRow("1366x768") << "wxga" << false;
    QTest::newRow("1920x1080") << "hd" << !doubled;
  }

  // The call log opens on the panel's screen with its whole frame in the available area:
  // beside the panel where the area holds both, over it otherwise. Closed, moved and resized
  // by the user and opened again, it keeps that place and size.
  void logWindow()
  {
    QFETCH(QString, screen);
    QFETCH(bool, beside);
    TForm1 form;
    QScreen *target = ScreenNamed(screen);
    PlaceAndShow(form, target);
    Child<QToolButton>(form, "Button_Call_Log")->click();
    QWidget *log = FindCallLog();
    QVERIFY(QTest::qWaitForWindowExposed(log));
    const QRect area = target->availableGeometry();
    QCOMPARE(log->screen(), target);
    QVERIFY2(area.contains(log->frameGeometry()), qPrintable(Describe(log->frameGeometry())));
    QVERIFY2(area.contains(form.frameGeometry()), qPrintable(Describe(form.frameGeometry())));
    QCOMPARE(!log->frameGeometry().intersects(form.frameGeometry()), beside);

    const QRect moved(area.topLeft() + QPoint(20, 30),
                      QSize(area.width() * 3 / 4, area.height() / 2));
    log->setGeometry(moved);
    QTest::keyClick(log, Qt::Key_Escape);
    QTRY_VERIFY(!log->isVisible());
    Child<QToolButton>(form, "Button_Call_Log")->click();
    QVERIFY(QTest::qWaitForWindowExposed(log));
    QCOMPARE(log->geometry(), moved);
    log->close();
  }

  // On the small screen every button, field and grid of every sheet comes into view by
  // scrolling: as much of it as the sheet's visible part can show.
  void everyControlCanBeScrolledIntoView()
  {
    TForm1 form;
    PlaceAndShow(form, ScreenNamed(QStringLiteral("small")));
    auto *pages = Child<QTabWidget>(form, "PageControl1");
    for (int index = 0; index < pages->count(); ++index) {
      pages->setCurrentIndex(index);
      QApplication::processEvents();
      QWidget *sheet = pages->currentWidget();
      auto *scroller = sheet->findChild<QScrollArea *>();
      QVERIFY(scroller);
      QWidget *viewport = scroller->viewport();
      // The visible part of the sheet lies inside the window.
      QVERIFY(form.rect().contains(QRect(viewport->mapTo(&form, QPoint()), viewport->size())));
      QList<QWidget *> controls;
      for (QWidget *widget : sheet->findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(widget) || qobject_cast<QPushButton *>(widget) ||
            qobject_cast<QTableWidget *>(widget))
          controls << widget;
      QVERIFY(!controls.isEmpty());
      for (QWidget *control : controls) {
        const QRect place(control->mapTo(scroller->widget(), QPoint()), control->size());
        scroller->ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + 1,
                                place.height() / 2 + 1);
        const QRect shown(control->mapTo(viewport, QPoint()), control->size());
        const QSize visible = control->visibleRegion().boundingRect().size();
        QVERIFY2(visible == UnclippedSize(control, scroller->widget()).boundedTo(viewport->size()),
                 qPrintable(QStringLiteral("%1: %2x%3 of %4x%5 at %6,%7 in %8x%9")
                                .arg(control->objectName())
                                .arg(visible.width())
                                .arg(visible.height())
                                .arg(control->width())
                                .arg(control->height())
                                .arg(shown.x())
                                .arg(shown.y())
                                .arg(viewport->width())
                                .arg(viewport->height())));
      }
    }
  }
};

QTEST_MAIN(TstScreenFit)
#include "tst_screen_fit.moc"

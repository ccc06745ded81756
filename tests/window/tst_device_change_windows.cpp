// WM_DEVICECHANGE messages to the running panel's main window, through Windows' own message
// delivery and the device monitor's filter, to the Initialize tab's counter. Needs the windows
// platform (real window handles), so under wine a display.
#include "PanelStart.h"
#include "WindowTestSupport.h"

#include <QLineEdit>

#include <functional>

#include <windows.h>

namespace {

// Runs the scenario inside the panel's own start (the virtual chip bound, the window and the
// device monitor made, the event loop running), then ends the panel.
void InPanel(const std::function<void(TForm1 &, HWND, QLineEdit &)> &scenario)
{
  QTimer::singleShot(0, [&scenario] {
    for (QWidget *widget : QApplication::topLevelWidgets())
      if (auto *form = qobject_cast<TForm1 *>(widget))
        scenario(*form, reinterpret_cast<HWND>(form->winId()), *Child<QLineEdit>(*form, "Edit1"));
    QCoreApplication::quit();
  });
  auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
  QCOMPARE(StartPanel(*app, QStringLiteral(SIM_LIBRARY)), 0);
}

} // namespace

class TstDeviceChangeWindows : public QObject {
  Q_OBJECT

private slots:
  void init() { USBMessageCount = 0; }

  // Each message counts once, whether posted to the window's queue or sent to its procedure
  // as the system's broadcast is; only DBT_DEVNODES_CHANGED (7) shows the count.
  void everyMessageCountsOnlyNodesChangedShows_data()
  {
    QTest::addColumn<bool>("posted");
    QTest::newRow("posted") << true;
    QTest::newRow("sent") << false;
  }

  void everyMessageCountsOnlyNodesChangedShows()
  {
    QFETCH(bool, posted);
    InPanel([posted](TForm1 &, HWND window, QLineEdit &counter) {
      // Windows posts none whose wParam has 0x8000 set (its lParam is a pointer then).
      const auto deliver = [&](WPARAM wParam) {
        if (posted && !(wParam & 0x8000))
          QVERIFY(PostMessageW(window, WM_DEVICECHANGE, wParam, 0));
        else
          QCOMPARE(SendMessageW(window, WM_DEVICECHANGE, wParam, 0), LRESULT(TRUE));
        QTest::qWait(50);
      };
      deliver(7);
      QTRY_COMPARE(counter.text(), QStringLiteral("1"));
      deliver(0x8000); // DBT_DEVICEARRIVAL
      deliver(0x8004); // DBT_DEVICEREMOVECOMPLETE
      QCOMPARE(counter.text(), QStringLiteral("1"));
      deliver(7);
      QTRY_COMPARE(counter.text(), QStringLiteral("4"));
      QCOMPARE(USBMessageCount, 4);
    });
  }

  void anotherWindowsMessagesDoNotCount()
  {
    InPanel([](TForm1 &, HWND, QLineEdit &counter) {
      QWidget other;
      other.show();
      const auto handle = reinterpret_cast<HWND>(other.winId());
      QVERIFY(PostMessageW(handle, WM_DEVICECHANGE, 7, 0));
      SendMessageW(handle, WM_DEVICECHANGE, 7, 0);
      QTest::qWait(100);
      QCOMPARE(USBMessageCount, 0);
      QCOMPARE(counter.text(), QStringLiteral("0"));
    });
  }

  void dllStartAnswersOnTheVirtualChip()
  {
    InPanel([](TForm1 &form, HWND, QLineEdit &) {
      Click(form, "Button_DLLStart");
      QCOMPARE(Text(form, "EditDLLStartNum"), QStringLiteral("OK"));
      QCOMPARE(Text(form, "EditDLLStartStatus"), QStringLiteral("0"));
    });
  }
};

QTEST_MAIN(TstDeviceChangeWindows)
#include "tst_device_change_windows.moc"

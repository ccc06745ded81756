// The panel's start: a library that cannot be bound stops it with a message box that names
// the file or the function, a non-zero status and no window.
#include "Bridge.h"
#include "PanelStart.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

namespace {

bool PanelShown()
{
  for (QWidget *widget : QApplication::topLevelWidgets())
    if (qobject_cast<TForm1 *>(widget))
      return true;
  return false;
}

} // namespace

class TstStartup : public QObject {
  Q_OBJECT

private slots:
  void startStopsOnALibraryItCannotBind_data()
  {
    QTest::addColumn<QString>("library"); // empty: a file in a scratch folder
    QTest::addColumn<QString>("content"); // of that file; empty: no file at all
    QTest::addColumn<QString>("named");   // what the message must name, %1 the file
    QTest::newRow("missing") << QString() << QString() << "\"%1\" could not be loaded: ";
    QTest::newRow("not a library") << QString() << "just text"
                                   << "\"%1\" could not be loaded: ";
    QTest::newRow("lacks a name") << BROKEN_LIBRARY << QString() << "\"GetHardwareVersion\"";
  }

  void startStopsOnALibraryItCannotBind()
  {
    QFETCH(QString, library);
    QFETCH(QString, content);
    QFETCH(QString, named);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    if (library.isEmpty()) {
      library = dir.filePath(QStringLiteral("libbridge.so"));
      if (!content.isEmpty()) {
        QFile file(library);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content.toUtf8());
      }
    }
    ShownBox shown;
    AnswerNextBox(shown);
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QCOMPARE(StartPanel(*app, library), 1);
    QCOMPARE(shown.icon, QMessageBox::Critical);
    const QString expected = named.contains(u'%') ? named.arg(library) : named;
    QVERIFY2(shown.text.contains(expected), qPrintable(shown.text));
    QVERIFY(!PanelShown());
  }

  // Named at start, in place of a configured library that would bind.
  void aChosenLibraryThatCannotBeBoundStopsTheStartNamingTheOption()
  {
    ShownBox shown;
    AnswerNextBox(shown);
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    const QString chosen = ChosenBridgeFile(QStringLiteral(BROKEN_LIBRARY));
    QCOMPARE(StartPanel(*app, QStringLiteral(SIM_LIBRARY), chosen), 1);
    QCOMPARE(shown.icon, QMessageBox::Critical);
    for (const QString &part :
         {QStringLiteral("\"%1\"").arg(chosen), QStringLiteral("\"GetHardwareVersion\""),
          QStringLiteral("(--library)")})
      QVERIFY2(shown.text.contains(part), qPrintable(shown.text));
    QVERIFY(!PanelShown());
  }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"

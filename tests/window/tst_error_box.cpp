// The application's error box: where a conversion error that leaves a click handler is shown.
#include "WindowTestSupport.h"

#include <QApplication>
#include <QMessageBox>

// Checks how the error box completes its text and that a conversion error raised inside a guarded
// handler ends up in that box.
class TstErrorBox : public QObject {
  Q_OBJECT

private slots:
  void textGetsAFullStop_data()
  {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    // A full stop is added only where the text does not already end in one or in !; an empty text
    // stays empty.
    QTest::newRow("letter") << "'1A' ist kein gültiger Integerwert"
                            << "'1A' ist kein gültiger Integerwert.";
    QTest::newRow("full stop") << "Ende."
                               << "Ende.";
    QTest::newRow("before the full stop") << "Ende!"
                                          << "Ende!";
    QTest::newRow("empty") << QString() << QString();
  }

  void textGetsAFullStop()
  {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
  }

  void conversionErrorReachesTheRealBox()
  {
    TForm1 form;
    ShownBox shown;
    AnswerNextBox(shown);
    bool after = false;
    // Text_To_Int on 1A leaves the lambda, so after stays false, and the box shows the completed
    // message with a critical icon and one button.
    RunGuarded(&form, [&after] {
      Text_To_Int(QStringLiteral("1A"));
      after = true;
    });
    QVERIFY(!after);
    QCOMPARE(shown.text, QStringLiteral("'1A' ist kein gültiger Integerwert."));
    QCOMPARE(shown.title, QApplication::applicationName());
    QCOMPARE(shown.icon, QMessageBox::Critical);
    QCOMPARE(shown.buttons, 1);
  }
};

QTEST_MAIN(TstErrorBox)
#include "tst_error_box.moc"

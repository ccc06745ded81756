/*
 * Drives the "DAC and ADC" tab of TForm1 through its widgets and checks what lands in the result
 * fields. Most tests run against FakeBridge. QtTest reinstalls it before each test through init,
 * so the scripted answers and the recorded call list start empty each time. The two end-to-end
 * tests instead bind the bridge to SIM_LIBRARY and call DllInit before building the form, so a set
 * followed by a get reads back what the simulated chip kept. Every test builds its own form and
 * works on it only through Child, SetText, Click and CompareAll.
 */
#include "FakeBridge.h"
#include "WindowTestSupport.h"

#include <QPalette>

class TstDacAdcTab : public QObject {
  Q_OBJECT

private slots:
  // QtTest calls init before every test function. Reinstalling the fake here is what lets each
  // test assert that Calls() is empty, or holds only the calls that test made.
  void init() { FakeBridge::Install(); }

  void startState()
  {
    // Building the form alone must call no bridge function, which the last check of this test
    // confirms.
    TForm1 form;
    auto *pages = Child<QTabWidget>(form, "PageControl1");
    QCOMPARE(pages->tabText(pages->indexOf(Child(form, "TabSheet6"))),
             QStringLiteral("DAC and ADC"));
    // The two group boxes must be direct children of the tab page, because parent() is compared
    // here rather than isAncestorOf.
    QCOMPARE(Child(form, "GroupBox8")->parent(), Child(form, "TabSheet6"));
    QCOMPARE(Child(form, "GroupBox9")->parent(), Child(form, "TabSheet6"));

    // Three inputs share the placeholder "Which_To_Set", so every lookup goes by edit name and
    // never by text.
    const Fields inputs = {{"Edit_DAC_WTS", "Which_To_Set"},  {"Edit_DAC_Vref", "DAC_Vref"},
                           {"Edit_DACV_WTS", "Which_To_Set"}, {"Edit_SDAC_Value", "SDAC_Val"},
                           {"Edit_ADC_WTS", "Which_To_Set"},  {"Edit_ADC_Vref", "ADC_Vref"}};
    const Fields results = {
        {"Edit_GDAC_Res1", "Get_DAC_Res1"},  {"Edit_GDAC_Vref", "Get_DAC_Vref"},
        {"Edit_GDAC_Res2", "GDAC_Res2"},     {"Edit_GDAC_Value", "Get_DAC_Val"},
        {"Edit_Get_ADC_Ref", "Get_ADC_Ref"}, {"Edit_RADC_Res1", "Get_RADC_Res1"},
        {"Edit_SDAC_Res1", "Set_DAC_Res1"},  {"Edit_SDAC_Vref", "Set_DAC_Vref"},
        {"Edit_SDACV_Res2", "SDACV_Res2"},   {"Edit_SDACV_Res1", "SDACV_Res1"},
        {"Edit_SADC_Vref", "Set_ADC_Vref"},  {"Edit_SADC_Res1", "Set_ADC_Res1"}};
    CompareAll(form, inputs);
    CompareAll(form, results);
    // Each input must be enabled, have the green (128, 255, 128) base and fail Is_Hex_Input. An
    // untouched click therefore ends in the -66 / NoHEX pair tested below instead of a bridge
    // call.
    for (const auto &[edit, text] : inputs) {
      auto *field = Child<QLineEdit>(form, qPrintable(edit));
      QVERIFY2(field->isEnabled(), qPrintable(edit));
      QCOMPARE(field->palette().color(QPalette::Active, QPalette::Base), QColor(128, 255, 128));
      QVERIFY2(!Is_Hex_Input(text), qPrintable(text));
    }
    // Result fields are display only and are disabled from the start.
    for (const auto &[edit, text] : results)
      QVERIFY2(!Child(form, qPrintable(edit))->isEnabled(), qPrintable(edit));
    QCOMPARE(Child(form, "Label40")->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    QVERIFY(FakeBridge::Calls().empty());
  }

  // Each row names a set button and the code and status fields that button fills while its inputs
  // still hold their placeholders.
  void placeholdersGiveNoHex_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<Fields>("expected");
    QTest::newRow("Set_DAC_Vref") << "Button_Set_DAC_Vref"
                                  << Fields{{"Edit_SDAC_Res1", "-66"}, {"Edit_SDAC_Vref", "NoHEX"}};
    QTest::newRow("Set_DAC_Value")
        << "Button_Set_Dac_Value"
        << Fields{{"Edit_SDACV_Res1", "-66"}, {"Edit_SDACV_Res2", "NoHEX"}};
    QTest::newRow("Set_ADC_Ref") << "Button_Set_ADC_Ref"
                                 << Fields{{"Edit_SADC_Res1", "-66"}, {"Edit_SADC_Vref", "NoHEX"}};
  }

  // The form is new, so every input still shows its placeholder. The click must write -66 and
  // NoHEX and reach no bridge function.
  void placeholdersGiveNoHex()
  {
    QFETCH(QString, button);
    QFETCH(Fields, expected);
    TForm1 form;
    Click(form, qPrintable(button));
    CompareAll(form, expected);
    QVERIFY(FakeBridge::Calls().empty());
  }

  // The code text goes under "Response 1", the status under "Response 2", whatever the
  // field's name says.
  void answersLandInTheirFields_data()
  {
    // "inputs" are typed before the click and must be unchanged after it. "args" are the integers
    // the single recorded call must receive after the form converts the typed texts.
    QTest::addColumn<QString>("button");
    QTest::addColumn<Fields>("inputs");
    QTest::addColumn<QString>("function");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QList<qint64>>("args");
    QTest::addColumn<Fields>("expected");
    QTest::newRow("DAC reference 2")
        << "Button_Get_DAC_Vref" << Fields{} << "GetDacVoltageReference" << 2 << QList<qint64>{}
        << Fields{{"Edit_GDAC_Res1", "2"}, {"Edit_GDAC_Vref", "2.048V"}};
    // A reference code with no known text, here 4 and below 5 for the ADC, leaves the text field
    // empty but still shows the raw code.
    QTest::newRow("DAC reference 4")
        << "Button_Get_DAC_Vref" << Fields{} << "GetDacVoltageReference" << 4 << QList<qint64>{}
        << Fields{{"Edit_GDAC_Res1", "4"}, {"Edit_GDAC_Vref", ""}};
    QTest::newRow("DAC value") << "Button_Get_Dac_Value" << Fields{} << "GetDacValue" << 17
                               << QList<qint64>{}
                               << Fields{{"Edit_GDAC_Value", "17"}, {"Edit_GDAC_Res2", "OK"}};
    // A negative answer such as -1 turns the status into FAIL, while the raw number is still
    // shown.
    QTest::newRow("DAC value failed")
        << "Button_Get_Dac_Value" << Fields{} << "GetDacValue" << -1 << QList<qint64>{}
        << Fields{{"Edit_GDAC_Value", "-1"}, {"Edit_GDAC_Res2", "FAIL"}};
    QTest::newRow("ADC reference 0")
        << "Button_Get_ADC_Ref" << Fields{} << "GetAdcVoltageReference" << 0 << QList<qint64>{}
        << Fields{{"Edit_RADC_Res1", "0"}, {"Edit_Get_ADC_Ref", "Vdd (default)"}};
    QTest::newRow("ADC reference 5")
        << "Button_Get_ADC_Ref" << Fields{} << "GetAdcVoltageReference" << 5 << QList<qint64>{}
        << Fields{{"Edit_RADC_Res1", "5"}, {"Edit_Get_ADC_Ref", ""}};
    // A leading "$" marks hex, so "$3" arrives as 3 and "$1F" as 31. Plain digits such as "5"
    // below pass through as typed.
    QTest::newRow("set DAC reference")
        << "Button_Set_DAC_Vref" << Fields{{"Edit_DAC_WTS", "1"}, {"Edit_DAC_Vref", "$3"}}
        << "SetDacVoltageReference" << 0 << QList<qint64>{1, 3}
        << Fields{{"Edit_SDAC_Res1", "0"}, {"Edit_SDAC_Vref", "OK"}};
    QTest::newRow("set DAC value")
        << "Button_Set_Dac_Value" << Fields{{"Edit_DACV_WTS", "0"}, {"Edit_SDAC_Value", "$1F"}}
        << "SetDacValue" << -4 << QList<qint64>{0, 31}
        << Fields{{"Edit_SDACV_Res1", "-4"}, {"Edit_SDACV_Res2", "FAIL"}};
    QTest::newRow("set ADC reference")
        << "Button_Set_ADC_Ref" << Fields{{"Edit_ADC_WTS", "1"}, {"Edit_ADC_Vref", "5"}}
        << "SetAdcVoltageReference" << -4 << QList<qint64>{1, 5}
        << Fields{{"Edit_SADC_Res1", "-4"}, {"Edit_SADC_Vref", "FAIL"}};
  }

  void answersLandInTheirFields()
  {
    QFETCH(QString, button);
    QFETCH(Fields, inputs);
    QFETCH(QString, function);
    QFETCH(int, answer);
    QFETCH(QList<qint64>, args);
    QFETCH(Fields, expected);
    TForm1 form;
    SetTexts(form, inputs);
    // The scripted answer applies only to this function name. A click that called anything else
    // would fail the size check below.
    FakeBridge::Answers(function.toStdString(), answer);
    Click(form, qPrintable(button));
    QCOMPARE(FakeBridge::Calls().size(), size_t(1));
    QCOMPARE(ArgsOf(function.toStdString()), args);
    CompareAll(form, expected);
    // The click must not rewrite the inputs: "$1F" stays as typed even though 31 was sent.
    CompareAll(form, inputs);
  }

  void conversionErrorLeavesTheFields_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<Fields>("inputs");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("results");
    // The message quotes the first field that fails to convert. In this row "1A" is caught before
    // "$" because the selector is read first. "1A" is not hex because it lacks the "$" mark.
    QTest::newRow("Set_DAC_Vref") << "Button_Set_DAC_Vref"
                                  << Fields{{"Edit_DAC_WTS", "1A"}, {"Edit_DAC_Vref", "$"}}
                                  << "'1A'" << QStringList{"Edit_SDAC_Res1", "Edit_SDAC_Vref"};
    QTest::newRow("Set_DAC_Value")
        << "Button_Set_Dac_Value" << Fields{{"Edit_DACV_WTS", "1"}, {"Edit_SDAC_Value", "$$1"}}
        << "'$$1'" << QStringList{"Edit_SDACV_Res1", "Edit_SDACV_Res2"};
    QTest::newRow("Set_ADC_Ref") << "Button_Set_ADC_Ref"
                                 << Fields{{"Edit_ADC_WTS", "$"}, {"Edit_ADC_Vref", "1"}} << "'$'"
                                 << QStringList{"Edit_SADC_Res1", "Edit_SADC_Vref"};
  }

  void conversionErrorLeavesTheFields()
  {
    QFETCH(QString, button);
    QFETCH(Fields, inputs);
    QFETCH(QString, message);
    QFETCH(QStringList, results);
    // ExpectConversionErrorKeepsFields does the click and the comparisons; the data rows only
    // supply the texts and the fields to watch.
    ExpectConversionErrorKeepsFields(button, inputs, message, results);
  }

  void endToEndDacReferenceAndValueReadBack()
  {
    // BindBridge must return an empty QString. Any text back fails the test at this point, before
    // DllInit or the form runs.
    QCOMPARE(BindBridge(QStringLiteral(SIM_LIBRARY)), QString());
    Bridge.DllInit();
    TForm1 form;
    // Reference 3, written through the set row, reads back as code 3 with "4.096V". This shows the
    // simulator keeps the value between the two clicks.
    SetText(form, "Edit_DAC_WTS", "1");
    SetText(form, "Edit_DAC_Vref", "3");
    Click(form, "Button_Set_DAC_Vref");
    CompareAll(form, {{"Edit_SDAC_Res1", "0"}, {"Edit_SDAC_Vref", "OK"}});
    Click(form, "Button_Get_DAC_Vref");
    CompareAll(form, {{"Edit_GDAC_Res1", "3"}, {"Edit_GDAC_Vref", "4.096V"}});

    SetText(form, "Edit_DACV_WTS", "1");
    // "$11" is hex for 17, which is what the later read shows in decimal.
    SetText(form, "Edit_SDAC_Value", "$11");
    Click(form, "Button_Set_Dac_Value");
    CompareAll(form, {{"Edit_SDACV_Res1", "0"}, {"Edit_SDACV_Res2", "OK"}});
    Click(form, "Button_Get_Dac_Value");
    CompareAll(form, {{"Edit_GDAC_Value", "17"}, {"Edit_GDAC_Res2", "OK"}});

    // Out of the chip's range: refused, and the value stays.
    SetText(form, "Edit_SDAC_Value", "32");
    Click(form, "Button_Set_Dac_Value");
    CompareAll(form, {{"Edit_SDACV_Res1", "-4"}, {"Edit_SDACV_Res2", "FAIL"}});
    Click(form, "Button_Get_Dac_Value");
    CompareAll(form, {{"Edit_GDAC_Value", "17"}, {"Edit_GDAC_Res2", "OK"}});
  }

  void endToEndAdcReferenceReadsBack()
  {
    QCOMPARE(BindBridge(QStringLiteral(SIM_LIBRARY)), QString());
    Bridge.DllInit();
    TForm1 form;
    // An ADC reference set to 1 reads back as code 1 with the text "1.024V".
    SetText(form, "Edit_ADC_WTS", "1");
    SetText(form, "Edit_ADC_Vref", "1");
    Click(form, "Button_Set_ADC_Ref");
    CompareAll(form, {{"Edit_SADC_Res1", "0"}, {"Edit_SADC_Vref", "OK"}});
    Click(form, "Button_Get_ADC_Ref");
    CompareAll(form, {{"Edit_RADC_Res1", "1"}, {"Edit_Get_ADC_Ref", "1.024V"}});
  }
};

// QTEST_MAIN supplies main() with the application object the widgets need. The moc include below
// provides the Q_OBJECT code for this class, which is declared in a .cpp file.
QTEST_MAIN(TstDacAdcTab)
#include "tst_dac_adc_tab.moc"

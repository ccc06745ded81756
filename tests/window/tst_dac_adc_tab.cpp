/*
 * Checks the DAC and ADC tab of TForm1 with data-driven rows: its texts at start, the -66/NoHEX
 * answer to placeholder input, where each bridge result lands, and that a bad number leaves the
 * result fields alone. Each _data slot fills the columns that its shared Expect helper reads. The
 * two end-to-end tests call StartVirtualChip, set a reference or a value through the tab's buttons
 * and read it back through the same tab.
 */
#include "FakeBridge.h"
#include "WindowTestSupport.h"

class TstDacAdcTab : public QObject {
  Q_OBJECT

private slots:
  // Runs before each test function, so every test starts after FakeBridge::Install(); the
  // end-to-end tests then call StartVirtualChip on top of it.
  void init() { FakeBridge::Install(); }

  void startState_data()
  {
    StartStateColumns();
    // The boolean splits the fields: false for captions and result fields, true for the inputs the
    // click handlers read, which are the same fields the answer rows below fill before clicking.
    AddStartStateRows({{"TabSheet6", "DAC and ADC"},
                       {"GroupBox8", "READ / GET"},
                       {"GroupBox9", "WRITE / SET"},
                       {"Label40", "Eingaben (grüne Felder)"}},
                      false);
    AddStartStateRows({{"Edit_DAC_WTS", "Which_To_Set"},
                       {"Edit_DAC_Vref", "DAC_Vref"},
                       {"Edit_DACV_WTS", "Which_To_Set"},
                       {"Edit_SDAC_Value", "SDAC_Val"},
                       {"Edit_ADC_WTS", "Which_To_Set"},
                       {"Edit_ADC_Vref", "ADC_Vref"}},
                      true);
    // Result fields start with their own names as text; Edit_GDAC_Res2 shows GDAC_Res2, without
    // the Get_ prefix its neighbours carry.
    AddStartStateRows({{"Edit_GDAC_Res1", "Get_DAC_Res1"},
                       {"Edit_GDAC_Vref", "Get_DAC_Vref"},
                       {"Edit_GDAC_Res2", "GDAC_Res2"},
                       {"Edit_GDAC_Value", "Get_DAC_Val"},
                       {"Edit_Get_ADC_Ref", "Get_ADC_Ref"},
                       {"Edit_RADC_Res1", "Get_RADC_Res1"},
                       {"Edit_SDAC_Res1", "Set_DAC_Res1"},
                       {"Edit_SDAC_Vref", "Set_DAC_Vref"},
                       {"Edit_SDACV_Res2", "SDACV_Res2"},
                       {"Edit_SDACV_Res1", "SDACV_Res1"},
                       {"Edit_SADC_Vref", "Set_ADC_Vref"},
                       {"Edit_SADC_Res1", "Set_ADC_Res1"}},
                      false);
  }

  void startState() { ExpectStartState("TabSheet6"); }

  void placeholdersGiveNoHex_data()
  {
    PlaceholderColumns();
    // Each row clicks a Set button while its inputs still hold start texts such as Which_To_Set,
    // which are not numbers, so the handler answers -66 and NoHEX in its two result fields.
    QTest::newRow("Set_DAC_Vref") << "Button_Set_DAC_Vref"
                                  << Fields{{"Edit_SDAC_Res1", "-66"}, {"Edit_SDAC_Vref", "NoHEX"}};
    QTest::newRow("Set_DAC_Value")
        << "Button_Set_Dac_Value"
        << Fields{{"Edit_SDACV_Res1", "-66"}, {"Edit_SDACV_Res2", "NoHEX"}};
    QTest::newRow("Set_ADC_Ref") << "Button_Set_ADC_Ref"
                                 << Fields{{"Edit_SADC_Res1", "-66"}, {"Edit_SADC_Vref", "NoHEX"}};
  }

  void placeholdersGiveNoHex() { ExpectPlaceholdersGiveNoHex(); }

  // The code text goes under "Response 1", the status under "Response 2", whatever the
  // field's name says.
  void answerLandsInItsFields_data()
  {
    AnswerColumns();
    // Columns: button, inputs typed first, the faked bridge function, its return value, the
    // arguments it must receive, and the fields expected after the click. A reference result of 2
    // shows 2.048V, while 4 shows an empty text.
    QTest::newRow("DAC reference 2")
        << "Button_Get_DAC_Vref" << Fields{} << "GetDacVoltageReference" << 2 << QList<qint64>{}
        << Fields{{"Edit_GDAC_Res1", "2"}, {"Edit_GDAC_Vref", "2.048V"}};
    QTest::newRow("DAC reference 4")
        << "Button_Get_DAC_Vref" << Fields{} << "GetDacVoltageReference" << 4 << QList<qint64>{}
        << Fields{{"Edit_GDAC_Res1", "4"}, {"Edit_GDAC_Vref", ""}};
    // GetDacValue's return is both the value and the status: 17 is shown as 17 with OK, and -1 as
    // -1 with FAIL.
    QTest::newRow("DAC value") << "Button_Get_Dac_Value" << Fields{} << "GetDacValue" << 17
                               << QList<qint64>{}
                               << Fields{{"Edit_GDAC_Value", "17"}, {"Edit_GDAC_Res2", "OK"}};
    QTest::newRow("DAC value failed")
        << "Button_Get_Dac_Value" << Fields{} << "GetDacValue" << -1 << QList<qint64>{}
        << Fields{{"Edit_GDAC_Value", "-1"}, {"Edit_GDAC_Res2", "FAIL"}};
    // ADC reference 0 is named Vdd (default); 5 gets no text.
    QTest::newRow("ADC reference 0")
        << "Button_Get_ADC_Ref" << Fields{} << "GetAdcVoltageReference" << 0 << QList<qint64>{}
        << Fields{{"Edit_RADC_Res1", "0"}, {"Edit_Get_ADC_Ref", "Vdd (default)"}};
    QTest::newRow("ADC reference 5")
        << "Button_Get_ADC_Ref" << Fields{} << "GetAdcVoltageReference" << 5 << QList<qint64>{}
        << Fields{{"Edit_RADC_Res1", "5"}, {"Edit_Get_ADC_Ref", ""}};
    // A leading $ marks hex: $3 is passed as 3 and, in the next row, $1F as 31.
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

  void answerLandsInItsFields() { ExpectAnswerLandsInItsFields(); }

  void conversionErrorKeepsFields_data()
  {
    ConversionErrorColumns();
    // Each row holds one bad number, the quoted text the error must name, and the result fields
    // that must keep their texts: 1A lacks the $, $ alone has no digits, and $$1 doubles the sign.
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

  void conversionErrorKeepsFields() { ExpectConversionErrorKeepsFields(); }

  void endToEndDacReferenceAndValueReadBack()
  {
    StartVirtualChip();
    TForm1 form;
    // Reference 3 written to selector 1 comes back on the next read as 3, shown as 4.096V.
    ExpectClickShows(form, "Button_Set_DAC_Vref", {{"Edit_DAC_WTS", "1"}, {"Edit_DAC_Vref", "3"}},
                     {{"Edit_SDAC_Res1", "0"}, {"Edit_SDAC_Vref", "OK"}});
    ExpectClickShows(form, "Button_Get_DAC_Vref", {},
                     {{"Edit_GDAC_Res1", "3"}, {"Edit_GDAC_Vref", "4.096V"}});
    // $11 is 17, which the following read returns.
    ExpectClickShows(form, "Button_Set_Dac_Value",
                     {{"Edit_DACV_WTS", "1"}, {"Edit_SDAC_Value", "$11"}},
                     {{"Edit_SDACV_Res1", "0"}, {"Edit_SDACV_Res2", "OK"}});
    ExpectClickShows(form, "Button_Get_Dac_Value", {},
                     {{"Edit_GDAC_Value", "17"}, {"Edit_GDAC_Res2", "OK"}});
    // Out of the chip's range: refused, and the value stays.
    ExpectClickShows(form, "Button_Set_Dac_Value", {{"Edit_SDAC_Value", "32"}},
                     {{"Edit_SDACV_Res1", "-4"}, {"Edit_SDACV_Res2", "FAIL"}});
    // The refused click above gave only the value field, so it went to the same selector 1 typed
    // before, and this read of that selector still shows 17.
    ExpectClickShows(form, "Button_Get_Dac_Value", {},
                     {{"Edit_GDAC_Value", "17"}, {"Edit_GDAC_Res2", "OK"}});
  }

  void endToEndAdcReferenceReadsBack()
  {
    StartVirtualChip();
    TForm1 form;
    // Reference 1 set through the tab reads back as 1, shown as 1.024V.
    ExpectClickShows(form, "Button_Set_ADC_Ref", {{"Edit_ADC_WTS", "1"}, {"Edit_ADC_Vref", "1"}},
                     {{"Edit_SADC_Res1", "0"}, {"Edit_SADC_Vref", "OK"}});
    ExpectClickShows(form, "Button_Get_ADC_Ref", {},
                     {{"Edit_RADC_Res1", "1"}, {"Edit_Get_ADC_Ref", "1.024V"}});
  }
};

QTEST_MAIN(TstDacAdcTab)
#include "tst_dac_adc_tab.moc"

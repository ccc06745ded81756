/*
 * Checks the Interrupt pin and GP Clock tab (TabSheet4) of TForm1: its start texts, what the Get
 * and Set buttons write while the inputs still hold placeholder text, how each bridge answer is
 * shown, what a bad number leaves untouched, and two round trips through the virtual chip. The
 * _data slots only build rows. The shared Expect helpers click the named button and compare
 * fields, while FakeBridge, installed before each slot, records the call and returns the row's
 * answer.
 */
#include "FakeBridge.h"
#include "WindowTestSupport.h"

class TstInterruptClockTab : public QObject {
  Q_OBJECT

private slots:
  void init() { FakeBridge::Install(); }

  void startState_data()
  {
    StartStateColumns();
    // Rows passed with false are captions and result fields; rows passed with true are the green
    // input fields, each starting with its placeholder name.
    AddStartStateRows({{"TabSheet4", "Interrupt pin and GP Clock"},
                       {"GroupBox4", "READ / GET"},
                       {"GroupBox5", "WRITE / SET"},
                       {"Label15", "Eingaben (grüne Felder)"},
                       {"Label16", "Eingaben (grüne Felder)"}},
                      false);
    AddStartStateRows({{"Edit_IPM_WTG", "Which_To_Get"},
                       {"Edit_GPDV_WTG", "Which_To_Get"},
                       {"Edit_GCPDC_WTG", "Which_To_Get"},
                       {"Edit_SIPM_WTS", "Which_To_Set"},
                       {"Edit_Int_Mode_To_Set", "Int_Mode_To_Set"},
                       {"Edit_SCPC_WTS", "Which_To_Set"},
                       {"Edit_ClockDiv_To_Set", "ClockDiv_To_Set"},
                       {"Edit_DuCycle_To_Set", "DuCycle_To_Set"}},
                      true);
    AddStartStateRows({{"Edit_Int_Pin_Mode_Res1", "Int_Pin_Mode_Res1"},
                       {"Edit_Int_Pin_Mode_Res2", "Int_Pin_Mode_Res2"},
                       {"Edit_PDV_Res1", "PinDivVal_Res1"},
                       {"Edit_PDV_Res2", "PinDivVal_Res2"},
                       {"Edit_Calc_Div", "Calculated_Div"},
                       {"Edit_GCPDC_Res1", "GCPDCycl_Res1"},
                       {"Edit_GCPDC_Res2", "GCPDCycl_Res2"},
                       {"Edit_Real_Duty_Cycle", "Real_Duty_Cycle"},
                       {"Edit_IPM_Res1", "IPM_Res1"},
                       {"Edit_IPM_Res2", "IPM_Res2"},
                       {"Edit_CPC_Res1", "CPC_Res1"},
                       {"Edit_CPC_Res2", "CPC_Res2"}},
                      false);
  }

  void startState() { ExpectStartState("TabSheet4"); }

  void placeholdersGiveNoHex_data()
  {
    // Each row clicks a button while the inputs still hold placeholders such as Which_To_Get,
    // which do not convert to a number. The result pair then reads -66 and NoHEX, and derived
    // fields such as Edit_Calc_Div stay empty.
    PlaceholderColumns();
    QTest::newRow("Get_Int_Pin_Mode")
        << "Button_Get_Int_Pin_Mode"
        << Fields{{"Edit_Int_Pin_Mode_Res1", "-66"}, {"Edit_Int_Pin_Mode_Res2", "NoHEX"}};
    QTest::newRow("Get_Clock_Pin_Div_Val")
        << "Button_Get_Clock_Pin_Div_Val"
        << Fields{{"Edit_PDV_Res1", "-66"}, {"Edit_PDV_Res2", "NoHEX"}, {"Edit_Calc_Div", ""}};
    QTest::newRow("Get_Cl_Pin_Duty_Cycle") << "Button_Get_Clock_Pin_Duty_Cycle"
                                           << Fields{{"Edit_GCPDC_Res1", "-66"},
                                                     {"Edit_GCPDC_Res2", "NoHEX"},
                                                     {"Edit_Real_Duty_Cycle", ""}};
    QTest::newRow("Set_Int_Pin_Mode")
        << "Button_Set_Int_Pin_Mode"
        << Fields{{"Edit_IPM_Res1", "-66"}, {"Edit_IPM_Res2", "NoHEX"}};
    QTest::newRow("Set_Clock_Pin_Config")
        << "Button_Set_Clock_Pin_Config"
        << Fields{{"Edit_CPC_Res1", "-66"}, {"Edit_CPC_Res2", "NoHEX"}};
  }

  void placeholdersGiveNoHex() { ExpectPlaceholdersGiveNoHex(); }

  void answerLandsInItsFields_data()
  {
    // Inputs starting with $ are read as hexadecimal and the rest as decimal: $1 is passed as 1,
    // $3 as 3 and $10 as 16. A non-negative answer reads OK and a negative one FAIL, with the
    // number in the first field.
    AnswerColumns();
    QTest::newRow("interrupt mode")
        << "Button_Get_Int_Pin_Mode" << Fields{{"Edit_IPM_WTG", "$1"}} << "GetInterruptPinMode" << 2
        << QList<qint64>{1}
        << Fields{{"Edit_Int_Pin_Mode_Res1", "2"}, {"Edit_Int_Pin_Mode_Res2", "OK"}};
    // The calculated divider is 2 to the power of the answer, so 3 gives 8; the failed answer -4
    // leaves it empty.
    QTest::newRow("divider 3") << "Button_Get_Clock_Pin_Div_Val" << Fields{{"Edit_GPDV_WTG", "0"}}
                               << "GetClockPinDividerValue" << 3 << QList<qint64>{0}
                               << Fields{{"Edit_PDV_Res1", "3"},
                                         {"Edit_PDV_Res2", "OK"},
                                         {"Edit_Calc_Div", "8"}};
    QTest::newRow("divider failed")
        << "Button_Get_Clock_Pin_Div_Val" << Fields{{"Edit_GPDV_WTG", "5"}}
        << "GetClockPinDividerValue" << -4 << QList<qint64>{5}
        << Fields{{"Edit_PDV_Res1", "-4"}, {"Edit_PDV_Res2", "FAIL"}, {"Edit_Calc_Div", ""}};
    // The real duty cycle is the answer times 25 percent, so 1 gives 25%. An answer of 4 leaves
    // the field empty even though the status reads OK.
    QTest::newRow("duty 1") << "Button_Get_Clock_Pin_Duty_Cycle" << Fields{{"Edit_GCPDC_WTG", "1"}}
                            << "GetClockPinDutyCycle" << 1 << QList<qint64>{1}
                            << Fields{{"Edit_GCPDC_Res1", "1"},
                                      {"Edit_GCPDC_Res2", "OK"},
                                      {"Edit_Real_Duty_Cycle", "25%"}};
    QTest::newRow("duty 4") << "Button_Get_Clock_Pin_Duty_Cycle" << Fields{{"Edit_GCPDC_WTG", "1"}}
                            << "GetClockPinDutyCycle" << 4 << QList<qint64>{1}
                            << Fields{{"Edit_GCPDC_Res1", "4"},
                                      {"Edit_GCPDC_Res2", "OK"},
                                      {"Edit_Real_Duty_Cycle", ""}};
    // The Which_To_Set value is passed first and the mode second, giving the arguments 1 and 3.
    QTest::newRow("set mode") << "Button_Set_Int_Pin_Mode"
                              << Fields{{"Edit_SIPM_WTS", "1"}, {"Edit_Int_Mode_To_Set", "$3"}}
                              << "SetInterruptPinMode" << -4 << QList<qint64>{1, 3}
                              << Fields{{"Edit_IPM_Res1", "-4"}, {"Edit_IPM_Res2", "FAIL"}};
    // The form forwards a divider of 9 without a range check, so only the chip can refuse it, as
    // endToEndClockConfigurationReadsBack shows.
    QTest::newRow("set clock, divider beyond the hint")
        << "Button_Set_Clock_Pin_Config"
        << Fields{{"Edit_SCPC_WTS", "1"},
                  {"Edit_ClockDiv_To_Set", "9"},
                  {"Edit_DuCycle_To_Set", "$10"}}
        << "SetClockPinConfiguration" << 0 << QList<qint64>{1, 9, 16}
        << Fields{{"Edit_CPC_Res1", "0"}, {"Edit_CPC_Res2", "OK"}};
  }

  void answerLandsInItsFields() { ExpectAnswerLandsInItsFields(); }

  void conversionErrorKeepsFields_data()
  {
    // Columns: button, inputs, the quoted text the error box must contain, and the result fields
    // that must keep their texts.
    ConversionErrorColumns();
    // 1A is rejected because hexadecimal digits need the $ prefix; $$1 and 1$2 show that the $ is
    // accepted only once and only in front.
    QTest::newRow("Get_Int_Pin_Mode")
        << "Button_Get_Int_Pin_Mode" << Fields{{"Edit_IPM_WTG", "1A"}} << "'1A'"
        << QStringList{"Edit_Int_Pin_Mode_Res1", "Edit_Int_Pin_Mode_Res2"};
    QTest::newRow("Get_Clock_Pin_Div_Val")
        << "Button_Get_Clock_Pin_Div_Val" << Fields{{"Edit_GPDV_WTG", "$"}} << "'$'"
        << QStringList{"Edit_PDV_Res1", "Edit_PDV_Res2", "Edit_Calc_Div"};
    QTest::newRow("Get_Cl_Pin_Duty_Cycle")
        << "Button_Get_Clock_Pin_Duty_Cycle" << Fields{{"Edit_GCPDC_WTG", "$$1"}} << "'$$1'"
        << QStringList{"Edit_GCPDC_Res1", "Edit_GCPDC_Res2", "Edit_Real_Duty_Cycle"};
    QTest::newRow("Set_Int_Pin_Mode")
        << "Button_Set_Int_Pin_Mode"
        << Fields{{"Edit_SIPM_WTS", "1"}, {"Edit_Int_Mode_To_Set", "1$2"}} << "'1$2'"
        << QStringList{"Edit_IPM_Res1", "Edit_IPM_Res2"};
    // Both clock inputs are bad, yet only 'FF' is reported, because the divider is converted
    // before the duty cycle and the failing click writes no result.
    QTest::newRow("Set_Clock_Pin_Config")
        << "Button_Set_Clock_Pin_Config"
        << Fields{{"Edit_SCPC_WTS", "1"},
                  {"Edit_ClockDiv_To_Set", "FF"},
                  {"Edit_DuCycle_To_Set", "$"}}
        << "'FF'" << QStringList{"Edit_CPC_Res1", "Edit_CPC_Res2"};
  }

  void conversionErrorKeepsFields() { ExpectConversionErrorKeepsFields(); }

  void endToEndClockConfigurationReadsBack()
  {
    StartVirtualChip();
    TForm1 form;
    ExpectClickShows(
        form, "Button_Set_Clock_Pin_Config",
        {{"Edit_SCPC_WTS", "1"}, {"Edit_ClockDiv_To_Set", "5"}, {"Edit_DuCycle_To_Set", "2"}},
        {{"Edit_CPC_Res1", "0"}, {"Edit_CPC_Res2", "OK"}});
    // Each Get reads back what the Set before it stored: divider 5 shows 5 and 2 to the 5th, 32,
    // and duty 2 then shows 50%.
    ExpectClickShows(form, "Button_Get_Clock_Pin_Div_Val", {{"Edit_GPDV_WTG", "1"}},
                     {{"Edit_PDV_Res1", "5"}, {"Edit_PDV_Res2", "OK"}, {"Edit_Calc_Div", "32"}});
    ExpectClickShows(
        form, "Button_Get_Clock_Pin_Duty_Cycle", {{"Edit_GCPDC_WTG", "1"}},
        {{"Edit_GCPDC_Res1", "2"}, {"Edit_GCPDC_Res2", "OK"}, {"Edit_Real_Duty_Cycle", "50%"}});
    // The chip refuses what the hint beside the field warns about; nothing changes.
    ExpectClickShows(form, "Button_Set_Clock_Pin_Config", {{"Edit_ClockDiv_To_Set", "9"}},
                     {{"Edit_CPC_Res1", "-4"}, {"Edit_CPC_Res2", "FAIL"}});
    // With no inputs given, the fields keep their earlier texts, so the read uses Which_To_Get 1
    // again and finds the divider still at 5 after the refused 9.
    ExpectClickShows(form, "Button_Get_Clock_Pin_Div_Val", {},
                     {{"Edit_PDV_Res1", "5"}, {"Edit_Calc_Div", "32"}});
  }

  void endToEndInterruptModeReadsBack()
  {
    StartVirtualChip();
    TForm1 form;
    ExpectClickShows(form, "Button_Set_Int_Pin_Mode",
                     {{"Edit_SIPM_WTS", "1"}, {"Edit_Int_Mode_To_Set", "3"}},
                     {{"Edit_IPM_Res1", "0"}, {"Edit_IPM_Res2", "OK"}});
    ExpectClickShows(form, "Button_Get_Int_Pin_Mode", {{"Edit_IPM_WTG", "1"}},
                     {{"Edit_Int_Pin_Mode_Res1", "3"}, {"Edit_Int_Pin_Mode_Res2", "OK"}});
    // No such bank.
    ExpectClickShows(form, "Button_Get_Int_Pin_Mode", {{"Edit_IPM_WTG", "2"}},
                     {{"Edit_Int_Pin_Mode_Res1", "-4"}, {"Edit_Int_Pin_Mode_Res2", "FAIL"}});
  }
};

QTEST_MAIN(TstInterruptClockTab)
#include "tst_interrupt_clock_tab.moc"

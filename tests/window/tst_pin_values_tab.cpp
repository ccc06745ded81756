/*
 * Checks the Initial Pin Val. tab (TabSheet7) for five pin functions, each with a Get button, a
 * Set button and one input. The rows table drives the data-driven slots, so each of those tests
 * runs once per pin function. The shared Expect helpers fill, click and compare while FakeBridge,
 * installed before each slot, answers the calls. The last slot instead writes and reads power-up
 * values on the virtual chip.
 */
#include "FakeBridge.h"
#include "WindowTestSupport.h"

namespace {

// One row per pin function: its Get button with two result fields, its Set button with
// the input and two result fields, and the bridge functions behind them.
struct PinRow {
  // Tag used as the QtTest row name.
  const char *tag;
  // Get side: the button, the field for the returned value, its status field, and the bridge
  // function the fake must see called.
  const char *getButton, *getCode, *getStatus, *getter;
  // Set side: the button, the green input, the fields for the answer code and its status, and the
  // bridge function.
  const char *setButton, *input, *setCode, *setStatus, *setter;
};

// A new pin function needs only a row here to be covered by every slot except startState, whose
// names are listed out.
const PinRow rows[] = {
    {"LED UART Tx", "Button_Get_In_Pin_Val_LEDUartTx", "Edit_GIPVLUT_Pin", "Edit_GIPVLUT_Res2",
     "GetInitialPinValueLedUartTx", "Button_Set_In_Pin_Val_LEDUartTx", "Edit_Ne_TxPin_Val",
     "Edit_SIPV_Tr_Res1", "Edit_SIPV_Tr_Res2", "SetInitialPinValueLedUartTx"},
    {"LED UART Rx", "Button_Get_In_Pin_Val_LEDUartRx", "Edit_GIPVLUR_Pin", "Edit_GIPVLUR_Res2",
     "GetInitialPinValueLedUartRx", "Button_Set_In_Pin_Val_LEDUartRx", "Edit_Ne_RxPin_Val",
     "Edit_SIPV_Rx_Res1", "Edit_SIPV_Rx_Res2", "SetInitialPinValueLedUartRx"},
    {"LED I2C", "Button_Get_In_Pin_Val_LEDI2C", "Edit_GIPVLI2C_Pin", "Edit_GIPVLI2C_Res2",
     "GetInitialPinValueLedI2c", "Button_Set_In_Pin_Val_LEDI2C", "Edit_Ne_I2CPin_Val",
     "Edit_SIPV_I2C_Res1", "Edit_SIPV_I2C_Res2", "SetInitialPinValueLedI2c"},
    {"SSPND", "Button_Get_In_Pin_Val_Sspnd", "Edit_GIPVSspnd_Pin", "Edit_GIPVSspnd_Res2",
     "GetInitialPinValueSspnd", "Button_Set_In_Pin_Val_Sspnd", "Edit_Ne_SspndPin_Val",
     "Edit_SIPV_Sspnd_Res1", "Edit_SIPV_Sspnd_Res2", "SetInitialPinValueSspnd"},
    {"USBCFG", "Button_Get_In_Pin_Val_USBcfg", "Edit_GIPVUSBcfg_Pin", "Edit_GIPVUSBcfg_Res2",
     "GetInitialPinValueUsbcfg", "Button_Set_In_Pin_Val_USBcfg", "Edit_Ne_USBcfgPin_Val",
     "Edit_SIPV_USBcfg_Res1", "Edit_SIPV_USBcfg_Res2", "SetInitialPinValueUsbcfg"},
};

} // namespace

class TstPinValuesTab : public QObject {
  Q_OBJECT

private slots:
  // QtTest runs init before each slot and each data row, so every row starts with FakeBridge
  // installed again.
  void init() { FakeBridge::Install(); }

  void startState_data()
  {
    StartStateColumns();
    AddStartStateRows({{"TabSheet7", "Initial Pin Val."},
                       {"GroupBox10", "READ / GET"},
                       {"GroupBox11", "WRITE / SET"},
                       {"Label42", "Eingaben (grüne Felder)"},
                       {"Label35", "Response 2"},
                       {"Label44", "Response 1"},
                       {"Button_Get_In_Pin_Val_LEDUartTx", "Get_In_Pin_Val_LED UartTx"},
                       {"Button_Get_In_Pin_Val_LEDUartRx", "Get_In_Pin_Val_LED UartRx"},
                       {"Button_Get_In_Pin_Val_LEDI2C", "Get_In_Pin_Val_LED I2C"},
                       {"Button_Get_In_Pin_Val_Sspnd", "Get_In_Pin_Val_Sspnd"},
                       {"Button_Get_In_Pin_Val_USBcfg", "Get_In_Pin_Val_USBcfg"},
                       {"Button_Set_In_Pin_Val_LEDUartTx", "Set_In_Pin_Val_LED UartTx"},
                       {"Button_Set_In_Pin_Val_LEDUartRx", "Set_In_Pin_Val_LED UartRx"},
                       {"Button_Set_In_Pin_Val_LEDI2C", "Set_In_Pin_Val_LED I2C"},
                       {"Button_Set_In_Pin_Val_Sspnd", "Set_In_Pin_Val_Sspnd"},
                       {"Button_Set_In_Pin_Val_USBcfg", "Set_In_Pin_Val_USBcfg"},
                       {"Edit_GIPVLUT_Pin", "GIPVLUT_Pin"},
                       {"Edit_GIPVLUT_Res2", "GIPVLUT_Res2"},
                       {"Edit_GIPVLUR_Pin", "GIPVLUR_Pin"},
                       {"Edit_GIPVLUR_Res2", "GIPVLUR_Res2"},
                       {"Edit_GIPVLI2C_Pin", "GIPVLI2C_Pin"},
                       {"Edit_GIPVLI2C_Res2", "GIPVLI2C_Res2"},
                       {"Edit_GIPVSspnd_Pin", "GIPVSspnd_Pin"},
                       {"Edit_GIPVSspnd_Res2", "GIPVSspnd_Res2"},
                       {"Edit_GIPVUSBcfg_Pin", "GIPVUSBcfg_Pin"},
                       {"Edit_GIPVUSBcfg_Res2", "GIPVUSBcfg_Res2"},
                       {"Edit_SIPV_Tr_Res1", "SIPV_Tr_Res1"},
                       {"Edit_SIPV_Tr_Res2", "SIPV_Tr_Res2"},
                       {"Edit_SIPV_Rx_Res1", "SIPV_Rx_Res1"},
                       {"Edit_SIPV_Rx_Res2", "SIPV_Rx_Res2"},
                       {"Edit_SIPV_I2C_Res1", "SIPV_I2C_Res1"},
                       {"Edit_SIPV_I2C_Res2", "SIPV_I2C_Res2"},
                       {"Edit_SIPV_Sspnd_Res1", "SIPV_Sspnd_Res1"},
                       {"Edit_SIPV_Sspnd_Res2", "SIPV_Sspnd_Res2"},
                       {"Edit_SIPV_USBcfg_Res1", "SIPV_USBcfg_Res1"},
                       // the layout's own text
                       {"Edit_SIPV_USBcfg_Res2", "SIPV_USBcfg_Res1"}},
                      false);
    // The first call covers captions and result fields; the five inputs follow with true and all
    // start as New_Pin_Val.
    AddStartStateRows(
        {
            {"Edit_Ne_TxPin_Val", "New_Pin_Val"},
            {"Edit_Ne_RxPin_Val", "New_Pin_Val"},
            {"Edit_Ne_I2CPin_Val", "New_Pin_Val"},
            {"Edit_Ne_SspndPin_Val", "New_Pin_Val"},
            {"Edit_Ne_USBcfgPin_Val", "New_Pin_Val"},
        },
        true);
  }

  void startState() { ExpectStartState("TabSheet7"); }

  void placeholdersGiveNoHex_data()
  {
    PlaceholderColumns();
    // The Get buttons read no input, so only the Set buttons can meet a placeholder and have a row
    // here.
    for (const PinRow &r : rows)
      QTest::newRow(r.tag) << r.setButton << Fields{{r.setCode, "-66"}, {r.setStatus, "NoHEX"}};
  }

  void placeholdersGiveNoHex() { ExpectPlaceholdersGiveNoHex(); }

  // A Get and a Set row per pin function; the value goes to the library as typed.
  void answerLandsInItsFields_data()
  {
    AnswerColumns();
    for (const PinRow &r : rows) {
      // A Get sends no arguments and shows the answer itself as the pin value, with OK for 1 and
      // FAIL for -1.
      QTest::addRow("%s get", r.tag) << r.getButton << Fields{} << r.getter << 1 << QList<qint64>{}
                                     << Fields{{r.getCode, "1"}, {r.getStatus, "OK"}};
      QTest::addRow("%s get failed", r.tag)
          << r.getButton << Fields{} << r.getter << -1 << QList<qint64>{}
          << Fields{{r.getCode, "-1"}, {r.getStatus, "FAIL"}};
      // $100 reaches the library as 256 without a range check, and the fake's -4 shows as FAIL.
      QTest::addRow("%s set", r.tag)
          << r.setButton << Fields{{r.input, "$100"}} << r.setter << -4 << QList<qint64>{256}
          << Fields{{r.setCode, "-4"}, {r.setStatus, "FAIL"}};
    }
  }

  void answerLandsInItsFields() { ExpectAnswerLandsInItsFields(); }

  void conversionErrorKeepsFields_data()
  {
    ConversionErrorColumns();
    // 1A lacks the $ prefix, so the conversion fails before any call and both Set result fields
    // stay as they were.
    for (const PinRow &r : rows)
      QTest::newRow(r.tag) << r.setButton << Fields{{r.input, "1A"}} << "'1A'"
                           << QStringList{r.setCode, r.setStatus};
  }

  void conversionErrorKeepsFields() { ExpectConversionErrorKeepsFields(); }

  void endToEndSetAndGetPowerUpValues_data()
  {
    // The row column is only an index; the test fetches the PinRow from rows with it.
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(rows)); ++i)
      QTest::newRow(rows[i].tag) << i;
  }
  void endToEndSetAndGetPowerUpValues()
  {
    QFETCH(int, row);
    const PinRow &r = rows[row];
    // The virtual chip keeps what each Set stores, so the following Get reads it back.
    StartVirtualChip();
    TForm1 form;
    // The values alternate 1, 0, 1, so every read must differ from the one before. $1 tests the
    // hexadecimal form, and Text_To_Int turns it into the expected 1.
    for (const char *value : {"1", "0", "$1"}) {
      SetText(form, r.input, value);
      Click(form, r.setButton);
      QCOMPARE(Text(form, r.setCode), QStringLiteral("0"));
      QCOMPARE(Text(form, r.setStatus), QStringLiteral("OK"));
      Click(form, r.getButton);
      QCOMPARE(Text(form, r.getCode), QString::number(Text_To_Int(value)));
      QCOMPARE(Text(form, r.getStatus), QStringLiteral("OK"));
    }
    // Power-up values are 0 or 1; the chip refuses others and keeps the stored one.
    SetText(form, r.input, "2");
    Click(form, r.setButton);
    QCOMPARE(Text(form, r.setCode), QStringLiteral("-4"));
    QCOMPARE(Text(form, r.setStatus), QStringLiteral("FAIL"));
    Click(form, r.getButton);
    // The stored value is still 1, the $1 set last in the loop.
    QCOMPARE(Text(form, r.getCode), QStringLiteral("1"));
  }
};

QTEST_MAIN(TstPinValuesTab)
#include "tst_pin_values_tab.moc"

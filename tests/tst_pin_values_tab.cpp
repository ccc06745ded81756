/*
 * Tests the pin-values tab of TForm1. Data-driven slots click the Get or Set button of each of the
 * five pin functions in rows, then compare the code and status fields that the click fills. Most
 * slots script answers and record calls through the fake bridge, which init installs before every
 * data row. The last slot binds the simulator library instead and checks that stored values read
 * back. layoutTexts checks each listed control's tab page and text, and for line edits also its
 * enabled state and green input colour.
 */
#include "FakeBridge.h"
#include "WindowTestSupport.h"

#include <QGroupBox>
#include <QLabel>

namespace {

// One row per pin function: its Get button with two result fields, its Set button with
// the input and two result fields, and the bridge functions behind them.
struct PinRow {
  // Row name that QTest shows for the data row built from this entry.
  const char *tag;
  // Get side: the button, the field showing the returned code, the field showing OK or FAIL, and
  // the bridge function the click calls.
  const char *getButton, *getCode, *getStatus, *getter;
  // Set side: the button, the green input field, the code and status fields, and the bridge
  // function whose recorded calls are checked.
  const char *setButton, *input, *setCode, *setStatus, *setter;
};

// Each pin-row test runs once per entry here, selected by its index.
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

// Shared _data body for the pin-row tests: one QTest row per entry of rows, carrying only its
// index, so the column type is a plain int.
void AddRows()
{
  QTest::addColumn<int>("row");
  for (int i = 0; i < int(std::size(rows)); ++i)
    QTest::newRow(rows[i].tag) << i;
}

} // namespace

class TstPinValuesTab : public QObject {
  Q_OBJECT

private slots:
  // Runs before every data row of every test, so each row starts with a newly installed fake
  // bridge.
  void init() { FakeBridge::Install(); }

  // Gives each control's object name, its expected text, and whether it should be an enabled green
  // input field.
  void layoutTexts_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("input");
    const struct {
      const char *name, *text;
      bool input;
    } controls[] = {
        {"GroupBox10", "READ / GET", false},
        {"GroupBox11", "WRITE / SET", false},
        {"Label42", "Eingaben (grüne Felder)", false},
        {"Label35", "Response 2", false},
        {"Label44", "Response 1", false},
        {"Button_Get_In_Pin_Val_LEDUartTx", "Get_In_Pin_Val_LED UartTx", false},
        {"Button_Get_In_Pin_Val_LEDUartRx", "Get_In_Pin_Val_LED UartRx", false},
        {"Button_Get_In_Pin_Val_LEDI2C", "Get_In_Pin_Val_LED I2C", false},
        {"Button_Get_In_Pin_Val_Sspnd", "Get_In_Pin_Val_Sspnd", false},
        {"Button_Get_In_Pin_Val_USBcfg", "Get_In_Pin_Val_USBcfg", false},
        {"Button_Set_In_Pin_Val_LEDUartTx", "Set_In_Pin_Val_LED UartTx", false},
        {"Button_Set_In_Pin_Val_LEDUartRx", "Set_In_Pin_Val_LED UartRx", false},
        {"Button_Set_In_Pin_Val_LEDI2C", "Set_In_Pin_Val_LED I2C", false},
        {"Button_Set_In_Pin_Val_Sspnd", "Set_In_Pin_Val_Sspnd", false},
        {"Button_Set_In_Pin_Val_USBcfg", "Set_In_Pin_Val_USBcfg", false},
        {"Edit_GIPVLUT_Pin", "GIPVLUT_Pin", false},
        {"Edit_GIPVLUT_Res2", "GIPVLUT_Res2", false},
        {"Edit_GIPVLUR_Pin", "GIPVLUR_Pin", false},
        {"Edit_GIPVLUR_Res2", "GIPVLUR_Res2", false},
        {"Edit_GIPVLI2C_Pin", "GIPVLI2C_Pin", false},
        {"Edit_GIPVLI2C_Res2", "GIPVLI2C_Res2", false},
        {"Edit_GIPVSspnd_Pin", "GIPVSspnd_Pin", false},
        {"Edit_GIPVSspnd_Res2", "GIPVSspnd_Res2", false},
        {"Edit_GIPVUSBcfg_Pin", "GIPVUSBcfg_Pin", false},
        {"Edit_GIPVUSBcfg_Res2", "GIPVUSBcfg_Res2", false},
        {"Edit_Ne_TxPin_Val", "New_Pin_Val", true},
        {"Edit_Ne_RxPin_Val", "New_Pin_Val", true},
        {"Edit_Ne_I2CPin_Val", "New_Pin_Val", true},
        {"Edit_Ne_SspndPin_Val", "New_Pin_Val", true},
        {"Edit_Ne_USBcfgPin_Val", "New_Pin_Val", true},
        {"Edit_SIPV_Tr_Res1", "SIPV_Tr_Res1", false},
        {"Edit_SIPV_Tr_Res2", "SIPV_Tr_Res2", false},
        {"Edit_SIPV_Rx_Res1", "SIPV_Rx_Res1", false},
        {"Edit_SIPV_Rx_Res2", "SIPV_Rx_Res2", false},
        {"Edit_SIPV_I2C_Res1", "SIPV_I2C_Res1", false},
        {"Edit_SIPV_I2C_Res2", "SIPV_I2C_Res2", false},
        {"Edit_SIPV_Sspnd_Res1", "SIPV_Sspnd_Res1", false},
        {"Edit_SIPV_Sspnd_Res2", "SIPV_Sspnd_Res2", false},
        {"Edit_SIPV_USBcfg_Res1", "SIPV_USBcfg_Res1", false},
        {"Edit_SIPV_USBcfg_Res2", "SIPV_USBcfg_Res1", false}, // the layout's own text
    };
    for (const auto &c : controls)
      QTest::newRow(c.name) << c.name << c.text << c.input;
  }

  void layoutTexts()
  {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, input);
    TForm1 form;
    QWidget *widget = Child(form, qPrintable(name));
    // Each checked control must sit inside TabSheet7; merely existing somewhere in the form is not
    // enough.
    QVERIFY(Child(form, "TabSheet7")->isAncestorOf(widget));
    // The casts are tried in this order; any widget that is not a group box, line edit or button
    // is read as a label.
    if (auto *box = qobject_cast<QGroupBox *>(widget)) {
      QCOMPARE(box->title(), text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
      QCOMPARE(edit->text(), text);
      // Only the New_Pin_Val inputs are enabled; the result fields are disabled displays.
      QCOMPARE(edit->isEnabled(), input);
      const QColor base = edit->palette().color(QPalette::Active, QPalette::Base);
      // Inputs have base colour (128,255,128) and no other line edit has it, which matches the
      // label about green fields.
      QCOMPARE(base == QColor(128, 255, 128), input);
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
      QCOMPARE(button->text(), text);
      QVERIFY(button->isEnabled());
    } else {
      QCOMPARE(qobject_cast<QLabel *>(widget)->text(), text);
    }
  }

  void setWithThePlaceholderIsRejected_data() { AddRows(); }
  void setWithThePlaceholderIsRejected()
  {
    QFETCH(int, row);
    // Nothing is typed, so the input still holds its layout text New_Pin_Val, which is not hex;
    // the form shows -66 and NoHEX and never calls the bridge.
    const PinRow &r = rows[row];
    TForm1 form;
    Click(form, r.setButton);
    QCOMPARE(Text(form, r.setCode), QStringLiteral("-66"));
    QCOMPARE(Text(form, r.setStatus), QStringLiteral("NoHEX"));
    QVERIFY(FakeBridge::Calls().empty());
  }

  void setPassesTheTypedValue_data() { AddRows(); }
  void setPassesTheTypedValue()
  {
    QFETCH(int, row);
    const PinRow &r = rows[row];
    TForm1 form;
    // The setter answers -4, so the form must show that code and FAIL.
    FakeBridge::Answers(r.setter, -4);
    // The $ prefix marks hex: $100 is 0x100, so the setter receives 256.
    SetText(form, r.input, "$100");
    Click(form, r.setButton);
    // Exactly one bridge call is recorded: the Set button does not also call the getter.
    QCOMPARE(FakeBridge::Calls().size(), size_t(1));
    QCOMPARE(FakeBridge::CallsOf(r.setter).at(0).args, std::vector<int64_t>{256});
    QCOMPARE(Text(form, r.setCode), QStringLiteral("-4"));
    QCOMPARE(Text(form, r.setStatus), QStringLiteral("FAIL"));
  }

  void getWritesBothFieldsEveryTime_data() { AddRows(); }
  void getWritesBothFieldsEveryTime()
  {
    QFETCH(int, row);
    const PinRow &r = rows[row];
    TForm1 form;
    // A get result of 1 is shown as the code and reported OK; the later -1 is reported FAIL.
    FakeBridge::Answers(r.getter, 1);
    Click(form, r.getButton);
    QCOMPARE(Text(form, r.getCode), QStringLiteral("1"));
    QCOMPARE(Text(form, r.getStatus), QStringLiteral("OK"));
    FakeBridge::Answers(r.getter, -1);
    Click(form, r.getButton);
    QCOMPARE(Text(form, r.getCode), QStringLiteral("-1"));
    QCOMPARE(Text(form, r.getStatus), QStringLiteral("FAIL"));
    // Both clicks reach the getter and nothing else is called, so each click writes both fields
    // afresh.
    QCOMPARE(FakeBridge::CallsOf(r.getter).size(), size_t(2));
    QCOMPARE(FakeBridge::Calls().size(), size_t(2));
  }

  void conversionErrorKeepsTheRow_data() { AddRows(); }
  void conversionErrorKeepsTheRow()
  {
    QFETCH(int, row);
    const PinRow &r = rows[row];
    TForm1 form;
    // A valid set first, so the fields hold 0 and OK before the bad input.
    SetText(form, r.input, "0");
    Click(form, r.setButton);
    QCOMPARE(Text(form, r.setCode), QStringLiteral("0"));
    // Installed again so that the emptiness check below covers only the failing click.
    FakeBridge::Install();
    SetText(form, r.input, "1A");
    // Without a $ prefix, 1A fails integer conversion: the error box appears, the fields keep 0
    // and OK, and no bridge call is made.
    ErrorBoxCatcher box;
    Click(form, r.setButton);
    QCOMPARE(box.texts, std::vector<QString>{"'1A' ist kein gültiger Integerwert."});
    QCOMPARE(Text(form, r.setCode), QStringLiteral("0"));
    QCOMPARE(Text(form, r.setStatus), QStringLiteral("OK"));
    QVERIFY(FakeBridge::Calls().empty());
  }

  void endToEndSetAndGetPowerUpValues_data() { AddRows(); }
  void endToEndSetAndGetPowerUpValues()
  {
    QFETCH(int, row);
    const PinRow &r = rows[row];
    // Binds the simulator library and starts it, so values are stored and read back instead of
    // scripted.
    QCOMPARE(BindBridge(QStringLiteral(SIM_LIBRARY)), QString());
    QCOMPARE(Bridge.DllInit(), 0);
    TForm1 form;
    // Order matters: the last accepted value, $1, is the one the refusal check below expects to
    // survive.
    for (const char *value : {"1", "0", "$1"}) {
      SetText(form, r.input, value);
      Click(form, r.setButton);
      QCOMPARE(Text(form, r.setCode), QStringLiteral("0"));
      QCOMPARE(Text(form, r.setStatus), QStringLiteral("OK"));
      Click(form, r.getButton);
      // Text_To_Int turns 1, 0 and $1 into 1, 0 and 1, which are the values the getter must
      // return.
      QCOMPARE(Text(form, r.getCode), QString::number(Text_To_Int(value)));
      QCOMPARE(Text(form, r.getStatus), QStringLiteral("OK"));
    }
    // Power-up values are 0 or 1; the chip refuses others and keeps the stored one.
    SetText(form, r.input, "2");
    Click(form, r.setButton);
    QCOMPARE(Text(form, r.setCode), QStringLiteral("-4"));
    QCOMPARE(Text(form, r.setStatus), QStringLiteral("FAIL"));
    Click(form, r.getButton);
    // Still 1 from the earlier $1, because the set of 2 was refused.
    QCOMPARE(Text(form, r.getCode), QStringLiteral("1"));
  }
};

QTEST_MAIN(TstPinValuesTab)
#include "tst_pin_values_tab.moc"

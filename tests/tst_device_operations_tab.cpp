/*
 * Exercises the device-operations tab under TabSheet8: reset, interrupt-pin clear, ADC read, and
 * GPIO pin read and write. The layout test checks texts, enabled state and green input bases. The
 * FakeBridge tests script answers and then inspect the result fields and the recorded arguments.
 * AdcReadings fills the output buffer that a real call would fill. The end-to-end tests bind
 * SIM_LIBRARY and prepare chip state directly through Bridge with WriteBank and the PinBank
 * constants before clicking, so the form's reads see pin settings it never wrote itself.
 */
#include "DeviceOperations.h"
#include "FakeBridge.h"
#include "WindowTestSupport.h"

#include <QGroupBox>
#include <QLabel>

#include <array>

namespace {

// Builds a scripted answer for GetAdcData. Argument 0 is taken as a pointer to three uint16_t
// slots, which are filled with r1 to r3 before result is returned, so the form sees both a buffer
// and a code. The lambda captures by value, so it stays usable after this function returns.
FakeBridge::Answer AdcReadings(uint16_t r1, uint16_t r2, uint16_t r3, int32_t result)
{
  return [=](const BridgeCall &call) {
    uint16_t *values = call.Pointer<uint16_t>(0);
    values[0] = r1;
    values[1] = r2;
    values[2] = r3;
    return result;
  };
}

// The thirteen result fields of the tab in a fixed order, so two snapshots from ResultTexts can be
// compared element by element.
const char *const resultFields[] = {
    "Edit_Reset_Res1",     "Edit_Reset_Res2",     "Edit_ADC_Res1",       "Edit_ADC_Res2",
    "Edit_ADC1",           "Edit_ADC2",           "Edit_ADC3",           "Edit_IPS_Res1",
    "Edit_IPS_Res2",       "Edit_Read_GPIO_Res1", "Edit_Read_GPIO_Res2", "Edit_Wrire_GPIO_Res1",
    "Edit_Wrire_GPIO_Res2"};

// Snapshot of every result field's text, taken before and after a click to prove the click wrote
// nothing.
QStringList ResultTexts(TForm1 &form)
{
  QStringList texts;
  for (const char *field : resultFields)
    texts << Text(form, field);
  return texts;
}

// The chip's pin settings of one bank, a byte per pin GP0 to GP3.
struct PinBank {
  // The arrays are handed to the bridge through data(), four bytes each, with index 0 being GP0.
  std::array<uint8_t, 4> designations, directions, values;
};

// Writes one bank straight through Bridge, bypassing the form, and returns the bridge's code;
// callers expect 0.
int32_t WriteBank(uint8_t selector, PinBank bank)
{
  return Bridge.SetGpPinConfiguration(selector, bank.designations.data(), bank.directions.data(),
                                      bank.values.data());
}

// Selector values for the two banks, passed to WriteBank and GetGpPinConfiguration.
constexpr uint8_t Stored = 0, Current = 1;
// Byte codes for the designation and direction arrays. Gpio and Output are both 0, so a
// value-initialised array, written as {}, means GPIO, output, or level 0.
constexpr uint8_t Gpio = 0, Adc = 2, Output = 0, Input = 1;

} // namespace

class TstDeviceOperationsTab : public QObject {
  Q_OBJECT

private slots:
  void init() { FakeBridge::Install(); }

  void layoutTexts_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("input");
    // Label50 and Label51 hold a rule of 113 hyphens. They are added as rows after the loop
    // because their text is not a literal in the table.
    const QString dashes(113, u'-');
    // One row per control: its name, its expected text, and whether it is a green input field.
    const struct {
      const char *name, *text;
      bool input;
    } controls[] = {
        {"GroupBox12", "READ / GET", false},
        {"GroupBox13", "WRITE / SET", false},
        {"Button_Reset_Device", "Reset_Device", false},
        {"Button_Get_ADC_Data", "Get_ADC_Data", false},
        {"Button_Clear_Int_Pin_State", "Clear_Int_Pin_State", false},
        {"Button_Read_GPIO_PinValue", "Read_GPIO_PinValue", false},
        {"Button_Write_GPIO_PinValue", "Write_GPIO_PinValue", false},
        {"Edit_Reset_Res1", "Reset_Res1", false},
        {"Edit_Reset_Res2", "Reset_Res2", false},
        {"Edit_ADC_Res1", "ADC_Res1", false},
        {"Edit_ADC_Res2", "ADC_Res2", false},
        {"Edit_ADC1", "ADC1", false},
        {"Edit_ADC2", "ADC2", false},
        {"Edit_ADC3", "ADC3", false},
        {"Edit_IPS_Res1", "IPS_Res1", false},
        {"Edit_IPS_Res2", "IPS_Res2", false},
        {"Edit_R_Pin_Number", "R_Pin_Number", true},
        {"Edit_Read_GPIO_Res1", "R_GPIO_Res1", false},
        {"Edit_Read_GPIO_Res2", "R_GPIO_Res2", false},
        {"Edit_W_Pin_Number", "W_Pin_Number", true},
        {"Edit_W_Pin_Value", "W_Pin_Value", true},
        {"Edit_Wrire_GPIO_Res1", "W_GPIO_Res1", false},
        {"Edit_Wrire_GPIO_Res2", "W_GPIO_Res2", false},
        {"Label47", "ADC(1):", false},
        {"Label52", "Eingaben (grüne Felder)", false},
        {"Label55", "Eingaben (grüne Felder)", false},
    };
    // Row names are the control names, so a failing row points straight at the widget.
    for (const auto &c : controls)
      QTest::newRow(c.name) << c.name << c.text << c.input;
    QTest::newRow("Label51") << "Label51" << dashes << false;
    QTest::newRow("Label50") << "Label50" << dashes << false;
  }

  void layoutTexts()
  {
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(bool, input);
    TForm1 form;
    QWidget *widget = Child(form, qPrintable(name));
    // Every control must sit under TabSheet8, at any depth.
    QVERIFY(Child(form, "TabSheet8")->isAncestorOf(widget));
    // The check depends on the widget's type. Group boxes are checked by title. Line edits are
    // checked by text, enabled state and green base, where the last two both follow "input".
    // Buttons are checked by text and being enabled. Anything else is treated as a label.
    if (auto *box = qobject_cast<QGroupBox *>(widget)) {
      QCOMPARE(box->title(), text);
    } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
      QCOMPARE(edit->text(), text);
      QCOMPARE(edit->isEnabled(), input);
      const QColor base = edit->palette().color(QPalette::Active, QPalette::Base);
      // Comparing the colour match with input checks both directions: inputs must be green, and
      // non-inputs must not be.
      QCOMPARE(base == QColor(128, 255, 128), input);
    } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
      QCOMPARE(button->text(), text);
      QVERIFY(button->isEnabled());
    } else {
      QCOMPARE(qobject_cast<QLabel *>(widget)->text(), text);
    }
  }

  void placeholdersAreRejected()
  {
    TForm1 form;
    // Both buttons are clicked while the placeholder texts are still in place. Each writes -66 and
    // NoHEX, and neither reaches the bridge.
    Click(form, "Button_Read_GPIO_PinValue");
    Click(form, "Button_Write_GPIO_PinValue");
    QCOMPARE(Text(form, "Edit_Read_GPIO_Res1"), QStringLiteral("-66"));
    QCOMPARE(Text(form, "Edit_Read_GPIO_Res2"), QStringLiteral("NoHEX"));
    QCOMPARE(Text(form, "Edit_Wrire_GPIO_Res1"), QStringLiteral("-66"));
    QCOMPARE(Text(form, "Edit_Wrire_GPIO_Res2"), QStringLiteral("NoHEX"));
    QVERIFY(FakeBridge::Calls().empty());
  }

  void resetAndClearWriteBothFields()
  {
    TForm1 form;
    // The two answers differ in sign so one test shows both outcomes: 0 gives OK and -1 gives
    // FAIL. The count of two calls in total is checked at the end.
    FakeBridge::Answers("ResetDevice", 0);
    FakeBridge::Answers("ClearInterruptPinState", -1);
    Click(form, "Button_Reset_Device");
    Click(form, "Button_Clear_Int_Pin_State");
    QCOMPARE(Text(form, "Edit_Reset_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_Reset_Res2"), QStringLiteral("OK"));
    QCOMPARE(Text(form, "Edit_IPS_Res1"), QStringLiteral("-1"));
    QCOMPARE(Text(form, "Edit_IPS_Res2"), QStringLiteral("FAIL"));
    QCOMPARE(FakeBridge::Calls().size(), size_t(2));
  }

  void adcReadFillsFiveFieldsAndAFailureEmptiesTheReadings()
  {
    TForm1 form;
    // The readings 0, 512 and 65535 include zero and the largest uint16_t. 65535 appearing
    // unchanged shows the reading is printed as unsigned.
    FakeBridge::Answers("GetAdcData", AdcReadings(0, 512, 65535, 0));
    Click(form, "Button_Get_ADC_Data");
    QCOMPARE(Text(form, "Edit_ADC_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_ADC_Res2"), QStringLiteral("OK"));
    QCOMPARE(Text(form, "Edit_ADC1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_ADC2"), QStringLiteral("512"));
    QCOMPARE(Text(form, "Edit_ADC3"), QStringLiteral("65535"));

    // The fake still fills the buffer with 1, 2 and 3, yet a result of -2 must clear all three
    // reading fields. So on failure the form ignores the buffer.
    FakeBridge::Answers("GetAdcData", AdcReadings(1, 2, 3, -2));
    Click(form, "Button_Get_ADC_Data");
    QCOMPARE(Text(form, "Edit_ADC_Res1"), QStringLiteral("-2"));
    QCOMPARE(Text(form, "Edit_ADC_Res2"), QStringLiteral("FAIL"));
    QCOMPARE(Text(form, "Edit_ADC1"), QString());
    QCOMPARE(Text(form, "Edit_ADC2"), QString());
    QCOMPARE(Text(form, "Edit_ADC3"), QString());
  }

  void gpioButtonsPassTheTypedTexts()
  {
    TForm1 form;
    FakeBridge::Answers("ReadGpioPinValue", 1);
    // "$103" is hex 259 but arrives as 3, so the pin number is cut to its low byte. "2" and "1"
    // pass as typed. The write call is not scripted and is expected to report 0 and OK.
    SetText(form, "Edit_R_Pin_Number", "$103");
    SetText(form, "Edit_W_Pin_Number", "2");
    SetText(form, "Edit_W_Pin_Value", "1");
    Click(form, "Button_Read_GPIO_PinValue");
    Click(form, "Button_Write_GPIO_PinValue");
    QCOMPARE(FakeBridge::CallsOf("ReadGpioPinValue").at(0).args, std::vector<int64_t>{3});
    QCOMPARE(FakeBridge::CallsOf("WriteGpioPinValue").at(0).args, (std::vector<int64_t>{2, 1}));
    QCOMPARE(Text(form, "Edit_Read_GPIO_Res1"), QStringLiteral("1"));
    QCOMPARE(Text(form, "Edit_Read_GPIO_Res2"), QStringLiteral("OK"));
    QCOMPARE(Text(form, "Edit_Wrire_GPIO_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_Wrire_GPIO_Res2"), QStringLiteral("OK"));
  }

  void conversionErrorShowsTheBoxAndKeepsTheFields_data()
  {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("pin");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("shown");
    // In the write rows both the pin and the value may be bad. Only the pin text is quoted, so the
    // pin is converted first and one box is shown.
    QTest::newRow("read") << "Button_Read_GPIO_PinValue"
                          << "1A"
                          << "1"
                          << "'1A' ist kein gültiger Integerwert.";
    QTest::newRow("write, pin first") << "Button_Write_GPIO_PinValue"
                                      << "$$1"
                                      << "1$2"
                                      << "'$$1' ist kein gültiger Integerwert.";
    QTest::newRow("write, value") << "Button_Write_GPIO_PinValue"
                                  << "2"
                                  << "$"
                                  << "'$' ist kein gültiger Integerwert.";
  }

  void conversionErrorShowsTheBoxAndKeepsTheFields()
  {
    QFETCH(QString, button);
    QFETCH(QString, pin);
    QFETCH(QString, value);
    QFETCH(QString, shown);
    TForm1 form;
    // The snapshot comes from a new form, so keeping the fields means the placeholders survive the
    // failed click.
    const QStringList before = ResultTexts(form);
    // The pin text goes into both pin fields, so the same row serves the read and the write
    // button.
    SetText(form, "Edit_R_Pin_Number", pin);
    SetText(form, "Edit_W_Pin_Number", pin);
    SetText(form, "Edit_W_Pin_Value", value);
    // ErrorBoxCatcher collects the message texts the click shows; exactly one is expected.
    ErrorBoxCatcher box;
    Click(form, qPrintable(button));
    QCOMPARE(box.texts, std::vector<QString>{shown});
    QCOMPARE(ResultTexts(form), before);
    QVERIFY(FakeBridge::Calls().empty());
  }

  void endToEndWriteGpioOutputAndReadItBack()
  {
    QCOMPARE(BindBridge(QStringLiteral(SIM_LIBRARY)), QString());
    // Binding and DllInit must both succeed before any chip state is written through Bridge.
    QCOMPARE(Bridge.DllInit(), 0);
    // GP0 to GP2 GPIO outputs, GP3 a GPIO input.
    QCOMPARE(WriteBank(Current, {{Gpio, Gpio, Gpio, Gpio}, {Output, Output, Output, Input}, {}}),
             0);
    TForm1 form;
    // Writing 1, 0, 1 means each write changes the level. A read that returned the previous value
    // would fail at least one round.
    for (const char *level : {"1", "0", "1"}) {
      SetText(form, "Edit_W_Pin_Number", "1");
      SetText(form, "Edit_W_Pin_Value", level);
      Click(form, "Button_Write_GPIO_PinValue");
      QCOMPARE(Text(form, "Edit_Wrire_GPIO_Res1"), QStringLiteral("0"));
      QCOMPARE(Text(form, "Edit_Wrire_GPIO_Res2"), QStringLiteral("OK"));
      SetText(form, "Edit_R_Pin_Number", "1");
      Click(form, "Button_Read_GPIO_PinValue");
      QCOMPARE(Text(form, "Edit_Read_GPIO_Res1"), QString::fromLatin1(level));
      QCOMPARE(Text(form, "Edit_Read_GPIO_Res2"), QStringLiteral("OK"));
    }
    // An input cannot be written.
    SetText(form, "Edit_W_Pin_Number", "3");
    SetText(form, "Edit_W_Pin_Value", "1");
    Click(form, "Button_Write_GPIO_PinValue");
    QCOMPARE(Text(form, "Edit_Wrire_GPIO_Res1"), QStringLiteral("-2"));
    QCOMPARE(Text(form, "Edit_Wrire_GPIO_Res2"), QStringLiteral("FAIL"));
  }

  void endToEndResetRestoresTheStoredSettings()
  {
    QCOMPARE(BindBridge(QStringLiteral(SIM_LIBRARY)), QString());
    QCOMPARE(Bridge.DllInit(), 0);
    // The banks differ in GP3's designation and in the levels of the GPIO outputs GP0 to GP2.
    const PinBank stored{{Gpio, Gpio, Gpio, Adc}, {Output, Output, Output, Input}, {1, 0, 1, 0}};
    // The stored bank is written first. The current bank then sets GP0 low, so the reset's effect
    // on GP0 is visible.
    QCOMPARE(WriteBank(Stored, stored), 0);
    QCOMPARE(WriteBank(Current,
                       {{Gpio, Gpio, Gpio, Gpio}, {Output, Output, Output, Output}, {0, 1, 0, 0}}),
             0);
    TForm1 form;
    // Before the reset GP0 reads 0 from the current bank. After it, GP0 reads 1, the stored level.
    SetText(form, "Edit_R_Pin_Number", "0");
    Click(form, "Button_Read_GPIO_PinValue");
    QCOMPARE(Text(form, "Edit_Read_GPIO_Res1"), QStringLiteral("0"));

    Click(form, "Button_Reset_Device");
    QCOMPARE(Text(form, "Edit_Reset_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_Reset_Res2"), QStringLiteral("OK"));
    Click(form, "Button_Read_GPIO_PinValue");
    QCOMPARE(Text(form, "Edit_Read_GPIO_Res1"), QStringLiteral("1"));
    QCOMPARE(Text(form, "Edit_Read_GPIO_Res2"), QStringLiteral("OK"));

    // The live bank is read back to check the reset copied the stored designations, including
    // GP3's Adc.
    PinBank current{};
    QCOMPARE(Bridge.GetGpPinConfiguration(Current, current.designations.data(),
                                          current.directions.data(), current.values.data()),
             0);
    QCOMPARE(current.designations, stored.designations);
    // Direction and value are compared only for GP0 to GP2. GP3 is an ADC pin in the stored bank,
    // so its entries are not checked.
    for (int pin = 0; pin < 3; ++pin) {
      QCOMPARE(current.directions[pin], stored.directions[pin]);
      QCOMPARE(current.values[pin], stored.values[pin]);
    }
  }

  void endToEndReadsTheThreeAdcChannels()
  {
    QCOMPARE(BindBridge(QStringLiteral(SIM_LIBRARY)), QString());
    QCOMPARE(Bridge.DllInit(), 0);
    // The current bank's ADC reference is set to 0. GP0 stays a GPIO output and GP1 to GP3 become
    // ADC inputs feeding the three channels.
    QCOMPARE(Bridge.SetAdcVoltageReference(Current, 0), 0);
    QCOMPARE(WriteBank(Current, {{Gpio, Adc, Adc, Adc}, {Output, Input, Input, Input}, {}}), 0);
    TForm1 form;
    Click(form, "Button_Get_ADC_Data");
    QCOMPARE(Text(form, "Edit_ADC_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_ADC_Res2"), QStringLiteral("OK"));
    // Exact readings come from the simulator, so each is only checked to be an integer from 0 to
    // 1023. Each is then kept for the comparison after GP2 changes.
    QStringList readings;
    for (const char *field : {"Edit_ADC1", "Edit_ADC2", "Edit_ADC3"}) {
      bool number = false;
      const int reading = Text(form, field).toInt(&number);
      QVERIFY2(number && reading >= 0 && reading <= 1023, field); // 10 bits
      readings << Text(form, field);
    }

    // A channel whose pin is no longer an ADC input reads 0; the others keep their voltage.
    QCOMPARE(WriteBank(Current, {{Gpio, Adc, Gpio, Adc}, {Output, Input, Input, Input}, {}}), 0);
    Click(form, "Button_Get_ADC_Data");
    QCOMPARE(Text(form, "Edit_ADC_Res2"), QStringLiteral("OK"));
    QCOMPARE(Text(form, "Edit_ADC1"), readings[0]);
    QCOMPARE(Text(form, "Edit_ADC2"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_ADC3"), readings[2]);
  }
};

// QTEST_MAIN supplies main() with the application object the widgets need. The moc include below
// provides the Q_OBJECT code for this class.
QTEST_MAIN(TstDeviceOperationsTab)
#include "tst_device_operations_tab.moc"

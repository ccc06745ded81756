/*
 * Tests the Device Oper. tab of TForm1, first over the fake bridge and then over the virtual chip.
 * Data-driven slots check the start texts, the handling of placeholder and badly formed input, and
 * where each bridge answer lands. A separate test shows the ADC readings filled on success and
 * emptied on failure. The end-to-end tests first write a pin bank straight through Bridge with
 * WriteBank, then drive the tab's buttons and compare what the chip reports.
 */
#include "DeviceOperations.h"
#include "FakeBridge.h"
#include "WindowTestSupport.h"

#include <array>

namespace {

// Cans the next GetAdcData answer: it returns result and writes r1, r2 and r3 into the array
// passed as argument 0.
void AdcReadings(uint16_t r1, uint16_t r2, uint16_t r3, int32_t result)
{
  FakeBridge::Fills<uint16_t>("GetAdcData", result, {{0, {r1, r2, r3}}});
}

// The chip's pin settings of one bank, a byte per pin GP0 to GP3.
struct PinBank {
  // Indexed by pin, GP0 first; each array is handed to the bridge by pointer as four bytes.
  std::array<uint8_t, 4> designations, directions, values;
};

// Writes a whole bank through Bridge without the form and returns the bridge result, which the
// tests below expect to be 0.
int32_t WriteBank(uint8_t selector, PinBank bank)
{
  return Bridge.SetGpPinConfiguration(selector, bank.designations.data(), bank.directions.data(),
                                      bank.values.data());
}

// Bank selectors; endToEndResetRestoresTheStoredSettings shows a reset making bank 0's settings
// live in bank 1.
constexpr uint8_t Stored = 0, Current = 1;
// Codes as the GPIO tab shows them: designation 0 is GPIO and 2 an ADC input; direction 0 is
// output and 1 input.
constexpr uint8_t Gpio = 0, Adc = 2, Output = 0, Input = 1;

} // namespace

class TstDeviceOperationsTab : public QObject {
  Q_OBJECT

private slots:
  void init() { FakeBridge::Install(); }

  void startState_data()
  {
    StartStateColumns();
    // Labels 50 and 51 are rows of 113 hyphens.
    const QString dashes(113, u'-');
    AddStartStateRows({{"TabSheet8", "Device Oper."},
                       {"GroupBox12", "READ / GET"},
                       {"GroupBox13", "WRITE / SET"},
                       {"Button_Reset_Device", "Reset_Device"},
                       {"Button_Get_ADC_Data", "Get_ADC_Data"},
                       {"Button_Clear_Int_Pin_State", "Clear_Int_Pin_State"},
                       {"Button_Read_GPIO_PinValue", "Read_GPIO_PinValue"},
                       {"Button_Write_GPIO_PinValue", "Write_GPIO_PinValue"},
                       {"Edit_Reset_Res1", "Reset_Res1"},
                       {"Edit_Reset_Res2", "Reset_Res2"},
                       {"Edit_ADC_Res1", "ADC_Res1"},
                       {"Edit_ADC_Res2", "ADC_Res2"},
                       {"Edit_ADC1", "ADC1"},
                       {"Edit_ADC2", "ADC2"},
                       {"Edit_ADC3", "ADC3"},
                       {"Edit_IPS_Res1", "IPS_Res1"},
                       {"Edit_IPS_Res2", "IPS_Res2"},
                       {"Edit_Read_GPIO_Res1", "R_GPIO_Res1"},
                       {"Edit_Read_GPIO_Res2", "R_GPIO_Res2"},
                       {"Edit_Wrire_GPIO_Res1", "W_GPIO_Res1"},
                       {"Edit_Wrire_GPIO_Res2", "W_GPIO_Res2"},
                       {"Label47", "ADC(1):"},
                       {"Label52", "Eingaben (grüne Felder)"},
                       {"Label55", "Eingaben (grüne Felder)"},
                       {"Label51", dashes},
                       {"Label50", dashes}},
                      false);
    // Only the three pin fields are inputs; every other text above is a caption or a result field.
    AddStartStateRows({{"Edit_R_Pin_Number", "R_Pin_Number"},
                       {"Edit_W_Pin_Number", "W_Pin_Number"},
                       {"Edit_W_Pin_Value", "W_Pin_Value"}},
                      true);
  }

  void startState() { ExpectStartState("TabSheet8"); }

  void placeholdersGiveNoHex_data()
  {
    PlaceholderColumns();
    // With the pin fields still at their start texts, such as R_Pin_Number, both GPIO handlers
    // answer -66 and NoHEX.
    QTest::newRow("Read_GPIO_PinValue")
        << "Button_Read_GPIO_PinValue"
        << Fields{{"Edit_Read_GPIO_Res1", "-66"}, {"Edit_Read_GPIO_Res2", "NoHEX"}};
    QTest::newRow("Write_GPIO_PinValue")
        << "Button_Write_GPIO_PinValue"
        << Fields{{"Edit_Wrire_GPIO_Res1", "-66"}, {"Edit_Wrire_GPIO_Res2", "NoHEX"}};
  }

  void placeholdersGiveNoHex() { ExpectPlaceholdersGiveNoHex(); }

  void answerLandsInItsFields_data()
  {
    AnswerColumns();
    // Reset and clear take no input; a result of 0 shows OK and -1 shows FAIL.
    QTest::newRow("Reset_Device") << "Button_Reset_Device" << Fields{} << "ResetDevice" << 0
                                  << QList<qint64>{}
                                  << Fields{{"Edit_Reset_Res1", "0"}, {"Edit_Reset_Res2", "OK"}};
    QTest::newRow("Clear_Int_Pin_State")
        << "Button_Clear_Int_Pin_State" << Fields{} << "ClearInterruptPinState" << -1
        << QList<qint64>{} << Fields{{"Edit_IPS_Res1", "-1"}, {"Edit_IPS_Res2", "FAIL"}};
    // The pin is passed as its low byte.
    QTest::newRow("Read_GPIO_PinValue")
        << "Button_Read_GPIO_PinValue" << Fields{{"Edit_R_Pin_Number", "$103"}}
        << "ReadGpioPinValue" << 1 << QList<qint64>{3}
        << Fields{{"Edit_Read_GPIO_Res1", "1"}, {"Edit_Read_GPIO_Res2", "OK"}};
    // Pin and level go in that order, as 2 and 1.
    QTest::newRow("Write_GPIO_PinValue")
        << "Button_Write_GPIO_PinValue"
        << Fields{{"Edit_W_Pin_Number", "2"}, {"Edit_W_Pin_Value", "1"}} << "WriteGpioPinValue" << 0
        << QList<qint64>{2, 1}
        << Fields{{"Edit_Wrire_GPIO_Res1", "0"}, {"Edit_Wrire_GPIO_Res2", "OK"}};
  }

  void answerLandsInItsFields() { ExpectAnswerLandsInItsFields(); }

  void adcReadFillsFiveFieldsAndAFailureEmptiesTheReadings()
  {
    TForm1 form;
    // Readings from both ends of uint16_t and from its middle, each shown in decimal.
    AdcReadings(0, 512, 65535, 0);
    Click(form, "Button_Get_ADC_Data");
    QCOMPARE(Text(form, "Edit_ADC_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_ADC_Res2"), QStringLiteral("OK"));
    QCOMPARE(Text(form, "Edit_ADC1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_ADC2"), QStringLiteral("512"));
    QCOMPARE(Text(form, "Edit_ADC3"), QStringLiteral("65535"));

    // On failure the fake still fills 1, 2 and 3, yet all three reading fields end up empty, so
    // nothing from a failed call is shown.
    AdcReadings(1, 2, 3, -2);
    Click(form, "Button_Get_ADC_Data");
    QCOMPARE(Text(form, "Edit_ADC_Res1"), QStringLiteral("-2"));
    QCOMPARE(Text(form, "Edit_ADC_Res2"), QStringLiteral("FAIL"));
    QCOMPARE(Text(form, "Edit_ADC1"), QString());
    QCOMPARE(Text(form, "Edit_ADC2"), QString());
    QCOMPARE(Text(form, "Edit_ADC3"), QString());
  }

  void conversionErrorKeepsFields_data()
  {
    ConversionErrorColumns();
    const QStringList read = {"Edit_Read_GPIO_Res1", "Edit_Read_GPIO_Res2"};
    const QStringList write = {"Edit_Wrire_GPIO_Res1", "Edit_Wrire_GPIO_Res2"};
    QTest::newRow("read") << "Button_Read_GPIO_PinValue" << Fields{{"Edit_R_Pin_Number", "1A"}}
                          << "'1A'" << read;
    // Both fields are bad here and the error names the pin's text, so the pin is converted before
    // the value.
    QTest::newRow("write, pin first")
        << "Button_Write_GPIO_PinValue"
        << Fields{{"Edit_W_Pin_Number", "$$1"}, {"Edit_W_Pin_Value", "1$2"}} << "'$$1'" << write;
    // $ with no digits is refused in the value field as well.
    QTest::newRow("write, value") << "Button_Write_GPIO_PinValue"
                                  << Fields{{"Edit_W_Pin_Number", "2"}, {"Edit_W_Pin_Value", "$"}}
                                  << "'$'" << write;
  }

  void conversionErrorKeepsFields() { ExpectConversionErrorKeepsFields(); }

  void endToEndWriteGpioOutputAndReadItBack()
  {
    // Bank 1 is written directly so that pin 1 is a GPIO output the tab can drive; the empty
    // braces leave the values array zeroed.
    StartVirtualChip();
    // GP0 to GP2 GPIO outputs, GP3 a GPIO input.
    QCOMPARE(WriteBank(Current, {{Gpio, Gpio, Gpio, Gpio}, {Output, Output, Output, Input}, {}}),
             0);
    TForm1 form;
    // Alternating 1, 0, 1 shows that each read follows the last write rather than an old level.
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
    // The chip refuses the write to input GP3 with -2, shown as FAIL.
    QCOMPARE(Text(form, "Edit_Wrire_GPIO_Res1"), QStringLiteral("-2"));
    QCOMPARE(Text(form, "Edit_Wrire_GPIO_Res2"), QStringLiteral("FAIL"));
  }

  void endToEndResetRestoresTheStoredSettings()
  {
    StartVirtualChip();
    // The banks differ in GP3's designation and in the levels of the GPIO outputs GP0 to GP2.
    const PinBank stored{{Gpio, Gpio, Gpio, Adc}, {Output, Output, Output, Input}, {1, 0, 1, 0}};
    // The stored and current banks give GP0 different levels, 1 and 0, so a read of pin 0 tells
    // which bank is live.
    QCOMPARE(WriteBank(Stored, stored), 0);
    QCOMPARE(WriteBank(Current,
                       {{Gpio, Gpio, Gpio, Gpio}, {Output, Output, Output, Output}, {0, 1, 0, 0}}),
             0);
    TForm1 form;
    SetText(form, "Edit_R_Pin_Number", "0");
    Click(form, "Button_Read_GPIO_PinValue");
    // Before the reset, pin 0 shows the current bank's 0.
    QCOMPARE(Text(form, "Edit_Read_GPIO_Res1"), QStringLiteral("0"));

    Click(form, "Button_Reset_Device");
    QCOMPARE(Text(form, "Edit_Reset_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_Reset_Res2"), QStringLiteral("OK"));
    Click(form, "Button_Read_GPIO_PinValue");
    // After the reset, it shows the stored bank's 1.
    QCOMPARE(Text(form, "Edit_Read_GPIO_Res1"), QStringLiteral("1"));
    QCOMPARE(Text(form, "Edit_Read_GPIO_Res2"), QStringLiteral("OK"));

    // Reads bank 1 back through Bridge so that the whole configuration is compared, not only the
    // one pin the tab shows.
    PinBank current{};
    QCOMPARE(Bridge.GetGpPinConfiguration(Current, current.designations.data(),
                                          current.directions.data(), current.values.data()),
             0);
    QCOMPARE(current.designations, stored.designations);
    // Direction and value are compared for GP0 to GP2 only; GP3 is an ADC pin in the stored bank.
    for (int pin = 0; pin < 3; ++pin) {
      QCOMPARE(current.directions[pin], stored.directions[pin]);
      QCOMPARE(current.values[pin], stored.values[pin]);
    }
  }

  void endToEndReadsTheThreeAdcChannels()
  {
    StartVirtualChip();
    // Reference 0 on the current bank, then GP1 to GP3 as ADC inputs, so channels ADC1 to ADC3 all
    // carry readings.
    QCOMPARE(Bridge.SetAdcVoltageReference(Current, 0), 0);
    QCOMPARE(WriteBank(Current, {{Gpio, Adc, Adc, Adc}, {Output, Input, Input, Input}, {}}), 0);
    TForm1 form;
    Click(form, "Button_Get_ADC_Data");
    QCOMPARE(Text(form, "Edit_ADC_Res1"), QStringLiteral("0"));
    QCOMPARE(Text(form, "Edit_ADC_Res2"), QStringLiteral("OK"));
    QStringList readings;
    // The exact readings come from the virtual chip, so each one is only checked to be a number
    // from 0 to 1023 and then kept for the comparison after the next bank write.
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

QTEST_MAIN(TstDeviceOperationsTab)
#include "tst_device_operations_tab.moc"

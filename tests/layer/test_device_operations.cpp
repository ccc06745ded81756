/*
 * Tests the device routines through the fake bridge: resetting the device, clearing the interrupt
 * pin state, reading the three ADC values, and reading and writing a GPIO pin. The ADC read hands
 * the library the layer's ADC_Data_Buffer and formats its first three unsigned 16-bit entries only
 * after a non-negative result. The GPIO routines check the pin and value texts before converting
 * them, convert the pin first, and send only the low byte of each number. In every routine a
 * negative result means FAIL and any other result means OK, with the raw result as the code.
 */
#include "DeviceOperations.h"
#include "FakeBridge.h"

#include <gtest/gtest.h>

namespace {

// The library fills the ADC buffer with the three readings, then answers the result.
void AdcReadings(uint16_t r1, uint16_t r2, uint16_t r3, int32_t result)
{
  // Argument 0 is the buffer pointer that the fake writes the readings into before it returns the
  // result.
  FakeBridge::Fills<uint16_t>("GetAdcData", result, {{0, {r1, r2, r3}}});
}

// Outputs start as 'old' so that an output the routine never wrote stays visible.
struct Answers {
  QString code = "old", status = "old";
};

} // namespace

TEST(DeviceOperations, ResetAndClearFollowTheResultRule)
{
  const struct {
    void (*routine)(QString &, QString &);
    const char *bridge;
  } routines[] = {{Reset_Device, "ResetDevice"}, {Clear_Int_Pin_State, "ClearInterruptPinState"}};
  const struct {
    int32_t result;
    const char *code;
    const char *status;
  } results[] = {{0, "0", "OK"}, {1, "1", "OK"}, {-1, "-1", "FAIL"}, {-2, "-2", "FAIL"}};
  for (const auto &r : routines) {
    for (const auto &c : results) {
      SCOPED_TRACE(std::string(r.bridge) + " " + c.code);
      FakeBridge::Install();
      FakeBridge::Answers(r.bridge, c.result);
      Answers out;
      r.routine(out.code, out.status);
      EXPECT_EQ(out.code, c.code);
      EXPECT_EQ(out.status, c.status);
      ASSERT_EQ(FakeBridge::Calls().size(), 1u);
      EXPECT_EQ(FakeBridge::Calls()[0].name, r.bridge);
      // Both routines pass the library no arguments.
      EXPECT_TRUE(FakeBridge::Calls()[0].args.empty());
    }
  }
}

TEST(DeviceOperations, AdcReadingsAreUnsignedDecimal)
{
  FakeBridge::Install();
  // 65535 must show as '65535', not as a negative signed value.
  AdcReadings(0, 512, 65535, 0);
  QString adc1 = "old", adc2 = "old", adc3 = "old";
  Answers out;
  Get_ADC_Data(adc1, adc2, adc3, out.code, out.status);
  EXPECT_EQ(adc1, "0");
  EXPECT_EQ(adc2, "512");
  EXPECT_EQ(adc3, "65535");
  EXPECT_EQ(out.code, "0");
  EXPECT_EQ(out.status, "OK");
  const auto calls = FakeBridge::CallsOf("GetAdcData");
  ASSERT_EQ(calls.size(), 1u);
  // The library must receive the layer's own buffer, not a local copy.
  EXPECT_EQ(calls[0].Pointer<uint16_t>(0), ADC_Data_Buffer);
  EXPECT_EQ(FakeBridge::Calls().size(), 1u);
}

TEST(DeviceOperations, AdcPositiveResultStillCountsAsSuccess)
{
  FakeBridge::Install();
  // Result 7 is positive, so the readings are still formatted and the status is OK.
  AdcReadings(1, 2, 3, 7);
  QString adc1, adc2, adc3;
  Answers out;
  Get_ADC_Data(adc1, adc2, adc3, out.code, out.status);
  EXPECT_EQ(out.code, "7");
  EXPECT_EQ(out.status, "OK");
  EXPECT_EQ(adc3, "3");
}

TEST(DeviceOperations, FailedAdcReadShowsNoReadings)
{
  // The library has written readings before failing, and an earlier read left others:
  // neither may show.
  FakeBridge::Install();
  AdcReadings(10, 20, 30, 0);
  QString adc1, adc2, adc3;
  Answers out;
  Get_ADC_Data(adc1, adc2, adc3, out.code, out.status);
  ASSERT_EQ(adc1, "10");

  // The fake writes 40, 50 and 60 yet reports -2. The routine must empty all three outputs rather
  // than show these values or the earlier 10, 20 and 30.
  AdcReadings(40, 50, 60, -2);
  Get_ADC_Data(adc1, adc2, adc3, out.code, out.status);
  EXPECT_EQ(adc1, "");
  EXPECT_EQ(adc2, "");
  EXPECT_EQ(adc3, "");
  EXPECT_EQ(out.code, "-2");
  EXPECT_EQ(out.status, "FAIL");
}

TEST(DeviceOperations, GpioRoutinesRejectUncheckedTexts)
{
  const struct {
    const char *pin;
    const char *value;
  } cases[] = {
      {"", "1"},   {"2", ""},   {"", ""},    {"R_Pin_Number", "1"}, {"W_Pin_Number", "W_Pin_Value"},
      {"2", "-1"}, {" 2", "1"}, {"0x2", "1"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.pin) + " / " + c.value);
    FakeBridge::Install();
    Answers out;
    Write_GPIO_PinValue(c.pin, c.value, out.code, out.status);
    EXPECT_EQ(out.code, "-66");
    EXPECT_EQ(out.status, "NoHEX");
    // A read is tried only when the pin itself is not accepted. An accepted pin with a rejected
    // value, such as '2' with '-1', would make the read call the library.
    if (!Accepted(c.pin)) {
      Answers read;
      Read_GPIO_PinValue(c.pin, read.code, read.status);
      EXPECT_EQ(read.code, "-66");
      EXPECT_EQ(read.status, "NoHEX");
    }
    EXPECT_TRUE(FakeBridge::Calls().empty());
  }
}

TEST(DeviceOperations, GpioPinAndValueGoAsTheirLowByte)
{
  const struct {
    const char *pin;
    const char *value;
    int64_t sentPin;
    int64_t sentValue;
  } cases[] = {
      {"2", "1", 2, 1}, {"$103", "0", 3, 0}, {"259", "$1FF", 3, 255}, {"$FFFFFFFF", "256", 255, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.pin) + " / " + c.value);
    FakeBridge::Install();
    FakeBridge::Answers("ReadGpioPinValue", 1);
    Answers read, write;
    Read_GPIO_PinValue(c.pin, read.code, read.status);
    Write_GPIO_PinValue(c.pin, c.value, write.code, write.status);
    EXPECT_EQ(read.code, "1");
    EXPECT_EQ(read.status, "OK");
    // The write has no answer set, and the test expects result 0 from it.
    EXPECT_EQ(write.code, "0");
    EXPECT_EQ(write.status, "OK");
    const auto reads = FakeBridge::CallsOf("ReadGpioPinValue");
    const auto writes = FakeBridge::CallsOf("WriteGpioPinValue");
    ASSERT_EQ(reads.size(), 1u);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(reads[0].args, std::vector<int64_t>{c.sentPin});
    EXPECT_EQ(writes[0].args, (std::vector<int64_t>{c.sentPin, c.sentValue}));
  }
}

TEST(DeviceOperations, GpioFailuresAreNegativeResults)
{
  FakeBridge::Install();
  FakeBridge::Answers("ReadGpioPinValue", -2);
  FakeBridge::Answers("WriteGpioPinValue", -4);
  Answers read, write;
  Read_GPIO_PinValue("0", read.code, read.status);
  Write_GPIO_PinValue("9", "1", write.code, write.status);
  EXPECT_EQ(read.code, "-2");
  EXPECT_EQ(read.status, "FAIL");
  EXPECT_EQ(write.code, "-4");
  EXPECT_EQ(write.status, "FAIL");
}

TEST(DeviceOperations, ConversionErrorStopsBeforeTheBridge)
{
  const struct {
    const char *pin;
    const char *value;
    const char *named; // the pin number is converted first
  } cases[] = {{"1A", "1", "1A"}, {"2", "$", "$"}, {"1$2", "$$1", "1$2"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.pin) + " / " + c.value);
    FakeBridge::Install();
    Answers out;
    try {
      Write_GPIO_PinValue(c.pin, c.value, out.code, out.status);
      ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError &error) {
      EXPECT_EQ(error.Message(), QString("'%1' ist kein gültiger Integerwert").arg(c.named));
    }
    // out began as 'old', so these empty texts show that the routine clears code and status before
    // the conversion throws.
    EXPECT_EQ(out.code, "");
    EXPECT_EQ(out.status, "");
    // '1A' passes the check, so the read reaches conversion and throws there.
    EXPECT_THROW(Read_GPIO_PinValue("1A", out.code, out.status), EConvertError);
    EXPECT_TRUE(FakeBridge::Calls().empty());
  }
}

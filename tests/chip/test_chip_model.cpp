// The virtual chip model, used directly: one fresh chip per test.
#include "ChipModel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

using namespace sim;

namespace {

// Stands for every buffer parameter of the list, whatever its element type.
struct AnyBuffer {
  // Each array is sized for the largest buffer of its kind: bytes for the longest I2C transfer,
  // units for a version text, and readings for the three ADC channels.
  std::array<uint8_t, I2cCountMax> bytes{};
  std::array<char16_t, VersionUnits> units{};
  std::array<uint16_t, 3> readings{};
  // The conversions let one AnyBuffer stand for a uint8_t*, char16_t* or uint16_t* parameter, so
  // every expanded call in the list compiles with the same argument names. Each conversion hands
  // out its own array, so buffers of different element types never share memory.
  operator uint8_t *() { return bytes.data(); }
  operator char16_t *() { return units.data(); }
  operator uint16_t *() { return readings.data(); }
};

// SetUp asserts that DllInit succeeds, so every TEST_F below starts on an initialised chip. gtest
// builds a new fixture for each test, so settings changed in one test never reach the next.
class ChipModelTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(chip.DllInit(), Ok); }
  ChipModel chip;
};

} // namespace

// Before DllInit every function except DllInit must answer ErrNotInitialised. After it, each
// function must answer at least Ok, which lets getters return their value while anything below Ok
// fails.
TEST(ChipModelStart, EveryFunctionButDllInitAnswersNotInitialisedUntilDllInit)
{
  ChipModel chip;
  // Valid arguments for every function, named as the list names its parameters.
  int32_t vid = 0x1234, pid = 0x5678, source = 1, current = 200, selector = CurrentBank;
  // address names the memory device, so the I2C calls reach a device that answers. count 0 makes
  // every transfer a probe, and speed lies inside the 10000 to 1000000 range that
  // I2cLimitsAndProbes accepts.
  uint8_t enable = 1, pin = 0, direction = 0, address = MemoryAddress;
  int32_t mode = 1, divider = 3, dutyCycle = 1, reference = 2, value = 0, count = 0, speed = 100000;
  AnyBuffer buffer, designations, directions, values, data;
// The name is compared at run time, so the DllInit entry still expands and must compile even
// though it is skipped.
#define EXPECT_NOT_INITIALISED(name, params, args)                                                 \
  if (std::string(#name) != "DllInit") {                                                           \
    EXPECT_EQ(chip.name args, ErrNotInitialised) << #name;                                         \
  }
  // The list expands to one check per bridge function, so a function added to the list is checked
  // here with no change to this test.
  BRIDGE_FUNCTIONS(EXPECT_NOT_INITIALISED)
#undef EXPECT_NOT_INITIALISED
  EXPECT_EQ(chip.DllInit(), Ok);
  EXPECT_EQ(chip.DllInit(), Ok) << "a second start is fine too";
#define EXPECT_ANSWERED(name, params, args) EXPECT_GE(chip.name args, Ok) << #name;
  BRIDGE_FUNCTIONS(EXPECT_ANSWERED)
#undef EXPECT_ANSWERED
}

TEST_F(ChipModelTest, StartsWithItsDefaults)
{
  EXPECT_EQ(chip.GetUsbVid(), 0x1209);
  EXPECT_EQ(chip.GetUsbPid(), 0x0001);
  EXPECT_EQ(chip.GetUsbPowerSource(), 0);
  EXPECT_EQ(chip.GetUsbRemoteWakeupEnable(), 0);
  EXPECT_EQ(chip.GetUsbCurrentRequirement(), 100);
  EXPECT_EQ(chip.GetSerialNumberEnumerationEnable(), 1);
  EXPECT_EQ(chip.GetConnectionStatus(), 1);
  EXPECT_EQ(chip.GetDevCount(), 1);
  EXPECT_EQ(chip.GetDacVoltageReference(), DefaultReference);
  EXPECT_EQ(chip.GetDacValue(), DefaultDacValue);
  EXPECT_EQ(chip.GetAdcVoltageReference(), DefaultReference);
  EXPECT_EQ(chip.GetInitialPinValueLedUartTx(), DefaultLedUartTx);
  EXPECT_EQ(chip.GetInitialPinValueLedUartRx(), DefaultLedUartRx);
  EXPECT_EQ(chip.GetInitialPinValueLedI2c(), DefaultLedI2c);
  EXPECT_EQ(chip.GetInitialPinValueSspnd(), DefaultSspnd);
  EXPECT_EQ(chip.GetInitialPinValueUsbcfg(), DefaultUsbcfg);
  // Both banks must start equal, so a later reset with untouched settings leaves the current bank
  // unchanged.
  for (int32_t bank : {StoredBank, CurrentBank}) {
    SCOPED_TRACE(bank);
    EXPECT_EQ(chip.GetInterruptPinMode(bank), DefaultInterruptMode);
    EXPECT_EQ(chip.GetClockPinDividerValue(bank), DefaultClockDivider);
    EXPECT_EQ(chip.GetClockPinDutyCycle(bank), DefaultDutyCycle);
    std::array<uint8_t, PinCount> designations{}, directions{}, values{};
    ASSERT_EQ(
        chip.GetGpPinConfiguration(bank, designations.data(), directions.data(), values.data()),
        Ok);
    EXPECT_EQ(designations, DefaultDesignations);
    EXPECT_EQ(directions, DefaultDirections);
    EXPECT_EQ(values, DefaultValues);
  }
}

TEST_F(ChipModelTest, StringReadersWriteTheTextAndZerosButNeverPastTheBuffer)
{
  using Reader = int32_t (ChipModel::*)(uint8_t *);
  const struct {
    const char *name;
    Reader read;
    int length;
    const char *text;
  } cases[] = {
      {"manufacturer", &ChipModel::GetUsbStringManufacturer, 50, "Simulation Lab"},
      {"descriptor", &ChipModel::GetUsbStringDescriptor, 52, "Simulated USB-I2C/GPIO Bridge"},
      {"serial", &ChipModel::GetSerialNumber, 20, "SIM-000001"},
      {"factory serial", &ChipModel::GetFactorySerialNumber, 16, "SIMF-0000001"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // For the manufacturer, length is 50: the buffer is 51 bytes for the caller plus 8 guard bytes
    // of 0xAA, 59 in all.
    std::vector<uint8_t> buffer(c.length + 1 + 8, 0xAA); // the caller's buffer, then a guard
    ASSERT_EQ((chip.*c.read)(buffer.data()), Ok);
    EXPECT_STREQ(reinterpret_cast<const char *>(buffer.data()), c.text);
    // From the end of the text through index length, every byte must be zero. For "Simulation Lab"
    // (14 characters) that is bytes 14 to 50, so the reader clears the whole room and not just one
    // terminator.
    for (int i = std::strlen(c.text); i <= c.length; ++i)
      EXPECT_EQ(buffer[i], 0) << "byte " << i;
    // The guard bytes must still be 0xAA, which catches a write one byte or more past the caller's
    // buffer.
    for (size_t i = c.length + 1; i < buffer.size(); ++i)
      EXPECT_EQ(buffer[i], 0xAA) << "byte " << i << " lies past the caller's buffer";
    EXPECT_EQ((chip.*c.read)(nullptr), ErrInvalidParameter);
  }
}

TEST_F(ChipModelTest, VersionReadersWriteFourUnits)
{
  std::array<char16_t, 6> buffer;
  // The buffer is filled with '#' before each read, so the trailing "##" proves that only four
  // units are written: three characters and a zero.
  buffer.fill(u'#');
  ASSERT_EQ(chip.GetFirmwareVersion(buffer.data()), Ok);
  EXPECT_EQ(std::u16string(buffer.data(), 6), std::u16string(u"1.0\0##", 6));
  buffer.fill(u'#');
  ASSERT_EQ(chip.GetHardwareVersion(buffer.data()), Ok);
  EXPECT_EQ(std::u16string(buffer.data(), 6), std::u16string(u"A.1\0##", 6));
  EXPECT_EQ(chip.GetFirmwareVersion(nullptr), ErrInvalidParameter);
  EXPECT_EQ(chip.GetHardwareVersion(nullptr), ErrInvalidParameter);
}

// Each setting is set to its lowest and highest accepted values, then to the two values just
// outside that range. The outside values must be refused and must leave the highest value in
// place.
TEST_F(ChipModelTest, SettersTakeTheirRangeAndRefuseBothNeighbours)
{
  using Setter = int32_t (*)(ChipModel &, int32_t);
  using Getter = int32_t (*)(ChipModel &);
  const struct {
    const char *name;
    Setter set;
    Getter get;
    int32_t low, high;
  } cases[] = {
      {"VID", [](ChipModel &c, int32_t v) { return c.SetUsbVidPid(v, 1); },
       [](ChipModel &c) { return c.GetUsbVid(); }, 1, 0xFFFF},
      {"PID", [](ChipModel &c, int32_t v) { return c.SetUsbVidPid(1, v); },
       [](ChipModel &c) { return c.GetUsbPid(); }, 1, 0xFFFF},
      {"power source", [](ChipModel &c, int32_t v) { return c.SetUsbPowerSource(v); },
       [](ChipModel &c) { return c.GetUsbPowerSource(); }, 0, 1},
      {"remote wake-up", [](ChipModel &c, int32_t v) { return c.SetUsbRemoteWakeupEnable(v); },
       [](ChipModel &c) { return c.GetUsbRemoteWakeupEnable(); }, 0, 1},
      {"current", [](ChipModel &c, int32_t v) { return c.SetUsbCurrentRequirement(v); },
       [](ChipModel &c) { return c.GetUsbCurrentRequirement(); }, 0, 500},
      {"serial enumeration",
       [](ChipModel &c, int32_t v) { return c.SetSerialNumberEnumerationEnable(v); },
       [](ChipModel &c) { return c.GetSerialNumberEnumerationEnable(); }, 0, 1},
      {"interrupt mode", [](ChipModel &c, int32_t v) { return c.SetInterruptPinMode(1, v); },
       [](ChipModel &c) { return c.GetInterruptPinMode(1); }, 0, 3},
      {"clock divider", [](ChipModel &c, int32_t v) { return c.SetClockPinConfiguration(1, v, 0); },
       [](ChipModel &c) { return c.GetClockPinDividerValue(1); }, 1, 7},
      {"duty cycle", [](ChipModel &c, int32_t v) { return c.SetClockPinConfiguration(1, 1, v); },
       [](ChipModel &c) { return c.GetClockPinDutyCycle(1); }, 0, 3},
      {"DAC reference", [](ChipModel &c, int32_t v) { return c.SetDacVoltageReference(1, v); },
       [](ChipModel &c) { return c.GetDacVoltageReference(); }, 0, 3},
      {"DAC value", [](ChipModel &c, int32_t v) { return c.SetDacValue(1, v); },
       [](ChipModel &c) { return c.GetDacValue(); }, 0, 31},
      {"ADC reference", [](ChipModel &c, int32_t v) { return c.SetAdcVoltageReference(1, v); },
       [](ChipModel &c) { return c.GetAdcVoltageReference(); }, 0, 3},
      {"LED UART Tx", [](ChipModel &c, int32_t v) { return c.SetInitialPinValueLedUartTx(v); },
       [](ChipModel &c) { return c.GetInitialPinValueLedUartTx(); }, 0, 1},
      {"LED UART Rx", [](ChipModel &c, int32_t v) { return c.SetInitialPinValueLedUartRx(v); },
       [](ChipModel &c) { return c.GetInitialPinValueLedUartRx(); }, 0, 1},
      {"LED I2C", [](ChipModel &c, int32_t v) { return c.SetInitialPinValueLedI2c(v); },
       [](ChipModel &c) { return c.GetInitialPinValueLedI2c(); }, 0, 1},
      {"SSPND", [](ChipModel &c, int32_t v) { return c.SetInitialPinValueSspnd(v); },
       [](ChipModel &c) { return c.GetInitialPinValueSspnd(); }, 0, 1},
      {"USBCFG", [](ChipModel &c, int32_t v) { return c.SetInitialPinValueUsbcfg(v); },
       [](ChipModel &c) { return c.GetInitialPinValueUsbcfg(); }, 0, 1},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.set(chip, c.low), Ok);
    EXPECT_EQ(c.get(chip), c.low);
    EXPECT_EQ(c.set(chip, c.high), Ok);
    EXPECT_EQ(c.get(chip), c.high);
    // For the current case this means -1 and 501 are refused, while 0 and 500 are taken.
    EXPECT_EQ(c.set(chip, c.low - 1), ErrInvalidParameter);
    EXPECT_EQ(c.set(chip, c.high + 1), ErrInvalidParameter);
    EXPECT_EQ(c.get(chip), c.high) << "a refused value changes nothing";
  }
}

TEST_F(ChipModelTest, RefusedVidPidOrClockPairChangesNeitherHalf)
{
  // 0x1234 is a valid VID, but PID 0 lies below its range of 1 to 0xFFFF. The whole pair is
  // refused and the VID keeps its default.
  EXPECT_EQ(chip.SetUsbVidPid(0x1234, 0), ErrInvalidParameter);
  EXPECT_EQ(chip.GetUsbVid(), DefaultVid);
  // Divider 5 is within 1 to 7, but duty cycle 4 exceeds 3. The divider therefore must not be
  // written either.
  EXPECT_EQ(chip.SetClockPinConfiguration(1, 5, 4), ErrInvalidParameter);
  EXPECT_EQ(chip.GetClockPinDividerValue(1), DefaultClockDivider);
}

TEST_F(ChipModelTest, OnlySelectorsZeroAndOneNameABank)
{
  std::array<uint8_t, PinCount> pins{};
  uint8_t *p = pins.data();
  using Call = int32_t (*)(ChipModel &, int32_t, uint8_t *);
  const struct {
    const char *name;
    Call call;
  } cases[] = {
      {"GetInterruptPinMode",
       [](ChipModel &c, int32_t s, uint8_t *) { return c.GetInterruptPinMode(s); }},
      {"SetInterruptPinMode",
       [](ChipModel &c, int32_t s, uint8_t *) { return c.SetInterruptPinMode(s, 0); }},
      {"GetClockPinDividerValue",
       [](ChipModel &c, int32_t s, uint8_t *) { return c.GetClockPinDividerValue(s); }},
      {"GetClockPinDutyCycle",
       [](ChipModel &c, int32_t s, uint8_t *) { return c.GetClockPinDutyCycle(s); }},
      {"SetClockPinConfiguration",
       [](ChipModel &c, int32_t s, uint8_t *) { return c.SetClockPinConfiguration(s, 1, 0); }},
      {"GetGpPinConfiguration",
       [](ChipModel &c, int32_t s, uint8_t *bytes) {
         // The same array serves as all three pin buffers, so the call needs only one valid buffer
         // of PinCount bytes.
         return c.GetGpPinConfiguration(s, bytes, bytes, bytes);
       }},
      {"SetGpPinConfiguration",
       [](ChipModel &c, int32_t s, uint8_t *bytes) {
         return c.SetGpPinConfiguration(s, bytes, bytes, bytes);
       }},
      {"GetGpPinDirection",
       [](ChipModel &c, int32_t s, uint8_t *) { return c.GetGpPinDirection(s, 0); }},
      {"SetGpPinDirection",
       [](ChipModel &c, int32_t s, uint8_t *) { return c.SetGpPinDirection(s, 0, 0); }},
      {"SetDacVoltageReference",
       [](ChipModel &c, int32_t s, uint8_t *) { return c.SetDacVoltageReference(s, 0); }},
      {"SetDacValue", [](ChipModel &c, int32_t s, uint8_t *) { return c.SetDacValue(s, 0); }},
      {"SetAdcVoltageReference",
       [](ChipModel &c, int32_t s, uint8_t *) { return c.SetAdcVoltageReference(s, 0); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    // Selectors 0 and 1 must answer at least Ok, so a getter's returned value counts as success.
    EXPECT_GE(c.call(chip, 0, p), Ok);
    EXPECT_GE(c.call(chip, 1, p), Ok);
    // 2, 255 and -1 are refused, covering the value just past the last bank, the top of a byte and
    // a negative selector.
    EXPECT_EQ(c.call(chip, 2, p), ErrInvalidParameter);
    EXPECT_EQ(c.call(chip, 255, p), ErrInvalidParameter);
    EXPECT_EQ(c.call(chip, -1, p), ErrInvalidParameter);
  }
}

TEST_F(ChipModelTest, ResetDeviceCopiesTheStoredBankIntoTheCurrentOne)
{
  // A change to the current bank alone is lost on reset.
  ASSERT_EQ(chip.SetDacValue(CurrentBank, 17), Ok);
  ASSERT_EQ(chip.SetInterruptPinMode(CurrentBank, 3), Ok);
  EXPECT_EQ(chip.GetDacValue(), 17);
  // Setting the current bank leaves the stored bank at its default. That default is what the reset
  // brings back.
  EXPECT_EQ(chip.GetInterruptPinMode(StoredBank), DefaultInterruptMode);
  ASSERT_EQ(chip.ResetDevice(), Ok);
  EXPECT_EQ(chip.GetDacValue(), DefaultDacValue);
  EXPECT_EQ(chip.GetInterruptPinMode(CurrentBank), DefaultInterruptMode);

  // A change to the stored bank shows in the current settings only after a reset.
  ASSERT_EQ(chip.SetDacValue(StoredBank, 9), Ok);
  ASSERT_EQ(chip.SetAdcVoltageReference(StoredBank, 3), Ok);
  ASSERT_EQ(chip.SetClockPinConfiguration(StoredBank, 7, 1), Ok);
  ASSERT_EQ(chip.SetGpPinDirection(StoredBank, 2, 0), Ok);
  // Before the reset, the stored-bank changes are not visible in the current DAC value or ADC
  // reference.
  EXPECT_EQ(chip.GetDacValue(), DefaultDacValue);
  EXPECT_EQ(chip.GetAdcVoltageReference(), DefaultReference);
  ASSERT_EQ(chip.ResetDevice(), Ok);
  EXPECT_EQ(chip.GetDacValue(), 9);
  EXPECT_EQ(chip.GetAdcVoltageReference(), 3);
  // Divider 7 and duty cycle 1 were written only to the stored bank, so here they prove the reset
  // copied the clock settings.
  EXPECT_EQ(chip.GetClockPinDividerValue(CurrentBank), 7);
  EXPECT_EQ(chip.GetClockPinDutyCycle(CurrentBank), 1);
  EXPECT_EQ(chip.GetGpPinDirection(CurrentBank, 2), 0);

  // Settings without a selector are stored ones: a reset keeps them.
  ASSERT_EQ(chip.SetUsbVidPid(0xABCD, 0x1234), Ok);
  ASSERT_EQ(chip.SetInitialPinValueUsbcfg(1), Ok);
  ASSERT_EQ(chip.ResetDevice(), Ok);
  EXPECT_EQ(chip.GetUsbVid(), 0xABCD);
  EXPECT_EQ(chip.GetInitialPinValueUsbcfg(), 1);
}

TEST_F(ChipModelTest, GpConfigurationKeepsEachPinToItsDesignations)
{
  const struct {
    int pin;
    uint8_t highest;
  } pins[] = {{0, 2}, {1, 4}, {2, 3}, {3, 3}};
  for (const auto &c : pins) {
    SCOPED_TRACE(c.pin);
    std::array<uint8_t, PinCount> designations{}, directions{}, values{};
    // Only the pin under test is set to its highest designation, to output value 1 and to
    // direction 1. Every other pin is zero, so each round replaces the whole configuration of the
    // round before.
    designations[c.pin] = c.highest;
    directions[c.pin] = 1;
    values[c.pin] = 1;
    ASSERT_EQ(chip.SetGpPinConfiguration(CurrentBank, designations.data(), directions.data(),
                                         values.data()),
              Ok);
    std::array<uint8_t, PinCount> readDesignations{}, readDirections{}, readValues{};
    ASSERT_EQ(chip.GetGpPinConfiguration(CurrentBank, readDesignations.data(),
                                         readDirections.data(), readValues.data()),
              Ok);
    EXPECT_EQ(readDesignations, designations);
    EXPECT_EQ(readDirections, directions);
    EXPECT_EQ(readValues, values);

    // The arrays are taken by value, so each {} argument becomes a fresh all-zero array. Only the
    // single bad byte then makes the call fail.
    auto refused = [&](std::array<uint8_t, PinCount> des, std::array<uint8_t, PinCount> dir,
                       std::array<uint8_t, PinCount> val) {
      return chip.SetGpPinConfiguration(CurrentBank, des.data(), dir.data(), val.data()) ==
             ErrInvalidParameter;
    };
    std::array<uint8_t, PinCount> tooHigh = {}, two = {};
    // The bad designation is one past the pin's highest value; for GP1 that is 5.
    tooHigh[c.pin] = c.highest + 1;
    two[c.pin] = 2;
    EXPECT_TRUE(refused(tooHigh, {}, {})) << "designation beyond the pin's table";
    EXPECT_TRUE(refused({}, two, {})) << "direction 2";
    EXPECT_TRUE(refused({}, {}, two)) << "output value 2";
    ASSERT_EQ(chip.GetGpPinConfiguration(CurrentBank, readDesignations.data(),
                                         readDirections.data(), readValues.data()),
              Ok);
    EXPECT_EQ(readDesignations, designations) << "a refused configuration changes nothing";
  }
  // A null pointer in any of the three buffer positions is refused, on reads as well as on writes.
  uint8_t bytes[PinCount] = {};
  EXPECT_EQ(chip.SetGpPinConfiguration(CurrentBank, nullptr, bytes, bytes), ErrInvalidParameter);
  EXPECT_EQ(chip.GetGpPinConfiguration(CurrentBank, bytes, bytes, nullptr), ErrInvalidParameter);
}

TEST_F(ChipModelTest, SinglePinDirection)
{
  EXPECT_EQ(chip.SetGpPinDirection(CurrentBank, 3, 0), Ok);
  EXPECT_EQ(chip.GetGpPinDirection(CurrentBank, 3), 0);
  EXPECT_EQ(chip.SetGpPinDirection(CurrentBank, 3, 1), Ok);
  EXPECT_EQ(chip.GetGpPinDirection(CurrentBank, 3), 1);
  EXPECT_EQ(chip.SetGpPinDirection(CurrentBank, 3, 2), ErrInvalidParameter);
  // Pin 4 is refused on set and get alike. The getter reports the error through the same int32_t
  // that carries a direction.
  EXPECT_EQ(chip.SetGpPinDirection(CurrentBank, 4, 0), ErrInvalidParameter);
  EXPECT_EQ(chip.GetGpPinDirection(CurrentBank, 4), ErrInvalidParameter);
  EXPECT_EQ(chip.GetGpPinDirection(CurrentBank, 255), ErrInvalidParameter);
}

TEST_F(ChipModelTest, GpioWorksOnlyOnCurrentGpioPins)
{
  // GP0 GPIO output, GP1 GPIO input, GP2 the DAC, GP3 GPIO output; the stored bank differs.
  std::array<uint8_t, PinCount> designations = {0, 0, 3, 0}, directions = {0, 1, 0, 0},
                                values = {1, 0, 0, 0};
  // The current bank is configured as: GP0 a GPIO output at 1, GP1 a GPIO input, GP2 designation 3
  // and GP3 a GPIO output.
  ASSERT_EQ(chip.SetGpPinConfiguration(CurrentBank, designations.data(), directions.data(),
                                       values.data()),
            Ok);
  std::array<uint8_t, PinCount> storedDesignations = {1, 1, 1, 1};
  // Every stored-bank pin gets designation 1. GPIO behaviour that followed the stored bank would
  // therefore change the results below.
  ASSERT_EQ(chip.SetGpPinConfiguration(StoredBank, storedDesignations.data(), directions.data(),
                                       values.data()),
            Ok);

  // The braced initialisers run in order, so these calls happen top to bottom while cases is
  // built. The loop only compares the results, and a later call sees the effects of an earlier
  // one.
  const struct {
    const char *what;
    int32_t result, expected;
  } cases[] = {
      {"output reads its value", chip.ReadGpioPinValue(0), 1},
      {"write to an output", chip.WriteGpioPinValue(3, 1), Ok},
      {"output reads what was written", chip.ReadGpioPinValue(3), 1},
      {"input reads its external level", chip.ReadGpioPinValue(1), InputLevel[1]},
      {"write to an input", chip.WriteGpioPinValue(1, 1), ErrCommandFailed},
      {"read of a DAC pin", chip.ReadGpioPinValue(2), ErrCommandFailed},
      {"write to a DAC pin", chip.WriteGpioPinValue(2, 0), ErrCommandFailed},
      {"read of pin 4", chip.ReadGpioPinValue(4), ErrInvalidParameter},
      {"write to pin 4", chip.WriteGpioPinValue(4, 0), ErrInvalidParameter},
      {"write of value 2", chip.WriteGpioPinValue(0, 2), ErrInvalidParameter},
      {"output unchanged by the refused writes", chip.ReadGpioPinValue(0), 1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST_F(ChipModelTest, AdcChannelsFollowTheirPinsAndTheCurrentReference)
{
  // Designation 2 makes GP1 to GP3 the ADC inputs for channels 0 to 2. GP0 stays GPIO.
  std::array<uint8_t, PinCount> designations = {0, 2, 2, 2}, zeros = {};
  ASSERT_EQ(
      chip.SetGpPinConfiguration(CurrentBank, designations.data(), zeros.data(), zeros.data()), Ok);
  // 0.75 V, 1.5 V and 2.25 V in 1024 steps of the reference, at most 1023.
  const struct {
    int32_t reference;
    std::array<uint16_t, 3> readings;
  } cases[] = {
      {0, {232, 465, 698}},   // Vdd 3.3 V
      {1, {750, 1023, 1023}}, // 1.024 V
      {2, {375, 750, 1023}},  // 2.048 V
      {3, {187, 375, 562}},   // 4.096 V
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.reference);
    ASSERT_EQ(chip.SetAdcVoltageReference(CurrentBank, c.reference), Ok);
    std::array<uint16_t, 3> readings{};
    ASSERT_EQ(chip.GetAdcData(readings.data()), Ok);
    EXPECT_EQ(readings, c.readings);
  }

  // A pin that is not an ADC input reads 0; the stored bank's pins do not count.
  designations = {0, 2, 0, 3};
  // Only GP1 is still an ADC input. GP2 is a GPIO and GP3 has designation 3, so their channels
  // must read 0.
  ASSERT_EQ(
      chip.SetGpPinConfiguration(CurrentBank, designations.data(), zeros.data(), zeros.data()), Ok);
  designations = {0, 0, 2, 2};
  ASSERT_EQ(chip.SetGpPinConfiguration(StoredBank, designations.data(), zeros.data(), zeros.data()),
            Ok);
  std::array<uint16_t, 3> readings{};
  ASSERT_EQ(chip.GetAdcData(readings.data()), Ok);
  // The reference is still 3 (4.096 V) from the last loop round, so channel 0 reads 0.75 V as 187.
  EXPECT_EQ(readings, (std::array<uint16_t, 3>{187, 0, 0}));
  EXPECT_EQ(chip.GetAdcData(nullptr), ErrInvalidParameter);
}

TEST_F(ChipModelTest, MemoryAt0x50StoresFromItsPointerAndWraps)
{
  uint8_t write[] = {0xFE, 1, 2, 3, 4};
  // The first byte of a write sets the memory pointer to 0xFE. The four data bytes follow it from
  // there.
  ASSERT_EQ(chip.WriteI2cData(MemoryAddress, write, 5, 100000), Ok);
  uint8_t point[] = {0xFE};
  // A one-byte write only moves the pointer back, without storing anything, so the reads start
  // again at 1.
  ASSERT_EQ(chip.WriteI2cData(MemoryAddress, point, 1, 100000), Ok);
  uint8_t read[4] = {};
  ASSERT_EQ(chip.ReadI2cData(MemoryAddress, read, 2, 100000), Ok);
  EXPECT_EQ(read[0], 1);
  EXPECT_EQ(read[1], 2);
  // The second read carries on from where the first left off. The pointer has run past 0xFF, so 3
  // and 4 come right after 1 and 2, and the next byte still holds the erased value.
  ASSERT_EQ(chip.ReadI2cData(MemoryAddress, read, 3, 100000), Ok) << "reads go on from the pointer";
  EXPECT_EQ(read[0], 3);
  EXPECT_EQ(read[1], 4);
  EXPECT_EQ(read[2], MemoryErased);
}

// The sensor at 0x48, one step after the other: what a write answers (no bytes: a probe), then
// what a read of three bytes gives. A refused write leaves the pointer and the registers as
// they were.
TEST_F(ChipModelTest, TemperatureSensorAt0x48)
{
  const struct {
    const char *what;
    // The first byte of each write is the register pointer and any further bytes are that
    // register's contents; an empty write is a probe.
    std::vector<uint8_t> write;
    int32_t answer;
    std::array<uint8_t, 3> read;
  } steps[] = {
      {"no pointer written: the temperature, as before", {}, Ok, {0x19, 0x80, 0x19}},
      {"the temperature is read-only", {0, 0x12, 0x34}, ErrCommandFailed, {0x19, 0x80, 0x19}},
      {"no register 4", {4}, ErrCommandFailed, {0x19, 0x80, 0x19}},
      {"the configuration at power-up", {1}, Ok, {0x00, 0x00, 0x00}},
      {"the configuration written", {1, 0x60}, Ok, {0x60, 0x60, 0x60}},
      {"more bytes than it holds", {1, 0x01, 0x02}, ErrCommandFailed, {0x60, 0x60, 0x60}},
      {"a pointer that names no register", {0xFF}, ErrCommandFailed, {0x60, 0x60, 0x60}},
      {"a probe moves nothing", {}, Ok, {0x60, 0x60, 0x60}},
      {"the low limit at power-up, 75 degrees", {2}, Ok, {0x4B, 0x00, 0x4B}},
      {"the high limit written, 85.5 degrees", {3, 0x55, 0x80}, Ok, {0x55, 0x80, 0x55}},
      {"its first byte alone", {3, 0x56}, Ok, {0x56, 0x80, 0x56}},
      {"the low limit kept", {2}, Ok, {0x4B, 0x00, 0x4B}},
      {"back to the temperature", {0}, Ok, {0x19, 0x80, 0x19}},
  };
  for (const auto &step : steps) {
    SCOPED_TRACE(step.what);
    // The copy gives WriteI2cData a mutable buffer, since step.write belongs to the const table.
    std::vector<uint8_t> write = step.write;
    EXPECT_EQ(chip.WriteI2cData(SensorAddress, write.data(), int32_t(write.size()), 100000),
              step.answer);
    std::array<uint8_t, 3> read{};
    // Reads run at 400000, a different speed from the writes. The sensor's registers must not
    // depend on the transfer speed.
    ASSERT_EQ(chip.ReadI2cData(SensorAddress, read.data(), 3, 400000), Ok);
    EXPECT_EQ(read, step.read);
  }
  // The pointer and the read in one transfer.
  uint8_t pointer = 3, read[2] = {};
  // Register 3 holds 0x56, 0x80 from the one-byte write above, which changed only the first byte
  // of the high limit.
  EXPECT_EQ(chip.BridgeWriteRead(SensorAddress, &pointer, 1, read, 2, 100000), Ok);
  EXPECT_EQ(read[0], 0x56);
  EXPECT_EQ(read[1], 0x80);
}

TEST_F(ChipModelTest, I2cLimitsAndProbes)
{
  // The guard bytes after the first I2cCountMax bytes let the loop catch a transfer that runs past
  // the caller's buffer. This matters most for the 1024-byte case.
  std::vector<uint8_t> data(I2cCountMax + 16, 0xAA); // the caller's 1024 bytes, then a guard
  const struct {
    const char *what;
    uint8_t address;
    uint8_t *data;
    int32_t count, speed, expected;
  } cases[] = {
      {"probe of the memory", 0x50, data.data(), 0, 100000, Ok},
      {"probe without a buffer", 0x48, nullptr, 0, 100000, Ok},
      {"probe of an empty address", 0x51, data.data(), 0, 100000, ErrI2cNoAck},
      {"address 0 is empty", 0, data.data(), 1, 100000, ErrI2cNoAck},
      {"address 127 is empty", 127, data.data(), 1, 100000, ErrI2cNoAck},
      {"address 128", 128, data.data(), 1, 100000, ErrInvalidParameter},
      {"address 0xD0 is not 0x50", 0xD0, data.data(), 1, 100000, ErrInvalidParameter},
      {"slowest speed", 0x50, data.data(), 1, 10000, Ok},
      {"fastest speed", 0x50, data.data(), 1, 1000000, Ok},
      {"too slow", 0x50, data.data(), 1, 9999, ErrInvalidParameter},
      {"too fast", 0x50, data.data(), 1, 1000001, ErrInvalidParameter},
      {"zero speed", 0x50, data.data(), 0, 0, ErrInvalidParameter},
      {"longest transfer", 0x50, data.data(), 1024, 100000, Ok},
      {"too long", 0x50, data.data(), 1025, 100000, ErrInvalidParameter},
      {"negative count", 0x50, data.data(), -1, 100000, ErrInvalidParameter},
      {"null buffer", 0x50, nullptr, 1, 100000, ErrInvalidParameter},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Each case runs as a write and as a read, and both must give the same answer.
    EXPECT_EQ(chip.WriteI2cData(c.address, c.data, c.count, c.speed), c.expected);
    EXPECT_EQ(chip.ReadI2cData(c.address, c.data, c.count, c.speed), c.expected);
    for (size_t i = I2cCountMax; i < data.size(); ++i)
      ASSERT_EQ(data[i], 0xAA) << "byte " << i << " lies past the caller's buffer";
  }
  // StopI2cDataTransfer is expected to return 0 on an initialised chip.
  EXPECT_EQ(chip.StopI2cDataTransfer(), 0);
}

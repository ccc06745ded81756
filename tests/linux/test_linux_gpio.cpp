// GPIO through the line request the library holds.
#include "LinuxFixture.h"

#include <algorithm>

namespace {

TEST_F(LinuxBridgeTest, GpPinConfigurationShowsTheFourLines)
{
  // Start brings up the fake's standard adapter, whose first two lines are outputs and whose last
  // two are inputs.
  Start();
  uint8_t designations[4], directions[4], values[4];
  ASSERT_EQ(bridge.GetGpPinConfiguration(1, designations, directions, values), 0);
  EXPECT_EQ(std::vector<uint8_t>(designations, designations + 4), std::vector<uint8_t>(4, 0));
  // Direction 0 is an output and 1 an input; the SetGpPinDirection checks below bear this out.
  EXPECT_EQ(std::vector<uint8_t>(directions, directions + 4), (std::vector<uint8_t>{0, 0, 1, 1}));
  EXPECT_EQ(std::vector<uint8_t>(values, values + 4), (std::vector<uint8_t>{1, 0, 1, 0}));
  for (unsigned line = 0; line < fake::GpioLines; ++line)
    EXPECT_EQ(fake.Line(line).consumer, line < 4 ? "bridge-panel" : "") << line;
  // Holding the lines changed none of them.
  EXPECT_TRUE(fake.Line(0).output && fake.Line(0).value);
}

TEST_F(LinuxBridgeTest, DirectionsAndValuesReachTheLines)
{
  Start();
  // An input turned into an output keeps its level.
  EXPECT_EQ(bridge.SetGpPinDirection(1, 2, 0), 0);
  EXPECT_TRUE(fake.Line(2).output);
  EXPECT_TRUE(fake.Line(2).value);
  // The direction now reads back as output.
  EXPECT_EQ(bridge.GetGpPinDirection(1, 2), 0);
  EXPECT_EQ(bridge.WriteGpioPinValue(2, 0), 0);
  EXPECT_FALSE(fake.Line(2).value);
  EXPECT_EQ(bridge.ReadGpioPinValue(2), 0);
  // Writing an input fails; reading it follows the outside level.
  EXPECT_EQ(bridge.WriteGpioPinValue(3, 1), -2);
  // The fake's outside level drives what an input reads.
  fake.SetInputLevel(3, true);
  EXPECT_EQ(bridge.ReadGpioPinValue(3), 1);
  EXPECT_EQ(bridge.SetGpPinDirection(1, 0, 1), 0);
  EXPECT_FALSE(fake.Line(0).output);
  EXPECT_EQ(bridge.GetGpPinDirection(1, 0), 1);

  uint8_t gpio[4] = {0, 0, 0, 0}, directions[4] = {1, 1, 0, 0}, values[4] = {0, 1, 1, 0};
  EXPECT_EQ(bridge.SetGpPinConfiguration(1, gpio, directions, values), 0);
  EXPECT_FALSE(fake.Line(0).output);
  EXPECT_FALSE(fake.Line(1).output);
  EXPECT_TRUE(fake.Line(2).output && fake.Line(2).value);
  EXPECT_TRUE(fake.Line(3).output && !fake.Line(3).value);

  // Another designation is not offered; an unknown one is out of range. Nothing changes.
  uint8_t adc[4] = {0, 2, 0, 0}, unknown[4] = {0, 5, 0, 0}, outputs[4] = {0, 0, 0, 0};
  EXPECT_EQ(bridge.SetGpPinConfiguration(1, adc, outputs, values), -3);
  EXPECT_EQ(bridge.SetGpPinConfiguration(1, unknown, outputs, values), -4);
  EXPECT_FALSE(fake.Line(0).output);
}

// One BRIDGE_GPIO setting, with the lines it must make the library hold and what GP0 then reads.
struct GpioKeyCase {
  const char *name;
  // A null key leaves BRIDGE_GPIO unset, so Start falls back to the chip under the adapter's USB
  // parent.
  const char *key;
  std::vector<unsigned> held; // the lines the library holds, GP0 first
  int32_t answer;             // of ReadGpioPinValue(0)
};

const GpioKeyCase gpioKeyCases[] = {
    {"default_under_the_usb_parent", nullptr, {0, 1, 2, 3}, 1},
    {"by_number_with_offsets", "2:4,5,6,3", {4, 5, 6, 3}, 0},
    {"by_path", "/dev/gpiochip2", {0, 1, 2, 3}, 1},
    {"by_label_with_offsets", "fake-gpio:3,2,1,0", {3, 2, 1, 0}, 0},
    {"no_such_chip", "gpiochip9", {}, -3},
    {"offset_beyond_the_chip", "2:0,1,2,8", {}, -2},
    {"refused", "/dev/../dev/gpiochip2", {}, -3},
};

class GpioChoice : public LinuxBridgeTest, public ::testing::WithParamInterface<GpioKeyCase> {};

TEST_P(GpioChoice, HoldsTheLinesTheKeySays)
{
  const GpioKeyCase &test = GetParam();
  if (test.key)
    setenv("BRIDGE_GPIO", test.key, 1);
  Start();
  for (unsigned line = 0; line < fake::GpioLines; ++line) {
    // A line counts as held exactly when it is in the case's list; a free line has an empty
    // consumer.
    const bool held = std::find(test.held.begin(), test.held.end(), line) != test.held.end();
    EXPECT_EQ(fake.Line(line).consumer.empty(), !held) << line;
  }
  EXPECT_EQ(bridge.ReadGpioPinValue(0), test.answer);
}

INSTANTIATE_TEST_SUITE_P(Keys, GpioChoice, ::testing::ValuesIn(gpioKeyCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LinuxBridgeTest, ALineHeldByAnotherProgramIsNamedWithItsHolder)
{
  fake.AddStandardAdapter();
  {
    LinuxBridge other;
    ASSERT_EQ(other.DllInit(), 0);
    setenv("BRIDGE_GPIO", "2:3,4,5,6", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(bridge.DllInit(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("line 3 of /dev/gpiochip2 is held by \"bridge-panel\""), std::string::npos)
        << said;
    EXPECT_EQ(said.find("line 4 "), std::string::npos) << said;
    EXPECT_EQ(bridge.ReadGpioPinValue(0), -2);
  }
}

// A GPIO chip or IIO device chosen apart from the adapter: its loss answers -7 on its own
// functions only.
TEST_F(LinuxBridgeTest, LosingASeparatelyChosenGpioChipOrIioDeviceLeavesI2cAlone)
{
  // The chip and the IIO device are added with an empty parent, apart from the adapter's USB
  // device, and are chosen only through the two keys below.
  fake.AddI2cAdapter(fake::Bus, fake::AdapterName, fake.AddUsbDevice("1-1", {}));
  const std::string chip = fake.AddGpioChip(5, "board-gpio", "");
  const std::string adc = fake.AddIioDevice(3, "board-adc", "", {{"in_voltage0_raw", "5"}});
  setenv("BRIDGE_GPIO", "gpiochip5", 1);
  setenv("BRIDGE_IIO", "board-adc", 1);
  ASSERT_EQ(bridge.DllInit(), 0);
  uint16_t readings[3] = {};
  ASSERT_EQ(bridge.ReadGpioPinValue(0), 1);
  ASSERT_EQ(bridge.GetAdcData(readings), 0);
  fake.Unplug(chip);
  fake.Unplug(adc);
  // After both are unplugged, GPIO, ADC and DAC answer -7, while the I2C status, an I2C read and
  // the VID still work.
  EXPECT_EQ(bridge.ReadGpioPinValue(0), -7);
  EXPECT_EQ(bridge.GetAdcData(readings), -7);
  EXPECT_EQ(bridge.GetDacValue(), -7);
  EXPECT_EQ(bridge.GetConnectionStatus(), 1);
  uint8_t data[1] = {0};
  EXPECT_EQ(bridge.ReadI2cData(0x50, data, 1, Speed), 0);
  EXPECT_EQ(bridge.GetUsbVid(), 0x1209);
}

} // namespace

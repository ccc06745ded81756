// The DAC and the ADC through IIO attributes.
#include "LinuxFixture.h"

namespace {

TEST_F(LinuxBridgeTest, AdcReadsTheFirstThreeVoltageChannelsAndDacItsOutput)
{
  Start();
  // Only three readings are written; the 0xEEEE in the fourth slot must survive.
  uint16_t adc[4] = {0, 0, 0, 0xEEEE};
  ASSERT_EQ(bridge.GetAdcData(adc), 0);
  EXPECT_EQ(std::vector<uint16_t>(adc, adc + 4), (std::vector<uint16_t>{100, 200, 300, 0xEEEE}));
  // A changed attribute shows on the next GetAdcData, so readings are read fresh on each call.
  fake.SetAttribute("/sys/devices/1-1/iio:device0", "in_voltage1_raw", "1023");
  ASSERT_EQ(bridge.GetAdcData(adc), 0);
  EXPECT_EQ(adc[1], 1023);
  // The value lands as text in out_voltage0_raw and reads back through GetDacValue.
  EXPECT_EQ(bridge.SetDacValue(1, 31), 0);
  EXPECT_EQ(fake.ReadAttribute("/sys/devices/1-1/iio:device0", "out_voltage0_raw"), "31");
  EXPECT_EQ(bridge.GetDacValue(), 31);
}

TEST_F(LinuxBridgeTest, IioDeviceChosenByKey)
{
  fake.AddStandardAdapter();
  fake.AddIioDevice(3, "board-adc", "", {{"in_voltage0_raw", "5"}});
  uint16_t adc[3];
  const std::pair<const char *, int32_t> cases[] = {
      {"board-adc", 5}, {"iio:device3", 5}, {"iio:device0", 100}, {"iio:device5", -3}};
  for (const auto &[key, first] : cases) {
    setenv("BRIDGE_IIO", key, 1);
    ASSERT_EQ(bridge.DllInit(), 0);
    const int32_t result = bridge.GetAdcData(adc);
    // A negative code is compared as it is; otherwise the first reading is.
    EXPECT_EQ(result < 0 ? result : adc[0], first) << key;
  }
  // iio:device5 remains the choice, so the DAC answers -3 too.
  EXPECT_EQ(bridge.GetDacValue(), -3);
}

// An IIO device chosen apart from the adapter that is plugged in again is another device
// for the DAC and ADC functions, until DllInit.
TEST_F(LinuxBridgeTest, ASeparatelyChosenIioDevicePluggedAgainAnswersNoAdapter)
{
  fake.AddStandardAdapter();
  // The ADC is put under a new USB device at port 1-2 with the OtherAdapter identity. Calling this
  // again after the unplug replugs it; only the next DllInit takes it back.
  const auto addAdc = [this] {
    fake.AddIioDevice(3, "usb-adc", fake.AddUsbDevice("1-2", OtherAdapter()),
                      {{"in_voltage0_raw", "5"}});
  };
  addAdc();
  setenv("BRIDGE_IIO", "usb-adc", 1);
  ASSERT_EQ(bridge.DllInit(), 0);
  uint16_t readings[3] = {};
  ASSERT_EQ(bridge.GetAdcData(readings), 0);
  fake.Unplug("/sys/devices/1-2");
  addAdc();
  EXPECT_EQ(bridge.GetAdcData(readings), -7);
  EXPECT_EQ(bridge.SetDacValue(1, 0), -7);
  EXPECT_EQ(bridge.GetConnectionStatus(), 1);
  ASSERT_EQ(bridge.DllInit(), 0);
  EXPECT_EQ(bridge.GetAdcData(readings), 0);
}

} // namespace

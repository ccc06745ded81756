// The USB parent's identity from sysfs, read live, and the reset through its usbfs node.
#include "LinuxFixture.h"

#include <algorithm>

namespace {

struct ReadoutCase {
  const char *name;
  const char *attribute, *value;
  std::function<int32_t(LinuxBridge &)> call;
  int32_t answer;
};

const std::vector<ReadoutCase> &ReadoutCases()
{
  using B = LinuxBridge;
  static const std::vector<ReadoutCase> cases = {
      {"vid", "idVendor", "04d8", [](B &b) { return b.GetUsbVid(); }, 0x04D8},
      {"pid", "idProduct", "00dd", [](B &b) { return b.GetUsbPid(); }, 0xDD},
      {"self_powered", "bmAttributes", "c0", [](B &b) { return b.GetUsbPowerSource(); }, 1},
      {"bus_powered", "bmAttributes", "a0", [](B &b) { return b.GetUsbPowerSource(); }, 0},
      {"wakeup_off", "bmAttributes", "c0", [](B &b) { return b.GetUsbRemoteWakeupEnable(); }, 0},
      {"wakeup_on", "bmAttributes", "e0", [](B &b) { return b.GetUsbRemoteWakeupEnable(); }, 1},
      {"current", "bMaxPower", "500mA", [](B &b) { return b.GetUsbCurrentRequirement(); }, 500},
  };
  return cases;
}

class Readouts : public LinuxBridgeTest, public ::testing::WithParamInterface<ReadoutCase> {};

// Start() runs before the attribute is written, so each getter must read sysfs when called; a
// value kept from start-up would fail every case.
TEST_P(Readouts, FollowTheUsbParentsAttributes)
{
  const ReadoutCase &test = GetParam();
  Start();
  fake.SetAttribute(fake::UsbSyspath, test.attribute, test.value);
  EXPECT_EQ(test.call(bridge), test.answer);
}

// Each case's name becomes the test-name suffix, so names must be unique and usable as
// identifiers.
INSTANTIATE_TEST_SUITE_P(Sysfs, Readouts, ::testing::ValuesIn(ReadoutCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// One string getter checked against its attribute: reader fills a byte buffer, length is how many
// text bytes it may write, and shown is the expected text.
struct StringCase {
  const char *name;
  const char *attribute;
  std::string value;
  int32_t (LinuxBridge::*reader)(uint8_t *);
  size_t length;
  std::string shown;
};

const std::vector<StringCase> &StringCases()
{
  static const std::vector<StringCase> cases = {
      {"manufacturer", "manufacturer", "Fake Devices", &LinuxBridge::GetUsbStringManufacturer, 50,
       "Fake Devices"},
      {"windows_1252", "product", "Caf\xC3\xA9 \xE2\x80\x93 5 \xE2\x82\xAC",
       &LinuxBridge::GetUsbStringDescriptor, 52, "Caf\xE9 \x96 5 \x80"},
      {"no_such_byte", "product", "\xE6\x97\xA5\xE6\x9C\xAC adapter",
       &LinuxBridge::GetUsbStringDescriptor, 52, "?? adapter"},
      {"broken_utf8", "serial",
       "A\xFF\xC3"
       "B",
       &LinuxBridge::GetSerialNumber, 20, "A??B"},
      {"cut_manufacturer", "manufacturer", std::string(60, 'm'),
       &LinuxBridge::GetUsbStringManufacturer, 50, std::string(50, 'm')},
      {"cut_descriptor", "product", std::string(60, 'p'), &LinuxBridge::GetUsbStringDescriptor, 52,
       std::string(52, 'p')},
      {"cut_serial", "serial", std::string(25, 's'), &LinuxBridge::GetSerialNumber, 20,
       std::string(20, 's')},
  };
  return cases;
}

class Strings : public LinuxBridgeTest, public ::testing::WithParamInterface<StringCase> {};

TEST_P(Strings, AreConvertedCutAndZeroFilled)
{
  const StringCase &test = GetParam();
  Start();
  fake.SetAttribute(fake::UsbSyspath, test.attribute, test.value);
  // Eight spare bytes of 0xAA let a write past the terminator show up.
  std::vector<uint8_t> buffer(test.length + 8, 0xAA);
  ASSERT_EQ((bridge.*test.reader)(buffer.data()), 0);
  // Building the string stops at the first zero, so only the text is compared here.
  EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer.data())), test.shown);
  // Every byte from the text's end up to and including buffer[length] must be zero. For cut_serial
  // (20 of 20) that checks only buffer[20], the terminator, so a full buffer needs length + 1
  // bytes.
  for (size_t i = test.shown.size(); i <= test.length; ++i)
    EXPECT_EQ(buffer[i], 0) << i;
  EXPECT_EQ(buffer[test.length + 1], 0xAA) << "written beyond the buffer";
}

INSTANTIATE_TEST_SUITE_P(Sysfs, Strings, ::testing::ValuesIn(StringCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LinuxBridgeTest, FirmwareVersionIsBcdDeviceAsMajorDotMinor)
{
  Start();
  const std::pair<const char *, std::u16string> cases[] = {
      {"0210", u"2.10"}, {"0100", u"1.00"}, {"1234", u"12.3"}, {"0001", u"0.01"}};
  for (const auto &[bcd, shown] : cases) {
    fake.SetAttribute(fake::UsbSyspath, "bcdDevice", bcd);
    // The x's mark what the getter leaves untouched: four characters are written and no
    // terminator.
    char16_t version[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
    ASSERT_EQ(bridge.GetFirmwareVersion(version), 0);
    // "0210" gives "2.10", dropping the major's leading zero. "1234" gives "12.3" because only
    // four characters fit.
    EXPECT_EQ(std::u16string(version, 4), shown) << bcd;
    EXPECT_EQ(version[4], u'x');
  }
}

TEST_F(LinuxBridgeTest, WithoutASerialEnumerationIsOffAndTheSerialEmpty)
{
  FakeUsbIdentity identity;
  // Removing the serial leaves the adapter with no serial attribute at all.
  identity.serial.reset();
  fake.AddStandardAdapter(identity);
  ASSERT_EQ(bridge.DllInit(), 0);
  EXPECT_EQ(bridge.GetSerialNumberEnumerationEnable(), 0);
  // The terminator slot is included, and it must be zeroed too.
  uint8_t serial[lnx::SerialLength + 1];
  std::fill(std::begin(serial), std::end(serial), 0xAA);
  EXPECT_EQ(bridge.GetSerialNumber(serial), 0);
  EXPECT_TRUE(std::all_of(std::begin(serial), std::end(serial), [](uint8_t b) { return b == 0; }));
}

// The reset enumerates the device anew; only that one change is taken, and only for a device
// that still says it is the same.
TEST_F(LinuxBridgeTest, OnlyTheLibrarysOwnResetTakesTheAdapterUnderANewIdentity)
{
  Start();
  // After the library's own reset, the same identity reappearing at the same syspath is accepted
  // once, with status 1. A second replug is treated as a foreign plug and gives -7.
  ASSERT_EQ(bridge.ResetDevice(), 0);
  fake.Unplug(fake::UsbSyspath);
  fake.AddStandardAdapter();
  EXPECT_EQ(bridge.GetConnectionStatus(), 1) << "found again after the reset";
  fake.Unplug(fake::UsbSyspath);
  fake.AddStandardAdapter();
  EXPECT_EQ(bridge.GetConnectionStatus(), -7) << "plugged again after that";

  // A fresh DllInit and reset arm the takeover again; this time a different identity appears at
  // port 1-1 and is refused.
  ASSERT_EQ(bridge.DllInit(), 0);
  ASSERT_EQ(bridge.ResetDevice(), 0);
  fake.Unplug(fake::UsbSyspath);
  fake.AddI2cAdapter(fake::Bus, fake::AdapterName, fake.AddUsbDevice("1-1", OtherAdapter()));
  EXPECT_EQ(bridge.GetConnectionStatus(), -7) << "another adapter at the port after the reset";
  EXPECT_EQ(ProbedNode(fake, bridge), "");
}

TEST_F(LinuxBridgeTest, ResetReachesTheUsbNodeAndTheAdapterIsLookedUpAgain)
{
  Start();
  EXPECT_EQ(bridge.ResetDevice(), 0);
  // UsbResets counts resets that reached the fake usbfs node. The reads that follow show the
  // adapter was looked up again and works.
  EXPECT_EQ(fake.UsbResets(), 1);
  EXPECT_EQ(bridge.GetUsbVid(), 0x1209);
  EXPECT_EQ(bridge.ReadGpioPinValue(0), 1);
  EXPECT_EQ(ProbedNode(fake, bridge), fake::I2cNode);
}

// The kernel's unbind during a reset waits for every open I2C node; the library must hold
// none of the device's nodes when it sends the reset.
TEST_F(LinuxBridgeTest, NothingOfTheDeviceIsOpenWhenTheResetGoesOut)
{
  Start();
  uint8_t data[2] = {0, 0};
  // The read opens the I2C node first, so the reset has something to close.
  ASSERT_EQ(bridge.ReadI2cData(0x50, data, 2, Speed), 0);
  ASSERT_EQ(bridge.ResetDevice(), 0);
  EXPECT_EQ(fake.NodesOpenAtLastReset(), std::vector<std::string>());
}

// A reset may bring the adapter, its GPIO chip and IIO device back under new numbers: they
// are found again under the same USB device.
TEST_F(LinuxBridgeTest, AfterAResetTheAdapterIsFoundUnderItsUsbDeviceWithNewNumbers)
{
  Start();
  ASSERT_EQ(bridge.ResetDevice(), 0);
  fake.Unplug(fake::UsbSyspath);
  // The USB device keeps port 1-1 while its adapter, GPIO chip and IIO device come back as 12, 5
  // and 4. The raw value 42 must come through as adc[0].
  const std::string usb = fake.AddUsbDevice("1-1", {});
  fake.AddI2cAdapter(12, fake::AdapterName, usb);
  fake.AddGpioChip(5, fake::GpioLabel, usb);
  fake.AddIioDevice(4, fake::IioName, usb, {{"in_voltage0_raw", "42"}});
  EXPECT_EQ(bridge.GetConnectionStatus(), 1);
  EXPECT_EQ(ProbedNode(fake, bridge), "/dev/i2c-12");
  EXPECT_EQ(bridge.ReadGpioPinValue(0), 1);
  uint16_t adc[3] = {};
  EXPECT_EQ(bridge.GetAdcData(adc), 0);
  EXPECT_EQ(adc[0], 42);
}

} // namespace

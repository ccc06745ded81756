// The bridge's start and the checks every call starts with: keys read at every start, every
// function before a start, on the adapter and without it, what a start ignores and says, and
// the descriptors the library holds.
#include "ChipModel.h"
#include "LinuxFixture.h"

#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <type_traits>

namespace {

// Keys are read at each DllInit and not on each call: after BRIDGE_I2C changes to 9, the library
// stays on i2c-7 until the next start.
TEST_F(LinuxBridgeTest, KeysAreReadAtEveryStart)
{
  AddSeveral(fake);
  setenv("BRIDGE_I2C", "7", 1);
  ASSERT_EQ(bridge.DllInit(), lnx::Ok);
  setenv("BRIDGE_I2C", "9", 1);
  EXPECT_EQ(ProbedNode(fake, bridge), "/dev/i2c-7");
  ASSERT_EQ(bridge.DllInit(), lnx::Ok);
  EXPECT_EQ(ProbedNode(fake, bridge), "/dev/i2c-9");
}

// Every function: the answer on the standard adapter, -1 before DllInit and -7 once the
// adapter is gone.

struct CallCase {
  // The name becomes the parameterised test's suffix through the lambda given to
  // INSTANTIATE_TEST_SUITE_P, so it must stay unique and use only letters, digits and underscores.
  const char *name;
  std::function<int32_t(LinuxBridge &)> call;
  // The answer expected on the standard adapter after Start.
  int32_t answer;
};

// Buffers shared by every case's lambda. They sit at namespace scope so the lambdas capture
// nothing.
uint8_t bytes[64];
char16_t units[8];
uint16_t readings[4];
uint8_t pins[3][4] = {{0, 0, 0, 0}, {0, 0, 1, 1}, {1, 0, 1, 0}};

const std::vector<CallCase> &CallCases()
{
  using B = LinuxBridge;
  // Built once, since the function-local static outlives every call. The cases fall into three
  // groups: answers on the standard adapter, -3 where no generic interface holds the function, and
  // -4 for arguments outside the virtual chip's ranges. The "_stored" cases pass 0 instead of 1 as
  // the first argument.
  static const std::vector<CallCase> cases = {
      {"GetUsbVid", [](B &b) { return b.GetUsbVid(); }, 0x1209},
      {"GetUsbPid", [](B &b) { return b.GetUsbPid(); }, 1},
      {"GetUsbPowerSource", [](B &b) { return b.GetUsbPowerSource(); }, 0},
      {"GetUsbRemoteWakeupEnable", [](B &b) { return b.GetUsbRemoteWakeupEnable(); }, 1},
      {"GetUsbCurrentRequirement", [](B &b) { return b.GetUsbCurrentRequirement(); }, 100},
      {"GetSerialNumberEnumerationEnable",
       [](B &b) { return b.GetSerialNumberEnumerationEnable(); }, 1},
      {"GetConnectionStatus", [](B &b) { return b.GetConnectionStatus(); }, 1},
      {"GetDevCount", [](B &b) { return b.GetDevCount(); }, 1},
      {"GetUsbStringManufacturer", [](B &b) { return b.GetUsbStringManufacturer(bytes); }, 0},
      {"GetUsbStringDescriptor", [](B &b) { return b.GetUsbStringDescriptor(bytes); }, 0},
      {"GetSerialNumber", [](B &b) { return b.GetSerialNumber(bytes); }, 0},
      {"GetFirmwareVersion", [](B &b) { return b.GetFirmwareVersion(units); }, 0},
      {"GetGpPinConfiguration",
       [](B &b) { return b.GetGpPinConfiguration(1, pins[0], pins[1], pins[2]); }, 0},
      {"GetGpPinDirection", [](B &b) { return b.GetGpPinDirection(1, 2); }, 1},
      {"SetGpPinDirection", [](B &b) { return b.SetGpPinDirection(1, 0, 0); }, 0},
      {"ReadGpioPinValue", [](B &b) { return b.ReadGpioPinValue(2); }, 1},
      {"WriteGpioPinValue", [](B &b) { return b.WriteGpioPinValue(1, 0); }, 0},
      {"GetDacValue", [](B &b) { return b.GetDacValue(); }, 7},
      {"SetDacValue", [](B &b) { return b.SetDacValue(1, 7); }, 0},
      {"GetAdcData", [](B &b) { return b.GetAdcData(readings); }, 0},
      {"StopI2cDataTransfer", [](B &b) { return b.StopI2cDataTransfer(); }, 0},
      {"ReadI2cData", [](B &b) { return b.ReadI2cData(0x50, bytes, 4, Speed); }, 0},
      {"WriteI2cData", [](B &b) { return b.WriteI2cData(0x50, bytes, 4, Speed); }, 0},
      // No generic interface holds these.
      {"SetUsbVidPid", [](B &b) { return b.SetUsbVidPid(0x1234, 1); }, -3},
      {"SetUsbPowerSource", [](B &b) { return b.SetUsbPowerSource(1); }, -3},
      {"SetUsbRemoteWakeupEnable", [](B &b) { return b.SetUsbRemoteWakeupEnable(0); }, -3},
      {"SetUsbCurrentRequirement", [](B &b) { return b.SetUsbCurrentRequirement(500); }, -3},
      {"SetSerialNumberEnumerationEnable",
       [](B &b) { return b.SetSerialNumberEnumerationEnable(1); }, -3},
      {"GetFactorySerialNumber", [](B &b) { return b.GetFactorySerialNumber(bytes); }, -3},
      {"GetHardwareVersion", [](B &b) { return b.GetHardwareVersion(units); }, -3},
      {"GetInterruptPinMode", [](B &b) { return b.GetInterruptPinMode(1); }, -3},
      {"SetInterruptPinMode", [](B &b) { return b.SetInterruptPinMode(1, 3); }, -3},
      {"GetClockPinDividerValue", [](B &b) { return b.GetClockPinDividerValue(1); }, -3},
      {"GetClockPinDutyCycle", [](B &b) { return b.GetClockPinDutyCycle(0); }, -3},
      {"SetClockPinConfiguration", [](B &b) { return b.SetClockPinConfiguration(1, 7, 3); }, -3},
      {"GetDacVoltageReference", [](B &b) { return b.GetDacVoltageReference(); }, -3},
      {"SetDacVoltageReference", [](B &b) { return b.SetDacVoltageReference(1, 3); }, -3},
      {"GetAdcVoltageReference", [](B &b) { return b.GetAdcVoltageReference(); }, -3},
      {"SetAdcVoltageReference", [](B &b) { return b.SetAdcVoltageReference(0, 0); }, -3},
      {"GetInitialPinValueLedUartTx", [](B &b) { return b.GetInitialPinValueLedUartTx(); }, -3},
      {"SetInitialPinValueLedUartTx", [](B &b) { return b.SetInitialPinValueLedUartTx(1); }, -3},
      {"GetInitialPinValueLedUartRx", [](B &b) { return b.GetInitialPinValueLedUartRx(); }, -3},
      {"SetInitialPinValueLedUartRx", [](B &b) { return b.SetInitialPinValueLedUartRx(0); }, -3},
      {"GetInitialPinValueLedI2c", [](B &b) { return b.GetInitialPinValueLedI2c(); }, -3},
      {"SetInitialPinValueLedI2c", [](B &b) { return b.SetInitialPinValueLedI2c(1); }, -3},
      {"GetInitialPinValueSspnd", [](B &b) { return b.GetInitialPinValueSspnd(); }, -3},
      {"SetInitialPinValueSspnd", [](B &b) { return b.SetInitialPinValueSspnd(1); }, -3},
      {"GetInitialPinValueUsbcfg", [](B &b) { return b.GetInitialPinValueUsbcfg(); }, -3},
      {"SetInitialPinValueUsbcfg", [](B &b) { return b.SetInitialPinValueUsbcfg(0); }, -3},
      {"ClearInterruptPinState", [](B &b) { return b.ClearInterruptPinState(); }, -3},
      {"GetGpPinConfiguration_stored",
       [](B &b) { return b.GetGpPinConfiguration(0, pins[0], pins[1], pins[2]); }, -3},
      {"SetGpPinConfiguration_stored",
       [](B &b) { return b.SetGpPinConfiguration(0, pins[0], pins[1], pins[2]); }, -3},
      {"GetGpPinDirection_stored", [](B &b) { return b.GetGpPinDirection(0, 0); }, -3},
      {"SetDacValue_stored", [](B &b) { return b.SetDacValue(0, 5); }, -3},
      // Outside the virtual chip's ranges: refused before anything is sent.
      {"SetUsbVidPid_vid_0", [](B &b) { return b.SetUsbVidPid(0, 1); }, -4},
      {"SetUsbVidPid_pid_high", [](B &b) { return b.SetUsbVidPid(1, 0x10000); }, -4},
      {"SetUsbPowerSource_2", [](B &b) { return b.SetUsbPowerSource(2); }, -4},
      {"SetUsbRemoteWakeupEnable_2", [](B &b) { return b.SetUsbRemoteWakeupEnable(2); }, -4},
      {"SetUsbCurrentRequirement_501", [](B &b) { return b.SetUsbCurrentRequirement(501); }, -4},
      {"GetInterruptPinMode_selector_2", [](B &b) { return b.GetInterruptPinMode(2); }, -4},
      {"SetInterruptPinMode_4", [](B &b) { return b.SetInterruptPinMode(1, 4); }, -4},
      {"SetClockPinConfiguration_divider_0",
       [](B &b) { return b.SetClockPinConfiguration(1, 0, 0); }, -4},
      {"SetClockPinConfiguration_duty_4", [](B &b) { return b.SetClockPinConfiguration(1, 1, 4); },
       -4},
      {"SetDacVoltageReference_4", [](B &b) { return b.SetDacVoltageReference(1, 4); }, -4},
      {"SetAdcVoltageReference_selector_2", [](B &b) { return b.SetAdcVoltageReference(2, 0); },
       -4},
      {"SetDacValue_32", [](B &b) { return b.SetDacValue(1, 32); }, -4},
      {"SetDacValue_stored_32", [](B &b) { return b.SetDacValue(0, 32); }, -4},
      {"SetInitialPinValueSspnd_2", [](B &b) { return b.SetInitialPinValueSspnd(2); }, -4},
      {"GetGpPinDirection_pin_4", [](B &b) { return b.GetGpPinDirection(1, 4); }, -4},
      {"SetGpPinDirection_2", [](B &b) { return b.SetGpPinDirection(1, 0, 2); }, -4},
      {"ReadGpioPinValue_pin_4", [](B &b) { return b.ReadGpioPinValue(4); }, -4},
      {"WriteGpioPinValue_2", [](B &b) { return b.WriteGpioPinValue(0, 2); }, -4},
      {"GetAdcData_null", [](B &b) { return b.GetAdcData(nullptr); }, -4},
      {"GetUsbStringManufacturer_null", [](B &b) { return b.GetUsbStringManufacturer(nullptr); },
       -4},
      {"GetFirmwareVersion_null", [](B &b) { return b.GetFirmwareVersion(nullptr); }, -4},
      {"WriteI2cData_address_128", [](B &b) { return b.WriteI2cData(128, bytes, 1, Speed); }, -4},
      {"WriteI2cData_speed_low", [](B &b) { return b.WriteI2cData(0x50, bytes, 1, 9999); }, -4},
      {"ReadI2cData_speed_high", [](B &b) { return b.ReadI2cData(0x50, bytes, 1, 1000001); }, -4},
      {"ReadI2cData_count_negative", [](B &b) { return b.ReadI2cData(0x50, bytes, -1, Speed); },
       -4},
      {"ReadI2cData_count_1025", [](B &b) { return b.ReadI2cData(0x50, bytes, 1025, Speed); }, -4},
      {"WriteI2cData_null", [](B &b) { return b.WriteI2cData(0x50, nullptr, 1, Speed); }, -4},
  };
  return cases;
}

class EveryCall : public LinuxBridgeTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(EveryCall, AnswersOnTheAdapterAndFailsWithoutIt)
{
  const CallCase &test = GetParam();
  // Even the -4 cases answer -1 here, so the check for a start comes before the check of the
  // arguments.
  EXPECT_EQ(test.call(bridge), -1) << "before DllInit";
  Start();
  EXPECT_EQ(test.call(bridge), test.answer);
  // An argument refused with -4 must not reach the bus.
  if (test.answer == -4) {
    EXPECT_TRUE(fake.Bus().empty());
  }
  fake.Unplug(fake::UsbSyspath);
  // The -4 cases also answer -7 once the adapter is unplugged, so the check for the adapter comes
  // before the check of the arguments too.
  EXPECT_EQ(test.call(bridge), -7) << "once the adapter is gone";
}

INSTANTIATE_TEST_SUITE_P(Functions, EveryCall, ::testing::ValuesIn(CallCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// What the library lacks gives the one default answer: it refuses exactly the arguments the
// virtual chip refuses and answers ErrNotSupported to every other, over the values at and
// beside the ends of each shared range.

template <typename T> std::vector<T> Probes()
{
  // Probes for each parameter type. Pointers get null and a buffer, uint8_t gets 0, 1, 2 and 255,
  // and int32_t gets values at and beside range ends, such as 500 and 501 or 0xFFFF and 0x10000.
  if constexpr (std::is_same_v<T, uint8_t *>) {
    return {nullptr, bytes};
  } else if constexpr (std::is_same_v<T, char16_t *>) {
    return {nullptr, units};
  } else if constexpr (std::is_same_v<T, uint8_t>) {
    return {0, 1, 2, 255};
  } else {
    // A function with any other parameter type stops the build here until probes are added for
    // that type.
    static_assert(std::is_same_v<T, int32_t>, "a type of parameter without probes");
    return {-1, 0, 1, 2, 3, 4, 7, 8, 500, 501, 0xFFFF, 0x10000};
  }
}

// Calls `call` with every combination of the probes of its parameters' types.
template <typename Call> void EveryCombination(Call call)
{
  // With no parameters left to probe, the call takes the arguments gathered so far.
  call();
}

template <typename First, typename... Rest, typename Call> void EveryCombination(Call call)
{
  // Each level fixes one probe of First and wraps the call in a lambda over the remaining types.
  // Two int32_t parameters give 12 × 12 = 144 calls.
  for (const First value : Probes<First>())
    EveryCombination<Rest...>([&](Rest... rest) { call(value, rest...); });
}

template <typename T> std::string Shown(T arg)
{
  // Pointers show as "buffer" or "null", and numbers in decimal. A uint8_t promotes to int, so 255
  // shows as "255" rather than as a character.
  if constexpr (std::is_pointer_v<T>)
    return arg ? "buffer" : "null";
  else
    return std::to_string(arg);
}

template <typename... Params>
void ExpectTheChipsRefusals(const char *name, LinuxBridge &bridge,
                            int32_t (LinuxBridge::*lacking)(Params...),
                            int32_t (sim::ChipModel::*onChip)(Params...))
{
  // One virtual chip, started once, answers every combination in turn.
  sim::ChipModel chip;
  chip.DllInit();
  EveryCombination<Params...>([&](Params... args) {
    std::string called = name;
    ((called += " " + Shown(args)), ...);
    const bool refused = (chip.*onChip)(args...) == sim::ErrInvalidParameter;
    // The chip alone decides which answer is expected: its ErrInvalidParameter must come back as
    // lnx::ErrInvalidParameter, and anything else it answers must come back as
    // lnx::ErrNotSupported.
    EXPECT_EQ((bridge.*lacking)(args...), refused ? lnx::ErrInvalidParameter : lnx::ErrNotSupported)
        << called;
  });
}

TEST_F(LinuxBridgeTest, WhatItLacksRefusesWhatTheVirtualChipRefusesAndNothingElse)
{
  Start();
// Only the name is used from each entry of the list. The parameter types are deduced from the two
// member pointers, so both classes must declare the function with the same parameter list or the
// build fails.
#define LNX_EXPECT_THE_CHIPS_REFUSALS(name, params, inRange)                                       \
  ExpectTheChipsRefusals(#name, bridge, &LinuxBridge::name, &sim::ChipModel::name);
  LNX_UNSUPPORTED_FUNCTIONS(LNX_EXPECT_THE_CHIPS_REFUSALS)
#undef LNX_EXPECT_THE_CHIPS_REFUSALS
  EXPECT_TRUE(fake.Bus().empty());
}

TEST_F(LinuxBridgeTest, ABusWithoutUsbParentHasNoUsbIdentityGpioOrIio)
{
  AddSeveral(fake);
  // Bus 1 is picked, the one that AddSeveral adds without a USB device above it.
  setenv("BRIDGE_I2C", "1", 1);
  ASSERT_EQ(bridge.DllInit(), 0);
  uint8_t text[64];
  char16_t version[4];
  uint16_t adc[3];
  // USB identity, reset, GPIO and IIO calls answer -3 on that bus, while the connection status and
  // an I2C write still work.
  EXPECT_EQ(bridge.GetUsbVid(), -3);
  EXPECT_EQ(bridge.GetUsbPowerSource(), -3);
  EXPECT_EQ(bridge.GetSerialNumberEnumerationEnable(), -3);
  EXPECT_EQ(bridge.GetUsbStringManufacturer(text), -3);
  EXPECT_EQ(bridge.GetFirmwareVersion(version), -3);
  EXPECT_EQ(bridge.ResetDevice(), -3);
  EXPECT_EQ(bridge.ReadGpioPinValue(0), -3);
  EXPECT_EQ(bridge.GetAdcData(adc), -3);
  EXPECT_EQ(bridge.GetConnectionStatus(), 1);
  EXPECT_EQ(bridge.WriteI2cData(0x50, text, 2, Speed), 0);
}

TEST_F(LinuxBridgeTest, AGoneAdapterAnswersNoAdapterUntilAStartFindsItAgain)
{
  Start();
  fake.Unplug(fake::UsbSyspath);
  EXPECT_EQ(bridge.GetConnectionStatus(), -7);
  // Adding the adapter again does not bring it back: the library keeps answering -7, and sends
  // nothing, until a new DllInit finds it.
  fake.AddStandardAdapter();
  EXPECT_EQ(bridge.GetConnectionStatus(), -7);
  uint8_t data[2] = {0x10, 0x99};
  EXPECT_EQ(bridge.WriteI2cData(0x50, data, 2, Speed), -7);
  EXPECT_TRUE(fake.Bus().empty());
  ASSERT_EQ(bridge.DllInit(), 0);
  EXPECT_EQ(bridge.GetConnectionStatus(), 1);
  EXPECT_EQ(bridge.WriteI2cData(0x50, data, 2, Speed), 0);
  // The write's first byte is the register and its second is the data, so 0x99 lands at 0x10.
  EXPECT_EQ(fake.Memory()[0x10], 0x99);
  EXPECT_EQ(bridge.ReadGpioPinValue(0), 1);
}

// Every key or file that is ignored, and every line held elsewhere, gets one line on
// standard error naming it and why.
struct NoteCase {
  const char *name;
  // Prepares the environment or the config file before the start.
  void (*setUp)(LinuxFakeAdapter &);
  // A piece of the expected line on standard error.
  const char *said;
};

void ConfigFolder(const char *file)
{
  const std::string folder = std::string(getenv("XDG_CONFIG_HOME")) + "/bridge-panel";
  // With an empty file name this creates only the bridge-panel folder. With "linux-bridge.conf"
  // the config path itself becomes a folder.
  g_mkdir_with_parents((folder + "/" + file).c_str(), 0700);
}

// Each case expects the start to succeed despite what it ignores. The 70000 '#' bytes exceed the
// 65536-byte limit, and the escape byte in the IIO key must show as '?'.
const NoteCase noteCases[] = {
    {"config_fifo",
     [](LinuxFakeAdapter &) {
       ConfigFolder("");
       mkfifo((std::string(getenv("XDG_CONFIG_HOME")) + "/bridge-panel/linux-bridge.conf").c_str(),
              0600);
     },
     "linux-bridge.conf is ignored: it is not a regular file"},
    {"config_folder", [](LinuxFakeAdapter &) { ConfigFolder("linux-bridge.conf"); },
     "linux-bridge.conf is ignored: it is not a regular file"},
    {"config_too_long", [](LinuxFakeAdapter &) { WriteConfig(std::string(70000, '#')); },
     "linux-bridge.conf is ignored: it is longer than 65536 bytes"},
    {"unknown_key", [](LinuxFakeAdapter &) { WriteConfig("BRIDGE_I2X=7\n"); },
     "\"BRIDGE_I2X\" in "},
    {"not_key_value", [](LinuxFakeAdapter &) { WriteConfig("# fine\nBRIDGE_I2C 7\n"); },
     "line 2 of "},
    {"gpio_matches_nothing", [](LinuxFakeAdapter &) { setenv("BRIDGE_GPIO", "gpiochip9", 1); },
     "BRIDGE_GPIO \"gpiochip9\" matches no GPIO chip; ignored"},
    {"gpio_refused_filtered",
     [](LinuxFakeAdapter &) { setenv("BRIDGE_GPIO", "gpiochip2:1,2,3,4,", 1); },
     "BRIDGE_GPIO \"gpiochip2:1,2,3,4,\" is not a chip number"},
    {"iio_matches_nothing", [](LinuxFakeAdapter &) { setenv("BRIDGE_IIO", "iio:device9", 1); },
     "BRIDGE_IIO \"iio:device9\" matches no IIO device; ignored"},
    {"iio_refused_filtered", [](LinuxFakeAdapter &) { setenv("BRIDGE_IIO", "adc\x1b[2J", 1); },
     "BRIDGE_IIO \"adc?[2J\" is not iio:deviceN"},
};

class Notes : public LinuxBridgeTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(Notes, SayWhatIsIgnoredAndWhy)
{
  const NoteCase &test = GetParam();
  fake.AddStandardAdapter();
  test.setUp(fake);
  testing::internal::CaptureStderr();
  // An ignored key or file does not fail the start.
  EXPECT_EQ(bridge.DllInit(), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(test.said), std::string::npos) << said;
  // No escape byte reaches standard error, whatever a key held.
  EXPECT_EQ(said.find('\x1b'), std::string::npos);
  std::vector<char> report(8192);
  bridge.BridgeReport(report.data(), static_cast<int32_t>(report.size()));
  // The ignored item also shows up as a note line in the report.
  EXPECT_NE(std::string(report.data()).find("note\t"), std::string::npos) << report.data();
}

INSTANTIATE_TEST_SUITE_P(Keys, Notes, ::testing::ValuesIn(noteCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The descriptors the process holds on the testbed's device nodes, and whether each closes
// on exec. (umockdev's own sockets beside them are not the library's.)
std::map<int, bool> OpenNodes(const LinuxFakeAdapter &fake)
{
  std::map<int, bool> open;
  const std::string nodes = fake.Root() + "/dev/";
  // Each entry of /proc/self/fd is a link to what that descriptor has open. "." and ".." are not
  // links, so their readlink fails and they are skipped.
  DIR *folder = opendir("/proc/self/fd");
  while (dirent *entry = readdir(folder)) {
    // Zeroed, and read with one byte to spare, because readlink does not write a terminating zero.
    char target[4096] = {};
    const std::string link = std::string("/proc/self/fd/") + entry->d_name;
    if (readlink(link.c_str(), target, sizeof target - 1) > 0 &&
        std::string(target).rfind(nodes, 0) == 0)
      open[atoi(entry->d_name)] = fcntl(atoi(entry->d_name), F_GETFD) & FD_CLOEXEC;
  }
  closedir(folder);
  return open;
}

TEST_F(LinuxBridgeTest, DescriptorsCloseOnExecAndWhenTheAdapterChanges)
{
  fake.AddStandardAdapter();
  ASSERT_TRUE(OpenNodes(fake).empty());
  ASSERT_EQ(bridge.DllInit(), 0);
  const auto started = OpenNodes(fake);
  // A start leaves exactly two descriptors open on the testbed's nodes, and each must close on
  // exec.
  EXPECT_EQ(started.size(), 2u) << "the GPIO chip and the line request; the I2C node only "
                                   "during a call";
  for (const auto &[fd, closeOnExec] : started)
    EXPECT_TRUE(closeOnExec) << "descriptor " << fd;
  ASSERT_EQ(bridge.DllInit(), 0);
  // A second start does not add descriptors to the two already held.
  EXPECT_EQ(OpenNodes(fake).size(), 2u);
  uint8_t data[2] = {0, 0};
  ASSERT_EQ(bridge.ReadI2cData(0x50, data, 2, Speed), 0);
  // The I2C node is opened only for the read and closed after it.
  EXPECT_EQ(OpenNodes(fake).size(), 2u);
  ASSERT_EQ(bridge.ResetDevice(), 0);
  // A reset closes every node, and the next call opens the two again.
  EXPECT_TRUE(OpenNodes(fake).empty());
  EXPECT_EQ(bridge.GetUsbVid(), 0x1209);
  EXPECT_EQ(OpenNodes(fake).size(), 2u);
  fake.Unplug(fake::UsbSyspath);
  EXPECT_EQ(bridge.GetUsbVid(), -7);
  // A call that finds the adapter gone answers -7 and closes everything it held.
  EXPECT_TRUE(OpenNodes(fake).empty());
}

} // namespace

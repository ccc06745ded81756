// The Linux library against a fake adapter in a umockdev testbed: the choice of adapter, the
// bytes on the bus, probes and the errno mapping, sysfs readouts, GPIO lines, IIO, removal
// and return, the reset and the file descriptors; and i2c-tools against the same fake.
#include "Keys.h"
#include "LinuxBridge.h"
#include "LinuxFakeAdapter.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <optional>
#include <set>
#include <sstream>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

// Every fsync of this process passes here, so that a test sees which folder the library syncs
// after a rename and can make that sync fail.
namespace {
// Each entry is the device and inode of a folder that was fsynced, in call order. The list only
// grows, so a test that checks it clears it first and then compares it with the identity of the
// folder it expects.
std::vector<std::pair<dev_t, ino_t>> syncedFolders;
// While this is nonzero, an fsync on a folder sets errno to this value and fails with -1 without
// reaching the real call. fsync on files is never failed. A test sets it around one save and puts
// it back to 0.
int folderSyncError = 0;
} // namespace

// The test binary defines fsync with C linkage, so the library's calls to fsync resolve here
// first. fstat tells a folder from a file. When fstat fails or the descriptor is not a folder,
// nothing is recorded and the call passes straight on.
extern "C" int fsync(int fd)
{
  struct stat status {};
  if (fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
    syncedFolders.emplace_back(status.st_dev, status.st_ino);
    if (folderSyncError) {
      errno = folderSyncError;
      return -1;
    }
  }
  // RTLD_NEXT finds the next fsync after this one in lookup order, which is the C library's. A
  // function-local static looks it up once, on the first call, and C++ makes that first
  // initialisation thread-safe.
  static const auto real = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
  return real(fd);
}

namespace {

using lnx::LinuxBridge;
// A bus speed that the library accepts. The EveryCall cases show that 9999 and 1000001 are refused
// with -4.
constexpr int32_t Speed = 100000;

// Case tables name their rows.
template <typename Case, typename = decltype(std::declval<Case>().name)>
std::ostream &operator<<(std::ostream &out, const Case &test)
{
  return out << test.name;
}

// Byte i is (i*7+3) mod 256: 0 gives 3, 1 gives 10, 36 gives 255 and 37 gives 6. Neighbouring
// bytes differ, so a shifted, repeated or cut transfer does not compare equal.
std::vector<uint8_t> Pattern(size_t count)
{
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  return bytes;
}

// The ofstream is a temporary, so it is flushed and closed at the end of the statement, before any
// DllInit reads the file. Any earlier text is truncated. This depends on XDG_CONFIG_HOME being set
// in the test environment.
void WriteConfig(const std::string &text)
{
  const std::string folder = std::string(getenv("XDG_CONFIG_HOME")) + "/bridge-panel";
  g_mkdir_with_parents(folder.c_str(), 0700);
  std::ofstream(folder + "/linux-bridge.conf") << text;
}

// The node the library's next probe reaches, or "" when it reaches none.
std::string ProbedNode(LinuxFakeAdapter &fake, LinuxBridge &bridge)
{
  // A transfer with count zero and no data is a probe (see the Probes cases). The fake records
  // only messages that were acknowledged, so the first record's node is where the library sent it.
  // A refused call or a missing adapter records nothing and gives "".
  fake.ClearBus();
  bridge.WriteI2cData(LinuxFakeAdapter::MemoryAddress, nullptr, 0, Speed);
  const auto bus = fake.Bus();
  return bus.empty() ? "" : bus.front().devnode;
}

// Members are destroyed in reverse order of declaration, so the bridge is torn down while the
// fake's testbed and nodes still exist.
class LinuxBridgeTest : public ::testing::Test {
protected:
  // A failed ASSERT in a void helper returns only from Start. The calling test then goes on with
  // the failure already recorded.
  void Start()
  {
    fake.AddStandardAdapter();
    ASSERT_EQ(bridge.DllInit(), lnx::Ok);
    // The bus record is cleared after the start, so later checks see only the test's own
    // transfers.
    fake.ClearBus();
  }

  LinuxFakeAdapter fake; // first made, last gone: the bridge closes its nodes before
  LinuxBridge bridge;
};

// Choosing the adapter.

// Three USB adapters and one on the board: i2c-7 1209:0001 "A1", i2c-8 and i2c-9 both
// 1209:0002 with serials "B2" and "C3", i2c-1 "Board I2C" with no USB parent.
void AddSeveral(LinuxFakeAdapter &fake)
{
  // Each USB adapter gets its own USB device at the given port, with the default vendor from
  // FakeUsbIdentity. The board adapter is given "" as its parent, so no USB device sits above it.
  const struct {
    const char *usb, *pid, *serial, *name;
    unsigned bus;
  } adapters[] = {{"1-1", "0001", "A1", "First adapter", 7},
                  {"1-2", "0002", "B2", "Second adapter", 8},
                  {"1-3", "0002", "C3", "Third adapter", 9}};
  for (const auto &adapter : adapters) {
    FakeUsbIdentity identity;
    identity.pid = adapter.pid;
    identity.serial = adapter.serial;
    fake.AddI2cAdapter(adapter.bus, adapter.name, fake.AddUsbDevice(adapter.usb, identity));
  }
  fake.AddI2cAdapter(1, "Board I2C", "");
}

struct ChoiceCase {
  const char *name;
  // Builds the adapters of the row before anything else runs.
  void (*setUp)(LinuxFakeAdapter &);
  // Set with setenv before DllInit; setenv copies both strings.
  std::vector<std::pair<const char *, const char *>> environment;
  // Written as the configuration file only when it is not empty.
  const char *configFile;
  int32_t init;     // DllInit's answer
  const char *node; // where the I2C calls go
  int32_t count;    // GetDevCount
};

void Nothing(LinuxFakeAdapter &) {}
void Standard(LinuxFakeAdapter &fake)
{
  fake.AddStandardAdapter();
}

// -7 is the answer when no single adapter can be chosen; the probe then reaches no node and
// GetDevCount answers -7 too. "1209:1" matching 0001 shows that the product id is compared as a
// hex number, not as text. In config_file, a comment line, spaces around the key and value, and an
// unknown key do not stop the choice. In empty_environment_wins, a variable that is set but empty
// still hides the file's key, and is then refused.
const ChoiceCase choiceCases[] = {
    {"none", Nothing, {}, "", -7, "", -7},
    {"one", Standard, {}, "", 0, "/dev/i2c-7", 1},
    {"several", AddSeveral, {}, "", -7, "", -7},
    {"by_number", AddSeveral, {{"BRIDGE_I2C", "8"}}, "", 0, "/dev/i2c-8", 1},
    {"by_path", AddSeveral, {{"BRIDGE_I2C", "/dev/i2c-9"}}, "", 0, "/dev/i2c-9", 1},
    {"by_name", AddSeveral, {{"BRIDGE_I2C", "Second adapter"}}, "", 0, "/dev/i2c-8", 1},
    {"board_bus_by_name", AddSeveral, {{"BRIDGE_I2C", "Board I2C"}}, "", 0, "/dev/i2c-1", 1},
    {"by_vid_pid", AddSeveral, {{"BRIDGE_USB", "1209:1"}}, "", 0, "/dev/i2c-7", 1},
    {"by_vid_pid_several", AddSeveral, {{"BRIDGE_USB", "1209:0002"}}, "", -7, "", -7},
    {"by_vid_pid_serial", AddSeveral, {{"BRIDGE_USB", "1209:0002:C3"}}, "", 0, "/dev/i2c-9", 1},
    {"bus_and_usb_agree",
     AddSeveral,
     {{"BRIDGE_I2C", "8"}, {"BRIDGE_USB", "1209:0002"}},
     "",
     0,
     "/dev/i2c-8",
     1},
    {"bus_and_usb_disagree",
     AddSeveral,
     {{"BRIDGE_I2C", "7"}, {"BRIDGE_USB", "1209:0002"}},
     "",
     -7,
     "",
     -7},
    {"no_such_bus", AddSeveral, {{"BRIDGE_I2C", "3"}}, "", -7, "", -7},
    {"config_file",
     AddSeveral,
     {},
     "# the second\n BRIDGE_I2C = 8 \nOTHER=1\n",
     0,
     "/dev/i2c-8",
     1},
    {"environment_wins", AddSeveral, {{"BRIDGE_I2C", "7"}}, "BRIDGE_I2C=8\n", 0, "/dev/i2c-7", 1},
    {"empty_environment_wins", AddSeveral, {{"BRIDGE_I2C", ""}}, "BRIDGE_I2C=8\n", -7, "", -7},
    {"other_path_refused", AddSeveral, {{"BRIDGE_I2C", "/tmp/i2c-7"}}, "", -7, "", -7},
    {"dotted_path_refused", AddSeveral, {{"BRIDGE_I2C", "/dev/i2c-7/../i2c-8"}}, "", -7, "", -7},
    {"shell_text_is_a_name", AddSeveral, {{"BRIDGE_I2C", "7; reboot"}}, "", -7, "", -7},
    {"control_characters_refused",
     AddSeveral,
     {{"BRIDGE_I2C", "\x1b[2JSecond adapter"}},
     "",
     -7,
     "",
     -7},
    {"bad_usb_id_refused", AddSeveral, {{"BRIDGE_USB", "12345:0001"}}, "", -7, "", -7},
};

// The fixture supplies fake and bridge; WithParamInterface adds GetParam for the rows of the
// table.
class AdapterChoice : public LinuxBridgeTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AdapterChoice, ChoosesAsTheKeysSay)
{
  const ChoiceCase &test = GetParam();
  test.setUp(fake);
  for (const auto &[key, value] : test.environment)
    setenv(key, value, 1);
  if (*test.configFile)
    WriteConfig(test.configFile);
  // The order matters: the probe and the count are taken only after this start.
  EXPECT_EQ(bridge.DllInit(), test.init);
  EXPECT_EQ(ProbedNode(fake, bridge), test.node);
  EXPECT_EQ(bridge.GetDevCount(), test.count);
}

INSTANTIATE_TEST_SUITE_P(Keys, AdapterChoice, ::testing::ValuesIn(choiceCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The first value holds a terminal escape sequence. The refusal must name the key but must not
// echo the value, so no ESC byte may reach standard error. Without any key and with four adapters
// present, the start fails, and every candidate is listed with its bus, name and USB identity, or
// "no USB parent".
TEST_F(LinuxBridgeTest, WithoutAChoiceTheCandidatesGoToStandardError)
{
  AddSeveral(fake);
  setenv("BRIDGE_I2C", "\x1b]0;title\x07", 1);
  // CaptureStderr redirects file descriptor 2 until GetCapturedStderr returns what was written and
  // restores it.
  testing::internal::CaptureStderr();
  EXPECT_EQ(bridge.DllInit(), -7);
  const std::string refused = testing::internal::GetCapturedStderr();
  EXPECT_NE(refused.find("BRIDGE_I2C is not a bus number"), std::string::npos) << refused;
  EXPECT_EQ(refused.find('\x1b'), std::string::npos) << "the value is not echoed";

  // Removing the bad key leaves four adapters and no choice, which is ambiguous, so the start
  // still answers -7 and lists them.
  unsetenv("BRIDGE_I2C");
  testing::internal::CaptureStderr();
  EXPECT_EQ(bridge.DllInit(), -7);
  const std::string listed = testing::internal::GetCapturedStderr();
  for (const char *line : {"i2c-1  \"Board I2C\"  no USB parent",
                           "i2c-7  \"First adapter\"  USB 1209:0001  serial \"A1\"",
                           "i2c-8  \"Second adapter\"  USB 1209:0002  serial \"B2\"",
                           "i2c-9  \"Third adapter\"  USB 1209:0002  serial \"C3\""})
    EXPECT_NE(listed.find(line), std::string::npos) << line << " in\n" << listed;
}

// Changing the variable between starts does not move the bus in use. Only the next DllInit reads
// the new value.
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

TEST_F(LinuxBridgeTest, AConfigurationFileThatIsNoRegularFileIsIgnored)
{
  fake.AddStandardAdapter();
  const std::string folder = std::string(getenv("XDG_CONFIG_HOME")) + "/bridge-panel";
  g_mkdir_with_parents(folder.c_str(), 0700);
  // Opening a FIFO for reading blocks until some process opens it for writing. DllInit returning
  // at all, with 0, shows that the file is checked and skipped rather than opened.
  ASSERT_EQ(mkfifo((folder + "/linux-bridge.conf").c_str(), 0600), 0);
  EXPECT_EQ(bridge.DllInit(), 0);
  EXPECT_EQ(ProbedNode(fake, bridge), fake::I2cNode);
}

TEST(LinuxKeys, ValuesAreParsedAsTheToolsTakeThem)
{
  // Turns a parse result into text: "refused" when there is no result, "#n" for a bus number, or
  // "name ..." for an adapter name.
  const auto i2c = [](const char *value) {
    const auto key = lnx::ParseI2cKey(value);
    return !key          ? std::string("refused")
           : key->number ? "#" + std::to_string(*key->number)
                         : "name " + key->name;
  };
  EXPECT_EQ(i2c("7"), "#7");
  // A /dev/i2c-N path gives its number. "/dev/i2c-x" is refused rather than taken as a name, and
  // so are the sysfs path and the empty string.
  EXPECT_EQ(i2c("/dev/i2c-12"), "#12");
  EXPECT_EQ(i2c("Fake USB-I2C adapter"), "name Fake USB-I2C adapter");
  EXPECT_EQ(i2c("/dev/i2c-x"), "refused");
  EXPECT_EQ(i2c("/sys/bus/i2c"), "refused");
  EXPECT_EQ(i2c(""), "refused");
  // 256 characters are refused by length; a tab, a C1 control and a byte that is not valid UTF-8
  // are refused as well. "9999999999" is too large for a bus number, so it is kept as a name.
  // Valid non-ASCII UTF-8 is a name.
  EXPECT_EQ(i2c(std::string(256, 'a').c_str()), "refused");
  EXPECT_EQ(i2c("a\tb"), "refused");
  EXPECT_EQ(i2c("9999999999"), "name 9999999999");
  EXPECT_EQ(i2c("Caf\xC3\xA9"), "name Caf\xC3\xA9");
  EXPECT_EQ(i2c("a\xC2\x9B"
                "2J"),
            "refused")
      << "a C1 control";
  EXPECT_EQ(i2c("a\xFF"), "refused") << "no UTF-8";

  // A chip may be given as N, gpiochipN or /dev/gpiochipN. It may be followed by a colon and
  // exactly four offsets; without offsets the lines are 0 to 3.
  const auto gpio = [](const char *value) {
    const auto key = lnx::ParseGpioKey(value);
    if (!key)
      return std::string("refused");
    std::string text =
        key->chip.number ? "#" + std::to_string(*key->chip.number) : "label " + key->chip.name;
    for (uint32_t offset : key->offsets)
      text += " " + std::to_string(offset);
    return text;
  };
  EXPECT_EQ(gpio("2"), "#2 0 1 2 3");
  EXPECT_EQ(gpio("gpiochip2"), "#2 0 1 2 3");
  EXPECT_EQ(gpio("/dev/gpiochip3:4,5,6,7"), "#3 4 5 6 7");
  EXPECT_EQ(gpio("fake-gpio:8,9,10,11"), "label fake-gpio 8 9 10 11");
  // When the text after the colon is not a list of numbers, the whole value is a label. A numbered
  // chip, on the other hand, with three, five, or a trailing comma after the offsets is refused.
  EXPECT_EQ(gpio("my:label"), "label my:label 0 1 2 3");
  EXPECT_EQ(gpio("2:1,2,3"), "refused");
  EXPECT_EQ(gpio("gpiochip2:4,5,6,7,"), "refused");
  EXPECT_EQ(gpio("gpiochip2:4,5,6,7,8"), "refused");
  EXPECT_EQ(gpio("bank:a,b"), "label bank:a,b 0 1 2 3");
  EXPECT_EQ(gpio("/dev/gpiochip2/../x"), "refused");

  // The vendor and product are hex and are printed back padded to four digits. Everything after
  // the second colon is the serial, colons included, so "1209:1:AB:C" has serial "AB:C".
  const auto usb = [](const char *value) {
    const auto key = lnx::ParseUsbKey(value);
    if (!key)
      return std::string("refused");
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%04x", key->vid, key->pid);
    return text + (key->serial ? " " + *key->serial : std::string());
  };
  EXPECT_EQ(usb("1209:0001"), "1209:0001");
  EXPECT_EQ(usb("1209:1:AB:C"), "1209:0001 AB:C");
  EXPECT_EQ(usb("1209"), "refused");
  EXPECT_EQ(usb("g209:0001"), "refused");
  EXPECT_EQ(usb("1209:"), "refused");

  // iio:deviceN gives a number and other text gives a name. A path is refused. The first two
  // results are dereferenced without a check, so they must parse.
  EXPECT_EQ(lnx::ParseIioKey("iio:device3")->number, 3u);
  EXPECT_EQ(lnx::ParseIioKey("fake-adc")->name, "fake-adc");
  EXPECT_FALSE(lnx::ParseIioKey("/sys/bus/iio"));
}

// I2C: the bytes on the bus.

class I2cCounts : public LinuxBridgeTest, public ::testing::WithParamInterface<int> {};

TEST_P(I2cCounts, WriteSendsExactlyTheBytesInOneMessage)
{
  Start();
  // One byte more than the largest count, so that every parameter fits in the buffer.
  std::vector<uint8_t> data = Pattern(lnx::I2cCountMax + 1);
  const int count = GetParam();
  EXPECT_EQ(bridge.WriteI2cData(0x50, data.data(), count, Speed), 0);
  const std::vector<uint8_t> sent(data.begin(), data.begin() + count);
  // However long, the write goes out as one acknowledged write message that holds exactly the
  // first count bytes. In BusMessage, the third field is the read flag and the fourth is the quick
  // flag.
  EXPECT_EQ(fake.Bus(), (std::vector<BusMessage>{{fake::I2cNode, 0x50, false, false, sent}}));
}

TEST_P(I2cCounts, ReadFillsExactlyTheBytesTheSlaveSends)
{
  Start();
  // One written byte sets the fake memory's read position to 0xF0. The read then starts there and
  // wraps round at MemorySize.
  uint8_t start = 0xF0;
  ASSERT_EQ(bridge.WriteI2cData(0x50, &start, 1, Speed), 0);
  fake.ClearBus();
  const int count = GetParam();
  // Filled with 0xEE so that any byte written past count shows up.
  std::vector<uint8_t> data(lnx::I2cCountMax + 1, 0xEE);
  EXPECT_EQ(bridge.ReadI2cData(0x50, data.data(), count, Speed), 0);
  std::vector<uint8_t> expected(count);
  for (int i = 0; i < count; ++i)
    expected[i] = fake.Memory()[(start + i) % LinuxFakeAdapter::MemorySize];
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + count), expected);
  EXPECT_EQ(data[count], 0xEE);
  EXPECT_EQ(fake.Bus(), (std::vector<BusMessage>{{fake::I2cNode, 0x50, true, false, expected}}));
}

// 255 and 256 lie on either side of a one-byte count; 1024 is the largest count accepted, since
// 1025 is refused in the EveryCall cases.
INSTANTIATE_TEST_SUITE_P(Bytes, I2cCounts, ::testing::Values(1, 2, 255, 256, 1024));

struct ProbeCase {
  const char *name;
  unsigned long functions;
  uint8_t address;
  int32_t code;
  std::vector<BusMessage> bus;
};

// When SMBus quick is offered, the probe is a quick write with no data. With plain I2C only, it is
// an empty write message. Nobody answers at 0x51, so the answer is -5 and nothing is recorded.
const ProbeCase probeCases[] = {
    {"quick_write_acknowledged",
     I2C_FUNC_I2C | I2C_FUNC_SMBUS_QUICK,
     0x50,
     0,
     {{fake::I2cNode, 0x50, false, true, {}}}},
    {"quick_write_not_acknowledged", I2C_FUNC_I2C | I2C_FUNC_SMBUS_QUICK, 0x51, -5, {}},
    {"empty_message_acknowledged",
     I2C_FUNC_I2C,
     0x50,
     0,
     {{fake::I2cNode, 0x50, false, false, {}}}},
    {"empty_message_not_acknowledged", I2C_FUNC_I2C, 0x51, -5, {}},
};

class Probes : public LinuxBridgeTest, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(Probes, CountZeroProbesTheAddress)
{
  const ProbeCase &test = GetParam();
  // Set before Start, so that DllInit learns what the adapter offers; SmbusOnly likewise restarts
  // after changing it.
  fake.SetFunctions(test.functions);
  Start();
  // The same probe is checked through both the write and the read entry with count zero.
  for (auto transfer : {&LinuxBridge::WriteI2cData, &LinuxBridge::ReadI2cData}) {
    fake.ClearBus();
    EXPECT_EQ((bridge.*transfer)(test.address, nullptr, 0, Speed), test.code);
    EXPECT_EQ(fake.Bus(), test.bus);
  }
}

INSTANTIATE_TEST_SUITE_P(Functions, Probes, ::testing::ValuesIn(probeCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LinuxBridgeTest, AnAddressNobodyAnswersGivesNoAcknowledge)
{
  Start();
  uint8_t data[4] = {1, 2, 3, 4};
  // No acknowledge answers -5 for both directions, and a message that is not acknowledged leaves
  // no record.
  EXPECT_EQ(bridge.WriteI2cData(0x51, data, 4, Speed), -5);
  EXPECT_EQ(bridge.ReadI2cData(0x51, data, 4, Speed), -5);
  EXPECT_TRUE(fake.Bus().empty());
}

struct ErrnoCase {
  const char *name;
  int error;
  int32_t code;
  int32_t next; // what the following transfer answers
};

// ENXIO, EREMOTEIO and ENODEV mean no acknowledge (-5) while the adapter stays. EOPNOTSUPP is -3,
// EACCES is -8, and the remaining errors are -2. In every row, next is 0: one failure does not
// spoil the transfer after it.
const ErrnoCase errnoCases[] = {
    {"ENXIO", ENXIO, -5, 0},   {"EREMOTEIO", EREMOTEIO, -5, 0}, {"EOPNOTSUPP", EOPNOTSUPP, -3, 0},
    {"ENODEV", ENODEV, -5, 0}, {"EACCES", EACCES, -8, 0},       {"ETIMEDOUT", ETIMEDOUT, -2, 0},
    {"EIO", EIO, -2, 0},       {"EAGAIN", EAGAIN, -2, 0},       {"EINVAL", EINVAL, -2, 0},
};

class ErrnoMapping : public LinuxBridgeTest, public ::testing::WithParamInterface<ErrnoCase> {};

TEST_P(ErrnoMapping, EveryTransferAndProbeMapsTheKernelsError)
{
  const ErrnoCase &test = GetParam();
  Start();
  uint8_t data[8] = {};
  const std::function<int32_t()> calls[] = {
      [&] { return bridge.WriteI2cData(0x50, data, 8, Speed); },
      [&] { return bridge.ReadI2cData(0x50, data, 8, Speed); },
      [&] { return bridge.ReadI2cData(0x50, data, 0, Speed); },
  };
  for (const auto &call : calls) {
    // A fresh start before each call, so that what one call leaves behind does not carry over to
    // the next.
    ASSERT_EQ(bridge.DllInit(), 0);
    // The fake fails only the next transfer with this errno, so the second call of the pair must
    // succeed.
    fake.FailNextTransfer(test.error);
    EXPECT_EQ(call(), test.code);
    EXPECT_EQ(call(), test.next);
  }
}

INSTANTIATE_TEST_SUITE_P(Errors, ErrnoMapping, ::testing::ValuesIn(errnoCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Every function: the answer on the standard adapter, -1 before DllInit and -7 once the
// adapter is gone.

struct CallCase {
  const char *name;
  std::function<int32_t(LinuxBridge &)> call;
  int32_t answer;
};

// Buffers shared by the cases. bytes is large enough for the longest string limit (52 plus the
// terminator) and for four-byte I2C transfers.
uint8_t bytes[64];
char16_t units[8];
uint16_t readings[4];
// The designation, direction and value arrays for the pin configuration calls; the getter
// overwrites them.
uint8_t pins[3][4] = {{0, 0, 0, 0}, {0, 0, 1, 1}, {1, 0, 1, 0}};

const std::vector<CallCase> &CallCases()
{
  using B = LinuxBridge;
  // On the standard adapter, GP2 is an input at level 1, the DAC holds 7, and the USB vendor is
  // 0x1209 with product 1. The rows named _stored pass 0 as their first argument instead of 1, and
  // all of them answer -3. The -4 rows show where the ranges end: addresses stop at 127, counts
  // run from 0 to 1024, DAC values from 0 to 31, and current up to 500.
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

// Three phases. Before any start every call answers -1. After the start it answers the row's
// value. After the unplug it answers -7, even in the rows whose arguments are out of range. So the
// start is checked first, then the adapter, then the arguments.
TEST_P(EveryCall, AnswersOnTheAdapterAndFailsWithoutIt)
{
  const CallCase &test = GetParam();
  EXPECT_EQ(test.call(bridge), -1) << "before DllInit";
  Start();
  EXPECT_EQ(test.call(bridge), test.answer);
  // A call refused for its arguments must leave the bus untouched.
  if (test.answer == -4) {
    EXPECT_TRUE(fake.Bus().empty());
  }
  // Unplugging the USB device also removes the I2C adapter, GPIO chip and IIO device that sit
  // under it.
  fake.Unplug(fake::UsbSyspath);
  EXPECT_EQ(test.call(bridge), -7) << "once the adapter is gone";
}

INSTANTIATE_TEST_SUITE_P(Functions, EveryCall, ::testing::ValuesIn(CallCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// USB identity from sysfs, read live.

struct ReadoutCase {
  const char *name;
  const char *attribute, *value;
  std::function<int32_t(LinuxBridge &)> call;
  int32_t answer;
};

const std::vector<ReadoutCase> &ReadoutCases()
{
  using B = LinuxBridge;
  // bmAttributes is hex text. Bit 0x40 means self-powered and bit 0x20 means remote wakeup: c0 is
  // self-powered without wakeup, a0 is bus-powered and e0 has wakeup. The number is read from the
  // "500mA" text of bMaxPower.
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

TEST_P(Readouts, FollowTheUsbParentsAttributes)
{
  const ReadoutCase &test = GetParam();
  Start();
  // The attribute is changed after the start, so the answer shows that each call reads sysfs again
  // instead of keeping what it read at start.
  fake.SetAttribute(fake::UsbSyspath, test.attribute, test.value);
  EXPECT_EQ(test.call(bridge), test.answer);
}

INSTANTIATE_TEST_SUITE_P(Sysfs, Readouts, ::testing::ValuesIn(ReadoutCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// length is the number of characters the reader may write before its terminator; shown is the byte
// string expected in the buffer.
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
  // Eight guard bytes of 0xAA past the limit.
  std::vector<uint8_t> buffer(test.length + 8, 0xAA);
  ASSERT_EQ((bridge.*test.reader)(buffer.data()), 0);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer.data())), test.shown);
  // Zero-filled from the string's end through index length, which is length+1 bytes in all. For
  // cut_serial, indexes 0 to 19 hold 's', index 20 is 0 and index 21 is still 0xAA.
  for (size_t i = test.shown.size(); i <= test.length; ++i)
    EXPECT_EQ(buffer[i], 0) << i;
  EXPECT_EQ(buffer[test.length + 1], 0xAA) << "written beyond the buffer";
}

INSTANTIATE_TEST_SUITE_P(Sysfs, Strings, ::testing::ValuesIn(StringCases()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LinuxBridgeTest, FirmwareVersionIsBcdDeviceAsMajorDotMinor)
{
  Start();
  // Exactly four units are written, with no terminator. The leading zero of the major byte is
  // dropped, so "0210" becomes "2.10", and "1234" gives "12.34" cut to "12.3".
  const std::pair<const char *, std::u16string> cases[] = {
      {"0210", u"2.10"}, {"0100", u"1.00"}, {"1234", u"12.3"}, {"0001", u"0.01"}};
  for (const auto &[bcd, shown] : cases) {
    fake.SetAttribute(fake::UsbSyspath, "bcdDevice", bcd);
    char16_t version[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
    ASSERT_EQ(bridge.GetFirmwareVersion(version), 0);
    EXPECT_EQ(std::u16string(version, 4), shown) << bcd;
    // The fifth unit keeps its 'x', so nothing is written past four units.
    EXPECT_EQ(version[4], u'x');
  }
}

TEST_F(LinuxBridgeTest, WithoutASerialEnumerationIsOffAndTheSerialEmpty)
{
  FakeUsbIdentity identity;
  identity.serial.reset();
  fake.AddStandardAdapter(identity);
  ASSERT_EQ(bridge.DllInit(), 0);
  EXPECT_EQ(bridge.GetSerialNumberEnumerationEnable(), 0);
  // One byte past SerialLength, which is the terminator position; all of it must be zero when
  // there is no serial.
  uint8_t serial[lnx::SerialLength + 1];
  std::fill(std::begin(serial), std::end(serial), 0xAA);
  EXPECT_EQ(bridge.GetSerialNumber(serial), 0);
  EXPECT_TRUE(std::all_of(std::begin(serial), std::end(serial), [](uint8_t b) { return b == 0; }));
}

TEST_F(LinuxBridgeTest, ABusWithoutUsbParentHasNoUsbIdentityGpioOrIio)
{
  AddSeveral(fake);
  setenv("BRIDGE_I2C", "1", 1);
  // The board bus has no USB device above it, so the USB identity, reset, GPIO and IIO answer -3,
  // yet the start, the connection status and I2C work.
  ASSERT_EQ(bridge.DllInit(), 0);
  uint8_t text[64];
  char16_t version[4];
  uint16_t adc[3];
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

// GPIO through the line request the library holds.

TEST_F(LinuxBridgeTest, GpPinConfigurationShowsTheFourLines)
{
  Start();
  uint8_t designations[4], directions[4], values[4];
  ASSERT_EQ(bridge.GetGpPinConfiguration(1, designations, directions, values), 0);
  EXPECT_EQ(std::vector<uint8_t>(designations, designations + 4), std::vector<uint8_t>(4, 0));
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
  EXPECT_EQ(bridge.GetGpPinDirection(1, 2), 0);
  EXPECT_EQ(bridge.WriteGpioPinValue(2, 0), 0);
  EXPECT_FALSE(fake.Line(2).value);
  EXPECT_EQ(bridge.ReadGpioPinValue(2), 0);
  // Writing an input fails; reading it follows the outside level.
  EXPECT_EQ(bridge.WriteGpioPinValue(3, 1), -2);
  fake.SetInputLevel(3, true);
  EXPECT_EQ(bridge.ReadGpioPinValue(3), 1);
  EXPECT_EQ(bridge.SetGpPinDirection(1, 0, 1), 0);
  EXPECT_FALSE(fake.Line(0).output);
  EXPECT_EQ(bridge.GetGpPinDirection(1, 0), 1);

  // Directions 1,1,0,0 turn GP0 and GP1 into inputs and GP2 and GP3 into outputs, which take the
  // levels 1 and 0 from the values.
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

struct GpioKeyCase {
  const char *name;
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
    const bool held = std::find(test.held.begin(), test.held.end(), line) != test.held.end();
    // A line is held exactly when its consumer name is not empty.
    EXPECT_EQ(fake.Line(line).consumer.empty(), !held) << line;
  }
  EXPECT_EQ(bridge.ReadGpioPinValue(0), test.answer);
}

INSTANTIATE_TEST_SUITE_P(Keys, GpioChoice, ::testing::ValuesIn(gpioKeyCases),
                         [](const auto &info) { return std::string(info.param.name); });

// IIO attributes.

TEST_F(LinuxBridgeTest, AdcReadsTheFirstThreeVoltageChannelsAndDacItsOutput)
{
  Start();
  // Only three readings are written; the fourth element must keep 0xEEEE.
  uint16_t adc[4] = {0, 0, 0, 0xEEEE};
  ASSERT_EQ(bridge.GetAdcData(adc), 0);
  EXPECT_EQ(std::vector<uint16_t>(adc, adc + 4), (std::vector<uint16_t>{100, 200, 300, 0xEEEE}));
  // in_voltage1_raw is the second reading, so changing it moves adc[1] alone.
  fake.SetAttribute("/sys/devices/1-1/iio:device0", "in_voltage1_raw", "1023");
  ASSERT_EQ(bridge.GetAdcData(adc), 0);
  EXPECT_EQ(adc[1], 1023);
  // The DAC value is written as decimal text to out_voltage0_raw, and GetDacValue reads the same
  // attribute back.
  EXPECT_EQ(bridge.SetDacValue(1, 31), 0);
  EXPECT_EQ(fake.ReadAttribute("/sys/devices/1-1/iio:device0", "out_voltage0_raw"), "31");
  EXPECT_EQ(bridge.GetDacValue(), 31);
}

TEST_F(LinuxBridgeTest, IioDeviceChosenByKey)
{
  fake.AddStandardAdapter();
  // An IIO device with no USB parent, reachable only through BRIDGE_IIO, by its name or its
  // number.
  fake.AddIioDevice(3, "board-adc", "", {{"in_voltage0_raw", "5"}});
  uint16_t adc[3];
  const std::pair<const char *, int32_t> cases[] = {
      {"board-adc", 5}, {"iio:device3", 5}, {"iio:device0", 100}, {"iio:device5", -3}};
  for (const auto &[key, first] : cases) {
    setenv("BRIDGE_IIO", key, 1);
    ASSERT_EQ(bridge.DllInit(), 0);
    const int32_t result = bridge.GetAdcData(adc);
    EXPECT_EQ(result < 0 ? result : adc[0], first) << key;
  }
  // The last key in the loop named no device, so the DAC functions answer -3 as well.
  EXPECT_EQ(bridge.GetDacValue(), -3);
}

// Removal, return and reset.

TEST_F(LinuxBridgeTest, AGoneAdapterAnswersNoAdapterUntilAStartFindsItAgain)
{
  Start();
  fake.Unplug(fake::UsbSyspath);
  EXPECT_EQ(bridge.GetConnectionStatus(), -7);
  // The adapter is back under the same numbers, yet the library keeps answering -7 and sends
  // nothing until its next start.
  fake.AddStandardAdapter();
  EXPECT_EQ(bridge.GetConnectionStatus(), -7);
  uint8_t data[2] = {0x10, 0x99};
  EXPECT_EQ(bridge.WriteI2cData(0x50, data, 2, Speed), -7);
  EXPECT_TRUE(fake.Bus().empty());
  ASSERT_EQ(bridge.DllInit(), 0);
  EXPECT_EQ(bridge.GetConnectionStatus(), 1);
  EXPECT_EQ(bridge.WriteI2cData(0x50, data, 2, Speed), 0);
  EXPECT_EQ(fake.Memory()[0x10], 0x99);
  EXPECT_EQ(bridge.ReadGpioPinValue(0), 1);
}

// While the library is idle its adapter goes and another takes the bus number, or the same
// one comes back: nothing reaches the bus, and every call answers -7 until DllInit.
FakeUsbIdentity OtherAdapter()
{
  // The default identity with another serial, so only the serial tells it apart from the standard
  // adapter.
  FakeUsbIdentity other;
  other.serial = "OTHER";
  return other;
}

struct Replug {
  const char *name;
  std::function<void(LinuxFakeAdapter &)> plug;
};

// In each case a device ends up at the same bus number fake::Bus, so /dev/i2c-7 exists again.
// Opening the node by its name is therefore not enough to tell whether it is still the adapter
// that was chosen.
const Replug replugCases[] = {
    {"another_adapter_at_another_port",
     [](LinuxFakeAdapter &fake) {
       fake.AddI2cAdapter(fake::Bus, "Other", fake.AddUsbDevice("1-2", OtherAdapter()));
     }},
    {"another_adapter_at_the_same_port",
     [](LinuxFakeAdapter &fake) {
       fake.AddI2cAdapter(fake::Bus, "Other", fake.AddUsbDevice("1-1", OtherAdapter()));
     }},
    {"the_same_adapter_again", [](LinuxFakeAdapter &fake) { fake.AddStandardAdapter(); }},
};

class Replugs : public LinuxBridgeTest, public ::testing::WithParamInterface<Replug> {};

TEST_P(Replugs, AnswerNoAdapterUntilAStart)
{
  Start();
  fake.Unplug(fake::UsbSyspath);
  GetParam().plug(fake);
  ASSERT_EQ(access(fake::I2cNode, F_OK), 0);
  uint8_t data[2] = {0x10, 0x99};
  EXPECT_EQ(bridge.WriteI2cData(0x50, data, 2, Speed), -7);
  EXPECT_TRUE(fake.Bus().empty());
  EXPECT_EQ(bridge.GetUsbVid(), -7);
  EXPECT_EQ(bridge.GetConnectionStatus(), -7);
  ASSERT_EQ(bridge.DllInit(), 0);
  EXPECT_EQ(bridge.WriteI2cData(0x50, data, 2, Speed), 0);
  EXPECT_EQ(fake.Memory()[0x10], 0x99);
  // After the restart, probes reach the same node again.
  EXPECT_EQ(ProbedNode(fake, bridge), fake::I2cNode);
}

INSTANTIATE_TEST_SUITE_P(Identity, Replugs, ::testing::ValuesIn(replugCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The reset enumerates the device anew; only that one change is taken, and only for a device
// that still says it is the same.
TEST_F(LinuxBridgeTest, OnlyTheLibrarysOwnResetTakesTheAdapterUnderANewIdentity)
{
  // After the library's own reset, one unplug and return of the same identity is accepted. A
  // second one is not, because it no longer follows a reset.
  Start();
  ASSERT_EQ(bridge.ResetDevice(), 0);
  fake.Unplug(fake::UsbSyspath);
  fake.AddStandardAdapter();
  EXPECT_EQ(bridge.GetConnectionStatus(), 1) << "found again after the reset";
  fake.Unplug(fake::UsbSyspath);
  fake.AddStandardAdapter();
  EXPECT_EQ(bridge.GetConnectionStatus(), -7) << "plugged again after that";

  ASSERT_EQ(bridge.DllInit(), 0);
  ASSERT_EQ(bridge.ResetDevice(), 0);
  fake.Unplug(fake::UsbSyspath);
  // The same port and bus number, but another serial: even right after a reset, this is not the
  // same device.
  fake.AddI2cAdapter(fake::Bus, fake::AdapterName, fake.AddUsbDevice("1-1", OtherAdapter()));
  EXPECT_EQ(bridge.GetConnectionStatus(), -7) << "another adapter at the port after the reset";
  EXPECT_EQ(ProbedNode(fake, bridge), "");
}

TEST_F(LinuxBridgeTest, ResetReachesTheUsbNodeAndTheAdapterIsLookedUpAgain)
{
  Start();
  // The reset reaches the USB node once. The calls after it find the adapter, the GPIO lines and
  // the I2C node again without a new DllInit.
  EXPECT_EQ(bridge.ResetDevice(), 0);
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
  // This read opens the I2C node at least once before the reset, so the check also covers a node
  // that was used earlier.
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
  // A USB device with the default identity at the same port, with the adapter, GPIO chip and IIO
  // device under the new numbers 12, 5 and 4.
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

// A node opened before an unplug answers as i2c-tiny-usb's does; and an unplug during a
// transfer is the adapter gone, whatever errno the transfer got.
TEST_F(LinuxBridgeTest, ANodeOpenedBeforeAnUnplugAnswersRemoteIo)
{
  Start();
  // This opens the node directly, without the library: the test checks the fake's own answer,
  // which is EREMOTEIO on I2C_RDWR.
  const int node = open(fake::I2cNode, O_RDWR | O_CLOEXEC);
  ASSERT_GE(node, 0);
  fake.Unplug(fake::UsbSyspath);
  uint8_t byte = 0;
  i2c_msg message{0x50, I2C_M_RD, 1, &byte};
  i2c_rdwr_ioctl_data transfer{&message, 1};
  EXPECT_EQ(ioctl(node, I2C_RDWR, &transfer), -1);
  EXPECT_EQ(errno, EREMOTEIO);
  close(node);
}

TEST_F(LinuxBridgeTest, AnUnplugDuringATransferIsTheAdapterGone)
{
  Start();
  uint8_t data[2] = {0, 0};
  // EREMOTEIO alone maps to -5 (see the errno table). The second argument makes this failure take
  // the adapter away as well, and then the answer is -7, so a failure is followed by a check that
  // the adapter is still there.
  fake.FailNextTransfer(EREMOTEIO, true);
  EXPECT_EQ(bridge.ReadI2cData(0x50, data, 2, Speed), -7);
  EXPECT_EQ(bridge.GetConnectionStatus(), -7);
}

// i2c-stub answers ENODEV for an empty address: no acknowledge, and the adapter stays.
TEST_F(LinuxBridgeTest, NoAcknowledgeAsEnodevLeavesTheAdapterInPlace)
{
  fake.SetNoAcknowledgeErrno(ENODEV);
  // Without I2C_FUNC_I2C, a one-byte write goes out as an SMBus send byte and the probe as a quick
  // command. Both meet ENODEV at 0x51, and both answer -5 while the adapter stays.
  fake.SetFunctions(I2C_FUNC_SMBUS_QUICK | I2C_FUNC_SMBUS_BYTE);
  Start();
  uint8_t data[1] = {0x10};
  EXPECT_EQ(bridge.WriteI2cData(0x51, data, 1, Speed), -5);
  EXPECT_EQ(bridge.ReadI2cData(0x51, data, 0, Speed), -5);
  EXPECT_EQ(bridge.GetConnectionStatus(), 1);
  EXPECT_EQ(bridge.WriteI2cData(0x50, data, 1, Speed), 0);
}

struct HeldCase {
  const char *name;
  int address;
  const char *driver; // "" for a client without driver
  unsigned long functions;
  const char *said;
};

// No slave answers at 0x51, so a probe that touched the bus would answer -5 instead of 0.
const HeldCase heldCases[] = {
    {"driver_quick", 0x51, "at24", I2C_FUNC_I2C | I2C_FUNC_SMBUS_QUICK, "kernel driver \"at24\""},
    {"driver_plain_i2c", 0x51, "at24", I2C_FUNC_I2C, "kernel driver \"at24\""},
    {"client_quick", 0x51, "", I2C_FUNC_I2C | I2C_FUNC_SMBUS_QUICK, "held by a kernel device"},
    {"client_plain_i2c", 0x51, "", I2C_FUNC_I2C, "held by a kernel device"},
};

class HeldAddresses : public LinuxBridgeTest, public ::testing::WithParamInterface<HeldCase> {};

// 0x51 does not acknowledge: only a probe that leaves the bus alone answers 0.
TEST_P(HeldAddresses, ProbeAsPresentWithoutTouchingTheBusAndSayWhy)
{
  const HeldCase &test = GetParam();
  fake.SetFunctions(test.functions);
  Start();
  // A kernel client claims the address, with the driver name when it is not empty. The probe then
  // answers 0 without touching the bus and tells on standard error who holds the address.
  fake.HoldAddress(fake::AdapterSyspath, fake::Bus, test.address, test.driver);
  testing::internal::CaptureStderr();
  EXPECT_EQ(bridge.WriteI2cData(test.address, nullptr, 0, Speed), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fake.Bus().empty());
  EXPECT_NE(said.find("address 0x51 of i2c-7"), std::string::npos) << said;
  EXPECT_NE(said.find(test.said), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Clients, HeldAddresses, ::testing::ValuesIn(heldCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(LinuxBridgeTest, AHeldAddressIsStillReadAsI2cRdwrHasNoSuchCheck)
{
  Start();
  fake.HoldAddress(fake::AdapterSyspath, fake::Bus, 0x50, "at24");
  uint8_t data[2] = {0, 0};
  // The held address is read anyway, and the one message reaches the fake.
  EXPECT_EQ(bridge.ReadI2cData(0x50, data, 2, Speed), 0);
  EXPECT_EQ(fake.Bus().size(), 1u);
}

// SMBus-only adapters: the SMBus command that puts the same bytes on the bus, or -3.
constexpr unsigned long StubFunctions = I2C_FUNC_SMBUS_QUICK | I2C_FUNC_SMBUS_BYTE |
                                        I2C_FUNC_SMBUS_BYTE_DATA | I2C_FUNC_SMBUS_I2C_BLOCK;

struct SmbusCase {
  const char *name;
  unsigned long functions;
  bool read;
  int count;
  int32_t code;
};

// A write of one byte is a send byte and a write of two is a write byte data. Three to 33 bytes
// are an I2C block write, which is one command byte plus up to 32 bytes of data. 34 bytes are
// refused. A read of one byte is a receive byte, and a read of two is refused. When the adapter
// lacks the function a case needs, the answer is -3.
const SmbusCase smbusCases[] = {
    {"send_byte", StubFunctions, false, 1, 0},
    {"write_byte_data", StubFunctions, false, 2, 0},
    {"i2c_block_write_3", StubFunctions, false, 3, 0},
    {"i2c_block_write_33", StubFunctions, false, 33, 0},
    {"write_34", StubFunctions, false, 34, -3},
    {"receive_byte", StubFunctions, true, 1, 0},
    {"read_2", StubFunctions, true, 2, -3},
    {"no_block_write", I2C_FUNC_SMBUS_QUICK | I2C_FUNC_SMBUS_BYTE, false, 3, -3},
    {"no_byte_data", I2C_FUNC_SMBUS_QUICK | I2C_FUNC_SMBUS_BYTE, false, 2, -3},
    {"no_receive_byte", I2C_FUNC_SMBUS_QUICK | I2C_FUNC_SMBUS_WRITE_BYTE, true, 1, -3},
};

class SmbusOnly : public LinuxBridgeTest, public ::testing::WithParamInterface<SmbusCase> {};

TEST_P(SmbusOnly, SendsWhatAPlainI2cAdapterWould)
{
  const SmbusCase &test = GetParam();
  // The same transfer on a plain I2C adapter first, for the bytes the bus must see.
  std::vector<uint8_t> data = Pattern(64);
  Start();
  // This first transfer runs on the standard adapter, which offers plain I2C, and its record is
  // the bus traffic that the SMBus run must match.
  ASSERT_EQ(test.read ? bridge.ReadI2cData(0x50, data.data(), test.count, Speed)
                      : bridge.WriteI2cData(0x50, data.data(), test.count, Speed),
            0);
  const auto plain = fake.Bus();
  fake.SetFunctions(test.functions);
  ASSERT_EQ(bridge.DllInit(), 0);
  if (test.read) {
    uint8_t start = 0;
    // On the SMBus adapter, this sets the fake's read position back to 0 before the record is
    // cleared.
    ASSERT_EQ(bridge.WriteI2cData(0x50, &start, 1, Speed), 0);
  }
  fake.ClearBus();
  // Filled again, because the first read overwrote the pattern that a write case sends.
  data = Pattern(64);
  EXPECT_EQ(test.read ? bridge.ReadI2cData(0x50, data.data(), test.count, Speed)
                      : bridge.WriteI2cData(0x50, data.data(), test.count, Speed),
            test.code);
  if (test.code == 0) {
    EXPECT_EQ(fake.Bus(), plain);
  } else {
    // When the transfer is refused, nothing at all reaches the bus.
    EXPECT_TRUE(fake.Bus().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, SmbusOnly, ::testing::ValuesIn(smbusCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A GPIO chip or IIO device chosen apart from the adapter: its loss answers -7 on its own
// functions only.
TEST_F(LinuxBridgeTest, LosingASeparatelyChosenGpioChipOrIioDeviceLeavesI2cAlone)
{
  // A USB adapter with no GPIO chip or IIO device under it. The chip and the ADC have no parent
  // and are chosen by key alone.
  fake.AddI2cAdapter(fake::Bus, fake::AdapterName, fake.AddUsbDevice("1-1", {}));
  const std::string chip = fake.AddGpioChip(5, "board-gpio", "");
  const std::string adc = fake.AddIioDevice(3, "board-adc", "", {{"in_voltage0_raw", "5"}});
  setenv("BRIDGE_GPIO", "gpiochip5", 1);
  setenv("BRIDGE_IIO", "board-adc", 1);
  ASSERT_EQ(bridge.DllInit(), 0);
  uint16_t readings[3] = {};
  ASSERT_EQ(bridge.ReadGpioPinValue(0), 1);
  ASSERT_EQ(bridge.GetAdcData(readings), 0);
  // Only the chip and the ADC go away. Their functions then answer -7, while the adapter, its USB
  // readouts and I2C go on.
  fake.Unplug(chip);
  fake.Unplug(adc);
  EXPECT_EQ(bridge.ReadGpioPinValue(0), -7);
  EXPECT_EQ(bridge.GetAdcData(readings), -7);
  EXPECT_EQ(bridge.GetDacValue(), -7);
  EXPECT_EQ(bridge.GetConnectionStatus(), 1);
  uint8_t data[1] = {0};
  EXPECT_EQ(bridge.ReadI2cData(0x50, data, 1, Speed), 0);
  EXPECT_EQ(bridge.GetUsbVid(), 0x1209);
}

// An IIO device chosen apart from the adapter that is plugged in again is another device
// for the DAC and ADC functions, until DllInit.
TEST_F(LinuxBridgeTest, ASeparatelyChosenIioDevicePluggedAgainAnswersNoAdapter)
{
  fake.AddStandardAdapter();
  // Each call adds a new USB device at port 1-2 with an IIO device of the same name and number, so
  // a return looks the same by its key.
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
  // The device is found again by the same key, yet until DllInit it counts as another device: -7
  // for the ADC and DAC, while the I2C adapter stays connected.
  EXPECT_EQ(bridge.GetAdcData(readings), -7);
  EXPECT_EQ(bridge.SetDacValue(1, 0), -7);
  EXPECT_EQ(bridge.GetConnectionStatus(), 1);
  ASSERT_EQ(bridge.DllInit(), 0);
  EXPECT_EQ(bridge.GetAdcData(readings), 0);
}

// Every key or file that is ignored, and every line held elsewhere, gets one line on
// standard error naming it and why.
struct NoteCase {
  const char *name;
  void (*setUp)(LinuxFakeAdapter &);
  const char *said;
};

// Makes the path as a folder. With "" that is the bridge-panel folder itself; with a file name, a
// folder stands where the configuration file belongs.
void ConfigFolder(const char *file)
{
  const std::string folder = std::string(getenv("XDG_CONFIG_HOME")) + "/bridge-panel";
  g_mkdir_with_parents((folder + "/" + file).c_str(), 0700);
}

// 70000 bytes is over the 65536-byte limit. Lines are counted from 1, comment lines included. In
// refused values the ESC byte is shown as '?', so a value is quoted without its control
// characters.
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
  // The standard adapter is present, so every note comes from a start that succeeds.
  fake.AddStandardAdapter();
  test.setUp(fake);
  testing::internal::CaptureStderr();
  EXPECT_EQ(bridge.DllInit(), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find(test.said), std::string::npos) << said;
  EXPECT_EQ(said.find('\x1b'), std::string::npos);
  // 8192 bytes is room for the whole report; a report that does not fit would be cut and its note
  // lost.
  std::vector<char> report(8192);
  bridge.Report(report.data(), static_cast<int32_t>(report.size()));
  // Each note also goes into the report, as a line that begins with "note" and a tab.
  EXPECT_NE(std::string(report.data()).find("note\t"), std::string::npos) << report.data();
}

INSTANTIATE_TEST_SUITE_P(Keys, Notes, ::testing::ValuesIn(noteCases),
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

// The descriptors the process holds on the testbed's device nodes, and whether each closes
// on exec. (umockdev's own sockets beside them are not the library's.)
std::map<int, bool> OpenNodes(const LinuxFakeAdapter &fake)
{
  // Maps each descriptor whose target lies under the testbed's /dev to whether FD_CLOEXEC is set.
  // The descriptor that opendir uses points into /proc, so it is never counted.
  std::map<int, bool> open;
  const std::string nodes = fake.Root() + "/dev/";
  DIR *folder = opendir("/proc/self/fd");
  while (dirent *entry = readdir(folder)) {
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
  // The GPIO chip and its line request, each with close-on-exec.
  const auto started = OpenNodes(fake);
  EXPECT_EQ(started.size(), 2u) << "the GPIO chip and the line request; the I2C node only "
                                   "during a call";
  for (const auto &[fd, closeOnExec] : started)
    EXPECT_TRUE(closeOnExec) << "descriptor " << fd;
  ASSERT_EQ(bridge.DllInit(), 0);
  // Still two after a second start, so the first start's descriptors were closed and not left
  // open.
  EXPECT_EQ(OpenNodes(fake).size(), 2u);
  uint8_t data[2] = {0, 0};
  ASSERT_EQ(bridge.ReadI2cData(0x50, data, 2, Speed), 0);
  // The I2C node is open only during a transfer.
  EXPECT_EQ(OpenNodes(fake).size(), 2u);
  ASSERT_EQ(bridge.ResetDevice(), 0);
  // The reset closes everything; the next call, GetUsbVid, opens the GPIO chip and its request
  // again, and the unplug after it leaves none.
  EXPECT_TRUE(OpenNodes(fake).empty());
  EXPECT_EQ(bridge.GetUsbVid(), 0x1209);
  EXPECT_EQ(OpenNodes(fake).size(), 2u);
  fake.Unplug(fake::UsbSyspath);
  EXPECT_EQ(bridge.GetUsbVid(), -7);
  EXPECT_TRUE(OpenNodes(fake).empty());
}

// i2c-tools against the same fake: the fake speaks the kernel's interface, not our reading.

std::string RunTool(std::vector<std::string> arguments, int *status)
{
  // The arguments are taken by value, so data() gives writable buffers that stay alive until the
  // spawn returns.
  std::vector<gchar *> argv;
  for (std::string &argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  gchar *out = nullptr;
  GError *error = nullptr;
  // No working folder and no environment are passed, so the child inherits both. Without
  // G_SPAWN_SEARCH_PATH, the program must be given as a path. Standard error is discarded, and
  // status is the raw wait status, which is 0 for a normal exit with code 0.
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_STDERR_TO_DEV_NULL, nullptr, nullptr,
                    &out, nullptr, status, &error)) {
    const std::string message = error->message;
    g_error_free(error);
    return "spawn failed: " + message;
  }
  std::string text = out ? out : "";
  g_free(out);
  return text;
}

TEST_F(LinuxBridgeTest, I2cToolsSeeTheSameAdapterAndSlave)
{
  Start();
  int status = -1;
  // i2cdetect -l lists the buses with their names.
  const std::string buses = RunTool({I2CDETECT, "-l"}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(buses.find("i2c-7"), std::string::npos) << buses;
  EXPECT_NE(buses.find(fake::AdapterName), std::string::npos) << buses;

  // -y scans without asking. The row for 0x50 shows 50 for the fake memory and "--" after it, and
  // 51 appears nowhere.
  const std::string map = RunTool({I2CDETECT, "-y", "7"}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(map.find("\n50: 50 -- --"), std::string::npos) << map;
  EXPECT_EQ(map.find("51"), std::string::npos) << map;

  // What i2ctransfer writes, the library reads back, and the other way round.
  RunTool({I2CTRANSFER, "-y", "7", "w3@0x50", "0x30", "0xab", "0xcd"}, &status);
  EXPECT_EQ(status, 0);
  uint8_t data[2] = {0x30, 0};
  ASSERT_EQ(bridge.WriteI2cData(0x50, data, 1, Speed), 0);
  ASSERT_EQ(bridge.ReadI2cData(0x50, data, 2, Speed), 0);
  EXPECT_EQ(data[0], 0xAB);
  EXPECT_EQ(data[1], 0xCD);
  uint8_t written[3] = {0x40, 0x12, 0x34};
  ASSERT_EQ(bridge.WriteI2cData(0x50, written, 3, Speed), 0);
  // A write of 0x40 followed by a read of two bytes, sent as one combined transfer, returns the
  // bytes that the library stored at 0x40.
  EXPECT_EQ(RunTool({I2CTRANSFER, "-y", "7", "w1@0x50", "0x40", "r2@0x50"}, &status),
            "0x12 0x34\n");
  EXPECT_EQ(status, 0);
}

// The fake's usbfs nodes stay valid names however many devices a test adds.
TEST(LinuxFake, UsbNodesAreNumberedAsUsbfsNumbersThem)
{
  // A bus's device numbers run from 1 to 127, and the first bus starts at device 2. Index 125 is
  // 001/127 and index 126 is 002/001. For 1100: 1100-126 is 974, which is 7*127+85, so bus 9 and
  // device 86.
  const std::pair<size_t, const char *> cases[] = {{0, "/dev/bus/usb/001/002"},
                                                   {125, "/dev/bus/usb/001/127"},
                                                   {126, "/dev/bus/usb/002/001"},
                                                   {1100, "/dev/bus/usb/009/086"}};
  for (const auto &[index, node] : cases)
    EXPECT_EQ(fake::UsbNode(index), node) << index;
}

// The library's own two exports beside the 53: the report of the last start, and the saving
// of a key.

std::string ReportText(const LinuxBridge &bridge)
{
  // With no buffer, Report answers the full length.
  const int32_t length = bridge.Report(nullptr, 0);
  // One more byte than the length, prefilled with 0x7f, so the terminator written at text[length]
  // shows up.
  std::vector<char> text(static_cast<size_t>(length) + 1, '\x7f');
  EXPECT_EQ(bridge.Report(text.data(), static_cast<int32_t>(text.size())), length);
  EXPECT_EQ(text[static_cast<size_t>(length)], '\0');
  return text.data();
}

TEST_F(LinuxBridgeTest, BeforeAStartTheReportIsEmpty)
{
  // Before any start, the report is empty and its length is 0.
  char text[8] = "xxxxxxx";
  EXPECT_EQ(bridge.Report(text, sizeof text), 0);
  EXPECT_STREQ(text, "");
}

TEST_F(LinuxBridgeTest, ReportWithoutAnAdapter)
{
  // No adapter at all. Each report line is a key and a value joined by a tab. The config line ends
  // with an empty field, because nothing went wrong in finding the file.
  ASSERT_EQ(bridge.DllInit(), -7);
  EXPECT_EQ(ReportText(bridge),
            "result\t-7\n"
            "reason\tNo I2C adapter matches (none chosen: the one under a USB "
            "device); choose one with BRIDGE_I2C or BRIDGE_USB.\n"
            "config\t" +
                std::string(getenv("XDG_CONFIG_HOME")) +
                "/bridge-panel/linux-bridge.conf\t\n"
                "note\tNo I2C adapter matches (none chosen: the one under a USB "
                "device); choose one with BRIDGE_I2C or BRIDGE_USB. Adapters:\n"
                "note\t  none\n");
}

TEST_F(LinuxBridgeTest, ReportOfTwoAdaptersBeforeAndAfterTheChoice)
{
  FakeUsbIdentity second;
  second.pid = "0002";
  // The tab and the C1 control in the serial, and the ESC in the name, each become '?' in the
  // report, so a value cannot break the tab-separated fields.
  second.serial = "S\tB\xC2\x9B";
  fake.AddI2cAdapter(7, "First adapter", fake.AddUsbDevice("1-1", {}));
  fake.AddI2cAdapter(8, "Second\x1b adapter", fake.AddUsbDevice("1-2", second));
  ASSERT_EQ(bridge.DllInit(), -7);
  const std::string several = ReportText(bridge);
  EXPECT_EQ(several.rfind("result\t-7\nreason\tSeveral I2C adapters match", 0), 0u) << several;
  EXPECT_NE(several.find("\nadapter\t7\tFirst adapter\t1209:0001\tFAKE0001\n"
                         "adapter\t8\tSecond? adapter\t1209:0002\tS?B?\n"),
            std::string::npos)
      << several;
  // While the choice is ambiguous there is no chosen line.
  EXPECT_EQ(several.find("\nchosen"), std::string::npos);

  setenv("BRIDGE_I2C", "8", 1);
  ASSERT_EQ(bridge.DllInit(), 0);
  const std::string chosen = ReportText(bridge);
  EXPECT_EQ(chosen.rfind("result\t0\nadapter\t7\t", 0), 0u) << chosen;
  EXPECT_EQ(chosen.find("reason"), std::string::npos) << chosen;
  // After the choice there is no reason line. The key's source is "environment". The GPIO and IIO
  // lines answer -3 because nothing of that kind sits under these adapters' USB devices.
  EXPECT_NE(chosen.find("\nchosen\t8\nkey\tBRIDGE_I2C\t8\tenvironment\nconfig\t" +
                        std::string(getenv("XDG_CONFIG_HOME")) +
                        "/bridge-panel/linux-bridge.conf\t\n"
                        "gpio\t-3\tno GPIO chip under the adapter's USB device\n"
                        "iio\t-3\tno IIO device under the adapter's USB device\n"),
            std::string::npos)
      << chosen;

  // Cut to the buffer, zero-ended; the answer is the whole length.
  char cut[8];
  // The report is cut to seven characters and a terminator, yet the answer is still the whole
  // length. With size 0 nothing is written.
  EXPECT_EQ(bridge.Report(cut, sizeof cut), static_cast<int32_t>(chosen.size()));
  EXPECT_STREQ(cut, "result\t");
  EXPECT_EQ(bridge.Report(cut, 0), static_cast<int32_t>(chosen.size()));
}

TEST_F(LinuxBridgeTest, ReportOfTheStandardAdapterWithAKeyFromTheFile)
{
  fake.AddStandardAdapter();
  WriteConfig("BRIDGE_GPIO=fake-gpio:3,2,1,0\n");
  ASSERT_EQ(bridge.DllInit(), 0);
  const std::string text = ReportText(bridge);
  // The key's source is "file". The GPIO line lists the chip path and the offsets in the key's
  // order.
  EXPECT_NE(text.find("\nchosen\t7\nkey\tBRIDGE_GPIO\tfake-gpio:3,2,1,0\tfile\nconfig\t" +
                      std::string(getenv("XDG_CONFIG_HOME")) +
                      "/bridge-panel/linux-bridge.conf\t\n"
                      "gpio\t0\t/dev/gpiochip2 lines 3,2,1,0\n"
                      "iio\t0\tiio:device0 \"fake-adc\", 3 ADC channels\n"),
            std::string::npos)
      << text;
}

// Runs `work` with the file rights of user nobody, in this thread only (the file-system user
// is per thread), so the fake's own thread keeps root's. The testbed's folder is opened to
// everyone for it, as /sys and /dev are.
std::string AsNobody(LinuxFakeAdapter &fake, const std::function<std::string()> &work)
{
  // The testbed's root is opened to others so that nobody can walk through it to the nodes; it is
  // closed to 0700 again at the end.
  chmod(fake.Root().c_str(), 0755);
  // umockdev's preload reaches each node's handler through a socket here, even when the open
  // itself is refused.
  for (const auto &entry : std::filesystem::recursive_directory_iterator(fake.Root() + "/ioctl"))
    chmod(entry.path().c_str(), 0777);
  chmod((fake.Root() + "/ioctl").c_str(), 0755);
  // setfsuid returns the previous file-system user, so the second call answers 65534 only if the
  // first one took effect.
  setfsuid(65534);
  const std::string answer =
      setfsuid(65534) == 65534 ? work() : std::string("the file-system user stayed");
  setfsuid(0);
  chmod(fake.Root().c_str(), 0700);
  return answer;
}

TEST_F(LinuxBridgeTest, ReportOfADeniedNode)
{
  fake.AddStandardAdapter();
  // Owned by root with mode 0600, so the node can be opened only by its owner.
  chmod((fake.Root() + fake::I2cNode).c_str(), 0600);
  const std::string answer = AsNobody(fake, [this] {
    testing::internal::CaptureStderr();
    const int32_t result = bridge.DllInit();
    const std::string said = testing::internal::GetCapturedStderr();
    // The answer, the report and the standard error output, joined by '|', so that one string
    // carries them out of the other user's rights.
    return std::to_string(result) + "|" + ReportText(bridge) + "|" + said;
  });
  EXPECT_EQ(
      answer.rfind("-8|result\t-8\nreason\t/dev/i2c-7 cannot be opened: Permission denied.\n", 0),
      0u)
      << answer;
  EXPECT_NE(answer.find("\ndenied\t/dev/i2c-7\troot\t0600\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("\nbridge-linux: /dev/i2c-7 may not be opened by this user (group root, "
                        "mode 0600)"),
            std::string::npos)
      << answer;
}

std::string ConfigText()
{
  // The whole file, or "" when it cannot be opened.
  std::ifstream file(std::string(getenv("XDG_CONFIG_HOME")) + "/bridge-panel/linux-bridge.conf");
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(LinuxBridgeTest, ASavedKeyReplacesItsLineKeepsTheOthersAndIsReadAtTheNextStart)
{
  fake.AddStandardAdapter();
  const std::string folder = std::string(getenv("XDG_CONFIG_HOME")) + "/bridge-panel";
  // The first save creates the folder with mode 0700 and the file with mode 0600.
  ASSERT_EQ(lnx::SaveKey("BRIDGE_IIO", "fake-adc"), 0);
  EXPECT_EQ(ConfigText(), "BRIDGE_IIO=fake-adc\n");
  struct stat status {};
  ASSERT_EQ(stat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  ASSERT_EQ(stat((folder + "/linux-bridge.conf").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);

  WriteConfig("# mine\nBRIDGE_I2C = 3\nOTHER=1\nBRIDGE_I2C=4\n");
  // The first BRIDGE_I2C line takes the new value and loses its spaces, the later duplicate is
  // dropped, and the comment and other lines stay in place.
  ASSERT_EQ(lnx::SaveKey("BRIDGE_I2C", "7"), 0);
  EXPECT_EQ(ConfigText(), "# mine\nBRIDGE_I2C=7\nOTHER=1\n");
  ASSERT_EQ(bridge.DllInit(), 0);
  EXPECT_NE(ReportText(bridge).find("\nkey\tBRIDGE_I2C\t7\tfile\n"), std::string::npos);

  // Refused as when read; nothing is written.
  const std::pair<const char *, const char *> refused[] = {{"BRIDGE_I2C", "/tmp/i2c-7"},
                                                           {"BRIDGE_GPIO", "2:1,2,3,"},
                                                           {"BRIDGE_USB", "12345:1"},
                                                           {"OTHER", "1"},
                                                           {"BRIDGE_IIO", "a\nb"},
                                                           {"BRIDGE_IIO", ""},
                                                           {nullptr, "1"},
                                                           {"BRIDGE_I2C", nullptr}};
  // Each is refused with -4: a value the parsers refuse, an unknown key, a newline in the value,
  // an empty value, or a null pointer. The file's text is unchanged afterwards.
  for (const auto &[key, value] : refused)
    EXPECT_EQ(lnx::SaveKey(key, value), -4) << (key ? key : "null") << " " << (value ? value : "");
  EXPECT_EQ(ConfigText(), "# mine\nBRIDGE_I2C=7\nOTHER=1\n");
}

TEST_F(LinuxBridgeTest, AKeyThatMayNotBeWrittenAnswersAccessDenied)
{
  // -8 is the same answer as for a node that may not be opened.
  EXPECT_EQ(AsNobody(fake, [] { return std::to_string(lnx::SaveKey("BRIDGE_I2C", "7")); }), "-8");
}

// A value is saved as it is read: spaces at either end (USB serials padded with spaces exist)
// and double quotes around it survive the file.
TEST(LinuxKeys, EveryValueIsReadBackAsItWasSaved)
{
  // Spaces around the key, around the '=' and at the end of the line are dropped by ParseConfig.
  // The value keeps its own spaces and quotes only when ConfigValue has quoted it.
  for (const std::string value :
       {"7", "1209:0001:PAD01  ", "  lead", " ", "\"quoted\"", "\"", "\"\"", "a \"b\" c", "x\""}) {
    const std::string line = "BRIDGE_IIO = " + lnx::ConfigValue(value) + " \n";
    EXPECT_EQ(lnx::ParseConfig(line)["BRIDGE_IIO"], value) << line;
  }
  // A value that needs no quoting is written as it stands.
  EXPECT_EQ(lnx::ConfigValue("fake-adc"), "fake-adc");
}

// Two adapters whose serials differ in trailing spaces only: the saved choice names the padded
// one, not the other.
TEST_F(LinuxBridgeTest, APaddedSerialIsSavedAndMatchesItsAdapterAgain)
{
  FakeUsbIdentity padded, plain;
  padded.serial = "PAD01  ";
  plain.serial = "PAD01";
  fake.AddI2cAdapter(7, "Plain", fake.AddUsbDevice("1-1", plain));
  fake.AddI2cAdapter(8, "Padded", fake.AddUsbDevice("1-2", padded));
  // Both devices are 1209:0001 and there is no key, so no single adapter can be chosen.
  ASSERT_EQ(bridge.DllInit(), -7);
  // The report keeps the serial's trailing spaces up to the end of the line.
  EXPECT_NE(ReportText(bridge).find("\tPAD01  \n"), std::string::npos);
  ASSERT_EQ(bridge.SaveKey("BRIDGE_USB", "1209:0001:PAD01  "), 0);
  // Written in double quotes, so the trailing spaces survive the next reading.
  EXPECT_EQ(ConfigText(), "BRIDGE_USB=\"1209:0001:PAD01  \"\n");
  ASSERT_EQ(bridge.DllInit(), 0);
  EXPECT_EQ(ProbedNode(fake, bridge), "/dev/i2c-8");
  EXPECT_NE(ReportText(bridge).find("\nkey\tBRIDGE_USB\t1209:0001:PAD01  \tfile\n"),
            std::string::npos);
}

// A dotfile manager's link stays a link; the file it leads to (through a relative link and an
// absolute one) gets the new text, keeps its mode, and its folder is synced after the rename.
TEST_F(LinuxBridgeTest, ASymlinkedFileStaysALinkAndItsTargetIsReplaced)
{
  const std::string home = getenv("XDG_CONFIG_HOME");
  // The target lies outside the configuration folder. The link in that folder is relative,
  // "../middle.conf", and resolves to the middle link, which points to the target by an absolute
  // path.
  const std::string dotfiles = fake.Root() + "/dotfiles";
  const std::string target = dotfiles + "/linux-bridge.conf";
  const std::string link = home + "/bridge-panel/linux-bridge.conf";
  g_mkdir_with_parents((home + "/bridge-panel").c_str(), 0700);
  g_mkdir_with_parents(dotfiles.c_str(), 0700);
  std::ofstream(target) << "# mine\nBRIDGE_I2C=3\n";
  chmod(target.c_str(), 0640);
  ASSERT_EQ(symlink(target.c_str(), (home + "/middle.conf").c_str()), 0);
  ASSERT_EQ(symlink("../middle.conf", link.c_str()), 0);
  // Cleared so that only this save's folder syncs are compared.
  syncedFolders.clear();

  ASSERT_EQ(bridge.SaveKey("BRIDGE_I2C", "7"), 0);
  struct stat status {};
  ASSERT_EQ(lstat(link.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(lstat((home + "/middle.conf").c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(stat(target.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
  EXPECT_EQ(ConfigText(), "# mine\nBRIDGE_I2C=7\n");
  ASSERT_EQ(stat(dotfiles.c_str(), &status), 0);
  // Exactly one folder is synced, the target's own folder, and not the folder of the link.
  EXPECT_EQ(syncedFolders, (std::vector<std::pair<dev_t, ino_t>>{{status.st_dev, status.st_ino}}));
  // Nothing is left beside either name.
  for (const std::string &folder : {dotfiles, home + "/bridge-panel"})
    for (const auto &entry : std::filesystem::directory_iterator(folder))
      EXPECT_EQ(entry.path().filename().string().rfind(".linux-bridge.conf.", 0), std::string::npos)
          << entry.path();
  // The report names the link that was saved, not the target.
  EXPECT_NE(ReportText(bridge).find("save\t0\t" + link + "\n"), std::string::npos);
}

// A save that fails says why, in its answer's words, on standard error and in the report.
TEST_F(LinuxBridgeTest, ASaveThatFailsSaysWhy)
{
  const std::string folder = std::string(getenv("XDG_CONFIG_HOME")) + "/bridge-panel";
  // The folder's sync fails with EIO, and the answer is -2 with the folder named in strerror's
  // words.
  folderSyncError = EIO;
  std::string said;
  EXPECT_EQ(lnx::SaveKey("BRIDGE_I2C", "7", &said), -2);
  folderSyncError = 0;
  EXPECT_EQ(said, folder + ": Input/output error");

  // A FIFO at the file's place is neither opened for long nor replaced.
  std::remove((folder + "/linux-bridge.conf").c_str());
  ASSERT_EQ(mkfifo((folder + "/linux-bridge.conf").c_str(), 0600), 0);
  testing::internal::CaptureStderr();
  EXPECT_EQ(bridge.SaveKey("BRIDGE_I2C", "7"), -2);
  const std::string stderrText = testing::internal::GetCapturedStderr();
  const std::string why =
      folder + "/linux-bridge.conf cannot be rewritten: it is not a regular file";
  EXPECT_EQ(stderrText, "bridge-linux: not saved: " + why + "\n");
  EXPECT_NE(ReportText(bridge).find("save\t-2\t" + why + "\n"), std::string::npos);
  struct stat status {};
  ASSERT_EQ(lstat((folder + "/linux-bridge.conf").c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// Sets variables for one test and puts them back after it.
class Environment {
public:
  // A null value unsets the variable. The old value is kept as an optional, so the destructor can
  // also unset a variable that did not exist before.
  Environment(std::initializer_list<std::pair<const char *, const char *>> values)
  {
    for (const auto &[name, value] : values) {
      const char *old = getenv(name);
      old_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
      if (value)
        setenv(name, value, 1);
      else
        unsetenv(name);
    }
  }
  ~Environment()
  {
    for (const auto &[name, value] : old_)
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
  }

private:
  // Each variable's name with its earlier value, or nullopt when it was not set.
  std::vector<std::pair<std::string, std::optional<std::string>>> old_;
};

// The report names the file the library reads and writes, or says why there is none: a
// relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules say.
TEST_F(LinuxBridgeTest, TheReportNamesTheConfigurationFileOrWhyThereIsNone)
{
  const std::string home = fake.Root() + "/home";
  const struct {
    const char *xdg, *home;
    std::string config, note, saved;
  } cases[] = {
      {"rel", home.c_str(), home + "/.config/bridge-panel/linux-bridge.conf\t",
       "XDG_CONFIG_HOME \"rel\" is not an absolute path; ignored",
       home + "/.config/bridge-panel/linux-bridge.conf"},
      {"rel", nullptr, "\tXDG_CONFIG_HOME \"rel\" is not an absolute path and HOME is not set",
       "no configuration file is read: XDG_CONFIG_HOME \"rel\" is not an absolute path and HOME "
       "is not set",
       "there is no configuration file: XDG_CONFIG_HOME \"rel\" is not an absolute path and "
       "HOME is not set"},
      {nullptr, "relative",
       "\tXDG_CONFIG_HOME is not set and HOME \"relative\" is not an absolute path",
       "no configuration file is read: XDG_CONFIG_HOME is not set and HOME \"relative\" is not an "
       "absolute path",
       "there is no configuration file: XDG_CONFIG_HOME is not set and HOME \"relative\" is not an "
       "absolute path"},
  };
  for (const auto &test : cases) {
    const Environment environment{{"XDG_CONFIG_HOME", test.xdg}, {"HOME", test.home}};
    // No adapter is added, so every start answers -7, yet the report still carries the config and
    // note lines.
    ASSERT_EQ(bridge.DllInit(), -7);
    const std::string text = ReportText(bridge);
    EXPECT_NE(text.find("\nconfig\t" + test.config + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nnote\t" + test.note + "\n"), std::string::npos) << text;
    std::string said;
    lnx::SaveKey("BRIDGE_I2C", "7", &said);
    EXPECT_EQ(said, test.saved);
  }
  // A relative path was neither read nor used for saving, so no such folder was created under the
  // working folder.
  EXPECT_FALSE(std::filesystem::exists("rel"));
  EXPECT_FALSE(std::filesystem::exists("relative"));
}

// The exports reach the library's one bridge: its start, then its report.
TEST_F(LinuxBridgeTest, TheReportExportDescribesTheLibrarysOwnStart)
{
  // The exported functions act on one bridge inside the loaded library, which is separate from the
  // fixture's bridge.
  void *library = dlopen(LINUX_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using Report = int32_t (*)(char *, int32_t);
  using Start = int32_t (*)();
  const auto report = reinterpret_cast<Report>(dlsym(library, "LinuxBridgeReport"));
  const auto start = reinterpret_cast<Start>(dlsym(library, "DllInit"));
  ASSERT_TRUE(report && start);
  char text[256] = "x";
  // Before that bridge starts, its report is empty.
  EXPECT_EQ(report(text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  fake.AddStandardAdapter();
  ASSERT_EQ(start(), 0);
  EXPECT_GT(report(text, sizeof text), 0);
  EXPECT_EQ(std::string(text).rfind("result\t0\nadapter\t7\t", 0), 0u) << text;
  dlclose(library);
}

// The Linux library exports the 53 functions of the list, its own two and the combined
// transfer, nothing else.
TEST(LinuxLibrary, ExportsTheListAndItsOwnTwo)
{
  std::set<std::string> expected = {"LinuxBridgeReport", "LinuxBridgeSaveKey", "BridgeWriteRead"};
// BRIDGE_FUNCTIONS invokes the macro once for each function of the list, so every name is added to
// the set.
#define LNX_TEST_NAME(name, params, args) expected.insert(#name);
  BRIDGE_FUNCTIONS(LNX_TEST_NAME)
#undef LNX_TEST_NAME
  ASSERT_EQ(expected.size(), static_cast<size_t>(BridgeFunctionCount) + 3);
  int status = -1;
  std::istringstream listed(
      RunTool({NM, "-D", "--defined-only", "--format=posix", LINUX_LIBRARY}, &status));
  ASSERT_EQ(status, 0);
  std::set<std::string> exported;
  for (std::string name, type, rest; listed >> name >> type && std::getline(listed, rest);)
    if (type == "T")
      exported.insert(name);
  EXPECT_EQ(exported, expected);
}

} // namespace

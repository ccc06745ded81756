// I2C through i2c-dev: the bytes on the bus, probes, the errno mapping, held addresses,
// SMBus-only adapters; and i2c-tools against the same fake.
#include "LinuxFixture.h"

#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <sys/ioctl.h>

namespace {

// Byte i is (i*7+3) truncated to 8 bits, for example 3, 10, 17, and 6 at i=37. Neighbouring bytes
// differ, so a shifted or dropped byte shows up in a comparison.
std::vector<uint8_t> Pattern(size_t count)
{
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  return bytes;
}

// Parameterised by byte count; the values come from the instantiation below.
class I2cCounts : public LinuxBridgeTest, public ::testing::WithParamInterface<int> {};

TEST_P(I2cCounts, WriteSendsExactlyTheBytesInOneMessage)
{
  Start();
  // The buffer holds one more byte than the largest count, and only the first count bytes may
  // reach the bus.
  std::vector<uint8_t> data = Pattern(lnx::I2cCountMax + 1);
  const int count = GetParam();
  EXPECT_EQ(bridge.WriteI2cData(0x50, data.data(), count, Speed), 0);
  const std::vector<uint8_t> sent(data.begin(), data.begin() + count);
  EXPECT_EQ(fake.Bus(), (std::vector<BusMessage>{{fake::I2cNode, 0x50, false, false, sent}}));
}

TEST_P(I2cCounts, ReadFillsExactlyTheBytesTheSlaveSends)
{
  Start();
  // Writing the single byte 0xF0 sets the fake's read position; ClearBus then drops that write, so
  // only the read is compared.
  uint8_t start = 0xF0;
  ASSERT_EQ(bridge.WriteI2cData(0x50, &start, 1, Speed), 0);
  fake.ClearBus();
  const int count = GetParam();
  std::vector<uint8_t> data(lnx::I2cCountMax + 1, 0xEE);
  EXPECT_EQ(bridge.ReadI2cData(0x50, data.data(), count, Speed), 0);
  std::vector<uint8_t> expected(count);
  // The expected bytes wrap around the fake's memory, so a large count starting at 0xF0 continues
  // from offset 0.
  for (int i = 0; i < count; ++i)
    expected[i] = fake.Memory()[(start + i) % LinuxFakeAdapter::MemorySize];
  EXPECT_EQ(std::vector<uint8_t>(data.begin(), data.begin() + count), expected);
  // The byte just past count keeps its 0xEE filler, which shows the read wrote nothing beyond the
  // requested count.
  EXPECT_EQ(data[count], 0xEE);
  // The whole read must be one read message carrying exactly those bytes.
  EXPECT_EQ(fake.Bus(), (std::vector<BusMessage>{{fake::I2cNode, 0x50, true, false, expected}}));
}

INSTANTIATE_TEST_SUITE_P(Bytes, I2cCounts, ::testing::Values(1, 2, 255, 256, 1024));

// The functions the fake advertises, the probed address, and the expected code and bus log.
struct ProbeCase {
  const char *name;
  unsigned long functions;
  uint8_t address;
  int32_t code;
  std::vector<BusMessage> bus;
};

// With I2C_FUNC_SMBUS_QUICK the probe is a quick write, whose fourth field is true; with plain I2C
// only, it is an empty write message. Address 0x51 does not acknowledge: -5 and nothing logged.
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
  fake.SetFunctions(test.functions);
  Start();
  // A count of 0 is a probe in both directions, so WriteI2cData and ReadI2cData must put the same
  // write message on the bus.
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
  EXPECT_EQ(bridge.WriteI2cData(0x51, data, 4, Speed), -5);
  EXPECT_EQ(bridge.ReadI2cData(0x51, data, 4, Speed), -5);
  // The fake logs no message an address did not acknowledge.
  EXPECT_TRUE(fake.Bus().empty());
}

struct ErrnoCase {
  const char *name;
  int error;
  int32_t code;
  int32_t next; // what the following transfer answers
};

// ENXIO, EREMOTEIO and ENODEV map to -5, EOPNOTSUPP to -3, EACCES to -8, and the rest to -2. In
// every case the next transfer answers 0, so none of these errors leaves the bridge stopped.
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
  // A write, a read and a zero-count probe, each checked against the same errno.
  const std::function<int32_t()> calls[] = {
      [&] { return bridge.WriteI2cData(0x50, data, 8, Speed); },
      [&] { return bridge.ReadI2cData(0x50, data, 8, Speed); },
      [&] { return bridge.ReadI2cData(0x50, data, 0, Speed); },
  };
  for (const auto &call : calls) {
    // Each call starts from a fresh DllInit. FailNextTransfer fails only one transfer, so calling
    // a second time checks what follows.
    ASSERT_EQ(bridge.DllInit(), 0);
    fake.FailNextTransfer(test.error);
    EXPECT_EQ(call(), test.code);
    EXPECT_EQ(call(), test.next);
  }
}

INSTANTIATE_TEST_SUITE_P(Errors, ErrnoMapping, ::testing::ValuesIn(errnoCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A node opened before an unplug answers as i2c-tiny-usb's does; and an unplug during a
// transfer is the adapter gone, whatever errno the transfer got.
TEST_F(LinuxBridgeTest, ANodeOpenedBeforeAnUnplugAnswersRemoteIo)
{
  Start();
  // The node is opened directly, before the unplug, as the bridge holds its own node.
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
  // The second argument makes the fake unplug the adapter along with the failure. Unlike a plain
  // EREMOTEIO, which maps to -5, this answers -7, and the connection status follows.
  fake.FailNextTransfer(EREMOTEIO, true);
  EXPECT_EQ(bridge.ReadI2cData(0x50, data, 2, Speed), -7);
  EXPECT_EQ(bridge.GetConnectionStatus(), -7);
}

// i2c-stub answers ENODEV for an empty address: no acknowledge, and the adapter stays.
TEST_F(LinuxBridgeTest, NoAcknowledgeAsEnodevLeavesTheAdapterInPlace)
{
  // The fake reports no acknowledge as ENODEV and offers only SMBus quick and byte functions. Both
  // transfers to 0x51 answer -5, the status stays 1, and 0x50 still takes a write.
  fake.SetNoAcknowledgeErrno(ENODEV);
  fake.SetFunctions(I2C_FUNC_SMBUS_QUICK | I2C_FUNC_SMBUS_BYTE);
  Start();
  uint8_t data[1] = {0x10};
  EXPECT_EQ(bridge.WriteI2cData(0x51, data, 1, Speed), -5);
  EXPECT_EQ(bridge.ReadI2cData(0x51, data, 0, Speed), -5);
  EXPECT_EQ(bridge.GetConnectionStatus(), 1);
  EXPECT_EQ(bridge.WriteI2cData(0x50, data, 1, Speed), 0);
}

// One held address: the driver bound to it, the adapter's functions, and the text expected on
// standard error.
struct HeldCase {
  const char *name;
  int address;
  const char *driver; // "" for a client without driver
  unsigned long functions;
  const char *said;
};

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
  // The address is held after Start, on the fixture's adapter and bus.
  fake.HoldAddress(fake::AdapterSyspath, fake::Bus, test.address, test.driver);
  testing::internal::CaptureStderr();
  // The probe answers 0 for 0x51 even though it would not acknowledge, and the empty bus log shows
  // nothing was sent.
  EXPECT_EQ(bridge.WriteI2cData(test.address, nullptr, 0, Speed), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(fake.Bus().empty());
  EXPECT_NE(said.find("address 0x51 of i2c-7"), std::string::npos) << said;
  EXPECT_NE(said.find(test.said), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Clients, HeldAddresses, ::testing::ValuesIn(heldCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Holding 0x50 for at24 does not block a read: exactly one message still reaches the bus.
TEST_F(LinuxBridgeTest, AHeldAddressIsStillReadAsI2cRdwrHasNoSuchCheck)
{
  Start();
  fake.HoldAddress(fake::AdapterSyspath, fake::Bus, 0x50, "at24");
  uint8_t data[2] = {0, 0};
  EXPECT_EQ(bridge.ReadI2cData(0x50, data, 2, Speed), 0);
  EXPECT_EQ(fake.Bus().size(), 1u);
}

// SMBus-only adapters: the SMBus command that puts the same bytes on the bus, or -3.
constexpr unsigned long StubFunctions = I2C_FUNC_SMBUS_QUICK | I2C_FUNC_SMBUS_BYTE |
                                        I2C_FUNC_SMBUS_BYTE_DATA | I2C_FUNC_SMBUS_I2C_BLOCK;

// An SMBus-only function set, the direction and byte count, and the expected code.
struct SmbusCase {
  const char *name;
  unsigned long functions;
  bool read;
  int count;
  int32_t code;
};

// Writes of 1, 2, and 3 to 33 bytes become send byte, write byte data and I2C block write (a
// command byte plus up to 32 data bytes); 34 bytes answer -3. Reads allow only 1 byte, as receive
// byte. A missing function bit answers -3.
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
  // The same transfer on the fixture's default adapter records the bus log the SMBus path must
  // reproduce.
  ASSERT_EQ(test.read ? bridge.ReadI2cData(0x50, data.data(), test.count, Speed)
                      : bridge.WriteI2cData(0x50, data.data(), test.count, Speed),
            0);
  const auto plain = fake.Bus();
  fake.SetFunctions(test.functions);
  // The bridge starts again, so it works against the adapter with the new functions.
  ASSERT_EQ(bridge.DllInit(), 0);
  if (test.read) {
    uint8_t start = 0;
    // Setting the fake's position to 0 makes the SMBus read return the same bytes as the plain
    // one.
    ASSERT_EQ(bridge.WriteI2cData(0x50, &start, 1, Speed), 0);
  }
  fake.ClearBus();
  // A read overwrote data, so it is refilled with the same pattern before the second transfer.
  data = Pattern(64);
  EXPECT_EQ(test.read ? bridge.ReadI2cData(0x50, data.data(), test.count, Speed)
                      : bridge.WriteI2cData(0x50, data.data(), test.count, Speed),
            test.code);
  // On success the bus log must equal the plain one; on -3 nothing may be sent.
  if (test.code == 0) {
    EXPECT_EQ(fake.Bus(), plain);
  } else {
    EXPECT_TRUE(fake.Bus().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, SmbusOnly, ::testing::ValuesIn(smbusCases),
                         [](const auto &info) { return std::string(info.param.name); });

// i2c-tools against the same fake: the fake speaks the kernel's interface, not our reading.

TEST_F(LinuxBridgeTest, I2cToolsSeeTheSameAdapterAndSlave)
{
  Start();
  int status = -1;
  // i2cdetect -l lists bus 7 under the fake's adapter name.
  const std::string buses = RunTool({I2CDETECT, "-l"}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(buses.find("i2c-7"), std::string::npos) << buses;
  EXPECT_NE(buses.find(fake::AdapterName), std::string::npos) << buses;

  const std::string map = RunTool({I2CDETECT, "-y", "7"}, &status);
  EXPECT_EQ(status, 0);
  // In the -y 7 map, the row for 0x50 shows 50, and 51 appears nowhere.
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
  EXPECT_EQ(RunTool({I2CTRANSFER, "-y", "7", "w1@0x50", "0x40", "r2@0x50"}, &status),
            "0x12 0x34\n");
  EXPECT_EQ(status, 0);
}

} // namespace

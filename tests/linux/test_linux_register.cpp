// The Linux library's combined transfer against the fake adapter: one I2C_RDWR of two messages
// where the adapter has plain I2C, the SMBus reads of a register where it speaks only SMBus,
// -3 for any other shape; and i2cget and i2cset against the same fake.
#include "LinuxFixture.h"

#include <linux/i2c.h>
#include <string>
#include <vector>

namespace {

constexpr uint8_t Memory = LinuxFakeAdapter::MemoryAddress;

// What i2c-stub offers: SMBus only.
constexpr unsigned long SmbusOnly = I2C_FUNC_SMBUS_QUICK | I2C_FUNC_SMBUS_BYTE |
                                    I2C_FUNC_SMBUS_BYTE_DATA | I2C_FUNC_SMBUS_WORD_DATA |
                                    I2C_FUNC_SMBUS_I2C_BLOCK;
// What an I2C master's driver offers, the SMBus commands emulated by the core.
constexpr unsigned long PlainI2c = I2C_FUNC_I2C | I2C_FUNC_SMBUS_EMUL;

class LinuxRegister : public LinuxBridgeTest {
protected:
  void Start(unsigned long functions)
  {
    fake.AddStandardAdapter();
    fake.SetFunctions(functions);
    ASSERT_EQ(bridge.DllInit(), lnx::Ok);
    fake.ClearBus();
  }

  // The register's bytes sent, count bytes read back; the library's answer.
  int32_t ReadRegister(std::vector<uint8_t> reg, size_t count, std::vector<uint8_t> &read)
  {
    read.assign(count, 0xEE);
    return bridge.BridgeWriteRead(Memory, reg.data(), static_cast<int32_t>(reg.size()), read.data(),
                                  static_cast<int32_t>(count), Speed);
  }
};

std::vector<uint8_t> Counting(uint8_t first, size_t count)
{
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<uint8_t>(first + i);
  return bytes;
}

std::vector<BusMessage> WriteThenRead(std::vector<uint8_t> reg, std::vector<uint8_t> read)
{
  return {{fake::I2cNode, Memory, false, false, std::move(reg), false},
          {fake::I2cNode, Memory, true, false, std::move(read), true}};
}

// A tool's output, or what says that it failed.
std::string Output(std::vector<std::string> arguments)
{
  int status = -1;
  const std::string text = RunTool(std::move(arguments), &status);
  return status == 0 ? text : "failed: " + text;
}

} // namespace

// The fake's memory starts out holding each byte's own address.
TEST_F(LinuxRegister, PlainI2cIsOneTransferWithARepeatedStart)
{
  Start(PlainI2c);
  std::vector<uint8_t> read;
  for (const size_t count : {1, 32}) {
    fake.ClearBus();
    ASSERT_EQ(ReadRegister({0x10}, count, read), lnx::Ok);
    EXPECT_EQ(read, Counting(0x10, count));
    EXPECT_EQ(fake.Bus(), WriteThenRead({0x10}, read));
  }
  // Two register bytes go out as they are; this memory takes the second as data.
  fake.ClearBus();
  ASSERT_EQ(ReadRegister({0x01, 0x0F}, 2, read), lnx::Ok);
  EXPECT_EQ(fake.Bus(), WriteThenRead({0x01, 0x0F}, {0x02, 0x03}));
}

TEST_F(LinuxRegister, SmbusOnlyTakesTheSmbusReadOfARegister)
{
  Start(SmbusOnly);
  std::vector<uint8_t> read;
  for (const size_t count : {1, 2, 3, 32}) {
    fake.ClearBus();
    ASSERT_EQ(ReadRegister({0x40}, count, read), lnx::Ok) << count;
    EXPECT_EQ(read, Counting(0x40, count));
    EXPECT_EQ(fake.Bus(), WriteThenRead({0x40}, read));
  }
  // No SMBus command writes two bytes before a read, nor reads more than a block.
  fake.ClearBus();
  EXPECT_EQ(ReadRegister({0x00, 0x40}, 1, read), lnx::ErrNotSupported);
  EXPECT_EQ(ReadRegister({0x40}, 33, read), lnx::ErrNotSupported);
  EXPECT_TRUE(fake.Bus().empty());
}

TEST_F(LinuxRegister, SmbusWithoutTheRegisterReadsIsNotSupported)
{
  Start(I2C_FUNC_SMBUS_QUICK | I2C_FUNC_SMBUS_BYTE | I2C_FUNC_SMBUS_I2C_BLOCK);
  std::vector<uint8_t> read;
  // An I2C block read of one or two bytes stands in for byte and word data.
  ASSERT_EQ(ReadRegister({0x40}, 2, read), lnx::Ok);
  EXPECT_EQ(read, Counting(0x40, 2));
  fake.SetFunctions(I2C_FUNC_SMBUS_QUICK | I2C_FUNC_SMBUS_BYTE);
  ASSERT_EQ(bridge.DllInit(), lnx::Ok);
  fake.ClearBus();
  EXPECT_EQ(ReadRegister({0x40}, 1, read), lnx::ErrNotSupported);
  EXPECT_TRUE(fake.Bus().empty());
}

TEST_F(LinuxRegister, RefusalsAndFailures)
{
  uint8_t reg = 0x10, read[4] = {};
  EXPECT_EQ(bridge.BridgeWriteRead(Memory, &reg, 1, read, 1, Speed), lnx::ErrNotInitialised);
  Start(PlainI2c);
  const struct {
    uint8_t address;
    uint8_t *write;
    int32_t writeCount;
    uint8_t *read;
    int32_t readCount, speed;
  } refused[] = {
      {Memory, &reg, 0, read, 1, Speed},    {Memory, &reg, 1, read, 0, Speed},
      {Memory, nullptr, 1, read, 1, Speed}, {Memory, &reg, 1, nullptr, 1, Speed},
      {Memory, &reg, 1025, read, 1, Speed}, {Memory, &reg, 1, read, 1025, Speed},
      {0x80, &reg, 1, read, 1, Speed},      {Memory, &reg, 1, read, 1, 5000},
  };
  for (const auto &test : refused)
    EXPECT_EQ(bridge.BridgeWriteRead(test.address, test.write, test.writeCount, test.read,
                                     test.readCount, test.speed),
              lnx::ErrInvalidParameter);
  EXPECT_TRUE(fake.Bus().empty());
  EXPECT_EQ(bridge.BridgeWriteRead(0x51, &reg, 1, read, 1, Speed), lnx::ErrI2cNoAck);
  fake.FailNextTransfer(EIO);
  EXPECT_EQ(bridge.BridgeWriteRead(Memory, &reg, 1, read, 1, Speed), lnx::ErrCommandFailed);
  fake.Unplug(fake::UsbSyspath);
  EXPECT_EQ(bridge.BridgeWriteRead(Memory, &reg, 1, read, 1, Speed), lnx::ErrNoAdapter);
}

// What i2cset writes the library reads back, and what the library writes i2cget reads, in each
// of i2cget's forms, on an adapter with plain I2C and on one with SMBus only.
TEST_F(LinuxRegister, I2cGetAndI2cSetAgree)
{
  fake.AddStandardAdapter();
  for (const unsigned long functions : {PlainI2c, SmbusOnly}) {
    fake.SetFunctions(functions);
    ASSERT_EQ(bridge.DllInit(), lnx::Ok);
    std::vector<uint8_t> read(3);
    uint8_t reg = 0x20;
    EXPECT_EQ(Output({I2CSET, "-y", "7", "0x50", "0x20", "0xab"}), "");
    ASSERT_EQ(bridge.BridgeWriteRead(Memory, &reg, 1, read.data(), 1, Speed), lnx::Ok);
    EXPECT_EQ(read[0], 0xAB);
    EXPECT_EQ(Output({I2CSET, "-y", "7", "0x50", "0x21", "0x1234", "w"}), "");
    EXPECT_EQ(Output({I2CSET, "-y", "7", "0x50", "0x23", "0x56", "0x78", "i"}), "");
    ASSERT_EQ(bridge.BridgeWriteRead(Memory, &reg, 1, read.data(), 3, Speed), lnx::Ok);
    EXPECT_EQ(read, std::vector<uint8_t>({0xAB, 0x34, 0x12}));

    uint8_t written[4] = {0x30, 0x01, 0x02, 0x03};
    ASSERT_EQ(bridge.WriteI2cData(Memory, written, 4, Speed), lnx::Ok);
    EXPECT_EQ(Output({I2CGET, "-y", "7", "0x50", "0x30"}), "0x01\n");
    EXPECT_EQ(Output({I2CGET, "-y", "7", "0x50", "0x30", "w"}), "0x0201\n");
    EXPECT_EQ(Output({I2CGET, "-y", "7", "0x50", "0x30", "i", "3"}), "0x01 0x02 0x03\n");
    EXPECT_EQ(Output({I2CGET, "-y", "7", "0x50", "0x00", "i", "32"}).size(), 32u * 5);
    ASSERT_EQ(bridge.BridgeWriteRead(Memory, written, 1, read.data(), 3, Speed), lnx::Ok);
    EXPECT_EQ(read, std::vector<uint8_t>({1, 2, 3}));
  }
}

// Register reads and writes against the fake table: the bytes of the register's address as
// typed, the way taken with and without the library's combined transfer, and the refusals.
#include "BridgeCodes.h"
#include "BridgeOptional.h"
#include "FakeBridge.h"
#include "I2cRegisters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t Speed = 100000;

// The library's combined transfer: what it was handed, and what it answers.
struct Combined {
  int address = -1;
  std::vector<uint8_t> written;
  int32_t readCount = 0, speed = 0;
  int calls = 0;
  int32_t result = 0;
  std::vector<uint8_t> bytes;
};
Combined combined;

int32_t BRIDGE_CALL FakeWriteRead(uint8_t address, uint8_t *writeData, int32_t writeCount,
                                  uint8_t *readData, int32_t readCount, int32_t speed)
{
  ++combined.calls;
  combined.address = address;
  combined.written.assign(writeData, writeData + writeCount);
  combined.readCount = readCount;
  combined.speed = speed;
  std::copy(combined.bytes.begin(), combined.bytes.end(), readData);
  return combined.result;
}

// The bytes of each WriteI2cData, kept during the call (the buffer is the routine's), which
// answers the result.
std::vector<std::vector<uint8_t>> written;

void KeepWrites(int32_t result = 0)
{
  written.clear();
  FakeBridge::Answers("WriteI2cData", [result](const BridgeCall &call) {
    const uint8_t *data = call.Pointer<uint8_t>(1);
    written.emplace_back(data, data + call.args.at(2));
    return result;
  });
}

std::vector<uint8_t> Counting(size_t count)
{
  std::vector<uint8_t> bytes(count);
  for (size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<uint8_t>(0xF0 + i);
  return bytes;
}

class I2cRegisters : public ::testing::Test {
protected:
  void SetUp() override
  {
    FakeBridge::Install();
    BridgeOptional = {};
    combined = {};
  }
  void TearDown() override { BridgeOptional = {}; }

  void OfferCombined() { BridgeOptional.BridgeWriteRead = &FakeWriteRead; }

  void Read(const QString &address, const QString &reg, const QString &count)
  {
    Read_register(address, reg, count, QString::number(Speed), data, code, status);
  }

  void ExpectFilled(const std::vector<uint8_t> &bytes)
  {
    for (size_t i = 0; i < data.size(); ++i)
      EXPECT_EQ(data[i], i < bytes.size() ? QString::number(bytes[i]) : QString()) << i;
  }

  I2C_Data_Texts data;
  QString code = "old", status = "old";
};

struct RegisterCase {
  const char *typed;
  std::vector<uint8_t> bytes;
};

const RegisterCase registerCases[] = {
    {"$0F", {0x0F}},         {"$F", {0x0F}},          {"15", {15}},           {"255", {0xFF}},
    {"$010F", {0x01, 0x0F}}, {"$000F", {0x00, 0x0F}}, {"$10F", {0x01, 0x0F}}, {"256", {0x01, 0x00}},
    {"65535", {0xFF, 0xFF}}, {"$ffff", {0xFF, 0xFF}},
};

} // namespace

TEST_F(I2cRegisters, RegisterAddressIsOneOrTwoBytesAsTyped)
{
  for (const RegisterCase &test : registerCases) {
    uint8_t bytes[2] = {};
    const int count = Register_Address_Bytes(test.typed, bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + count), test.bytes) << test.typed;
  }
  for (const char *tooLong : {"$10000", "$0000F", "65536", "$FFFFFFFF"}) {
    uint8_t bytes[2] = {};
    EXPECT_EQ(Register_Address_Bytes(tooLong, bytes), 0) << tooLong;
  }
}

TEST_F(I2cRegisters, WithoutCombinedTransferReadWritesTheRegisterThenReads)
{
  for (const RegisterCase &test : registerCases) {
    FakeBridge::Install();
    KeepWrites();
    FakeBridge::Fills<uint8_t>("ReadI2cData", 0, {{1, {0x19, 0x80}}});
    Read("$1C8", test.typed, "2");
    EXPECT_EQ(code, "0") << test.typed;
    EXPECT_EQ(status, "OK, write+read");
    ASSERT_EQ(FakeBridge::Calls().size(), 2u);
    const BridgeCall &write = FakeBridge::Calls()[0], &read = FakeBridge::Calls()[1];
    ASSERT_EQ(write.name, "WriteI2cData");
    EXPECT_EQ(write.args[0], 0xC8);
    EXPECT_EQ(written, std::vector<std::vector<uint8_t>>{test.bytes}) << test.typed;
    EXPECT_EQ(write.args[3], Speed);
    ASSERT_EQ(read.name, "ReadI2cData");
    EXPECT_EQ(read.args[0], 0xC8);
    EXPECT_EQ(read.args[2], 2);
    EXPECT_EQ(read.args[3], Speed);
    ExpectFilled({0x19, 0x80});
  }
}

TEST_F(I2cRegisters, CombinedTransferIsOneCall)
{
  OfferCombined();
  for (const int count : {1, 32}) {
    combined.bytes = Counting(static_cast<size_t>(count));
    Read("$48", "$010F", QString::number(count));
    EXPECT_EQ(code, "0");
    EXPECT_EQ(status, "OK, one transfer");
    EXPECT_EQ(combined.address, 0x48);
    EXPECT_EQ(combined.written, std::vector<uint8_t>({0x01, 0x0F}));
    EXPECT_EQ(combined.readCount, count);
    EXPECT_EQ(combined.speed, Speed);
    ExpectFilled(combined.bytes);
  }
  EXPECT_TRUE(FakeBridge::Calls().empty());
}

TEST_F(I2cRegisters, CombinedTransferNotSupportedFallsBackToWriteAndRead)
{
  OfferCombined();
  combined.result = bridge::ErrNotSupported;
  FakeBridge::Fills<uint8_t>("ReadI2cData", 0, {{1, {7}}});
  Read("$48", "$0F", "1");
  EXPECT_EQ(combined.calls, 1);
  EXPECT_EQ(code, "0");
  EXPECT_EQ(status, "OK, write+read");
  EXPECT_EQ(FakeBridge::CallsOf("WriteI2cData").size(), 1u);
  EXPECT_EQ(FakeBridge::CallsOf("ReadI2cData").size(), 1u);
  ExpectFilled({7});
}

// Each failure answers the code of the call that failed, says which calls were made, and
// leaves every entry empty.
TEST_F(I2cRegisters, FailuresSayWhichCallsWereMade)
{
  OfferCombined();
  combined.result = bridge::ErrI2cNoAck;
  combined.bytes = {1, 2};
  Read("$48", "$0F", "2");
  EXPECT_EQ(code, "-5");
  EXPECT_EQ(status, "FAIL, one transfer");
  EXPECT_TRUE(FakeBridge::Calls().empty());
  ExpectFilled({});

  BridgeOptional = {};
  FakeBridge::Answers("WriteI2cData", bridge::ErrI2cNoAck);
  Read("$48", "$0F", "2");
  EXPECT_EQ(code, "-5");
  EXPECT_EQ(status, "FAIL, write");
  EXPECT_TRUE(FakeBridge::CallsOf("ReadI2cData").empty());

  FakeBridge::Install();
  FakeBridge::Fills<uint8_t>("ReadI2cData", bridge::ErrCommandFailed, {{1, {1, 2}}});
  Read("$48", "$0F", "2");
  EXPECT_EQ(code, "-2");
  EXPECT_EQ(status, "FAIL, write+read");
  ExpectFilled({});
}

TEST_F(I2cRegisters, ReadRefusesBeforeAnyCall)
{
  OfferCombined();
  const struct {
    const char *address, *reg, *count, *speed;
  } refused[] = {
      {"$48", "$0F", "0", "100000"},
      {"$48", "$0F", "33", "100000"},
      {"$48", "$0F", "$FFFFFFFF", "100000"},
      {"$48", "$10000", "1", "100000"},
      {"$48", "65536", "1", "100000"},
      {"", "$0F", "1", "100000"},
      {"$48", "", "1", "100000"},
      {"$48", "$0F", "Reg_Count", "100000"},
      {"$48", "$0F", "1", "Rec_Bus_Speed"},
      {"Reg_Slave", "$0F", "1", "100000"},
  };
  for (const auto &test : refused) {
    data.fill("old");
    Read_register(test.address, test.reg, test.count, test.speed, data, code, status);
    EXPECT_EQ(code, "-66") << test.address << " " << test.reg << " " << test.count;
    EXPECT_EQ(status, "NoHEX");
    ExpectFilled({});
  }
  EXPECT_EQ(combined.calls, 0);
  EXPECT_TRUE(FakeBridge::Calls().empty());
  EXPECT_THROW(Read("$48", "FF", "1"), EConvertError);
  EXPECT_EQ(combined.calls, 0);
}

TEST_F(I2cRegisters, WriteSendsTheRegisterThenTheBytesInOneWrite)
{
  const struct {
    const char *reg, *bytes;
    std::vector<uint8_t> sent;
  } cases[] = {
      {"$0F", "$12", {0x0F, 0x12}},
      {"$0F", "$12 $34", {0x0F, 0x12, 0x34}},
      {"$010F", "0x12,300", {0x01, 0x0F, 0x12, 44}},
      {"16", " 1\t2 , 3 ", {16, 1, 2, 3}},
  };
  for (const auto &test : cases) {
    FakeBridge::Install();
    KeepWrites();
    Write_register("$1D0", test.reg, test.bytes, "100000", code, status);
    EXPECT_EQ(code, "0") << test.bytes;
    EXPECT_EQ(status, "OK");
    ASSERT_EQ(FakeBridge::Calls().size(), 1u);
    const BridgeCall &call = FakeBridge::Calls()[0];
    EXPECT_EQ(call.name, "WriteI2cData");
    EXPECT_EQ(call.args[0], 0xD0);
    EXPECT_EQ(written, std::vector<std::vector<uint8_t>>{test.sent}) << test.bytes;
    EXPECT_EQ(call.args[3], Speed);
  }
  FakeBridge::Install();
  FakeBridge::Answers("WriteI2cData", bridge::ErrI2cNoAck);
  Write_register("$51", "$00", "1", "100000", code, status);
  EXPECT_EQ(code, "-5");
  EXPECT_EQ(status, "FAIL");
}

TEST_F(I2cRegisters, WriteTakesOneToThirtyTwoBytes)
{
  QStringList items;
  for (int i = 0; i < 32; ++i)
    items << QString::number(i);
  Write_register("$50", "$010F", items.join(' '), "100000", code, status);
  EXPECT_EQ(status, "OK");
  ASSERT_EQ(FakeBridge::Calls().size(), 1u);
  EXPECT_EQ(FakeBridge::Calls()[0].args[2], 34);

  FakeBridge::Install();
  for (const QString &bytes :
       {items.join(' ') + " 32", QString(), QStringLiteral(" , "), QStringLiteral("$100"),
        QStringLiteral("1 zz"), QStringLiteral("Reg_Bytes")}) {
    Write_register("$50", "$0F", bytes, "100000", code, status);
    EXPECT_EQ(code, "-66") << bytes.toStdString();
    EXPECT_EQ(status, "NoHEX");
  }
  Write_register("$50", "$10000", "1", "100000", code, status);
  EXPECT_EQ(code, "-66");
  EXPECT_TRUE(FakeBridge::Calls().empty());
  EXPECT_THROW(Write_register("$50", "$0F", "FF", "100000", code, status), EConvertError);
  EXPECT_TRUE(FakeBridge::Calls().empty());
}

// Register reads and writes against the fake table: the bytes of the register's address as
// typed, the way taken with and without the library's combined transfer, and the refusals.
#include "BridgeCodes.h"
#include "BridgeOptional.h"
#include "FakeBridge.h"
#include "I2cRegisters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// This text form of the speed is what Read passes, and the same number is what every library call
// must receive.
constexpr int32_t Speed = 100000;

// The library's combined transfer: what it was handed, and what it answers.
struct Combined {
  // The address stays -1 until the combined transfer is called.
  int address = -1;
  std::vector<uint8_t> written;
  int32_t readCount = 0, speed = 0;
  int calls = 0;
  int32_t result = 0;
  // These bytes are copied into the read buffer whatever the result is, so the failure tests can
  // check that the routine drops them.
  std::vector<uint8_t> bytes;
};
// Shared by FakeWriteRead and the tests, and reset in SetUp.
Combined combined;

// Stands in for the optional combined transfer: it records one write and one read request in a
// single call. It copies all of combined.bytes, so a test must keep those bytes within the
// readCount that it asks for.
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
  // Cleared each time, so a test sees only the writes from its own call.
  written.clear();
  FakeBridge::Answers("WriteI2cData", [result](const BridgeCall &call) {
    const uint8_t *data = call.Pointer<uint8_t>(1);
    written.emplace_back(data, data + call.args.at(2));
    return result;
  });
}

// Bytes as the status shows them: "$F0 $F1".
QString HexList(const std::vector<uint8_t> &bytes)
{
  QStringList texts;
  for (const uint8_t byte : bytes)
    texts << QStringLiteral("$%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
  return texts.join(' ');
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
    // Cleared before each test, so the combined transfer is absent unless the test calls
    // OfferCombined.
    BridgeOptional = {};
    combined = {};
  }
  // Cleared again after the test, so no later test sees a pointer to this file's fake.
  void TearDown() override { BridgeOptional = {}; }

  // Setting BridgeWriteRead is what makes the register read take the one-transfer path.
  void OfferCombined() { BridgeOptional.BridgeWriteRead = &FakeWriteRead; }

  void Read(const QString &address, const QString &reg, const QString &count)
  {
    // The speed is always valid here, so every refusal or error in the tests that use this helper
    // comes from the address, register or count.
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

// Hex text yields two bytes once it has more than two digits, even for a small value ($000F gives
// 00 0F). Decimal text yields two bytes only above 255 (256 gives 01 00).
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
    // The count returned tells how many of the two bytes were written.
    const int count = Register_Address_Bytes(test.typed, bytes);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + count), test.bytes) << test.typed;
  }
  // $0000F is refused although its value fits one byte, because it has five hex digits; 0 is the
  // refusal.
  for (const char *tooLong : {"$10000", "$0000F", "65536", "$FFFFFFFF"}) {
    uint8_t bytes[2] = {};
    EXPECT_EQ(Register_Address_Bytes(tooLong, bytes), 0) << tooLong;
  }
}

// With no combined transfer offered, a read makes two calls: a write of the register's bytes, then
// a read of the count.
TEST_F(I2cRegisters, WithoutCombinedTransferReadWritesTheRegisterThenReads)
{
  for (const RegisterCase &test : registerCases) {
    FakeBridge::Install();
    KeepWrites();
    FakeBridge::Fills<uint8_t>("ReadI2cData", 0, {{1, {0x19, 0x80}}});
    Read("$48", test.typed, "2");
    EXPECT_EQ(code, "0") << test.typed;
    // The status names the path taken and lists the bytes that were read, in HexList's form.
    EXPECT_EQ(status, "OK, write+read: $19 $80");
    ASSERT_EQ(FakeBridge::Calls().size(), 2u);
    const BridgeCall &write = FakeBridge::Calls()[0], &read = FakeBridge::Calls()[1];
    ASSERT_EQ(write.name, "WriteI2cData");
    EXPECT_EQ(write.args[0], 0x48);
    EXPECT_EQ(written, std::vector<std::vector<uint8_t>>{test.bytes}) << test.typed;
    EXPECT_EQ(write.args[3], Speed);
    ASSERT_EQ(read.name, "ReadI2cData");
    EXPECT_EQ(read.args[0], 0x48);
    EXPECT_EQ(read.args[2], 2);
    EXPECT_EQ(read.args[3], Speed);
    ExpectFilled({0x19, 0x80});
  }
}

TEST_F(I2cRegisters, CombinedTransferIsOneCall)
{
  OfferCombined();
  // 1 and 32 are the smallest and largest counts that a read accepts.
  for (const int count : {1, 32}) {
    combined.bytes = Counting(static_cast<size_t>(count));
    Read("$48", "$010F", QString::number(count));
    EXPECT_EQ(code, "0");
    EXPECT_EQ(status, "OK, one transfer: " + HexList(combined.bytes));
    EXPECT_EQ(combined.address, 0x48);
    EXPECT_EQ(combined.written, std::vector<uint8_t>({0x01, 0x0F}));
    EXPECT_EQ(combined.readCount, count);
    EXPECT_EQ(combined.speed, Speed);
    ExpectFilled(combined.bytes);
  }
  // The combined path never reaches WriteI2cData or ReadI2cData.
  EXPECT_TRUE(FakeBridge::Calls().empty());
}

TEST_F(I2cRegisters, CombinedTransferNotSupportedFallsBackToWriteAndRead)
{
  OfferCombined();
  // Not-supported is the only answer shown to fall back: the combined transfer is tried once, then
  // the write and the read follow.
  combined.result = bridge::ErrNotSupported;
  FakeBridge::Fills<uint8_t>("ReadI2cData", 0, {{1, {7}}});
  Read("$48", "$0F", "1");
  EXPECT_EQ(combined.calls, 1);
  EXPECT_EQ(code, "0");
  EXPECT_EQ(status, "OK, write+read: $07");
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
  // The combined fake fills 1 and 2 before failing, yet every entry stays empty.
  Read("$48", "$0F", "2");
  EXPECT_EQ(code, "-5");
  EXPECT_EQ(status, "FAIL, one transfer");
  EXPECT_TRUE(FakeBridge::Calls().empty());
  ExpectFilled({});

  // With the combined transfer withdrawn, a failed write ends the read before ReadI2cData is
  // called.
  BridgeOptional = {};
  FakeBridge::Answers("WriteI2cData", bridge::ErrI2cNoAck);
  Read("$48", "$0F", "2");
  EXPECT_EQ(code, "-5");
  EXPECT_EQ(status, "FAIL, write");
  EXPECT_TRUE(FakeBridge::CallsOf("ReadI2cData").empty());

  // Installing again restores a succeeding write, so this time it is the read that fails.
  FakeBridge::Install();
  FakeBridge::Fills<uint8_t>("ReadI2cData", bridge::ErrCommandFailed, {{1, {1, 2}}});
  Read("$48", "$0F", "2");
  EXPECT_EQ(code, "-2");
  EXPECT_EQ(status, "FAIL, write+read");
  ExpectFilled({});
}

// The row's own refusals: the first field in the row's order that its text does not suit is
// named with what it takes, and nothing reaches the library.
TEST_F(I2cRegisters, RefusalsSayWhatTheFieldTakes)
{
  OfferCombined();
  QStringList items;
  // 33 items is one more than the 32 that a write takes.
  for (int i = 0; i < 33; ++i)
    items << QString::number(i);
  const QString sp = QString::number(Speed);
  const struct {
    bool write;
    QString address, reg, countOrBytes, speed, takes;
  } refused[] = {
      {false, "300", "$0F", "1", sp, "slave $00 to $7F"},
      {false, "128", "$0F", "1", sp, "slave $00 to $7F"},
      {true, "$80", "$0F", "1", sp, "slave $00 to $7F"},
      {false, "$FFFFFFFF", "$0F", "1", sp, "slave $00 to $7F"},
      {false, "Reg_Slave", "$0F", "1", sp, "slave $00 to $7F"},
      {true, "", "$0F", "1", sp, "slave $00 to $7F"},
      {false, "300", "$10000", "0", "Rec_Bus_Speed", "slave $00 to $7F"},
      {false, "$48", "$10000", "1", sp, "register 1 or 2 bytes"},
      {true, "$48", "65536", "1", sp, "register 1 or 2 bytes"},
      {false, "$48", "Register", "1", sp, "register 1 or 2 bytes"},
      {true, "$48", "", "1", sp, "register 1 or 2 bytes"},
      {false, "$48", "$0F", "0", sp, "count 1 to 32"},
      {false, "$48", "$0F", "33", sp, "count 1 to 32"},
      {false, "$48", "$0F", "-1", sp, "count 1 to 32"},
      {false, "$48", "$0F", "$FFFFFFFF", sp, "count 1 to 32"},
      {false, "$48", "$0F", "Reg_Count", sp, "count 1 to 32"},
      {true, "$48", "$0F", "", sp, "1 to 32 bytes"},
      {true, "$48", "$0F", " , ", sp, "1 to 32 bytes"},
      {true, "$48", "$0F", items.join(' '), sp, "1 to 32 bytes"},
      {true, "$48", "$0F", "1 300", sp, "byte 0 to 255"},
      {true, "$48", "$0F", "$100", sp, "byte 0 to 255"},
      {true, "$48", "$0F", "0x1234", sp, "byte 0 to 255"},
      {true, "$48", "$0F", "1 -1", sp, "byte 0 to 255"},
      {true, "$48", "$0F", "1 zz", sp, "byte 0 to 255"},
      {true, "$48", "$0F", "Reg_Bytes", sp, "byte 0 to 255"},
      {false, "$48", "$0F", "1", "Rec_Bus_Speed", "speed beside Read_I2C_Data"},
      {true, "$48", "$0F", "1", "", "speed beside Read_I2C_Data"},
  };
  // A write takes a byte list where a read takes a count, so each refusal text names what that
  // routine's field takes.
  for (const auto &test : refused) {
    SCOPED_TRACE(
        (test.address + " " + test.reg + " " + test.countOrBytes + " " + test.speed).toStdString());
    data.fill("old");
    if (test.write)
      Write_register(test.address, test.reg, test.countOrBytes, test.speed, code, status);
    else
      Read_register(test.address, test.reg, test.countOrBytes, test.speed, data, code, status);
    EXPECT_EQ(code, "-66");
    EXPECT_EQ(status, "NoHEX: " + test.takes);
    if (!test.write)
      ExpectFilled({});
  }
  // Over all the refusals above, neither the combined transfer nor the fake was called once.
  EXPECT_EQ(combined.calls, 0);
  EXPECT_TRUE(FakeBridge::Calls().empty());
}

// A text that passes the check but is no number shows the conversion error where the row reaches
// it, before any call and before a later field's refusal, with every output emptied.
TEST_F(I2cRegisters, NoNumberThrowsBeforeAnyCall)
{
  OfferCombined();
  const struct {
    bool write;
    QString address, reg, countOrBytes, speed, noNumber;
  } cases[] = {
      {false, "FF", "$0F", "0", "100000", "FF"},   {false, "$48", "FF", "33", "100000", "FF"},
      {false, "$48", "$0F", "1", "1A", "1A"},      {true, "$50", "$0F", "FF 300", "", "FF"},
      {true, "$50", "$0F", "1 0x", "100000", "$"},
  };
  for (const auto &test : cases) {
    SCOPED_TRACE((test.address + " " + test.reg + " " + test.countOrBytes).toStdString());
    data.fill("old");
    code = status = "old";
    try {
      if (test.write)
        Write_register(test.address, test.reg, test.countOrBytes, test.speed, code, status);
      else
        Read_register(test.address, test.reg, test.countOrBytes, test.speed, data, code, status);
      ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError &error) {
      EXPECT_EQ(error.Message(), QString("'%1' ist kein gültiger Integerwert").arg(test.noNumber));
    }
    // The code and status were preset to old, so empty texts show that the routine cleared them
    // before throwing.
    EXPECT_EQ(code, "");
    EXPECT_EQ(status, "");
    if (!test.write)
      ExpectFilled({});
  }
  EXPECT_EQ(combined.calls, 0);
  EXPECT_TRUE(FakeBridge::Calls().empty());
}

// A register write is a single WriteI2cData holding the register's bytes followed by the data
// bytes.
TEST_F(I2cRegisters, WriteSendsTheRegisterThenTheBytesInOneWrite)
{
  const struct {
    const char *reg, *bytes;
    std::vector<uint8_t> sent;
  } cases[] = {
      {"$0F", "$12", {0x0F, 0x12}},
      {"$0F", "$12 $34", {0x0F, 0x12, 0x34}},
      {"$010F", "0x12,255", {0x01, 0x0F, 0x12, 0xFF}},
      {"$FF", "0 $FF", {0xFF, 0x00, 0xFF}},
      {"16", " 1\t2 , 3 ", {16, 1, 2, 3}},
  };
  for (const auto &test : cases) {
    FakeBridge::Install();
    KeepWrites();
    Write_register("$7F", test.reg, test.bytes, "100000", code, status);
    EXPECT_EQ(code, "0") << test.bytes;
    EXPECT_EQ(status, "OK");
    ASSERT_EQ(FakeBridge::Calls().size(), 1u);
    const BridgeCall &call = FakeBridge::Calls()[0];
    EXPECT_EQ(call.name, "WriteI2cData");
    EXPECT_EQ(call.args[0], 0x7F);
    EXPECT_EQ(written, std::vector<std::vector<uint8_t>>{test.sent}) << test.bytes;
    EXPECT_EQ(call.args[3], Speed);
  }
  FakeBridge::Install();
  FakeBridge::Answers("WriteI2cData", bridge::ErrI2cNoAck);
  Write_register("$51", "$00", "1", "100000", code, status);
  EXPECT_EQ(code, "-5");
  // A failed register write reports plain FAIL, with no path named as the read does.
  EXPECT_EQ(status, "FAIL");
}

TEST_F(I2cRegisters, WriteTakesUpToThirtyTwoBytes)
{
  QStringList items;
  for (int i = 0; i < 32; ++i)
    items << QString::number(i);
  Write_register("$50", "$010F", items.join(' '), "100000", code, status);
  EXPECT_EQ(status, "OK");
  ASSERT_EQ(FakeBridge::Calls().size(), 1u);
  // 32 data bytes plus the two bytes of $010F give a count of 34.
  EXPECT_EQ(FakeBridge::Calls()[0].args[2], 34);
}

// Register reads and writes on the virtual chip: the model's combined transfer, and the
// layer's routines through the built library, with its combined transfer and without it.
#include "Bridge.h"
#include "ChipModel.h"
#include "I2cRegisters.h"
#include "I2cTransfers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int32_t Speed = 100000;

// Each row's answers, made once with the library's combined transfer and once without it.
enum class Way { OneTransfer, WriteAndRead };

class ChipRegister : public ::testing::TestWithParam<Way> {
protected:
  void SetUp() override
  {
    ASSERT_EQ(BindBridge(QStringLiteral(SIM_LIBRARY)), QString());
    ASSERT_NE(BridgeOptional.BridgeWriteRead, nullptr);
    ASSERT_EQ(Bridge.DllInit(), sim::Ok);
    if (GetParam() == Way::WriteAndRead)
      BridgeOptional.BridgeWriteRead = nullptr;
  }
  void TearDown() override { BridgeOptional = {}; }

  QString Suffix(bool wrote) const
  {
    return GetParam() == Way::OneTransfer ? QStringLiteral(", one transfer")
           : wrote                        ? QStringLiteral(", write+read")
                                          : QStringLiteral(", write");
  }

  QStringList Read(const QString &address, const QString &reg, int count)
  {
    I2C_Data_Texts data;
    data.fill("old");
    Read_register(address, reg, QString::number(count), QString::number(Speed), data, code, status);
    QStringList filled;
    for (const QString &entry : data)
      if (!entry.isEmpty())
        filled << entry;
    return filled;
  }

  void Write(const QString &reg, const QStringList &bytes, const QString &address = "$50")
  {
    Write_register(address, reg, bytes.join(' '), QString::number(Speed), code, status);
    ASSERT_EQ(code, "0");
  }

  QString code, status;
};

QStringList Numbers(int first, int count)
{
  QStringList numbers;
  for (int i = 0; i < count; ++i)
    numbers << QString::number(first + i);
  return numbers;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(, ChipRegister, ::testing::Values(Way::OneTransfer, Way::WriteAndRead),
                         [](const auto &info) {
                           return info.param == Way::OneTransfer ? "OneTransfer" : "WriteAndRead";
                         });

TEST_P(ChipRegister, MemoryAt0x50ReadsBackWhatWasWritten)
{
  Write("$20", {"$CA"});
  EXPECT_EQ(Read("$50", "$20", 1), QStringList({"202"}));
  EXPECT_EQ(status, "OK" + Suffix(true) + ": $CA");
  EXPECT_EQ(code, "0");

  Write("$E0", Numbers(100, 32));
  EXPECT_EQ(Read("$50", "$E0", 32), Numbers(100, 32));
  // The memory's pointer wraps at 256.
  Write("$FF", {"7", "8"});
  EXPECT_EQ(Read("$50", "$FF", 2), QStringList({"7", "8"}));
}

// The memory takes one byte of address: the second byte of a two-byte register is stored, as
// such a memory stores it, and the read goes on after it.
TEST_P(ChipRegister, TwoRegisterBytesOnAMemoryOfOneByteAddresses)
{
  Write("$30", {"1", "2", "3"});
  EXPECT_EQ(Read("$50", "$3009", 2), QStringList({"2", "3"}));
  EXPECT_EQ(Read("$50", "$30", 1), QStringList({"9"}));
}

// The sensor at 0x48 as the README reads and writes it: the temperature, a limit written and
// read back, the read-only temperature refusing a write.
TEST_P(ChipRegister, SensorAt0x48)
{
  EXPECT_EQ(Read("$48", "$00", 2), QStringList({"25", "128"}));
  EXPECT_EQ(status, "OK" + Suffix(true) + ": $19 $80");
  Write("$03", {"$55", "$00"}, "$48");
  EXPECT_EQ(Read("$48", "$03", 2), QStringList({"85", "0"}));
  EXPECT_EQ(Read("$48", "$01", 1), QStringList({"0"}));
  Write_register("$48", "$00", "$12", QString::number(Speed), code, status);
  EXPECT_EQ(code, "-2");
  EXPECT_EQ(status, "FAIL");
  // A plain read goes on from the register last pointed at, as such a sensor's does.
  I2C_Data_Texts data;
  Read_I2C_Data("$48", "2", QString::number(Speed), data, code, status);
  EXPECT_EQ(QStringList({data[0], data[1]}), QStringList({"0", "0"}));
  // The library's one chip lives on: its pointer back at the temperature for the tests after.
  Read("$48", "$00", 1);
}

TEST_P(ChipRegister, ErrorRows)
{
  // No slave at 0x51; the sensor at 0x48 has no register $0F.
  EXPECT_TRUE(Read("$51", "$0F", 1).isEmpty());
  EXPECT_EQ(code, "-5");
  EXPECT_EQ(status, "FAIL" + Suffix(false));
  EXPECT_TRUE(Read("$48", "$0F", 2).isEmpty());
  EXPECT_EQ(code, "-2");
  EXPECT_EQ(status, "FAIL" + Suffix(false));
  // The chip's own range of speeds: refused before anything is sent.
  I2C_Data_Texts data;
  Read_register("$50", "$0F", "1", "5000", data, code, status);
  EXPECT_EQ(code, "-4");
  EXPECT_EQ(status, "FAIL" + Suffix(false));
  // The layer's own refusals never reach the chip.
  EXPECT_TRUE(Read("$50", "$0F", 33).isEmpty());
  EXPECT_EQ(code, "-66");
  Write_register("$51", "$0F", "1", QString::number(Speed), code, status);
  EXPECT_EQ(code, "-5");
  EXPECT_EQ(status, "FAIL");
}

// The model's combined transfer checks both halves before either reaches a slave.
TEST(ChipModelWriteRead, RefusedHalvesSendNothing)
{
  sim::ChipModel chip;
  uint8_t reg = 0x10, value[2] = {0x10, 0x5A}, read[4] = {};
  EXPECT_EQ(chip.BridgeWriteRead(0x50, &reg, 1, read, 1, Speed), sim::ErrNotInitialised);
  ASSERT_EQ(chip.DllInit(), sim::Ok);
  ASSERT_EQ(chip.WriteI2cData(0x50, value, 2, Speed), sim::Ok);
  uint8_t other = 0x20;
  const struct {
    uint8_t *write;
    int32_t writeCount;
    uint8_t *read;
    int32_t readCount;
  } refused[] = {{&other, 0, read, 1},  {&other, 1, read, 0},    {&other, 1, nullptr, 1},
                 {nullptr, 1, read, 1}, {&other, 1, read, 1025}, {&other, 1025, read, 1}};
  for (const auto &test : refused)
    EXPECT_EQ(
        chip.BridgeWriteRead(0x50, test.write, test.writeCount, test.read, test.readCount, Speed),
        sim::ErrInvalidParameter);
  EXPECT_EQ(chip.BridgeWriteRead(0x50, &other, 1, read, 1, 5000), sim::ErrInvalidParameter);
  // Still the pointer the write left: none of the refused calls moved it.
  ASSERT_EQ(chip.ReadI2cData(0x50, read, 1, Speed), sim::Ok);
  EXPECT_EQ(read[0], 0xFF);
  EXPECT_EQ(chip.BridgeWriteRead(0x50, &reg, 1, read, 1, Speed), sim::Ok);
  EXPECT_EQ(read[0], 0x5A);
}

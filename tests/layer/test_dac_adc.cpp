/*
 * Tests the DAC and ADC routines against the fake bridge. The two voltage-reference readers decode
 * one result table, and Get_Dac_Value reports its result as text. The three setters reject texts
 * that fail acceptance, convert selector and value, and otherwise forward both numbers in full.
 * Each routine answers through a code and a status text. The fake records every library call, so
 * the tests can check names and arguments and confirm that rejected or unconvertible input never
 * reaches it.
 */
#include "DacAdc.h"
#include "FakeBridge.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

class DacAdc : public ::testing::Test {
protected:
  void SetUp() override { FakeBridge::Install(); }
};

// The two reference readers decode alike; the three setters differ only in the function.
const struct {
  const char *function;
  void (*routine)(QString &, QString &);
} referenceReaders[] = {
    {"GetDacVoltageReference", Get_DAC_Vref},
    {"GetAdcVoltageReference", Get_ADC_Ref},
};

const struct {
  const char *function;
  void (*routine)(QString, QString, QString &, QString &);
} setters[] = {
    {"SetDacVoltageReference", Set_DAC_Vref},
    {"SetDacValue", Set_DAC_Value},
    {"SetAdcVoltageReference", Set_ADC_Ref},
};

} // namespace

TEST_F(DacAdc, ReferenceCodesDecodeAlikeForDacAndAdc)
{
  // Results 0 to 3 map to fixed reference names. Other non-negative results keep their code with
  // an empty status, and negative results give FAIL.
  const struct {
    int32_t result;
    const char *code, *status;
  } cases[] = {
      {0, "0", "Vdd (default)"}, {1, "1", "1.024V"}, {2, "2", "2.048V"},
      {3, "3", "4.096V"},        {4, "4", ""},       {99, "99", ""},
      {-1, "-1", "FAIL"},        {-4, "-4", "FAIL"},
  };
  for (const auto &reader : referenceReaders) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(reader.function) + " " + c.code);
      // Reinstalling inside the loop clears the previous case's answer and recorded calls.
      FakeBridge::Install();
      FakeBridge::Answers(reader.function, c.result);
      // Outputs start as 'old', so a routine that left them untouched would fail the checks.
      QString code = "old", status = "old";
      reader.routine(code, status);
      EXPECT_EQ(code, c.code);
      EXPECT_EQ(status, c.status);
      ASSERT_EQ(FakeBridge::Calls().size(), 1u);
      EXPECT_EQ(FakeBridge::Calls()[0].name, reader.function);
    }
  }
}

TEST_F(DacAdc, DacValueIsTheCodeText)
{
  QString code = "old", status = "old";
  FakeBridge::Answers("GetDacValue", 31);
  Get_Dac_Value(code, status);
  EXPECT_EQ(code, "31");
  EXPECT_EQ(status, "OK");
  FakeBridge::Answers("GetDacValue", -2);
  Get_Dac_Value(code, status);
  EXPECT_EQ(code, "-2");
  EXPECT_EQ(status, "FAIL");
  EXPECT_EQ(FakeBridge::CallsOf("GetDacValue").size(), 2u);
}

TEST_F(DacAdc, SettersPassSelectorAndValueUnchecked)
{
  // Arguments are the full converted values with no truncation: '$100' goes as 256 and '$FFFFFFFF'
  // as -1. A positive result such as 3 still gives OK.
  const struct {
    const char *selector, *value;
    int32_t result;
    std::vector<int64_t> args;
    const char *code, *status;
  } cases[] = {
      {"1", "$1F", 0, {1, 31}, "0", "OK"},
      {"0", "5", 0, {0, 5}, "0", "OK"},
      {"$100", "$FFFFFFFF", 3, {256, -1}, "3", "OK"},
      {"7", "2", -4, {7, 2}, "-4", "FAIL"},
  };
  for (const auto &setter : setters) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(setter.function) + " " + c.selector + " " + c.value);
      FakeBridge::Install();
      FakeBridge::Answers(setter.function, c.result);
      QString code = "old", status = "old";
      setter.routine(c.selector, c.value, code, status);
      EXPECT_EQ(code, c.code);
      EXPECT_EQ(status, c.status);
      ASSERT_EQ(FakeBridge::Calls().size(), 1u);
      EXPECT_EQ(FakeBridge::Calls()[0].name, setter.function);
      EXPECT_EQ(FakeBridge::Calls()[0].args, c.args);
    }
  }
}

TEST_F(DacAdc, SettersRejectBadInputWithoutCallingTheLibrary)
{
  const struct {
    const char *selector, *value;
  } cases[] = {
      {"", "1"}, {"1", ""}, {"Which_To_Set", "DAC_Vref"}, {"1", "SDAC_Val"}, {"-1", "1"},
  };
  for (const auto &setter : setters) {
    for (const auto &c : cases) {
      SCOPED_TRACE(std::string(setter.function) + " '" + c.selector + "' '" + c.value + "'");
      QString code = "old", status = "old";
      setter.routine(c.selector, c.value, code, status);
      EXPECT_EQ(code, "-66");
      EXPECT_EQ(status, "NoHEX");
    }
  }
  // SetUp installed the fake only once, so this single check covers every rejected call of every
  // setter.
  EXPECT_TRUE(FakeBridge::Calls().empty());
}

TEST_F(DacAdc, ConversionErrorNamesSelectorFirstThenValue)
{
  for (const auto &setter : setters) {
    SCOPED_TRACE(setter.function);
    // The selector converts before the value. With '1A' and '$' both unconvertible, the error
    // names '1A'; with a valid selector it names '$'.
    for (const auto &[selector, value, named] :
         {std::tuple{"1A", "$", "1A"}, std::tuple{"1", "$", "$"}}) {
      QString code, status;
      try {
        setter.routine(selector, value, code, status);
        ADD_FAILURE() << "no conversion error";
      } catch (const EConvertError &error) {
        EXPECT_EQ(error.Message(), QString("'%1' ist kein gültiger Integerwert").arg(named));
      }
    }
  }
  EXPECT_TRUE(FakeBridge::Calls().empty());
}

/*
 * Runs one table of five pins through the same checks. Each pin's getter and setter must call only
 * its own library function and turn the answer into a code with OK or FAIL. Setters must pass
 * their text as a whole 32-bit value, refuse unchecked texts with -66/NoHEX, and let a conversion
 * error through with empty outputs. There is no fixture, so every case calls FakeBridge::Install
 * itself to start from an empty call record.
 */
#include "FakeBridge.h"
#include "PinValues.h"

#include <gtest/gtest.h>

namespace {

// The names are the library functions FakeBridge records, so a routine that called a neighbour's
// function fails the name check.
struct PinRoutines {
  const char *pin;
  void (*get)(QString &, QString &);
  const char *getter;
  void (*set)(QString, QString &, QString &);
  const char *setter;
};

const PinRoutines pins[] = {
    {"LED UART Tx", Get_In_Pin_Val_LED_UartTx, "GetInitialPinValueLedUartTx",
     Set_In_Pin_Val_LED_UartTx, "SetInitialPinValueLedUartTx"},
    {"LED UART Rx", Get_In_Pin_Val_LED_UartRx, "GetInitialPinValueLedUartRx",
     Set_In_Pin_Val_LED_UartRx, "SetInitialPinValueLedUartRx"},
    {"LED I2C", Get_In_Pin_Val_LED_I2C, "GetInitialPinValueLedI2c", Set_In_Pin_Val_LED_I2C,
     "SetInitialPinValueLedI2c"},
    {"SSPND", Get_In_Pin_Val_Sspnd, "GetInitialPinValueSspnd", Set_In_Pin_Val_Sspnd,
     "SetInitialPinValueSspnd"},
    {"USBCFG", Get_In_Pin_Val_USBcfg, "GetInitialPinValueUsbcfg", Set_In_Pin_Val_USBcfg,
     "SetInitialPinValueUsbcfg"},
};

} // namespace

TEST(PinValues, GettersCallTheirOwnFunctionAndFollowTheResultRule)
{
  const struct {
    int32_t result;
    const char *code;
    const char *status;
  } results[] = {{0, "0", "OK"}, {1, "1", "OK"}, {-1, "-1", "FAIL"}, {-4, "-4", "FAIL"}};
  for (const PinRoutines &p : pins) {
    for (const auto &r : results) {
      SCOPED_TRACE(std::string(p.pin) + " " + r.code);
      FakeBridge::Install();
      FakeBridge::Answers(p.getter, r.result);
      QString code = "old", status = "old";
      p.get(code, status);
      EXPECT_EQ(code, r.code);
      EXPECT_EQ(status, r.status);
      ASSERT_EQ(FakeBridge::Calls().size(), 1u);
      EXPECT_EQ(FakeBridge::Calls()[0].name, p.getter);
    }
  }
}

// Values are not cut to a byte or a flag: "$100" and "256" both go out as 256, and "$FFFFFFFF"
// wraps to -1.
TEST(PinValues, SettersPassTheWholeValue)
{
  const struct {
    const char *text;
    int64_t sent;
  } values[] = {
      {"1", 1}, {"$100", 256}, {"256", 256}, {"$FFFFFFFF", -1}, {"2147483647", INT32_MAX}};
  for (const PinRoutines &p : pins) {
    for (const auto &v : values) {
      SCOPED_TRACE(std::string(p.pin) + " " + v.text);
      FakeBridge::Install();
      QString code = "old", status = "old";
      p.set(v.text, code, status);
      EXPECT_EQ(code, "0");
      EXPECT_EQ(status, "OK");
      ASSERT_EQ(FakeBridge::Calls().size(), 1u);
      EXPECT_EQ(FakeBridge::Calls()[0].name, p.setter);
      EXPECT_EQ(FakeBridge::Calls()[0].args, std::vector<int64_t>{v.sent});
    }
  }
}

TEST(PinValues, SetterFailureIsANegativeResult)
{
  for (const PinRoutines &p : pins) {
    SCOPED_TRACE(p.pin);
    FakeBridge::Install();
    FakeBridge::Answers(p.setter, -4);
    QString code, status;
    p.set("2", code, status);
    EXPECT_EQ(code, "-4");
    EXPECT_EQ(status, "FAIL");
  }
}

// These texts are refused before conversion: empty text, the placeholder name, a minus sign, a
// leading blank and a 0x prefix.
TEST(PinValues, SettersRejectUncheckedTexts)
{
  for (const PinRoutines &p : pins) {
    for (const char *text : {"", "New_Pin_Val", "-1", " 1", "0x1"}) {
      SCOPED_TRACE(std::string(p.pin) + " '" + text + "'");
      FakeBridge::Install();
      QString code, status;
      p.set(text, code, status);
      EXPECT_EQ(code, "-66");
      EXPECT_EQ(status, "NoHEX");
      EXPECT_TRUE(FakeBridge::Calls().empty());
    }
  }
}

// Unlike a rejection, a conversion error leaves both outputs empty rather than "old" after the
// throw, and nothing is sent.
TEST(PinValues, ConversionErrorLeavesEmptyAnswersAndNoCall)
{
  for (const PinRoutines &p : pins) {
    SCOPED_TRACE(p.pin);
    FakeBridge::Install();
    QString code = "old", status = "old";
    EXPECT_THROW(p.set("1A", code, status), EConvertError);
    EXPECT_EQ(code, "");
    EXPECT_EQ(status, "");
    EXPECT_TRUE(FakeBridge::Calls().empty());
  }
}

/*
 * Checks the interrupt pin and clock routines against a fake library. Each routine takes its
 * inputs as text and turns them into numbers. If they pass, it calls one library function through
 * FakeBridge and answers with a code and a status; the divider and duty cycle routines also give a
 * third text. Before a call the tests set the fake's answer with FakeBridge::Answers, and
 * afterwards they read back the numbers it was sent through Calls or CallsOf. Three paths are
 * covered: texts refused with -66/NoHEX, texts that raise EConvertError, and texts that reach the
 * library.
 */
#include "FakeBridge.h"
#include "InterruptClock.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <functional>

namespace {

// Installs the fake again before every test. The last test relies on this: it expects an empty
// call record and an answer of 0 when no answer was set.
class InterruptClock : public ::testing::Test {
protected:
  void SetUp() override { FakeBridge::Install(); }
};

// One routine call with its inputs bound; the third output is unused by the two-output ones.
using Routine = std::function<void(QString &code, QString &status, QString &third)>;

struct RejectCase {
  const char *what;
  Routine call;
  // Set only for routines with a third output, which empty it on rejection; the two-output
  // routines never touch the shared dummy, so it must stay "old".
  bool hasThird = false;
};

// Texts refused before any number is made: empty text, the input's placeholder name, a leading
// blank, a minus sign and a 0x prefix. Compare the EConvertError cases below, where texts like
// "1A" or "$" get past this check and fail in the conversion.
const RejectCase rejectCases[] = {
    {"mode: empty selector", [](QString &c, QString &s, QString &) { Get_Int_Pin_Mode("", c, s); }},
    {"mode: placeholder",
     [](QString &c, QString &s, QString &) { Get_Int_Pin_Mode("Which_To_Get", c, s); }},
    {"set mode: empty mode",
     [](QString &c, QString &s, QString &) { Set_Int_Pin_Mode("1", "", c, s); }},
    {"set mode: negative selector",
     [](QString &c, QString &s, QString &) { Set_Int_Pin_Mode("-1", "1", c, s); }},
    {"divider: empty selector",
     [](QString &c, QString &s, QString &t) { Get_Clock_Pin_Div_Val("", c, s, t); }, true},
    {"divider: placeholder",
     [](QString &c, QString &s, QString &t) { Get_Clock_Pin_Div_Val("Which_To_Get", c, s, t); },
     true},
    {"duty: 0x prefix",
     [](QString &c, QString &s, QString &t) { Get_Cl_Pin_Duty_Cycle("0x1", c, s, t); }, true},
    {"config: selector", [](QString &c, QString &s,
                            QString &) { Set_Clock_Pin_Config("Which_To_Set", "1", "1", c, s); }},
    {"config: divider", [](QString &c, QString &s,
                           QString &) { Set_Clock_Pin_Config("1", "ClockDiv_To_Set", "1", c, s); }},
    {"config: duty cycle",
     [](QString &c, QString &s, QString &) { Set_Clock_Pin_Config("1", "1", " 1", c, s); }},
};

} // namespace

TEST_F(InterruptClock, RejectedInputAnswersNoHexWithoutCallingTheLibrary)
{
  for (const RejectCase &c : rejectCases) {
    SCOPED_TRACE(c.what);
    // Every output starts as "old", so a field left unwritten can be told apart from one set to
    // empty.
    QString code = "old", status = "old", third = "old";
    c.call(code, status, third);
    EXPECT_EQ(code, "-66");
    EXPECT_EQ(status, "NoHEX");
    EXPECT_EQ(third, c.hasThird ? "" : "old");
  }
  // Checked once after the loop: none of the ten rejections reached the library.
  EXPECT_TRUE(FakeBridge::Calls().empty());
}

// A "$" prefix marks hex, so "$100" goes out as 256. The code is the library's answer in decimal,
// with status OK for 0 and above and FAIL below 0.
TEST_F(InterruptClock, InterruptModeIsPassedAndShownAsNumber)
{
  FakeBridge::Answers("GetInterruptPinMode", 2);
  QString code = "old", status = "old";
  Get_Int_Pin_Mode("$100", code, status);
  EXPECT_EQ(code, "2");
  EXPECT_EQ(status, "OK");
  ASSERT_EQ(FakeBridge::CallsOf("GetInterruptPinMode").size(), 1u);
  EXPECT_EQ(FakeBridge::CallsOf("GetInterruptPinMode")[0].args, std::vector<int64_t>({256}));

  FakeBridge::Answers("GetInterruptPinMode", -4);
  Get_Int_Pin_Mode("1", code, status);
  EXPECT_EQ(code, "-4");
  EXPECT_EQ(status, "FAIL");

  // "$FFFFFFFF" is taken as 32 bits and arrives as -1, while the mode 7 passes without a range
  // check.
  FakeBridge::Answers("SetInterruptPinMode", -2);
  Set_Int_Pin_Mode("$FFFFFFFF", "7", code, status);
  EXPECT_EQ(code, "-2");
  EXPECT_EQ(status, "FAIL");
  FakeBridge::Answers("SetInterruptPinMode", 1);
  Set_Int_Pin_Mode("0", "3", code, status);
  EXPECT_EQ(code, "1");
  EXPECT_EQ(status, "OK");
  const auto calls = FakeBridge::CallsOf("SetInterruptPinMode");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].args, std::vector<int64_t>({-1, 7}));
  EXPECT_EQ(calls[1].args, std::vector<int64_t>({0, 3}));
}

// The library's answer n is both the code and the exponent of the divisor 2^n. Up to 2^49 the
// divisor is written in full. From 2^50 on it is cut to 15 significant digits in E notation, so
// 1125899906842624 becomes 1.12589990684262E15. Powers past the double range, such as 2^1024,
// still come out finite up to 2^16383, and 2^16384 and above show INF. A negative answer is FAIL
// with an empty divisor.
TEST_F(InterruptClock, DivisorIsTwoToTheDividerValue)
{
  const struct {
    int32_t n;
    const char *code, *status, *divisor;
  } cases[] = {
      {0, "0", "OK", "1"},
      {1, "1", "OK", "2"},
      {3, "3", "OK", "8"},
      {7, "7", "OK", "128"},
      {49, "49", "OK", "562949953421312"},
      {50, "50", "OK", "1.12589990684262E15"},
      {52, "52", "OK", "4.5035996273705E15"}, // trailing zero of the mantissa dropped
      {100, "100", "OK", "1.26765060022823E30"},
      {1024, "1024", "OK", "1.79769313486232E308"}, // beyond double
      {16383, "16383", "OK", "5.94865747678616E4931"},
      {16384, "16384", "OK", "INF"},
      {INT32_MAX, "2147483647", "OK", "INF"},
      {-1, "-1", "FAIL", ""},
      {INT32_MIN, "-2147483648", "FAIL", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.n);
    FakeBridge::Answers("GetClockPinDividerValue", c.n);
    QString code = "old", status = "old", divisor = "old";
    Get_Clock_Pin_Div_Val("1", code, status, divisor);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(divisor, c.divisor);
  }
  // Whatever the answer, the selector "1" went out as 1 on every call.
  for (const BridgeCall &call : FakeBridge::CallsOf("GetClockPinDividerValue"))
    EXPECT_EQ(call.args, std::vector<int64_t>({1}));
}

// A default-constructed QLocale is the current default, kept in before. German is set only around
// the call and put back before the checks, so later tests format with the earlier locale.
TEST_F(InterruptClock, DivisorUsesTheLocaleDecimalSeparator)
{
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  FakeBridge::Answers("GetClockPinDividerValue", 50);
  QString code, status, divisor;
  Get_Clock_Pin_Div_Val("0", code, status, divisor);
  QLocale::setDefault(before);
  EXPECT_EQ(divisor, "1,12589990684262E15");
}

// Answers 0 to 3 become 0%, 25%, 50% and 75% (the answer times 25). A larger answer is still OK
// but gives no percentage, and a negative one is FAIL with none.
TEST_F(InterruptClock, DutyCycleCodeBecomesAPercentage)
{
  const struct {
    int32_t result;
    const char *code, *status, *duty;
  } cases[] = {
      {0, "0", "OK", "0%"},   {1, "1", "OK", "25%"},  {2, "2", "OK", "50%"},
      {3, "3", "OK", "75%"},  {4, "4", "OK", ""},     {1000, "1000", "OK", ""},
      {-1, "-1", "FAIL", ""}, {-4, "-4", "FAIL", ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.result);
    FakeBridge::Answers("GetClockPinDutyCycle", c.result);
    QString code = "old", status = "old", duty = "old";
    Get_Cl_Pin_Duty_Cycle("$1", code, status, duty);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(duty, c.duty);
  }
}

// No answer is set, so the fake returns 0. The divider 9 and the duty cycle "$10" (16) reach the
// library without a range check.
TEST_F(InterruptClock, ClockConfigurationIsPassedUnchecked)
{
  QString code, status;
  Set_Clock_Pin_Config("1", "9", "$10", code, status);
  EXPECT_EQ(code, "0");
  EXPECT_EQ(status, "OK");
  ASSERT_EQ(FakeBridge::Calls().size(), 1u);
  EXPECT_EQ(FakeBridge::CallsOf("SetClockPinConfiguration")[0].args,
            std::vector<int64_t>({1, 9, 16}));

  FakeBridge::Answers("SetClockPinConfiguration", -4);
  // "$FFFFFFFF" again wraps to -1, and the largest int32 passes as it is.
  Set_Clock_Pin_Config("0", "$FFFFFFFF", "2147483647", code, status);
  EXPECT_EQ(code, "-4");
  EXPECT_EQ(status, "FAIL");
  EXPECT_EQ(FakeBridge::CallsOf("SetClockPinConfiguration")[1].args,
            std::vector<int64_t>({0, -1, 2147483647}));
}

// When several inputs fail to convert, the German EConvertError message names the first in
// argument order (selector, divider, duty cycle). So "1A" is named before "$", and "$" before
// "$$1".
TEST_F(InterruptClock, ConversionErrorNamesTheFirstBadTextAndSendsNothing)
{
  const struct {
    const char *selector, *divider, *duty, *named;
  } cases[] = {
      {"1A", "$", "$$1", "1A"},
      {"1", "$", "$$1", "$"},
      {"1", "2", "$$1", "$$1"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.named);
    QString code = "old", status = "old";
    try {
      Set_Clock_Pin_Config(c.selector, c.divider, c.duty, code, status);
      ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError &error) {
      EXPECT_EQ(error.Message(), QString("'%1' ist kein gültiger Integerwert").arg(c.named));
    }
  }
  QString code, status, third;
  // Without a "$", "FF" is no number; a trailing "$" as in "12$" fails the same way, and neither
  // reaches the library.
  EXPECT_THROW(Get_Clock_Pin_Div_Val("FF", code, status, third), EConvertError);
  EXPECT_THROW(Set_Int_Pin_Mode("1", "12$", code, status), EConvertError);
  EXPECT_TRUE(FakeBridge::Calls().empty());
}

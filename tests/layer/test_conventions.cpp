/*
 * Checks the input notation the layer shares: which texts pass Is_Hex_Input, which are Accepted,
 * what integer each converts to and when conversion throws EConvertError. It also covers decimal
 * code texts, the rejection answer and how DLLStart maps its library result.
 */
#include "Conventions.h"
#include "FakeBridge.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// One row per text: whether the character check passes it and, when conversion succeeds, the
// expected 32-bit result.
struct ConversionCase {
  const char16_t *text;
  bool passesCheck;
  std::optional<int32_t> value; // empty: the conversion error
};

// Texts are decimal by default and hexadecimal after a single leading '$'. Hex is read as 32
// unsigned bits and reinterpreted, so '$FFFFFFFF' gives -1 and '$80000000' gives INT32_MIN, while
// decimal '2147483648' overflows. Leading zeros never count toward the limit, so
// '00000000002147483647' still converts. Hex letters without '$', such as '1A', pass the check yet
// fail conversion.
const ConversionCase conversionCases[] = {
    {u"", true, std::nullopt},
    {u"0", true, 0},
    {u"26", true, 26},
    {u"007", true, 7},
    {u"$1A", true, 26},
    {u"$1a", true, 26},
    {u"$0001", true, 1},
    {u"2147483647", true, 2147483647},
    {u"2147483648", true, std::nullopt},
    {u"2147483650", true, std::nullopt},
    {u"21474836470", true, std::nullopt},
    {u"00000000002147483647", true, 2147483647},
    {u"$7FFFFFFF", true, 2147483647},
    {u"$FFFFFFFF", true, -1},
    {u"$80000000", true, INT32_MIN},
    {u"$000000000FFFFFFFF", true, -1},
    {u"$100000000", true, std::nullopt},
    {u"$", true, std::nullopt},
    {u"$$1", true, std::nullopt},
    {u"1$2", true, std::nullopt},
    {u"12$", true, std::nullopt},
    {u"1A", true, std::nullopt},
    {u"FF", true, std::nullopt},
    {u"-5", false, std::nullopt},
    {u"+5", false, std::nullopt},
    {u" 5", false, std::nullopt},
    {u"5 ", false, std::nullopt},
    {u"0x1A", false, std::nullopt},
    {u"12h", false, std::nullopt},
    {u"$G", false, std::nullopt},
    {u"New_VID", false, std::nullopt},
    {u"é", false, std::nullopt},
    {u"\uFF11", false, std::nullopt}, // a full-width digit one
};

} // namespace

TEST(Conventions, CheckAndConversionFollowTheNotation)
{
  for (const ConversionCase &c : conversionCases) {
    const QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(text.toStdString());
    EXPECT_EQ(Is_Hex_Input(text), c.passesCheck);
    // The empty text passes the check but is never accepted.
    EXPECT_EQ(Accepted(text), c.passesCheck && !text.isEmpty());
    if (c.value) {
      EXPECT_EQ(Text_To_Int(text), *c.value);
    } else {
      EXPECT_THROW(Text_To_Int(text), EConvertError);
    }
  }
}

TEST(Conventions, ConversionErrorNamesTheText)
{
  try {
    Text_To_Int(QStringLiteral("1A"));
    FAIL() << "no conversion error";
  } catch (const EConvertError &error) {
    // The message quotes the offending text between single quotes, and what() carries the same
    // text.
    EXPECT_EQ(error.Message(), QStringLiteral("'1A' ist kein gültiger Integerwert"));
    EXPECT_STREQ(error.what(), "'1A' ist kein gültiger Integerwert");
  }
}

TEST(Conventions, CodeTextsAreDecimal)
{
  EXPECT_EQ(CodeText(0), "0");
  EXPECT_EQ(CodeText(-4), "-4");
  EXPECT_EQ(CodeText(100), "100");
  EXPECT_EQ(CodeText(INT32_MIN), "-2147483648");
  QString code = "x", status = "y";
  // Reject overwrites both outputs whatever they held before.
  Reject(code, status);
  EXPECT_EQ(code, "-66");
  EXPECT_EQ(status, "NoHEX");
}

TEST(DLLStart, OnlyZeroIsSuccess)
{
  const struct {
    int32_t result;
    const char *code;
    const char *status;
  } cases[] = {
      {0, "0", "OK"}, {1, "1", "FAIL"}, {-1, "-1", "FAIL"}, {INT32_MIN, "-2147483648", "FAIL"}};
  for (const auto &c : cases) {
    // The fake is reinstalled for each case so that the single-call check counts only this case's
    // DllInit call.
    FakeBridge::Install();
    FakeBridge::Answers("DllInit", c.result);
    QString code, status;
    DLLStart(code, status);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(FakeBridge::Calls().size(), 1u);
  }
}

/*
 * Checks the USB setting and identity routines against FakeBridge, which records each library call
 * by function name with its arguments and answers a result set in advance. Every case installs a
 * fresh fake, presets the answer, runs one routine, then compares the code and status texts it
 * wrote and the call it made, if any. Outputs start as Untouched, so a routine that leaves one
 * alone can be told apart from one that writes it. The last tests call the text helpers directly,
 * without the fake.
 */
#include "FakeBridge.h"
#include "UsbIdentity.h"
#include "UsbSettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

// Turns a QString into a std::string so gtest can compare it with a C string and print it on
// failure.
std::string S(const QString &text)
{
  return text.toStdString();
}

// Expects exactly one call in all, made to function. On a miss it still returns an empty vector,
// so the caller's comparison fails instead of reading from an empty list.
std::vector<int64_t> ArgsOfOnlyCall(const char *function)
{
  const auto calls = FakeBridge::CallsOf(function);
  EXPECT_EQ(calls.size(), 1u) << function;
  EXPECT_EQ(FakeBridge::Calls().size(), 1u);
  return calls.empty() ? std::vector<int64_t>{} : calls.front().args;
}

// Every getter with a code and a status, written code first; Get_Power_Source gives its status
// first, and the wrapper keeps that order visible.
using TwoOutputs = void (*)(QString &code, QString &status);

// One getter case: the fake answers result to function, and the routine must write code and
// status. In every case here the code is the result in decimal, and status is Untouched where the
// routine must not write it.
struct GetterCase {
  const char *routine;
  TwoOutputs call;
  const char *function;
  int32_t result;
  const char *code;
  const char *status;
};

// Swaps the outputs back so the power source getter fits TwoOutputs like the others.
const TwoOutputs PowerSource = [](QString &code, QString &status) {
  Get_Power_Source(status, code);
};

// Results other than 0 and 1 split the getters. Power source and remote wakeup leave the status
// alone for 2 but write FAIL for a negative result. Serial enumeration writes FAIL for both. The
// current requirement writes mA for any result that is not negative.
const GetterCase getterCases[] = {
    {"Get_Power_Source", PowerSource, "GetUsbPowerSource", 0, "0", "Bus-powered"},
    {"Get_Power_Source", PowerSource, "GetUsbPowerSource", 1, "1", "Self-powered"},
    {"Get_Power_Source", PowerSource, "GetUsbPowerSource", 2, "2", Untouched},
    {"Get_Power_Source", PowerSource, "GetUsbPowerSource", -1, "-1", "FAIL"},
    {"Get_Rem_Wakeup_Enable", Get_Rem_Wakeup_Enable, "GetUsbRemoteWakeupEnable", 0, "0",
     "Disabled"},
    {"Get_Rem_Wakeup_Enable", Get_Rem_Wakeup_Enable, "GetUsbRemoteWakeupEnable", 1, "1", "Enabled"},
    {"Get_Rem_Wakeup_Enable", Get_Rem_Wakeup_Enable, "GetUsbRemoteWakeupEnable", 2, "2", Untouched},
    {"Get_Rem_Wakeup_Enable", Get_Rem_Wakeup_Enable, "GetUsbRemoteWakeupEnable", -3, "-3", "FAIL"},
    {"Get_Ser_Num_En_Enable", Get_Ser_Num_En_Enable, "GetSerialNumberEnumerationEnable", 0, "0",
     "Disabled"},
    {"Get_Ser_Num_En_Enable", Get_Ser_Num_En_Enable, "GetSerialNumberEnumerationEnable", 1, "1",
     "Enabled"},
    {"Get_Ser_Num_En_Enable", Get_Ser_Num_En_Enable, "GetSerialNumberEnumerationEnable", 2, "2",
     "FAIL"},
    {"Get_Ser_Num_En_Enable", Get_Ser_Num_En_Enable, "GetSerialNumberEnumerationEnable", -1, "-1",
     "FAIL"},
    {"Get_Current_Requirement", Get_Current_Requirement, "GetUsbCurrentRequirement", 100, "100",
     "mA"},
    {"Get_Current_Requirement", Get_Current_Requirement, "GetUsbCurrentRequirement", 0, "0", "mA"},
    {"Get_Current_Requirement", Get_Current_Requirement, "GetUsbCurrentRequirement", 1, "1", "mA"},
    {"Get_Current_Requirement", Get_Current_Requirement, "GetUsbCurrentRequirement", -3, "-3",
     "FAIL"},
};

// The four setters of one typed value.
using Setter = void (*)(QString value, QString &code, QString &status);

// One setter case: text goes to the routine, result is the fake's answer, passed is the single
// argument the bridge must get, and code and status are the expected outputs.
struct SetterCase {
  const char *routine;
  Setter call;
  const char *function;
  const char16_t *text;
  int32_t result;
  std::optional<int64_t> passed; // empty: no bridge call
  const char *code;
  const char *status;
};

// Text starting with $ reads as hex, so "$1" passes 1 and "$64" passes 100. "New_PS", an empty
// text, a leading space and "-5" give -66 and NoHEX with no call. A value outside 0 to 1 gives -1
// and FAIL with no call. Most nonzero results show as the code with FAIL, but remote wakeup
// answering 3 and serial enumeration answering 1 leave both outputs untouched.
const SetterCase setterCases[] = {
    {"Set_Power_Source", Set_Power_Source, "SetUsbPowerSource", u"0", 0, 0, "0", "Bus-Powered"},
    {"Set_Power_Source", Set_Power_Source, "SetUsbPowerSource", u"$1", 0, 1, "0", "Self-Powered"},
    {"Set_Power_Source", Set_Power_Source, "SetUsbPowerSource", u"1", 5, 1, "5", "FAIL"},
    {"Set_Power_Source", Set_Power_Source, "SetUsbPowerSource", u"1", -4, 1, "-4", "FAIL"},
    {"Set_Power_Source", Set_Power_Source, "SetUsbPowerSource", u"2", 0, {}, "-1", "FAIL"},
    {"Set_Power_Source", Set_Power_Source, "SetUsbPowerSource", u"$FFFFFFFF", 0, {}, "-1", "FAIL"},
    {"Set_Power_Source", Set_Power_Source, "SetUsbPowerSource", u"New_PS", 0, {}, "-66", "NoHEX"},
    {"Set_Power_Source", Set_Power_Source, "SetUsbPowerSource", u"", 0, {}, "-66", "NoHEX"},
    {"Set_Rem_Wakeup_Enable", Set_Rem_Wakeup_Enable, "SetUsbRemoteWakeupEnable", u"01", 0, 1, "0",
     "Enabled"},
    {"Set_Rem_Wakeup_Enable", Set_Rem_Wakeup_Enable, "SetUsbRemoteWakeupEnable", u"0", 0, 0, "0",
     "Disabled"},
    {"Set_Rem_Wakeup_Enable", Set_Rem_Wakeup_Enable, "SetUsbRemoteWakeupEnable", u"1", 3, 1,
     Untouched, Untouched},
    {"Set_Rem_Wakeup_Enable", Set_Rem_Wakeup_Enable, "SetUsbRemoteWakeupEnable", u"1", -2, 1, "-2",
     "FAIL"},
    // 257 would be 1 in a byte: the range test comes first.
    {"Set_Rem_Wakeup_Enable",
     Set_Rem_Wakeup_Enable,
     "SetUsbRemoteWakeupEnable",
     u"$101",
     0,
     {},
     "-1",
     "FAIL"},
    {"Set_Rem_Wakeup_Enable",
     Set_Rem_Wakeup_Enable,
     "SetUsbRemoteWakeupEnable",
     u" 1",
     0,
     {},
     "-66",
     "NoHEX"},
    {"Set_Ser_Num_En_Enable", Set_Ser_Num_En_Enable, "SetSerialNumberEnumerationEnable", u"$1", 0,
     1, "0", "Enabled"},
    {"Set_Ser_Num_En_Enable", Set_Ser_Num_En_Enable, "SetSerialNumberEnumerationEnable", u"000", 0,
     0, "0", "Disabled"},
    {"Set_Ser_Num_En_Enable", Set_Ser_Num_En_Enable, "SetSerialNumberEnumerationEnable", u"0", 1, 0,
     Untouched, Untouched},
    {"Set_Ser_Num_En_Enable", Set_Ser_Num_En_Enable, "SetSerialNumberEnumerationEnable", u"0", -5,
     0, "-5", "FAIL"},
    {"Set_Ser_Num_En_Enable",
     Set_Ser_Num_En_Enable,
     "SetSerialNumberEnumerationEnable",
     u"10",
     0,
     {},
     "-1",
     "FAIL"},
    {"Set_Current_Requirement", Set_Current_Requirement, "SetUsbCurrentRequirement", u"$64", 0, 100,
     "0", "mA"},
    {"Set_Current_Requirement", Set_Current_Requirement, "SetUsbCurrentRequirement", u"100", 0, 100,
     "0", "mA"},
    {"Set_Current_Requirement", Set_Current_Requirement, "SetUsbCurrentRequirement", u"100", 1, 100,
     "1", "FAIL"},
    {"Set_Current_Requirement", Set_Current_Requirement, "SetUsbCurrentRequirement", u"100", -4,
     100, "-4", "FAIL"},
    // No range test here: the value goes to the library as it is.
    {"Set_Current_Requirement", Set_Current_Requirement, "SetUsbCurrentRequirement", u"$FFFFFFFF",
     0, -1, "0", "mA"},
    {"Set_Current_Requirement",
     Set_Current_Requirement,
     "SetUsbCurrentRequirement",
     u"-5",
     0,
     {},
     "-66",
     "NoHEX"},
};

} // namespace

// Getters take no argument, so the one recorded call must have an empty argument list.
TEST(UsbSettings, GettersDecodeTheirResult)
{
  for (const GetterCase &c : getterCases) {
    SCOPED_TRACE(std::string(c.routine) + " answering " + std::to_string(c.result));
    FakeBridge::Install();
    FakeBridge::Answers(c.function, c.result);
    QString code = Untouched, status = Untouched;
    c.call(code, status);
    EXPECT_EQ(S(code), c.code);
    EXPECT_EQ(S(status), c.status);
    EXPECT_TRUE(ArgsOfOnlyCall(c.function).empty());
  }
}

// A case whose passed is empty must leave the bridge uncalled; any other case needs exactly one
// call with that one argument.
TEST(UsbSettings, SettersCheckRangeCallAndAnswer)
{
  for (const SetterCase &c : setterCases) {
    const QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(std::string(c.routine) + " '" + S(text) + "' answering " +
                 std::to_string(c.result));
    FakeBridge::Install();
    FakeBridge::Answers(c.function, c.result);
    QString code = Untouched, status = Untouched;
    c.call(text, code, status);
    EXPECT_EQ(S(code), c.code);
    EXPECT_EQ(S(status), c.status);
    if (c.passed)
      EXPECT_EQ(ArgsOfOnlyCall(c.function), std::vector<int64_t>{*c.passed});
    else
      EXPECT_TRUE(FakeBridge::Calls().empty());
  }
}

// These texts do not get the NoHEX answer; the conversion rejects them instead. Its EConvertError
// must reach the caller before any call and before either output is written. "2147483648" is one
// past the largest 32-bit signed value.
TEST(UsbSettings, SettersLetTheConversionErrorThroughBeforeAnyCall)
{
  const Setter setters[] = {Set_Power_Source, Set_Rem_Wakeup_Enable, Set_Current_Requirement,
                            Set_Ser_Num_En_Enable};
  for (const Setter setter : setters) {
    for (const char *text : {"1A", "$", "1$2", "2147483648"}) {
      SCOPED_TRACE(text);
      FakeBridge::Install();
      QString code = Untouched, status = Untouched;
      EXPECT_THROW(setter(QString::fromLatin1(text), code, status), EConvertError);
      EXPECT_TRUE(FakeBridge::Calls().empty());
      EXPECT_EQ(S(code), Untouched);
      EXPECT_EQ(S(status), Untouched);
    }
  }
}

// Only the first four characters of each text are read as hex. "01A2FF" passes 0x1A2, "1234x"
// passes 0x1234 and "abcd-" passes 0xABCD. "0x12" fails on the x within its first four, and an
// empty text fails outright. A result of -1 or 1 leaves the status untouched, while -4 writes
// FAIL.
TEST(UsbSettings, SetVidPidCutsToFourCharactersAndReadsHex)
{
  const struct {
    const char16_t *vid;
    const char16_t *pid;
    int32_t result;
    std::vector<int64_t> passed; // empty: no bridge call
    const char *code;
    const char *status;
  } cases[] = {
      {u"01A2", u"00B3", 0, {0x1A2, 0xB3}, "0", "OK"},
      {u"01A2FF", u"B3", 0, {0x1A2, 0xB3}, "0", "OK"},
      {u"1234x", u"abcd-", 0, {0x1234, 0xABCD}, "0", "OK"},
      {u"ffff", u"0", -4, {0xFFFF, 0}, "-4", "FAIL"},
      {u"1", u"1", -1, {1, 1}, "-1", Untouched},
      {u"1", u"1", 1, {1, 1}, "1", Untouched},
      {u"01A2", u"", 0, {}, "-66", "NoHEX"},
      {u"", u"00B3", 0, {}, "-66", "NoHEX"},
      {u"0x12", u"1", 0, {}, "-66", "NoHEX"},
      {u"1", u"0x12", 0, {}, "-66", "NoHEX"},
      {u"New_VID", u"New_PID", 0, {}, "-66", "NoHEX"},
      {u"\u00e912", u"1", 0, {}, "-66", "NoHEX"},
  };
  for (const auto &c : cases) {
    const QString vid = QString::fromUtf16(c.vid), pid = QString::fromUtf16(c.pid);
    SCOPED_TRACE("'" + S(vid) + "', '" + S(pid) + "' answering " + std::to_string(c.result));
    FakeBridge::Install();
    FakeBridge::Answers("SetUsbVidPid", c.result);
    QString code = Untouched, status = Untouched;
    Set_VID_PID(vid, pid, code, status);
    EXPECT_EQ(S(code), c.code);
    EXPECT_EQ(S(status), c.status);
    if (c.passed.empty())
      EXPECT_TRUE(FakeBridge::Calls().empty());
    else
      EXPECT_EQ(ArgsOfOnlyCall("SetUsbVidPid"), c.passed);
  }
}

// The conversion sees a "$" put before the text. Text that already holds a dollar, or a bare "$",
// therefore fails with a message naming the prefixed text: "$1A2" is reported as "$$1A2". Nothing
// is called and no output is written.
TEST(UsbSettings, SetVidPidConvertsWithTheDollarPutInFront)
{
  const struct {
    const char *vid;
    const char *pid;
    const char *message;
  } cases[] = {
      {"$1A2", "1", "'$$1A2' ist kein gültiger Integerwert"},
      {"1", "12$4", "'$12$4' ist kein gültiger Integerwert"},
      {"$", "1", "'$$' ist kein gültiger Integerwert"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.vid) + ", " + c.pid);
    FakeBridge::Install();
    QString code = Untouched, status = Untouched;
    try {
      Set_VID_PID(QString::fromLatin1(c.vid), QString::fromLatin1(c.pid), code, status);
      // Reached only when Set_VID_PID returned instead of throwing.
      ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError &error) {
      EXPECT_EQ(S(error.Message()), c.message);
    }
    EXPECT_TRUE(FakeBridge::Calls().empty());
    EXPECT_EQ(S(code), Untouched);
    EXPECT_EQ(S(status), Untouched);
  }
}

// Results show as at least four uppercase hex digits: 0xabc becomes "0ABC" and 0x12345 keeps all
// five digits. A negative PID shows its 32-bit pattern, so -4 becomes "FFFFFFFC". A negative VID
// writes FAIL to both texts and -66 as the code, and never asks for the PID.
TEST(UsbSettings, GetVidPidShowsHexAndReadsPidOnlyAfterAGoodVid)
{
  const struct {
    int32_t vidResult;
    int32_t pidResult;
    const char *vid;
    const char *pid;
    const char *code;
  } cases[] = {
      {0x1A2, 0xB3, "01A2", "00B3", "0"},    {0xabc, 0xFFFF, "0ABC", "FFFF", "0"},
      {0, 0x12345, "0000", "12345", "0"},    {0x1209, -1, "1209", "FFFFFFFF", "0"},
      {0x1209, -4, "1209", "FFFFFFFC", "0"}, {-1, 0xB3, "FAIL", "FAIL", "-66"},
      {-4, 0xB3, "FAIL", "FAIL", "-66"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::to_string(c.vidResult) + ", " + std::to_string(c.pidResult));
    FakeBridge::Install();
    FakeBridge::Answers("GetUsbVid", c.vidResult);
    FakeBridge::Answers("GetUsbPid", c.pidResult);
    QString vid = Untouched, pid = Untouched, code = Untouched;
    Get_VID_PID(vid, pid, code);
    EXPECT_EQ(S(vid), c.vid);
    EXPECT_EQ(S(pid), c.pid);
    EXPECT_EQ(S(code), c.code);
    const auto &calls = FakeBridge::Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].name, "GetUsbVid");
    // A failed VID read must stop before GetUsbPid is called.
    if (c.vidResult < 0) {
      EXPECT_EQ(calls.size(), 1u);
    } else {
      ASSERT_EQ(calls.size(), 2u);
      EXPECT_EQ(calls[1].name, "GetUsbPid");
    }
  }
}

// Only a low byte of 1 counts as connected. 257 is 0x101 and -255 is 0xFFFFFF01, so both are CON;
// 0x100 and -1 are NO CON with code -66.
TEST(UsbSettings, ConnectionStatusLooksAtTheLowByteOnly)
{
  const struct {
    int32_t result;
    const char *connection;
    const char *code;
  } cases[] = {
      {1, "CON", "0"},       {0, "NO CON", "-66"}, {257, "CON", "0"},        {2, "NO CON", "-66"},
      {-1, "NO CON", "-66"}, {-255, "CON", "0"},   {0x100, "NO CON", "-66"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.result);
    FakeBridge::Install();
    FakeBridge::Answers("GetConnectionStatus", c.result);
    QString connection = Untouched, code = Untouched;
    Get_Connection_Status(connection, code);
    EXPECT_EQ(S(connection), c.connection);
    EXPECT_EQ(S(code), c.code);
    EXPECT_TRUE(ArgsOfOnlyCall("GetConnectionStatus").empty());
  }
}

// The count is the result in decimal with no check, so -1 comes back as "-1".
TEST(UsbSettings, DeviceCountIsTheResultInDecimal)
{
  for (const int32_t result : {2, 0, -1}) {
    FakeBridge::Install();
    FakeBridge::Answers("GetDevCount", result);
    EXPECT_EQ(S(Get_Device_Count()), std::to_string(result));
    EXPECT_EQ(FakeBridge::Calls().size(), 1u);
  }
}

namespace {

// A string reader hands its own buffer to its function and answers the result as it is.
template <typename Buffer>
void CheckStringReader(void (*routine)(Buffer &, QString &), const char *function)
{
  SCOPED_TRACE(function);
  // Results 0, -5 and 3 show that the code is the result in decimal whatever its sign. The only
  // argument must be the address of the caller's own buffer, so the library writes straight into
  // it.
  for (const int32_t result : {0, -5, 3}) {
    FakeBridge::Install();
    FakeBridge::Answers(function, result);
    Buffer buffer{};
    QString code;
    routine(buffer, code);
    EXPECT_EQ(S(code), std::to_string(result));
    const auto args = ArgsOfOnlyCall(function);
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(FakeBridge::Calls().front().Pointer<uint8_t>(0), buffer.data());
  }
}

// Only result 0 gives OK; a positive result such as 1 is FAIL like a negative one. The buffer's
// char16_t address must be the single argument.
void CheckVersionReader(void (*routine)(VersionBuffer &, QString &, QString &),
                        const char *function)
{
  SCOPED_TRACE(function);
  const struct {
    int32_t result;
    const char *code;
    const char *status;
  } cases[] = {{0, "0", "OK"}, {-5, "-5", "FAIL"}, {1, "1", "FAIL"}};
  for (const auto &c : cases) {
    FakeBridge::Install();
    FakeBridge::Answers(function, c.result);
    VersionBuffer buffer{};
    QString code, status;
    routine(buffer, code, status);
    EXPECT_EQ(S(code), c.code);
    EXPECT_EQ(S(status), c.status);
    ASSERT_EQ(ArgsOfOnlyCall(function).size(), 1u);
    EXPECT_EQ(FakeBridge::Calls().front().Pointer<char16_t>(0), buffer.data());
  }
}

} // namespace

// Fixes the byte sizes the reader routines hand to the library; VersionBuffer's 8 bytes hold four
// char16_t units.
TEST(UsbIdentity, BufferSizesLeaveOneByteUnshown)
{
  EXPECT_EQ(sizeof(ManufacturerBuffer), 51u);
  EXPECT_EQ(sizeof(DescriptorBuffer), 53u);
  EXPECT_EQ(sizeof(SerialNumberBuffer), 21u);
  EXPECT_EQ(sizeof(FactorySerialNumberBuffer), 17u);
  EXPECT_EQ(sizeof(VersionBuffer), 8u);
}

TEST(UsbIdentity, StringReadersPassTheBufferAndAnswerTheResult)
{
  CheckStringReader(Get_Manufacturer, "GetUsbStringManufacturer");
  CheckStringReader(Get_Descriptor, "GetUsbStringDescriptor");
  CheckStringReader(Get_Ser_Number, "GetSerialNumber");
  CheckStringReader(Get_Fac_Ser_Number, "GetFactorySerialNumber");
}

TEST(UsbIdentity, VersionReadersSucceedOnlyOnZero)
{
  CheckVersionReader(Get_Firmvare_Version, "GetFirmwareVersion");
  CheckVersionReader(Get_Hardvare_Version, "GetHardwareVersion");
}

// Bytes keep their own code point except in 0x80 to 0x9F, which take their Windows-1252
// characters. The five positions that code page leaves undefined, 0x81, 0x8D, 0x8F, 0x90 and 0x9D,
// stay as themselves.
TEST(UsbIdentity, BytesBecomeWindows1252Characters)
{
  const struct {
    uint8_t byte;
    char16_t character;
  } cases[] = {
      {0x41, u'A'},   {0x7F, 0x7F},   {0xE9, u'\u00e9'}, {0xA0, 0xA0},   {0xFF, 0xFF},
      {0x80, 0x20AC}, {0x82, 0x201A}, {0x8A, 0x0160},    {0x99, 0x2122}, {0x9F, 0x0178},
      {0x81, 0x81},   {0x8D, 0x8D},   {0x8F, 0x8F},      {0x90, 0x90},   {0x9D, 0x9D},
      {0x9E, 0x017E}, {0x96, 0x2013},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(AnsiCharacter(c.byte).unicode(), c.character);
  }
}

// IdentityText reads only the first shown bytes and drops every zero among them. A UTF-16 text of
// ASCII letters therefore reads the same as an 8-bit one, and a byte past shown, like '3' in the
// fifth case, is ignored.
TEST(UsbIdentity, IdentityTextKeepsTheNonZeroBytesAmongTheShown)
{
  const struct {
    const char *name;
    std::vector<uint8_t> bytes;
    size_t shown;
    const char16_t *text;
  } cases[] = {
      {"zero byte first", {0, 'A', 0, 0}, 3, u"A"},
      {"8-bit letters", {'A', 'B', 0, 0, 0}, 4, u"AB"},
      {"UTF-16 letters", {'A', 0, 'B', 0, 0}, 4, u"AB"},
      {"all zero", {0, 0, 0}, 2, u""},
      {"byte beyond the shown ones", {'1', '2', '3'}, 2, u"12"},
      {"accent", {'C', 'a', 'f', 0xE9}, 4, u"Caf\u00e9"},
      {"euro", {0x80, '5'}, 2, u"\u20ac5"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IdentityText(c.bytes.data(), c.shown), QString::fromUtf16(c.text));
  }
}

// VersionText stops at the first zero unit, or after the fourth unit when none is zero, so a
// leading zero gives an empty text.
TEST(UsbIdentity, VersionTextEndsAtTheFirstZeroUnitOrAfterFour)
{
  const struct {
    VersionBuffer units;
    const char *text;
  } cases[] = {
      {{u'1', u'.', u'6', 0}, "1.6"},
      {{u'1', u'.', u'2', u'3'}, "1.23"},
      {{u'A', 0, u'B', 0}, "A"},
      {{0, u'1', u'.', u'0'}, ""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(S(VersionText(c.units)), c.text);
  }
}

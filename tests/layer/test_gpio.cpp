/*
 * Tests the GP pin configuration and direction routines against the fake bridge. Get_GP_Pin_Config
 * converts the selector and sends its low byte together with the three arrays of
 * GP_Pin_Config_Buffer. After a non-negative result it decodes the designation, direction and
 * output-value byte of each of the four pins into texts. Set_GP_Pin_Config checks all thirteen
 * texts, converts them pin by pin into that same buffer and sends it, while the direction routines
 * pass the low bytes of their texts as plain arguments. Rejected texts give '-66' and 'NoHEX' with
 * no call, and unconvertible texts throw EConvertError before any call.
 */
#include "FakeBridge.h"
#include "GpPinConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

// Raw bytes for the four pins, laid out as the library places them in the three arrays.
struct Bytes {
  uint8_t designation[4], direction[4], value[4];
};

// GetGpPinConfiguration fills the three arrays it is handed with these bytes.
void ChipReports(const Bytes &bytes, int32_t result = 0)
{
  // Arguments 1 to 3 are the designation, direction and output-value pointers, and the fake copies
  // four bytes into each before returning the result.
  FakeBridge::Fills<uint8_t>("GetGpPinConfiguration", result,
                             {{1, {bytes.designation, bytes.designation + 4}},
                              {2, {bytes.direction, bytes.direction + 4}},
                              {3, {bytes.value, bytes.value + 4}}});
}

struct Read {
  PinTexts designations, directions, values;
  QString code, status;
};

// Each call starts from a fresh Read, so every output begins empty.
Read GetConfig(const QString &selector)
{
  Read read;
  Get_GP_Pin_Config(selector, read.designations, read.directions, read.values, read.code,
                    read.status);
  return read;
}

PinTexts Texts(const char *a, const char *b, const char *c, const char *d)
{
  return {a, b, c, d};
}

// A default-constructed PinTexts, which the outputs must equal after a rejection or a failed call.
const PinTexts Empty{};

// The three addresses a configuration call was handed are the layer's buffer.
void ExpectBufferAddresses(const BridgeCall &call)
{
  // Comparing addresses shows that the library was handed the layer's shared buffer rather than a
  // copy.
  EXPECT_EQ(call.Pointer<uint8_t>(1), GP_Pin_Config_Buffer.Designation);
  EXPECT_EQ(call.Pointer<uint8_t>(2), GP_Pin_Config_Buffer.Direction);
  EXPECT_EQ(call.Pointer<uint8_t>(3), GP_Pin_Config_Buffer.Output_Value);
}

struct DecodeCase {
  const char *what;
  Bytes bytes;
  PinTexts designations, directions, values;
};

// Designation codes decode through a per-pin table. Code 0 is GPIO on every pin, 1 and 2 have a
// name on every pin, 3 has one on GP1 to GP3 and 4 only on GP1; codes without a name show as the
// bare number. Direction and value are decoded only for a GPIO pin and are 'N/A' otherwise.
// Directions 0 and 1 have names and others are bare. The output value is shown only when the
// direction byte is 0, so an input shows 'N/A' and a value of 7 shows as '7'.
const DecodeCase decodeCases[] = {
    {"all zero: GPIO outputs at low level",
     {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
     Texts("0-GPIO", "0-GPIO", "0-GPIO", "0-GPIO"),
     Texts("0-Output", "0-Output", "0-Output", "0-Output"),
     Texts("0-Logic Low", "0-Logic Low", "0-Logic Low", "0-Logic Low")},
    {"code 1 on every pin",
     {{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}},
     Texts("1-SSPND", "1-CLK_OUT", "1-USBCFG", "1-LED_I2C"),
     Texts("N/A", "N/A", "N/A", "N/A"),
     Texts("N/A", "N/A", "N/A", "N/A")},
    {"code 2 on every pin",
     {{2, 2, 2, 2}, {1, 1, 1, 1}, {1, 1, 1, 1}},
     Texts("2-LED_URX", "2-ADC1", "2-ADC2", "2-ADC3"),
     Texts("N/A", "N/A", "N/A", "N/A"),
     Texts("N/A", "N/A", "N/A", "N/A")},
    {"code 3: GP0 lists none",
     {{3, 3, 3, 3}, {0, 0, 0, 0}, {0, 0, 0, 0}},
     Texts("3", "3-LED_UTX", "3-DAC1", "3-DAC2"),
     Texts("N/A", "N/A", "N/A", "N/A"),
     Texts("N/A", "N/A", "N/A", "N/A")},
    {"code 4: only GP1 lists one",
     {{4, 4, 4, 4}, {0, 0, 0, 0}, {0, 0, 0, 0}},
     Texts("4", "4-IOC", "4", "4"),
     Texts("N/A", "N/A", "N/A", "N/A"),
     Texts("N/A", "N/A", "N/A", "N/A")},
    {"codes beyond every table are bare numbers",
     {{5, 255, 0, 0}, {0, 0, 2, 255}, {0, 0, 1, 1}},
     Texts("5", "255", "0-GPIO", "0-GPIO"),
     Texts("N/A", "N/A", "2", "255"),
     Texts("N/A", "N/A", "N/A", "N/A")},
    {"a GPIO input hides its output value",
     {{0, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 1, 7}},
     Texts("0-GPIO", "0-GPIO", "0-GPIO", "0-GPIO"),
     Texts("1-Input", "1-Input", "0-Output", "0-Output"),
     Texts("N/A", "N/A", "1-Logic High", "7")},
};

} // namespace

TEST(GpGetConfig, DecodesEveryPinByItsOwnTable)
{
  for (const DecodeCase &c : decodeCases) {
    SCOPED_TRACE(c.what);
    FakeBridge::Install();
    ChipReports(c.bytes);
    const Read read = GetConfig("1");
    EXPECT_EQ(read.code, "0");
    EXPECT_EQ(read.status, "OK");
    EXPECT_EQ(read.designations, c.designations);
    EXPECT_EQ(read.directions, c.directions);
    EXPECT_EQ(read.values, c.values);
  }
}

TEST(GpGetConfig, PassesTheSelectorsLowByteAndTheBuffer)
{
  const struct {
    const char *selector;
    int64_t sent;
  } cases[] = {{"0", 0}, {"1", 1}, {"$101", 1}, {"256", 0}, {"$1FF", 255}, {"$FFFFFFFF", 255}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.selector);
    FakeBridge::Install();
    GetConfig(c.selector);
    const auto calls = FakeBridge::CallsOf("GetGpPinConfiguration");
    ASSERT_EQ(FakeBridge::Calls().size(), 1u);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0], c.sent);
    ExpectBufferAddresses(calls[0]);
  }
}

TEST(GpGetConfig, RejectedSelectorClearsEverythingWithoutACall)
{
  for (const char *selector : {"", "Which_To_Get", "-1", " 1", "0x1"}) {
    SCOPED_TRACE(selector);
    FakeBridge::Install();
    Read read;
    // Outputs are pre-filled so the test can tell they were cleared to Empty rather than merely
    // left alone.
    read.designations = read.directions = read.values = Texts("x", "x", "x", "x");
    Get_GP_Pin_Config(selector, read.designations, read.directions, read.values, read.code,
                      read.status);
    EXPECT_EQ(read.code, "-66");
    EXPECT_EQ(read.status, "NoHEX");
    EXPECT_EQ(read.designations, Empty);
    EXPECT_EQ(read.directions, Empty);
    EXPECT_EQ(read.values, Empty);
    EXPECT_TRUE(FakeBridge::Calls().empty());
  }
}

TEST(GpGetConfig, OnlyANegativeResultFailsAndThenNoEntryIsShown)
{
  const Bytes gpioHigh = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}};
  const struct {
    int32_t result;
    const char *code, *status;
    bool decoded;
  } cases[] = {{-4, "-4", "FAIL", false},
               {-1, "-1", "FAIL", false},
               {INT32_MIN, "-2147483648", "FAIL", false},
               {3, "3", "OK", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.result);
    FakeBridge::Install();
    // The fake writes the bytes even when the result is negative, so empty outputs show that the
    // routine discards them.
    ChipReports(gpioHigh, c.result);
    const Read read = GetConfig("0");
    EXPECT_EQ(read.code, c.code);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.designations, c.decoded ? Texts("0-GPIO", "0-GPIO", "0-GPIO", "0-GPIO") : Empty);
    EXPECT_EQ(read.values,
              c.decoded ? Texts("1-Logic High", "1-Logic High", "1-Logic High", "1-Logic High")
                        : Empty);
  }
}

TEST(GpGetConfig, SelectorThatIsNoNumberStopsBeforeTheCall)
{
  FakeBridge::Install();
  // '1A' passes the check, so the throw comes from conversion and nothing reaches the library.
  EXPECT_THROW(GetConfig("1A"), EConvertError);
  EXPECT_TRUE(FakeBridge::Calls().empty());
}

namespace {

// Thirteen texts in the routine's parameter order: selector, designations, directions, values.
struct SetTexts {
  QString selector = "1";
  // These defaults exercise conversion. '$104' is 260 and '256' is 256, sent as 4 and 0; '$1FF'
  // and '$FFFFFFFF' become 255; '007' becomes 7.
  PinTexts designations = Texts("0", "$104", "256", "$1FF");
  PinTexts directions = Texts("0", "1", "2", "$FFFFFFFF");
  PinTexts values = Texts("1", "0", "007", "$0");

  // Indexes the thirteen texts in parameter order: 0 is the selector, 1 to 4 are designations, 5
  // to 8 directions and 9 to 12 values, each group indexed by pin (i - 1) % 4. Index 6 is
  // therefore GP1's direction and index 9 is GP0's output value.
  QString &operator[](int i)
  {
    if (i == 0)
      return selector;
    PinTexts &group = i <= 4 ? designations : i <= 8 ? directions : values;
    return group[(i - 1) % 4];
  }
};

struct Answer {
  QString code, status;
};

Answer SetConfig(const SetTexts &texts)
{
  // Outputs start as 'x' and 'y' so that outputs the routine never wrote can be detected.
  Answer answer{"x", "y"};
  Set_GP_Pin_Config(texts.selector, texts.designations, texts.directions, texts.values, answer.code,
                    answer.status);
  return answer;
}

} // namespace

TEST(GpSetConfig, SendsTheLowByteOfEveryTextThroughTheBuffer)
{
  FakeBridge::Install();
  Bytes sent{};
  // The answer copies the buffer while the call is in progress, capturing exactly what the library
  // was handed.
  FakeBridge::Answers("SetGpPinConfiguration", [&sent](const BridgeCall &call) {
    std::memcpy(sent.designation, call.Pointer<uint8_t>(1), 4);
    std::memcpy(sent.direction, call.Pointer<uint8_t>(2), 4);
    std::memcpy(sent.value, call.Pointer<uint8_t>(3), 4);
    return 0;
  });
  SetTexts texts;
  texts.selector = "$101";
  const Answer answer = SetConfig(texts);
  EXPECT_EQ(answer.code, "0");
  EXPECT_EQ(answer.status, "OK");
  const auto calls = FakeBridge::CallsOf("SetGpPinConfiguration");
  ASSERT_EQ(FakeBridge::Calls().size(), 1u);
  ASSERT_EQ(calls.size(), 1u);
  // '$101' converts to 257, whose low byte is 1.
  EXPECT_EQ(calls[0].args[0], 1);
  ExpectBufferAddresses(calls[0]);
  // The expected bytes follow from the SetTexts defaults: designations 0, 4, 0, 255; directions 0,
  // 1, 2, 255; values 1, 0, 7, 0.
  const uint8_t designations[] = {0, 4, 0, 255}, directions[] = {0, 1, 2, 255},
                values[] = {1, 0, 7, 0};
  EXPECT_EQ(0, std::memcmp(sent.designation, designations, 4));
  EXPECT_EQ(0, std::memcmp(sent.direction, directions, 4));
  EXPECT_EQ(0, std::memcmp(sent.value, values, 4));
}

TEST(GpSetConfig, OnlyANegativeResultFails)
{
  const struct {
    int32_t result;
    const char *code, *status;
  } cases[] = {{0, "0", "OK"}, {2, "2", "OK"}, {-2, "-2", "FAIL"}, {-4, "-4", "FAIL"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.result);
    FakeBridge::Install();
    FakeBridge::Answers("SetGpPinConfiguration", c.result);
    const Answer answer = SetConfig(SetTexts{});
    EXPECT_EQ(answer.code, c.code);
    EXPECT_EQ(answer.status, c.status);
  }
}

TEST(GpSetConfig, AnyOneRejectedTextBlocksTheSetAndLeavesTheBuffer)
{
  // Each of the thirteen texts gets every bad text in turn: empty, a non-hex letter, a sign and a
  // name.
  for (int i = 0; i < 13; ++i) {
    for (const char *bad : {"", "G", "-1", "PinDes1"}) {
      SCOPED_TRACE(testing::Message() << "text " << i << " = '" << bad << "'");
      FakeBridge::Install();
      // The buffer is filled with Unwritten first, so any byte the routine wrote before rejecting
      // would show.
      std::memset(&GP_Pin_Config_Buffer, Unwritten, sizeof GP_Pin_Config_Buffer);
      SetTexts texts;
      texts[i] = bad;
      const Answer answer = SetConfig(texts);
      EXPECT_EQ(answer.code, "-66");
      EXPECT_EQ(answer.status, "NoHEX");
      EXPECT_TRUE(FakeBridge::Calls().empty());
      for (uint8_t byte : GP_Pin_Config_Buffer.Designation)
        EXPECT_EQ(byte, Unwritten);
      for (uint8_t byte : GP_Pin_Config_Buffer.Output_Value)
        EXPECT_EQ(byte, Unwritten);
    }
  }
}

TEST(GpSetConfig, ConversionRunsPinByPinAndNamesTheFirstFailure)
{
  // Text n of the thirteen becomes "nA": it passes the check but is no number.
  const struct {
    int first, second;
    const char *named;
  } cases[] = {
      {0, 1, "0A"},   // the selector before everything
      {9, 2, "9A"},   // GP0's output value before GP1's designation
      {6, 10, "6A"},  // GP1's direction before GP1's output value
      {12, 8, "8A"},  // GP3's direction before GP3's output value
      {12, 12, "12A"} // the last text alone
  };
  // Conversion takes the selector first, then for each pin its designation, direction and output
  // value. Of two unconvertible texts, the one earlier in that order is named, whatever their
  // indices.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.named);
    FakeBridge::Install();
    SetTexts texts;
    texts[c.first] = QStringLiteral("%1A").arg(c.first);
    texts[c.second] = QStringLiteral("%1A").arg(c.second);
    try {
      SetConfig(texts);
      ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError &error) {
      EXPECT_EQ(error.Message(), QStringLiteral("'%1' ist kein gültiger Integerwert").arg(c.named));
    }
    // Conversion fails before anything is sent.
    EXPECT_TRUE(FakeBridge::Calls().empty());
  }
}

namespace {

Answer GetDir(const QString &selector, const QString &pin)
{
  Answer answer{"x", "y"};
  Get_GP_Pin_Dir(selector, pin, answer.code, answer.status);
  return answer;
}

Answer SetDir(const QString &selector, const QString &pin, const QString &direction)
{
  Answer answer{"x", "y"};
  Set_GP_Pin_Dir(selector, pin, direction, answer.code, answer.status);
  return answer;
}

} // namespace

TEST(GpPinDir, GetMapsOnlyZeroAndOneToADirection)
{
  const struct {
    int32_t result;
    const char *code, *status;
  } cases[] = {{0, "0", "Output"}, {1, "1", "Input"},  {2, "2", "FAIL"},
               {-4, "-4", "FAIL"}, {-1, "-1", "FAIL"}, {256, "256", "FAIL"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.result);
    FakeBridge::Install();
    FakeBridge::Answers("GetGpPinDirection", c.result);
    const Answer answer = GetDir("1", "2");
    EXPECT_EQ(answer.code, c.code);
    EXPECT_EQ(answer.status, c.status);
  }
}

TEST(GpPinDir, PassLowBytesInOrder)
{
  FakeBridge::Install();
  GetDir("$101", "259");
  SetDir("256", "$103", "$1FF");
  const auto &calls = FakeBridge::Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].name, "GetGpPinDirection");
  // '$101' and '259' send 1 and 3, and the set sends 0, 3 and 255 from '256', '$103' and '$1FF'.
  EXPECT_EQ(calls[0].args, (std::vector<int64_t>{1, 3}));
  EXPECT_EQ(calls[1].name, "SetGpPinDirection");
  EXPECT_EQ(calls[1].args, (std::vector<int64_t>{0, 3, 255}));
}

TEST(GpPinDir, SetFailsOnlyOnANegativeResult)
{
  const struct {
    int32_t result;
    const char *code, *status;
  } cases[] = {{0, "0", "OK"}, {1, "1", "OK"}, {-2, "-2", "FAIL"}, {-4, "-4", "FAIL"}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.result);
    FakeBridge::Install();
    FakeBridge::Answers("SetGpPinDirection", c.result);
    const Answer answer = SetDir("1", "0", "1");
    EXPECT_EQ(answer.code, c.code);
    EXPECT_EQ(answer.status, c.status);
  }
}

TEST(GpPinDir, AnyRejectedTextMeansNoCall)
{
  // The fake is installed once, so the final check covers every get and set below.
  FakeBridge::Install();
  const Answer rejected{"-66", "NoHEX"};
  for (const auto &[selector, pin] :
       {std::pair{"", "0"}, {"1", ""}, {"Which_To_Get", "0"}, {"1", "GPin_Num"}, {"1", "-1"}}) {
    SCOPED_TRACE(testing::Message() << "get '" << selector << "' '" << pin << "'");
    const Answer answer = GetDir(selector, pin);
    EXPECT_EQ(answer.code, rejected.code);
    EXPECT_EQ(answer.status, rejected.status);
  }
  const struct {
    const char *selector, *pin, *direction;
  } setCases[] = {{"", "0", "0"},         {"1", "", "0"},
                  {"1", "0", ""},         {"Wich_To_Set", "0", "0"},
                  {"1", "SPin_Num", "0"}, {"1", "0", "SPin_Dir"}};
  for (const auto &c : setCases) {
    SCOPED_TRACE(testing::Message()
                 << "set '" << c.selector << "' '" << c.pin << "' '" << c.direction << "'");
    const Answer answer = SetDir(c.selector, c.pin, c.direction);
    EXPECT_EQ(answer.code, rejected.code);
    EXPECT_EQ(answer.status, rejected.status);
  }
  EXPECT_TRUE(FakeBridge::Calls().empty());
}

TEST(GpPinDir, TextsThatAreNoNumberStopBeforeTheCall)
{
  FakeBridge::Install();
  // '1$2' puts '$' in the middle of the text, which passes the check but cannot convert.
  EXPECT_THROW(GetDir("1", "1$2"), EConvertError);
  // 'A' passes the check as a hex letter but has no '$', so conversion throws.
  EXPECT_THROW(SetDir("1", "0", "A"), EConvertError);
  EXPECT_TRUE(FakeBridge::Calls().empty());
}

// Every layer routine against a recording fake table whose answers and buffer contents the
// fuzzer chooses. Each run picks one routine, fuzzer-made input texts and answers, and holds
// the outcome against what the routine must do:
// - a rejected input gives "-66" and "NoHEX" and no bridge call;
// - a conversion error comes only after every input passed the check, names the first text
//   in conversion order that is no number, and comes before any bridge call;
// - the bridge sees the converted values (whole or as their low byte), I2C counts stay
//   within 0 to 1024, and the routines read and fill no byte or entry beyond the 1024th
//   (every buffer and the data texts sit in exactly-sized heap blocks for ASan);
// - every code text is the decimal of what the routine's rule names, every status and
//   decoded text is the one its table gives.
#include "Bridge.h"
#include "DeviceAccess.h"
#include "NotationModel.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

// The provider of the current run, set by LLVMFuzzerTestOneInput before any routine runs and reset
// after it; every fake and every input maker draws from it, so the order in which they consume
// data is part of what one input means.
FuzzedDataProvider *input = nullptr;
// Name printed by CHECK; each driver sets it before running its routine.
const char *routine = "";

// Aborts with file, line, the failed condition and the current routine, so the fuzzer keeps the
// input as a crash; the do-while lets the macro stand as one statement after an unbraced if or
// for.
#define CHECK(condition)                                                                           \
  do {                                                                                             \
    if (!(condition)) {                                                                            \
      std::fprintf(stderr, "%s:%d: %s fails in %s\n", __FILE__, __LINE__, #condition, routine);    \
      std::abort();                                                                                \
    }                                                                                              \
  } while (0)

// ---- The fake table -------------------------------------------------------------------------

struct Call {
  // The bridge function name as given to Record, compared by OnlyCall and GetVidPid.
  std::string name;
  std::vector<int64_t> args;  // integer arguments as passed; pointers are left out
  int32_t result = 0;         // what the fake answered
  std::vector<uint8_t> sent;  // bytes the routine handed over to be read
  std::vector<uint8_t> given; // bytes the fake wrote into the routine's buffer
};
// The bridge calls of the current routine, in call order; Run empties it first, so each driver's
// checks see only its own routine's calls.
std::vector<Call> calls;

// Codes that decode tables and failure rules turn on, more often than plain random ones.
int32_t Answer()
{
  static const int32_t codes[] = {0,   1,   2,  3,  4,  5,  7,  31, 49,  50,        255,
                                  256, 257, -1, -2, -3, -4, -5, -6, -66, INT32_MIN, INT32_MAX};
  // One fresh byte per answer. When the data have run out, the provider yields 0 here, so the
  // answer is codes[0].
  const uint8_t pick = input->ConsumeIntegral<uint8_t>();
  // Each listed code is taken for two of the 256 pick values, 44 in all; pick 30, for example,
  // gives codes[30 % 22], which is 49. The other 212 pick values draw a whole fresh int32.
  if (pick < 2 * std::size(codes))
    return codes[pick % std::size(codes)];
  return input->ConsumeIntegral<int32_t>();
}

// Fills a buffer to its documented size; once the data run out, with a non-zero pattern.
std::vector<uint8_t> Fill(void *buffer, size_t bytes)
{
  // ConsumeBytes may return fewer bytes than asked when the data run short; the resize pads with
  // 0xA5, so the buffer is always wholly written and the returned copy matches it byte for byte.
  std::vector<uint8_t> given = input->ConsumeBytes<uint8_t>(bytes);
  given.resize(bytes, 0xA5);
  // Writes exactly `bytes` bytes. If the routine's buffer is smaller, the heap block the drivers
  // allocate ends first and ASan reports the write.
  std::memcpy(buffer, given.data(), bytes);
  return given;
}

// Copies what a routine hands to the bridge. Reading all `bytes` makes a source buffer that is too
// short show up as an overread.
std::vector<uint8_t> Take(const void *buffer, size_t bytes)
{
  const auto *begin = static_cast<const uint8_t *>(buffer);
  return std::vector<uint8_t>(begin, begin + bytes);
}

// Pointer arguments are dropped at compile time, so args holds only the integer parameters, in
// order, each widened to int64_t; OnlyCall compares against exactly this list.
template <typename T> void AddArg(std::vector<int64_t> &args, T value)
{
  if constexpr (!std::is_pointer_v<T>)
    args.push_back(int64_t(value));
}

// Answer draws the result at the moment of the call, so results consume data in call order. The
// returned reference holds only until the next Record pushes, so each fake finishes with it first.
Call &Record(const char *name)
{
  calls.push_back(Call{name, {}, Answer(), {}, {}});
  return calls.back();
}

// Every function records its integer arguments and answers a fuzzer-chosen result; those
// with buffers are replaced below by fakes that also read or fill them.
#define FUZZ_FAKE(name, params, arguments)                                                         \
  int32_t Fake_##name params                                                                       \
  {                                                                                                \
    Call &call = Record(#name);                                                                    \
    std::apply([&call](auto... a) { (AddArg(call.args, a), ...); }, std::make_tuple arguments);    \
    return call.result;                                                                            \
  }
// Defines one Fake_ function per entry of the BRIDGE_FUNCTIONS list. Each entry's parameter list
// becomes the fake's signature, and its argument list becomes the tuple fed to AddArg.
BRIDGE_FUNCTIONS(FUZZ_FAKE)
#undef FUZZ_FAKE

template <size_t Bytes> int32_t FillString(const char *name, uint8_t *buffer)
{
  // The template size is the number of bytes written. Identity requires it to equal the panel
  // buffer's size, since call.given must hold exactly buffer->size() bytes.
  Call &call = Record(name);
  call.given = Fill(buffer, Bytes);
  return call.result;
}

int32_t FillVersion(const char *name, char16_t *buffer)
{
  Call &call = Record(name);
  // Four UTF-16 units, eight bytes. Version reads the result back from the routine's own buffer
  // rather than from given.
  call.given = Fill(buffer, 4 * sizeof(char16_t));
  return call.result;
}

void InstallFakes()
{
// Points each listed member of Bridge at its recording fake. Any buffer function that is also in
// the list is assigned again below, and the later assignment is the one in force.
#define FUZZ_INSTALL(name, params, args) Bridge.name = &Fake_##name;
  BRIDGE_FUNCTIONS(FUZZ_INSTALL)
#undef FUZZ_INSTALL
  Bridge.GetUsbStringManufacturer = [](uint8_t *b) {
    // The sizes 51, 53, 21 and 17 are each one byte more than the count Identity shows for that
    // function: 50, 52, 20 and 16.
    return FillString<51>("GetUsbStringManufacturer", b);
  };
  Bridge.GetUsbStringDescriptor = [](uint8_t *b) {
    return FillString<53>("GetUsbStringDescriptor", b);
  };
  Bridge.GetSerialNumber = [](uint8_t *b) { return FillString<21>("GetSerialNumber", b); };
  Bridge.GetFactorySerialNumber = [](uint8_t *b) {
    return FillString<17>("GetFactorySerialNumber", b);
  };
  Bridge.GetFirmwareVersion = [](char16_t *b) { return FillVersion("GetFirmwareVersion", b); };
  Bridge.GetHardwareVersion = [](char16_t *b) { return FillVersion("GetHardwareVersion", b); };
  Bridge.GetAdcData = [](uint16_t *values) {
    Call &call = Record("GetAdcData");
    // Three 16-bit readings in six bytes; AdcData rebuilds each reading from two of them, low byte
    // first.
    call.given = Fill(values, 3 * sizeof(uint16_t));
    return call.result;
  };
  Bridge.GetGpPinConfiguration = [](uint8_t selector, uint8_t *d, uint8_t *di, uint8_t *v) {
    Call &call = Record("GetGpPinConfiguration");
    // Set by hand in place of what AddArg would build: only the selector, since the other three
    // parameters are pointers.
    call.args = {selector};
    // Fills four bytes each, designations first, then directions, then values. The resulting 12
    // bytes in given are what GetGpPinConfig reads at b[pin], b[4 + pin] and b[8 + pin].
    for (uint8_t *field : {d, di, v}) {
      const std::vector<uint8_t> bytes = Fill(field, 4);
      call.given.insert(call.given.end(), bytes.begin(), bytes.end());
    }
    return call.result;
  };
  Bridge.SetGpPinConfiguration = [](uint8_t selector, uint8_t *d, uint8_t *di, uint8_t *v) {
    Call &call = Record("SetGpPinConfiguration");
    call.args = {selector};
    // Same layout as the getter, sent[4 * field + pin], which SetGpPinConfig compares with the
    // converted texts.
    for (const uint8_t *field : {d, di, v}) {
      const std::vector<uint8_t> bytes = Take(field, 4);
      call.sent.insert(call.sent.end(), bytes.begin(), bytes.end());
    }
    return call.result;
  };
  Bridge.WriteI2cData = [](uint8_t address, uint8_t *data, int32_t count, int32_t speed) {
    Call &call = Record("WriteI2cData");
    call.args = {address, count, speed};
    // Checked before Take, so a count outside the range aborts here rather than reading past the
    // buffer or sizing a vector from a negative count.
    CHECK(count >= 0 && count <= I2C_Transfer_Limit);
    // Exactly count bytes: a count of 3 reads data[0] to data[2]. WriteI2c compares each with the
    // low byte of the matching entry's value.
    call.sent = Take(data, size_t(count));
    return call.result;
  };
  // A hostile library fills the whole buffer, whatever the count.
  Bridge.ReadI2cData = [](uint8_t address, uint8_t *data, int32_t count, int32_t speed) {
    Call &call = Record("ReadI2cData");
    call.args = {address, count, speed};
    CHECK(count >= 0 && count <= I2C_Transfer_Limit);
    // Writes the full limit whatever the count, 1024 bytes even for a count of 2. ReadI2c can then
    // check that entries from the count onward stay empty, and ASan sees whether the buffer really
    // holds the limit.
    call.given = Fill(data, I2C_Transfer_Limit);
    return call.result;
  };
}

// ---- Inputs ---------------------------------------------------------------------------------

std::u16string U16(const QString &text)
{
  return text.toStdU16String();
}

QString Q(const std::u16string &text)
{
  // Unit for unit, so lone surrogates, zero units and a leading byte-order mark survive as they
  // are, matching the std::u16string the model is given.
  return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

QString Text()
{
  // A listed text is taken when pick is below three times the list size, each entry for three pick
  // values; every other pick builds a random text.
  static const char16_t *const nasty[] = {
      u"",           u"0",      u"1",         u"2",         u"3",           u"4",
      u"7",          u"$",      u"$$1",       u"1$2",       u"12$",         u"1A",
      u"FF",         u"$1A",    u"$1a",       u"-1",        u"+1",          u" 5",
      u"0x12",       u"12h",    u"$FFFFFFFF", u"$80000000", u"$7FFFFFFF",   u"2147483647",
      u"2147483648", u"1024",   u"1025",      u"$400",      u"$401",        u"$100",
      u"$1FF",       u"300",    u"256",       u"$101",      u"$103",        u"01A2FF",
      u"$1A2",       u"50",     u"$50",       u"$48",       u"100000",      u"$186A0",
      u"New_VID",    u"\u00E4", u"\uFF11",    u"\xD800",    u"000000000007"};
  const uint8_t pick = input->ConsumeIntegral<uint8_t>();
  if (pick < 3 * std::size(nasty))
    return Q(nasty[pick % std::size(nasty)]);
  // Mostly characters that pass the check, so that conversions and calls are reached.
  static const char16_t alphabet[] = u"$0123456789ABCDEFabcdef$00000FFF-x G";
  std::u16string text;
  // Zero to fourteen units, so the empty text occurs, and so do texts longer than the four units
  // SetVidPid keeps.
  const size_t length = input->ConsumeIntegralInRange<size_t>(0, 14);
  for (size_t i = 0; i < length; ++i) {
    const uint8_t c = input->ConsumeIntegral<uint8_t>();
    // A byte below 240 picks alphabet[c % 36], with the terminator left out, so 37 gives '0'.
    // Bytes 240 to 255 give units 0x2330 to 0x255B, characters outside the alphabet.
    text += c < 240 ? alphabet[c % (std::size(alphabet) - 1)] : char16_t(0x80 + c * 37);
  }
  return Q(text);
}

// ---- What a routine must do -----------------------------------------------------------------

enum class Path { Rejected, NoNumber, Bridge };

struct Expectation {
  // Left as Bridge when every text is accepted and converts.
  Path path = Path::Bridge;
  QString failing;             // the text named in the conversion error
  std::vector<int32_t> values; // the converted values, in conversion order
};

// Checks every text of `checked` before converting any of `converted`, so a rejection wins over a
// conversion error even when the bad number comes first. Conversion stops at the first text that
// is no number. The two lists are alike in most drivers but differ in order or form in SetVidPid
// and SetGpPinConfig.
Expectation Expect(const std::vector<QString> &checked, const std::vector<QString> &converted)
{
  Expectation e;
  for (const QString &text : checked)
    if (!model::Accepted(U16(text))) {
      e.path = Path::Rejected;
      return e;
    }
  for (const QString &text : converted) {
    // Converted in list order, so values[i] belongs to converted[i] up to the first failure.
    const std::optional<int32_t> value = model::Convert(U16(text));
    if (!value) {
      e.path = Path::NoNumber;
      e.failing = text;
      return e;
    }
    e.values.push_back(*value);
  }
  return e;
}

// Runs the routine; answers the conversion error's message, if one was raised.
std::optional<QString> Run(const std::function<void()> &call)
{
  // Empties calls first, so OnlyCall and the size checks count only this routine's calls.
  calls.clear();
  try {
    call();
  } catch (const EConvertError &error) {
    // Only EConvertError is caught. Any other exception propagates out of the fuzz entry and ends
    // the process.
    return error.Message();
  }
  return std::nullopt;
}

// An output the routine leaves alone: keeps what the caller passed (USB routines), or is
// the empty text (routines that empty their outputs on entry).
const QString Untouched = QStringLiteral("\x01untouched");

QString Dec(int64_t value)
{
  return Q(model::Decimal(value));
}

int64_t Byte(int32_t value)
{
  // The low eight bits of the two's-complement value: 0x1A2 gives 0xA2 (162) and -1 gives 255.
  // Used where the expected bridge argument is a byte.
  return value & 0xFF;
}

// The common part of every routine with inputs: rejection, conversion error, or the call.
// Answers true when the bridge path was taken and the caller goes on checking it.
bool Settle(const Expectation &e, const std::optional<QString> &error, const QString &code,
            const QString &status, const std::vector<const QString *> &others, bool clears)
{
  // What Settle expects outputs to hold off the bridge path: empty for routines that clear them on
  // entry, otherwise the Untouched marker the driver put in.
  const QString left = clears ? QString() : Untouched;
  switch (e.path) {
  case Path::Rejected:
    CHECK(!error);
    CHECK(code == QStringLiteral("-66"));
    CHECK(status == QStringLiteral("NoHEX"));
    // A refused text must stop the routine before any bridge function is reached.
    CHECK(calls.empty());
    for (const QString *other : others)
      CHECK(*other == left);
    return false;
  case Path::NoNumber:
    CHECK(error);
    // The message must be the model's for the first failing text in conversion order, not for any
    // other bad text among the inputs.
    CHECK(U16(*error) == model::Message(U16(e.failing)));
    CHECK(calls.empty());
    // Unlike rejection, a conversion error sets neither code nor status.
    CHECK(code == left && status == left);
    for (const QString *other : others)
      CHECK(*other == left);
    return false;
  case Path::Bridge:
    CHECK(!error);
    // Only the absence of an error is checked here; the caller goes on to check the call and the
    // outputs.
    return true;
  }
  return false;
}

// One bridge call of the named function with these integer arguments; answers it.
const Call &OnlyCall(const char *name, const std::vector<int64_t> &args)
{
  // Exactly one call: a second call, or none, aborts.
  CHECK(calls.size() == 1);
  CHECK(calls[0].name == name);
  CHECK(calls[0].args == args);
  return calls[0];
}

QString OkFail(bool failed)
{
  return failed ? QStringLiteral("FAIL") : QStringLiteral("OK");
}

// ---- The routines ---------------------------------------------------------------------------

using Rule = std::function<QString(int32_t)>;
// Used by most setters and getters: only a negative result is "FAIL".
const Rule NegativeFails = [](int32_t r) { return OkFail(r < 0); };
const Rule NonZeroFails = [](int32_t r) { return OkFail(r != 0); };

// A routine without inputs: one call, code text the result, status by the rule.
void NoInput(const char *name, void (*layer)(QString &, QString &), const char *bridge,
             const Rule &rule)
{
  routine = name;
  QString code = Untouched, status = Untouched;
  // A routine without inputs must never raise a conversion error.
  CHECK(!Run([&] { layer(code, status); }));
  // No integer arguments are expected.
  const Call &call = OnlyCall(bridge, {});
  CHECK(code == Dec(call.result));
  CHECK(status == rule(call.result));
}

// A routine whose inputs are all checked, then converted in order and passed as arguments
// (whole, or as low bytes where `bytes` says so); code text the result, status by the rule.
void Inputs(const char *name, const std::vector<QString> &texts,
            const std::function<void(QString &, QString &)> &layer, const char *bridge,
            const std::vector<bool> &bytes, const Rule &rule, bool clears = true)
{
  routine = name;
  QString code = Untouched, status = Untouched;
  // The same list is checked and converted, so the first refused text decides, and conversion
  // order is the order of the texts.
  const Expectation e = Expect(texts, texts);
  if (!Settle(e, Run([&] { layer(code, status); }), code, status, {}, clears))
    return;
  std::vector<int64_t> args;
  // bytes[i] says whether argument i is compared as its low byte. With converted values 0x1A2 and
  // 3 under {true, true}, for example, the expected arguments are 162 and 3.
  for (size_t i = 0; i < e.values.size(); ++i)
    args.push_back(bytes[i] ? Byte(e.values[i]) : e.values[i]);
  // On the bridge path e.values has one entry per text, so `bytes` needs at least that many flags.
  const Call &call = OnlyCall(bridge, args);
  CHECK(code == Dec(call.result));
  CHECK(status == rule(call.result));
}

QString Hex4(int32_t value)
{
  char text[16];
  // "%04X" sets a minimum of four digits, so 0x4D8 gives "04D8", while -1, seen as 0xFFFFFFFF,
  // gives all eight.
  std::snprintf(text, sizeof text, "%04X", unsigned(uint32_t(value)));
  return QString::fromLatin1(text);
}

// A 0-or-1 setting: "-1" and "FAIL" for any other value; the rule of a non-zero result.
void Switch(const char *name, void (*layer)(QString, QString &, QString &), const char *bridge,
            bool byte, const char *off, const char *on, bool positiveFails)
{
  routine = name;
  const QString value = Text();
  QString code = Untouched, status = Untouched;
  const Expectation e = Expect({value}, {value});
  // These routines do not clear their outputs, hence false.
  if (!Settle(e, Run([&] { layer(value, code, status); }), code, status, {}, false))
    return;
  const int32_t v = e.values[0];
  // Any other converted value, such as 2 or -1, is refused with no bridge call.
  if (v != 0 && v != 1) {
    CHECK(calls.empty());
    CHECK(code == QStringLiteral("-1") && status == QStringLiteral("FAIL"));
    return;
  }
  // Since v is 0 or 1, the low byte and the whole value are the same number; `byte` only selects
  // which form is recorded.
  const Call &call = OnlyCall(bridge, {byte ? Byte(v) : v});
  if (call.result == 0) {
    CHECK(code == QStringLiteral("0"));
    // The status names the setting asked for, `on` for 1 and `off` for 0.
    CHECK(status == QString::fromLatin1(v == 1 ? on : off));
  } else if (call.result < 0 || positiveFails) {
    CHECK(code == Dec(call.result) && status == QStringLiteral("FAIL"));
  } else {
    // A positive result with positiveFails false sets neither output.
    CHECK(code == Untouched && status == Untouched);
  }
}

// A getter whose status decodes 0, 1 and 2-or-more; a negative result is "FAIL".
void Decoded(const char *name, const std::function<void(QString &, QString &)> &layer,
             const char *bridge, const QString &zero, const QString &one, const QString &more)
{
  routine = name;
  QString code = Untouched, status = Untouched;
  CHECK(!Run([&] { layer(code, status); }));
  const Call &call = OnlyCall(bridge, {});
  CHECK(code == Dec(call.result));
  const int32_t r = call.result;
  // A result of 5 gives `more` and -3 gives "FAIL"; callers pass Untouched as `more` where such a
  // result must leave the status as it was.
  CHECK(status == (r < 0 ? QStringLiteral("FAIL") : r == 0 ? zero : r == 1 ? one : more));
}

// The characters a byte buffer shows: every non-zero byte among the first `shown`, a byte
// below 0x80 or from 0xA0 on as the character of the same value.
void IdentityShown(const std::vector<uint8_t> &bytes, size_t shown)
{
  const QString text = IdentityText(bytes.data(), shown);
  qsizetype at = 0;
  // Walks the shown bytes, skips zeros and moves through the text once per non-zero byte. Bytes
  // 0x80 to 0x9F are counted but not compared, so bytes 41 00 90 E4 give a three-character text
  // whose first character is 'A' and whose third is U+00E4.
  for (size_t i = 0; i < shown; ++i) {
    if (bytes[i] == 0)
      continue;
    CHECK(at < text.size());
    if (bytes[i] < 0x80 || bytes[i] >= 0xA0)
      CHECK(text[at].unicode() == bytes[i]);
    ++at;
  }
  // No characters beyond those counted.
  CHECK(at == text.size());
}

template <typename Buffer>
void Identity(const char *name, void (*layer)(Buffer &, QString &), const char *bridge,
              size_t shown)
{
  routine = name;
  // Exactly the size the panel uses, on the heap, so that ASan sees a byte too many.
  auto buffer = std::make_unique<Buffer>();
  QString code = Untouched;
  // These routines take no text, so no conversion error may occur.
  CHECK(!Run([&] { layer(*buffer, code); }));
  const Call &call = OnlyCall(bridge, {});
  CHECK(code == Dec(call.result));
  // Ties the fake's fill size to the panel's buffer type.
  CHECK(call.given.size() == buffer->size());
  // Only the first `shown` bytes reach the text, one less than the fake filled in every driver
  // below.
  IdentityShown(call.given, shown);
}

void Version(const char *name, void (*layer)(VersionBuffer &, QString &, QString &),
             const char *bridge)
{
  routine = name;
  // On the heap like Identity's buffer, so a fill longer than VersionBuffer is caught by ASan.
  auto buffer = std::make_unique<VersionBuffer>();
  QString code = Untouched, status = Untouched;
  CHECK(!Run([&] { layer(*buffer, code, status); }));
  const Call &call = OnlyCall(bridge, {});
  CHECK(code == Dec(call.result));
  // "OK" only for a zero result; any other result, even a positive one, gives "FAIL".
  CHECK(status == OkFail(call.result != 0));
  QString expected;
  // Units up to the first zero, read back from the buffer the routine was given.
  for (const char16_t unit : *buffer) {
    if (unit == 0)
      break;
    expected += QChar(unit);
  }
  CHECK(VersionText(*buffer) == expected);
  CHECK(expected.size() <= 4);
}

void GetVidPid()
{
  routine = "Get_VID_PID";
  QString vid = Untouched, pid = Untouched, code = Untouched;
  CHECK(!Run([&] { Get_VID_PID(vid, pid, code); }));
  CHECK(!calls.empty() && calls[0].name == "GetUsbVid");
  // A negative VID result ends the routine before the PID is asked for.
  if (calls[0].result < 0) {
    CHECK(calls.size() == 1);
    CHECK(vid == QStringLiteral("FAIL") && pid == QStringLiteral("FAIL"));
    CHECK(code == QStringLiteral("-66"));
    return;
  }
  CHECK(calls.size() == 2 && calls[1].name == "GetUsbPid");
  // Results 0x4D8 and 0xDD give "04D8" and "00DD". The PID result is shown this way even when it
  // is negative.
  CHECK(vid == Hex4(calls[0].result) && pid == Hex4(calls[1].result));
  CHECK(code == QStringLiteral("0"));
}

void SetVidPid()
{
  routine = "Set_VID_PID";
  const QString vid = Text(), pid = Text();
  QString code = Untouched, status = Untouched;
  // Only the first four units of each text take part, so "04D8xyz" becomes "04D8".
  const QString vidCut = vid.left(4), pidCut = pid.left(4);
  // The cut texts are checked bare but converted with a '$' in front, so "04D8" is converted as
  // "$04D8", and a conversion error names the prefixed text.
  const Expectation e = Expect({vidCut, pidCut}, {u'$' + vidCut, u'$' + pidCut});
  if (!Settle(e, Run([&] { Set_VID_PID(vid, pid, code, status); }), code, status, {}, false))
    return;
  // Both values whole, VID first.
  const Call &call = OnlyCall("SetUsbVidPid", {e.values[0], e.values[1]});
  CHECK(code == Dec(call.result));
  // Only results 0 and -4 set the status; any other result leaves it as passed in.
  CHECK(status == (call.result == 0    ? QStringLiteral("OK")
                   : call.result == -4 ? QStringLiteral("FAIL")
                                       : Untouched));
}

void ConnectionStatus()
{
  routine = "Get_Connection_Status";
  QString connection = Untouched, code = Untouched;
  CHECK(!Run([&] { Get_Connection_Status(connection, code); }));
  const Call &call = OnlyCall("GetConnectionStatus", {});
  // Only the low byte counts: a result of 257 (0x101) reads as connected, 256 does not.
  const bool connected = (call.result & 0xFF) == 1;
  CHECK(connection == (connected ? QStringLiteral("CON") : QStringLiteral("NO CON")));
  CHECK(code == (connected ? QStringLiteral("0") : QStringLiteral("-66")));
}

void DeviceCount()
{
  routine = "Get_Device_Count";
  QString count;
  CHECK(!Run([&] { count = Get_Device_Count(); }));
  CHECK(count == Dec(OnlyCall("GetDevCount", {}).result));
}

// Get_Clock_Pin_Div_Val and Get_Cl_Pin_Duty_Cycle: a selector, and a third text decoded from
// a non-negative result.
void SelectorWithThird(const char *name, void (*layer)(QString, QString &, QString &, QString &),
                       const char *bridge,
                       const std::function<void(int32_t, const QString &)> &third)
{
  routine = name;
  const QString selector = Text();
  QString code = Untouched, status = Untouched, extra = Untouched;
  const Expectation e = Expect({selector}, {selector});
  // The third text goes into `others` with clears true, so rejection and conversion errors must
  // empty it along with code and status.
  if (!Settle(e, Run([&] { layer(selector, code, status, extra); }), code, status, {&extra}, true))
    return;
  const Call &call = OnlyCall(bridge, {e.values[0]});
  CHECK(code == Dec(call.result));
  CHECK(status == OkFail(call.result < 0));
  // A failed call leaves the third text empty; otherwise `third` decodes it from the result.
  if (call.result < 0)
    CHECK(extra.isEmpty());
  else
    third(call.result, extra);
}

void Divisor(int32_t n, const QString &text)
{
  // For n up to 49, 2 to the power n in decimal, so n = 10 gives "1024"; int64_t holds 1 << 49
  // exactly. Above 49, only a length of 1 to 24 characters is required.
  if (n <= 49)
    CHECK(text == Dec(int64_t(1) << n));
  else
    CHECK(!text.isEmpty() && text.size() <= 24);
}

void DutyCycle(int32_t code, const QString &text)
{
  static const char *const percent[] = {"0%", "25%", "50%", "75%"};
  // Only called with a non-negative code, since SelectorWithThird checks the sign first, so
  // percent[code] stays in range; codes of 4 and above give the empty text.
  CHECK(text == (code < 4 ? QString::fromLatin1(percent[code]) : QString()));
}

// The decode tables of the GP pins, written out again here.
QString DesignationEntry(uint8_t code, int pin)
{
  // Rows are codes 0 to 4 and columns are pins 0 to 3; a null cell means the code has no name for
  // that pin.
  static const char *const names[5][4] = {{"GPIO", "GPIO", "GPIO", "GPIO"},
                                          {"SSPND", "CLK_OUT", "USBCFG", "LED_I2C"},
                                          {"LED_URX", "ADC1", "ADC2", "ADC3"},
                                          {nullptr, "LED_UTX", "DAC1", "DAC2"},
                                          {nullptr, "IOC", nullptr, nullptr}};
  const char *name = code < 5 ? names[code][pin] : nullptr;
  // Code 2 on pin 1 gives "2-ADC1", code 3 on pin 0 gives "3", and code 9 gives "9".
  return Dec(code) + (name ? u'-' + QString::fromLatin1(name) : QString());
}

QString PairEntry(uint8_t code, const char *zero, const char *one)
{
  // Code 1 with "Output" and "Input" gives "1-Input"; code 2 gives just "2".
  return Dec(code) + (code == 0   ? u'-' + QString::fromLatin1(zero)
                      : code == 1 ? u'-' + QString::fromLatin1(one)
                                  : QString());
}

void GetGpPinConfig()
{
  routine = "Get_GP_Pin_Config";
  const QString selector = Text();
  PinTexts d, di, v;
  for (PinTexts *group : {&d, &di, &v})
    group->fill(Untouched);
  QString code = Untouched, status = Untouched;
  // Pointers to all twelve entries, designations first. Settle expects each of them emptied on
  // rejection or conversion error.
  std::vector<const QString *> entries;
  for (PinTexts *group : {&d, &di, &v})
    for (const QString &entry : *group)
      entries.push_back(&entry);
  const Expectation e = Expect({selector}, {selector});
  if (!Settle(e, Run([&] { Get_GP_Pin_Config(selector, d, di, v, code, status); }), code, status,
              entries, true))
    return;
  // The selector goes as its low byte.
  const Call &call = OnlyCall("GetGpPinConfiguration", {Byte(e.values[0])});
  CHECK(code == Dec(call.result));
  CHECK(status == OkFail(call.result < 0));
  if (call.result < 0) {
    for (const QString *entry : entries)
      CHECK(entry->isEmpty());
    return;
  }
  const std::vector<uint8_t> &b = call.given;
  for (int pin = 0; pin < 4; ++pin) {
    // A direction is shown only for a pin designated 0, and a value only for such a pin whose
    // direction byte is also 0. With b[1] = 0 and b[5] = 1, for example, di[1] is "1-Input" and
    // v[1] is "N/A".
    const bool gpio = b[pin] == 0, output = gpio && b[4 + pin] == 0;
    CHECK(d[pin] == DesignationEntry(b[pin], pin));
    CHECK(di[pin] == (gpio ? PairEntry(b[4 + pin], "Output", "Input") : QStringLiteral("N/A")));
    CHECK(v[pin] ==
          (output ? PairEntry(b[8 + pin], "Logic Low", "Logic High") : QStringLiteral("N/A")));
  }
}

void SetGpPinConfig()
{
  routine = "Set_GP_Pin_Config";
  const QString selector = Text();
  PinTexts d, di, v;
  for (PinTexts *group : {&d, &di, &v})
    for (QString &text : *group)
      text = Text();
  // The check order is the selector, four designations, four directions and four values. The
  // conversion order is the selector, then pin 0's designation, direction and value, then pin 1's,
  // and so on, so a conversion error names the first bad text in per-pin order.
  std::vector<QString> checked = {selector}, converted = {selector};
  for (const PinTexts *group : {&d, &di, &v})
    checked.insert(checked.end(), group->begin(), group->end());
  for (int pin = 0; pin < 4; ++pin)
    converted.insert(converted.end(), {d[pin], di[pin], v[pin]});
  QString code = Untouched, status = Untouched;
  const Expectation e = Expect(checked, converted);
  if (!Settle(e, Run([&] { Set_GP_Pin_Config(selector, d, di, v, code, status); }), code, status,
              {}, true))
    return;
  const Call &call = OnlyCall("SetGpPinConfiguration", {Byte(e.values[0])});
  for (int pin = 0; pin < 4; ++pin)
    for (int field = 0; field < 3; ++field)
      CHECK(call.sent[size_t(4 * field + pin)] == Byte(e.values[size_t(1 + 3 * pin + field)]));
  CHECK(code == Dec(call.result));
  CHECK(status == OkFail(call.result < 0));
}

void GetGpPinDir()
{
  const QString selector = Text(), pin = Text();
  Inputs(
      "Get_GP_Pin_Dir", {selector, pin},
      [&](QString &c, QString &s) { Get_GP_Pin_Dir(selector, pin, c, s); }, "GetGpPinDirection",
      {true, true},
      [](int32_t r) {
        // Any result other than 0 or 1, positive or negative, is "FAIL".
        return r == 0   ? QStringLiteral("Output")
               : r == 1 ? QStringLiteral("Input")
                        : QStringLiteral("FAIL");
      });
}

void Reference(const char *name, void (*layer)(QString &, QString &), const char *bridge)
{
  NoInput(name, layer, bridge, [](int32_t r) {
    static const char *const texts[] = {"Vdd (default)", "1.024V", "2.048V", "4.096V"};
    // A negative result is "FAIL"; 4 and above give the empty text.
    return r < 0 ? QStringLiteral("FAIL") : r < 4 ? QString::fromLatin1(texts[r]) : QString();
  });
}

void AdcData()
{
  routine = "Get_ADC_Data";
  QString a1 = Untouched, a2 = Untouched, a3 = Untouched, code = Untouched, status = Untouched;
  CHECK(!Run([&] { Get_ADC_Data(a1, a2, a3, code, status); }));
  const Call &call = OnlyCall("GetAdcData", {});
  CHECK(code == Dec(call.result));
  CHECK(status == OkFail(call.result < 0));
  const QString *shown[] = {&a1, &a2, &a3};
  for (int i = 0; i < 3; ++i) {
    // Low byte first, so given bytes 0x34 and 0x12 give 4660.
    const uint16_t reading = uint16_t(call.given[2 * i] | call.given[2 * i + 1] << 8);
    // Readings are shown only for a non-negative result; otherwise all three are empty.
    CHECK(*shown[i] == (call.result < 0 ? QString() : Dec(reading)));
  }
}

// The I2C data texts: empty, a few typed entries, or all 1024 alike.
std::unique_ptr<I2C_Data_Texts> DataTexts()
{
  auto data = std::make_unique<I2C_Data_Texts>();
  // Case 0 leaves every entry empty, case 1 sets all of them to one text, and cases 2 and 3 set
  // the first 0 to 40.
  switch (input->ConsumeIntegralInRange(0, 3)) {
  case 0:
    break;
  case 1:
    data->fill(Text());
    break;
  default:
    for (size_t i = 0, n = input->ConsumeIntegralInRange<size_t>(0, 40); i < n; ++i)
      (*data)[i] = Text();
  }
  // One more somewhere, perhaps the last.
  (*data)[input->ConsumeIntegralInRange<size_t>(0, I2C_Transfer_Limit - 1)] = Text();
  // One entry at a random index up to the last is set as well, so a typed entry can sit anywhere
  // in the 1024.
  return data;
}

// The I2C length: typed like any text, or a number around the limit.
QString Length()
{
  // A typed text half the time; otherwise a length from the list, most of them at or beyond the
  // ends of the range.
  if (input->ConsumeBool())
    return Text();
  static const int32_t lengths[] = {0, 1, 2, 3, 1023, 1024, 1025, -1, INT32_MIN, INT32_MAX};
  const int32_t n = lengths[input->ConsumeIntegralInRange<size_t>(0, std::size(lengths) - 1)];
  // Negative lengths are written as '$' and the lowercase hex of their unsigned form, so -1
  // becomes "$ffffffff" and INT32_MIN becomes "$80000000"; all others are in decimal.
  return n < 0 ? u'$' + QString::number(uint32_t(n), 16) : QString::number(n);
}

bool WithinLimit(int32_t n)
{
  // The same bounds the fakes check on count.
  return n >= 0 && n <= 1024;
}

void WriteI2c()
{
  routine = "Write_I2C_Data";
  const QString address = Text(), length = Length(), speed = Text();
  const std::unique_ptr<I2C_Data_Texts> data = DataTexts();
  // A copy, to show that Write_I2C_Data leaves the caller's texts unchanged.
  const I2C_Data_Texts before = *data;
  QString code = Untouched, status = Untouched;
  Expectation e = Expect({address, length, speed}, {address, length, speed});
  if (e.path == Path::Bridge) {
    // The length is the second converted value.
    const int32_t n = e.values[1];
    // A length outside 0 to 1024 counts as a rejection: "-66", "NoHEX" and no call, as for a
    // refused text.
    if (!WithinLimit(n)) {
      e.path = Path::Rejected;
    } else {
      // Only the first n entries are checked and converted, after address, length and speed, so
      // entry i's value lands at values[3 + i]; a length of 0 takes no entries.
      const std::vector<QString> entries(data->begin(), data->begin() + n);
      const Expectation entriesExpected = Expect(entries, entries);
      // A bad entry decides the path only once all three header texts have converted.
      e.path = entriesExpected.path;
      e.failing = entriesExpected.failing;
      e.values.insert(e.values.end(), entriesExpected.values.begin(), entriesExpected.values.end());
    }
  }
  const std::optional<QString> error =
      Run([&] { Write_I2C_Data(address, *data, length, speed, code, status); });
  // Checked before Settle, so it holds on every path, errors included.
  CHECK(*data == before);
  if (!Settle(e, error, code, status, {}, true))
    return;
  const int32_t n = e.values[1];
  // The address goes as its low byte, length and speed whole.
  const Call &call = OnlyCall("WriteI2cData", {Byte(e.values[0]), n, e.values[2]});
  CHECK(call.sent.size() == size_t(n));
  for (int32_t i = 0; i < n; ++i)
    CHECK(call.sent[size_t(i)] == Byte(e.values[size_t(3 + i)]));
  CHECK(code == Dec(call.result));
  CHECK(status == OkFail(call.result < 0));
}

void ReadI2c()
{
  routine = "Read_I2C_Data";
  const QString address = Text(), length = Length(), speed = Text();
  auto data = std::make_unique<I2C_Data_Texts>();
  // Every entry starts as Untouched so that Settle, with clears true, can see each one emptied on
  // rejection or error.
  data->fill(Untouched);
  QString code = Untouched, status = Untouched;
  Expectation e = Expect({address, length, speed}, {address, length, speed});
  // The entries are outputs here, so only the three header texts and the length range decide the
  // path.
  if (e.path == Path::Bridge && !WithinLimit(e.values[1]))
    e.path = Path::Rejected;
  std::vector<const QString *> entries;
  for (const QString &entry : *data)
    entries.push_back(&entry);
  if (!Settle(e, Run([&] { Read_I2C_Data(address, length, speed, *data, code, status); }), code,
              status, entries, true))
    return;
  const int32_t n = e.values[1];
  const Call &call = OnlyCall("ReadI2cData", {Byte(e.values[0]), n, e.values[2]});
  CHECK(code == Dec(call.result));
  CHECK(status == OkFail(call.result < 0));
  // All 1024 entries are checked. Those below n show the decimal of the fake's byte when the
  // result is not negative; every other entry must be empty, though the fake filled the whole
  // buffer.
  for (int32_t i = 0; i < I2C_Transfer_Limit; ++i)
    CHECK((*data)[size_t(i)] ==
          (call.result >= 0 && i < n ? Dec(call.given[size_t(i)]) : QString()));
}

void PinValue(const char *getName, void (*get)(QString &, QString &), const char *getter,
              const char *setName, void (*set)(QString, QString &, QString &), const char *setter)
{
  // The getter and the setter of the same pin value share one case; one input bit picks which
  // runs.
  if (input->ConsumeBool()) {
    NoInput(getName, get, getter, NegativeFails);
    return;
  }
  const QString value = Text();
  Inputs(
      setName, {value}, [&](QString &c, QString &s) { set(value, c, s); }, setter, {false},
      NegativeFails);
}

template <void (*Layer)(QString, QString, QString &, QString &)>
void TwoInputs(const char *name, const char *bridge, bool bytes)
{
  const QString first = Text(), second = Text();
  // Both converted values are compared whole, or both as low bytes.
  Inputs(
      name, {first, second}, [&](QString &c, QString &s) { Layer(first, second, c, s); }, bridge,
      {bytes, bytes}, NegativeFails);
}

void Routine(int which)
{
  // 47 cases, from 0 to 46; the default serves 46.
  switch (which) {
  case 0:
    NoInput("DLLStart", DLLStart, "DllInit", NonZeroFails);
    break;
  case 1:
    GetVidPid();
    break;
  case 2:
    SetVidPid();
    break;
  case 3:
    // Get_Power_Source takes the status before the code, so the lambda swaps them into the order
    // Decoded uses.
    Decoded(
        "Get_Power_Source", [](QString &c, QString &s) { Get_Power_Source(s, c); },
        "GetUsbPowerSource", QStringLiteral("Bus-powered"), QStringLiteral("Self-powered"),
        Untouched);
    break;
  case 4:
    Switch("Set_Power_Source", Set_Power_Source, "SetUsbPowerSource", false, "Bus-Powered",
           "Self-Powered", true);
    break;
  case 5:
    Decoded("Get_Rem_Wakeup_Enable", Get_Rem_Wakeup_Enable, "GetUsbRemoteWakeupEnable",
            QStringLiteral("Disabled"), QStringLiteral("Enabled"), Untouched);
    break;
  case 6:
    Switch("Set_Rem_Wakeup_Enable", Set_Rem_Wakeup_Enable, "SetUsbRemoteWakeupEnable", true,
           "Disabled", "Enabled", false);
    break;
  case 7:
    Decoded("Get_Current_Requirement", Get_Current_Requirement, "GetUsbCurrentRequirement",
            QStringLiteral("mA"), QStringLiteral("mA"), QStringLiteral("mA"));
    break;
  case 8: {
    const QString value = Text();
    // This setter leaves its outputs alone when refused, hence false.
    Inputs(
        "Set_Current_Requirement", {value},
        [&](QString &c, QString &s) { Set_Current_Requirement(value, c, s); },
        "SetUsbCurrentRequirement", {false},
        [](int32_t r) { return r == 0 ? QStringLiteral("mA") : QStringLiteral("FAIL"); }, false);
    break;
  }
  case 9:
    // Here a result of two or more decodes to "FAIL".
    Decoded("Get_Ser_Num_En_Enable", Get_Ser_Num_En_Enable, "GetSerialNumberEnumerationEnable",
            QStringLiteral("Disabled"), QStringLiteral("Enabled"), QStringLiteral("FAIL"));
    break;
  case 10:
    Switch("Set_Ser_Num_En_Enable", Set_Ser_Num_En_Enable, "SetSerialNumberEnumerationEnable", true,
           "Disabled", "Enabled", false);
    break;
  case 11:
    ConnectionStatus();
    break;
  case 12:
    DeviceCount();
    break;
  case 13:
    // Each Identity case shows one byte less than its fake fills.
    Identity("Get_Manufacturer", Get_Manufacturer, "GetUsbStringManufacturer", 50);
    break;
  case 14:
    Identity("Get_Descriptor", Get_Descriptor, "GetUsbStringDescriptor", 52);
    break;
  case 15:
    Identity("Get_Ser_Number", Get_Ser_Number, "GetSerialNumber", 20);
    break;
  case 16:
    Identity("Get_Fac_Ser_Number", Get_Fac_Ser_Number, "GetFactorySerialNumber", 16);
    break;
  case 17:
    Version("Get_Firmvare_Version", Get_Firmvare_Version, "GetFirmwareVersion");
    break;
  case 18:
    Version("Get_Hardvare_Version", Get_Hardvare_Version, "GetHardwareVersion");
    break;
  case 19: {
    const QString selector = Text();
    Inputs(
        "Get_Int_Pin_Mode", {selector},
        [&](QString &c, QString &s) { Get_Int_Pin_Mode(selector, c, s); }, "GetInterruptPinMode",
        {false}, NegativeFails);
    break;
  }
  case 20:
    TwoInputs<Set_Int_Pin_Mode>("Set_Int_Pin_Mode", "SetInterruptPinMode", false);
    break;
  case 21:
    SelectorWithThird("Get_Clock_Pin_Div_Val", Get_Clock_Pin_Div_Val, "GetClockPinDividerValue",
                      Divisor);
    break;
  case 22:
    SelectorWithThird("Get_Cl_Pin_Duty_Cycle", Get_Cl_Pin_Duty_Cycle, "GetClockPinDutyCycle",
                      DutyCycle);
    break;
  case 23: {
    const QString selector = Text(), divider = Text(), duty = Text();
    Inputs(
        "Set_Clock_Pin_Config", {selector, divider, duty},
        [&](QString &c, QString &s) { Set_Clock_Pin_Config(selector, divider, duty, c, s); },
        "SetClockPinConfiguration", {false, false, false}, NegativeFails);
    break;
  }
  case 24:
    GetGpPinConfig();
    break;
  case 25:
    SetGpPinConfig();
    break;
  case 26:
    GetGpPinDir();
    break;
  case 27: {
    const QString selector = Text(), pin = Text(), direction = Text();
    Inputs(
        "Set_GP_Pin_Dir", {selector, pin, direction},
        [&](QString &c, QString &s) { Set_GP_Pin_Dir(selector, pin, direction, c, s); },
        "SetGpPinDirection", {true, true, true}, NegativeFails);
    break;
  }
  case 28:
    Reference("Get_DAC_Vref", Get_DAC_Vref, "GetDacVoltageReference");
    break;
  case 29:
    Reference("Get_ADC_Ref", Get_ADC_Ref, "GetAdcVoltageReference");
    break;
  case 30:
    NoInput("Get_Dac_Value", Get_Dac_Value, "GetDacValue", NegativeFails);
    break;
  case 31:
    TwoInputs<Set_DAC_Vref>("Set_DAC_Vref", "SetDacVoltageReference", false);
    break;
  case 32:
    TwoInputs<Set_DAC_Value>("Set_DAC_Value", "SetDacValue", false);
    break;
  case 33:
    TwoInputs<Set_ADC_Ref>("Set_ADC_Ref", "SetAdcVoltageReference", false);
    break;
  case 34:
    PinValue("Get_In_Pin_Val_LED_UartTx", Get_In_Pin_Val_LED_UartTx, "GetInitialPinValueLedUartTx",
             "Set_In_Pin_Val_LED_UartTx", Set_In_Pin_Val_LED_UartTx, "SetInitialPinValueLedUartTx");
    break;
  case 35:
    PinValue("Get_In_Pin_Val_LED_UartRx", Get_In_Pin_Val_LED_UartRx, "GetInitialPinValueLedUartRx",
             "Set_In_Pin_Val_LED_UartRx", Set_In_Pin_Val_LED_UartRx, "SetInitialPinValueLedUartRx");
    break;
  case 36:
    PinValue("Get_In_Pin_Val_LED_I2C", Get_In_Pin_Val_LED_I2C, "GetInitialPinValueLedI2c",
             "Set_In_Pin_Val_LED_I2C", Set_In_Pin_Val_LED_I2C, "SetInitialPinValueLedI2c");
    break;
  case 37:
    PinValue("Get_In_Pin_Val_Sspnd", Get_In_Pin_Val_Sspnd, "GetInitialPinValueSspnd",
             "Set_In_Pin_Val_Sspnd", Set_In_Pin_Val_Sspnd, "SetInitialPinValueSspnd");
    break;
  case 38:
    PinValue("Get_In_Pin_Val_USBcfg", Get_In_Pin_Val_USBcfg, "GetInitialPinValueUsbcfg",
             "Set_In_Pin_Val_USBcfg", Set_In_Pin_Val_USBcfg, "SetInitialPinValueUsbcfg");
    break;
  case 39:
    NoInput("Reset_Device", Reset_Device, "ResetDevice", NegativeFails);
    break;
  case 40:
    AdcData();
    break;
  case 41:
    NoInput("Clear_Int_Pin_State", Clear_Int_Pin_State, "ClearInterruptPinState", NegativeFails);
    break;
  case 42: {
    const QString pin = Text();
    Inputs(
        "Read_GPIO_PinValue", {pin}, [&](QString &c, QString &s) { Read_GPIO_PinValue(pin, c, s); },
        "ReadGpioPinValue", {true}, NegativeFails);
    break;
  }
  case 43:
    TwoInputs<Write_GPIO_PinValue>("Write_GPIO_PinValue", "WriteGpioPinValue", true);
    break;
  case 44:
    WriteI2c();
    break;
  case 45:
    ReadI2c();
    break;
  default:
    NoInput("Stop_I2C_DataTransfer", Stop_I2C_DataTransfer, "StopI2cDataTransfer", NegativeFails);
    break;
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  FuzzedDataProvider provider(data, size);
  // Set before InstallFakes and Routine, since every fake and input maker reads through it; reset
  // after, so no pointer to the provider outlives this call.
  input = &provider;
  // Installed on every run, so each member assigned there points at a fake before any routine
  // runs.
  InstallFakes();
  // The first data consumed pick the routine; the rest feed its texts and the fakes' answers in
  // call order.
  Routine(provider.ConsumeIntegralInRange(0, 46));
  input = nullptr;
  return 0;
}

// Read_register and Write_register with any slave, register, count and byte-list texts, through
// fake WriteI2cData and ReadI2cData and, where the fuzzer installs it, a fake BridgeWriteRead,
// all answering what the fuzzer chooses. Held against a model built on NotationModel.h:
// - a text that fails the check, a count outside 1 to 32, a register address of more than two
//   bytes, or a byte list that is refused or has no item or more than 32 answers "-66" and
//   "NoHEX" with no call;
// - a text that is no number raises the conversion error naming the first such text in the
//   order the routine converts, before any call, the outputs emptied;
// - the register's address goes out as one or two bytes as typed, the high byte first, and the
//   bytes written follow it, each its low 8 bits;
// - a read is the one transfer where the library has it and does not answer -3, else the write
//   of the address and then the read, no read after a failed write; the code is the last
//   call's, the status "OK" or "FAIL" and the way; entries 1 to count hold the bytes read after
//   a success, every other entry is empty.
// The fakes read and fill all 1024 bytes of both buffers, as a library that ignores the counts
// would, so that ASan sees a buffer shorter than a transfer.
#include "Bridge.h"
#include "FuzzCheck.h"
#include "I2cRegisters.h"
#include "NotationModel.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

FuzzedDataProvider *input = nullptr;

struct Call {
  std::string name;
  std::vector<int64_t> args; // integer arguments as passed
  std::vector<uint8_t> sent; // the bytes meant to go out (the count's worth)
  std::vector<uint8_t> given;
  int32_t result = 0;
};
std::vector<Call> calls;

Call &Record(const char *name, std::vector<int64_t> args)
{
  static const int32_t codes[] = {0, 1, 2, 32, -1, -2, -3, -3, -4, -5, INT32_MIN, INT32_MAX};
  const uint8_t pick = input->ConsumeIntegral<uint8_t>();
  const int32_t result = pick < 2 * std::size(codes) ? codes[pick % std::size(codes)]
                                                     : input->ConsumeIntegral<int32_t>();
  calls.push_back({name, std::move(args), {}, {}, result});
  return calls.back();
}

std::vector<uint8_t> Sent(const uint8_t *data, int32_t count)
{
  CHECK(count >= 0 && count <= I2C_Transfer_Limit);
  std::vector<uint8_t> whole(data, data + I2C_Transfer_Limit);
  whole.resize(size_t(count));
  return whole;
}

std::vector<uint8_t> Filled(uint8_t *data, int32_t count)
{
  CHECK(count >= 0 && count <= I2C_Transfer_Limit);
  std::vector<uint8_t> given = input->ConsumeBytes<uint8_t>(I2C_Transfer_Limit);
  given.resize(I2C_Transfer_Limit, 0xA5);
  std::copy(given.begin(), given.end(), data);
  return given;
}

int32_t FakeWrite(uint8_t address, uint8_t *data, int32_t count, int32_t speed)
{
  Call &call = Record("WriteI2cData", {address, count, speed});
  call.sent = Sent(data, count);
  return call.result;
}

int32_t FakeRead(uint8_t address, uint8_t *data, int32_t count, int32_t speed)
{
  Call &call = Record("ReadI2cData", {address, count, speed});
  call.given = Filled(data, count);
  return call.result;
}

int32_t FakeWriteRead(uint8_t address, uint8_t *message, int32_t writeCount, uint8_t *data,
                      int32_t readCount, int32_t speed)
{
  Call &call = Record("BridgeWriteRead", {address, writeCount, readCount, speed});
  call.sent = Sent(message, writeCount);
  call.given = Filled(data, readCount);
  return call.result;
}

// ---- Texts ----------------------------------------------------------------------------------

QString Q(const std::u16string &text)
{
  return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

QString Text()
{
  static const char16_t *const nasty[] = {
      u"",       u"0",         u"1",          u"2",        u"31",     u"32",     u"33",
      u"$20",    u"$21",       u"$",          u"$$",       u"1A",     u"-1",     u"0x12",
      u"$50",    u"$48",       u"$0F",        u"$00F",     u"$000F",  u"$010F",  u"$0010F",
      u"$FFFF",  u"$FFFFFFFF", u"255",        u"256",      u"65535",  u"65536",  u"0255",
      u"100000", u"$186A0",    u"2147483648", u"Register", u"\u00E4", u"\uFF11", u"\xD800"};
  const uint8_t pick = input->ConsumeIntegral<uint8_t>();
  if (pick < 3 * std::size(nasty))
    return Q(nasty[pick % std::size(nasty)]);
  static const char16_t alphabet[] = u"$0123456789ABCDEFabcdef$0000FF-x G";
  std::u16string text;
  for (size_t i = 0, n = input->ConsumeIntegralInRange<size_t>(0, 12); i < n; ++i) {
    const uint8_t c = input->ConsumeIntegral<uint8_t>();
    text += c < 240 ? alphabet[c % (std::size(alphabet) - 1)] : char16_t(0x80 + c * 37);
  }
  return Q(text);
}

// A list of bytes as typed or pasted: items and separators, now and then an i2ctransfer
// message or an item too long for a byte; or any text.
QString ByteList()
{
  if (input->ConsumeIntegralInRange(0, 7) == 0)
    return Text();
  static const char16_t *const separators[] = {u" ", u",", u", ", u"\t", u"\u3000", u"  ,"};
  static const char16_t *const odd[] = {u"w2@0x50", u"r1", u"0xFF", u"0x1", u"1234", u"$123"};
  QString list;
  for (int i = 0, n = input->ConsumeIntegralInRange(0, 40); i < n; ++i) {
    if (i > 0)
      list += Q(separators[input->ConsumeIntegralInRange<size_t>(0, std::size(separators) - 1)]);
    const uint8_t pick = input->ConsumeIntegral<uint8_t>();
    list += pick < 16 ? Q(odd[pick % std::size(odd)]) : Text();
  }
  return list;
}

// ---- The model ------------------------------------------------------------------------------

struct Outcome {
  bool rejected = false;
  std::optional<QString> noNumber; // the text named in the conversion error
  std::vector<int32_t> values;     // what was converted, in order
};

bool Convert(const QString &text, Outcome &outcome)
{
  const std::optional<int32_t> value = model::Convert(text.toStdU16String());
  if (!value)
    outcome.noNumber = text;
  else
    outcome.values.push_back(*value);
  return bool(value);
}

bool AllAccepted(const std::vector<QString> &texts)
{
  for (const QString &text : texts)
    if (!model::Accepted(text.toStdU16String()))
      return false;
  return true;
}

// The register's address as bytes: "$" and one or two digits, or a decimal value up to 255,
// one byte; three or four digits, or up to 65535, two, the high one first; else none.
std::vector<uint8_t> RegisterBytes(const QString &text, int32_t value)
{
  const bool hex = text.startsWith(u'$');
  const qsizetype digits = text.size() - 1;
  if (hex ? digits <= 2 : value <= 255)
    return {uint8_t(value)};
  if (hex ? digits <= 4 : value <= 65535)
    return {uint8_t(value >> 8), uint8_t(value)};
  return {};
}

std::optional<QString> Run(const std::function<void()> &routine)
{
  calls.clear();
  try {
    routine();
  } catch (const EConvertError &error) {
    return error.Message();
  }
  return std::nullopt;
}

// Where the routine took no bridge path: the answer it must have given. True where it did.
bool Settled(const Outcome &outcome, const std::optional<QString> &error, const QString &code,
             const QString &status)
{
  if (outcome.rejected) {
    CHECK(!error && calls.empty());
    CHECK(code == QLatin1String("-66") && status == QLatin1String("NoHEX"));
    return false;
  }
  if (outcome.noNumber) {
    CHECK(error && calls.empty());
    CHECK(error->toStdU16String() == model::Message(outcome.noNumber->toStdU16String()));
    CHECK(code.isEmpty() && status.isEmpty());
    return false;
  }
  CHECK(!error);
  return true;
}

QString Answer(int32_t result, const char *way)
{
  return QLatin1String(result < 0 ? "FAIL" : "OK") + QLatin1String(way);
}

void CheckCall(size_t index, const char *name, const std::vector<int64_t> &args)
{
  CHECK(calls.size() > index);
  CHECK(calls[index].name == name);
  CHECK(calls[index].args == args);
}

void Read(bool oneTransfer)
{
  const QString address = Text(), reg = Text(), count = Text(), speed = Text();
  auto data = std::make_unique<I2C_Data_Texts>();
  data->fill(QStringLiteral("before"));
  QString code = QStringLiteral("before"), status = QStringLiteral("before");
  const std::optional<QString> error =
      Run([&] { Read_register(address, reg, count, speed, *data, code, status); });

  Outcome outcome;
  outcome.rejected = !AllAccepted({address, reg, count, speed});
  if (!outcome.rejected && Convert(address, outcome) && Convert(reg, outcome) &&
      Convert(count, outcome) && Convert(speed, outcome)) {
    const int32_t n = outcome.values[2];
    outcome.rejected = RegisterBytes(reg, outcome.values[1]).empty() || n < 1 || n > 32;
  }
  bool read = false;
  const Call *last = nullptr;
  if (Settled(outcome, error, code, status)) {
    const int64_t a = outcome.values[0] & 0xFF, n = outcome.values[2], s = outcome.values[3];
    const std::vector<uint8_t> registerBytes = RegisterBytes(reg, outcome.values[1]);
    const int64_t r = int64_t(registerBytes.size());
    size_t next = 0;
    if (oneTransfer) {
      CheckCall(next, "BridgeWriteRead", {a, r, n, s});
      CHECK(calls[next].sent == registerBytes);
      last = &calls[next++];
      if (last->result != -3) {
        CHECK(code == QString::number(last->result));
        CHECK(status == Answer(last->result, ", one transfer"));
        read = true;
      }
    }
    if (!read) {
      CheckCall(next, "WriteI2cData", {a, r, s});
      CHECK(calls[next].sent == registerBytes);
      last = &calls[next++];
      if (last->result < 0) {
        CHECK(code == QString::number(last->result) && status == QLatin1String("FAIL, write"));
      } else {
        CheckCall(next, "ReadI2cData", {a, n, s});
        last = &calls[next++];
        CHECK(code == QString::number(last->result));
        CHECK(status == Answer(last->result, ", write+read"));
        read = true;
      }
    }
    CHECK(calls.size() == next);
  }
  const bool filled = read && last->result >= 0;
  for (int32_t i = 0; i < I2C_Transfer_Limit; ++i)
    CHECK((*data)[size_t(i)] ==
          (filled && i < outcome.values[2] ? QString::number(last->given[size_t(i)]) : QString()));
}

void Write()
{
  const QString address = Text(), reg = Text(), bytes = ByteList(), speed = Text();
  QString code = QStringLiteral("before"), status = QStringLiteral("before");
  const std::optional<QString> error =
      Run([&] { Write_register(address, reg, bytes, speed, code, status); });

  // The list as the paste splits it, one item more than may be written.
  QString refusal;
  const QStringList items = Byte_List_Items(bytes, 33, refusal);
  Outcome outcome;
  std::vector<QString> checked = {address, reg, speed};
  checked.insert(checked.end(), items.begin(), items.end());
  outcome.rejected = !AllAccepted(checked) || items.isEmpty() || items.size() > 32;
  if (!outcome.rejected && Convert(address, outcome) && Convert(reg, outcome) &&
      Convert(speed, outcome)) {
    outcome.rejected = RegisterBytes(reg, outcome.values[1]).empty();
    for (const QString &item : items)
      if (outcome.rejected || !Convert(item, outcome))
        break;
  }
  if (!Settled(outcome, error, code, status))
    return;
  std::vector<uint8_t> sent = RegisterBytes(reg, outcome.values[1]);
  for (size_t i = 3; i < outcome.values.size(); ++i)
    sent.push_back(uint8_t(outcome.values[i]));
  CHECK(calls.size() == 1);
  CheckCall(0, "WriteI2cData", {outcome.values[0] & 0xFF, int64_t(sent.size()), outcome.values[2]});
  CHECK(calls[0].sent == sent);
  CHECK(code == QString::number(calls[0].result));
  CHECK(status == Answer(calls[0].result, ""));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  FuzzedDataProvider provider(data, size);
  input = &provider;
  Bridge.WriteI2cData = FakeWrite;
  Bridge.ReadI2cData = FakeRead;
  const bool oneTransfer = provider.ConsumeBool();
  BridgeOptional.BridgeWriteRead = oneTransfer ? FakeWriteRead : nullptr;
  if (provider.ConsumeBool())
    Read(oneTransfer);
  else
    Write();
  return 0;
}

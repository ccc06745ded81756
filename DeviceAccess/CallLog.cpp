#include "CallLog.h"

#include "Bridge.h"
#include "Conventions.h"

#include <QThreadStorage>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// One number per function of both lists, in their order.
enum Function : uint16_t {
#define CALL_LOG_ID(name, params, args) Id_##name,
  BRIDGE_FUNCTIONS(CALL_LOG_ID) BRIDGE_OPTIONAL_FUNCTIONS(CALL_LOG_ID)
#undef CALL_LOG_ID
};

const char *const Names[] = {
#define CALL_LOG_NAME(name, params, args) #name,
    BRIDGE_FUNCTIONS(CALL_LOG_NAME) BRIDGE_OPTIONAL_FUNCTIONS(CALL_LOG_NAME)
#undef CALL_LOG_NAME
};

// How an argument is shown: a 32-bit value in decimal, a byte in the panel's "$" hex, a
// buffer by what it holds.
enum class Kind : uint8_t { Int, Byte, Pointer };

template <typename T> constexpr Kind KindOf()
{
  if constexpr (std::is_pointer_v<T>)
    return Kind::Pointer;
  else
    return sizeof(T) == 1 ? Kind::Byte : Kind::Int;
}

constexpr int MaxArgs = 6;

struct Signature {
  int count;
  std::array<Kind, MaxArgs> kinds;
};

template <typename F> struct SignatureOf;
template <typename... P> struct SignatureOf<void(P...)> {
  static_assert(sizeof...(P) <= MaxArgs, "more arguments than a line keeps");
  static constexpr Signature value{int(sizeof...(P)), {KindOf<P>()...}};
};

const Signature Signatures[] = {
#define CALL_LOG_SIGNATURE(name, params, args) SignatureOf<void params>::value,
    BRIDGE_FUNCTIONS(CALL_LOG_SIGNATURE) BRIDGE_OPTIONAL_FUNCTIONS(CALL_LOG_SIGNATURE)
#undef CALL_LOG_SIGNATURE
};

// What a buffer holds: bytes, an 8-bit or UTF-16 text up to its zero, or 16-bit values.
enum class Shape : uint8_t { Bytes, Text, Utf16, Words };

// A buffer argument as each row's contract gives it: read before the call or filled by it, and
// its length in elements: fixed, or the value of the count argument (0 to the fixed length).
struct Buffer {
  Function function;
  int arg;
  bool out;
  Shape shape;
  int32_t length;
  int countArg = -1;
};

// Texts handed in are read up to their zero, at most this far.
constexpr int32_t TextLimit = 4096;

constexpr Buffer Buffers[] = {
    {Id_GetUsbStringManufacturer, 0, true, Shape::Text, bridge::ManufacturerBytes},
    {Id_GetUsbStringDescriptor, 0, true, Shape::Text, bridge::DescriptorBytes},
    {Id_GetSerialNumber, 0, true, Shape::Text, bridge::SerialNumberBytes},
    {Id_GetFactorySerialNumber, 0, true, Shape::Text, bridge::FactorySerialNumberBytes},
    {Id_GetFirmwareVersion, 0, true, Shape::Utf16, bridge::VersionUnits},
    {Id_GetHardwareVersion, 0, true, Shape::Utf16, bridge::VersionUnits},
    {Id_GetGpPinConfiguration, 1, true, Shape::Bytes, bridge::PinCount},
    {Id_GetGpPinConfiguration, 2, true, Shape::Bytes, bridge::PinCount},
    {Id_GetGpPinConfiguration, 3, true, Shape::Bytes, bridge::PinCount},
    {Id_SetGpPinConfiguration, 1, false, Shape::Bytes, bridge::PinCount},
    {Id_SetGpPinConfiguration, 2, false, Shape::Bytes, bridge::PinCount},
    {Id_SetGpPinConfiguration, 3, false, Shape::Bytes, bridge::PinCount},
    {Id_GetAdcData, 0, true, Shape::Words, bridge::AdcChannels},
    {Id_WriteI2cData, 1, false, Shape::Bytes, bridge::I2cTransferMax, 2},
    {Id_ReadI2cData, 1, true, Shape::Bytes, bridge::I2cTransferMax, 2},
    {Id_BridgeReport, 0, true, Shape::Text, INT32_MAX, 1},
    {Id_BridgeChooseAdapter, 0, false, Shape::Text, TextLimit},
    {Id_BridgeChooseAdapter, 1, false, Shape::Text, TextLimit},
    {Id_BridgeSaveChoice, 0, false, Shape::Text, TextLimit},
    {Id_BridgeSaveChoice, 1, false, Shape::Text, TextLimit},
    {Id_BridgeWriteRead, 1, false, Shape::Bytes, bridge::I2cTransferMax, 2},
    {Id_BridgeWriteRead, 3, true, Shape::Bytes, bridge::I2cTransferMax, 4},
};

constexpr int MaxBuffers = 3;
constexpr uint32_t NotRead = UINT32_MAX; // a null buffer, or one an error answer left alone

constexpr bool BuffersFit()
{
  for (const Buffer &buffer : Buffers) {
    int count = 0;
    for (const Buffer &other : Buffers)
      count += other.function == buffer.function;
    if (count > MaxBuffers)
      return false;
  }
  return true;
}
static_assert(BuffersFit(), "more buffers in one call than a line keeps");

struct Line {
  int64_t micros = 0;
  uint64_t caller = 0;
  Function function{};
  int32_t result = 0;
  // Integer arguments as passed; for a buffer, 1 unless it was null.
  std::array<int32_t, MaxArgs> values{};
  std::array<uint32_t, MaxBuffers> lengths{}; // bytes of each buffer in bytes, in Buffers' order
  std::string bytes;
};

struct Caller {
  QString tab, button, code, status;
  // Which SetCallLogCaller made it: a caller numbered again (below) has the same.
  uint64_t serial = 0;
};

// One lock: the bus scan's thread records while the window reads.
std::mutex mutex;
// The lines as a ring: once full, each new line takes the place (and the storage) of the oldest.
std::vector<Line> lines;
size_t oldest = 0;
uint64_t total = 0;
// The callers the lines name, by number; the number of callers.front() is firstCaller.
std::deque<Caller> callers;
uint64_t firstCaller = 0;
// How many callers were ever set.
uint64_t serials = 0;
// The caller this thread set last, and the numbers of its first and last record once its lines
// have them: a scan's probes on their thread stay the scan's whatever the window's thread sets
// meanwhile. Beside them, where the thread gathers each call's buffers; the line then takes
// them over.
struct Current {
  Caller caller;
  bool numbered = false;
  uint64_t first = 0, last = 0;
  std::string scratch;
};
// Qt's thread storage, not thread_local: MinGW runs a thread_local's destructor after its
// storage has gone, which corrupts the heap when the scan's thread ends.
QThreadStorage<Current *> currents;
Current &ThisThread()
{
  if (!currents.hasLocalData())
    currents.setLocalData(new Current);
  return *currents.localData();
}

// The record of that number, if it is still held.
Caller *Numbered(uint64_t number)
{
  if (number < firstCaller || number - firstCaller >= callers.size())
    return nullptr;
  return &callers[size_t(number - firstCaller)];
}

const auto start = std::chrono::steady_clock::now();

BridgeTable targets;
BridgeOptionalTable optionalTargets;

const Line &At(qsizetype index)
{
  return lines[(oldest + size_t(index)) % lines.size()];
}

int ElementBytes(Shape shape)
{
  return shape == Shape::Utf16 || shape == Shape::Words ? 2 : 1;
}

// The bytes of one buffer as this call passed or filled it.
void Read(const Buffer &buffer, const intptr_t *raw, std::string &bytes, uint32_t &length)
{
  const auto *data = reinterpret_cast<const char *>(raw[buffer.arg]);
  if (!data) {
    length = NotRead;
    return;
  }
  int32_t count = buffer.length;
  if (buffer.countArg >= 0)
    count = std::clamp(int32_t(raw[buffer.countArg]), 0, buffer.length);
  if (buffer.shape == Shape::Text)
    count = int32_t(strnlen(data, size_t(count)));
  if (buffer.shape == Shape::Utf16) {
    const auto *units = reinterpret_cast<const char16_t *>(data);
    count = int32_t(std::find(units, units + count, u'\0') - units);
  }
  length = uint32_t(count * ElementBytes(buffer.shape));
  bytes.append(data, length);
}

void Store(Function function, const intptr_t *raw, int32_t result,
           const std::array<uint32_t, MaxBuffers> &lengths)
{
  const int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
  const Signature &signature = Signatures[function];
  Current &current = ThisThread();
  const std::lock_guard<std::mutex> lock(mutex);
  // Numbered anew where another thread's caller came in between, so that the lines name their
  // callers in order and the oldest callers go with the oldest lines.
  if (!current.numbered || !Numbered(current.last) ||
      current.last != firstCaller + callers.size() - 1) {
    callers.push_back(current.caller);
    current.last = firstCaller + callers.size() - 1;
    if (!current.numbered)
      current.first = current.last;
    current.numbered = true;
  }
  Line *line;
  if (lines.size() < size_t(CallLogLimit)) {
    // Grown by doubling, but never beyond the limit.
    if (lines.size() == lines.capacity())
      lines.reserve(std::min(std::max<size_t>(lines.capacity() * 2, 1024), size_t(CallLogLimit)));
    line = &lines.emplace_back();
  } else {
    line = &lines[oldest];
    oldest = (oldest + 1) % lines.size();
    const uint64_t oldestCaller = lines[oldest].caller;
    while (firstCaller < oldestCaller) {
      callers.pop_front();
      ++firstCaller;
    }
  }
  line->micros = micros;
  line->caller = current.last;
  line->function = function;
  line->result = result;
  for (int arg = 0; arg < signature.count; ++arg)
    line->values[size_t(arg)] =
        signature.kinds[size_t(arg)] == Kind::Pointer ? raw[arg] != 0 : int32_t(raw[arg]);
  line->lengths = lengths;
  // The oldest line's storage becomes the next call's scratch: no copy, no allocation.
  line->bytes.swap(current.scratch);
  ++total;
}

template <typename T> intptr_t Raw(T value)
{
  if constexpr (std::is_pointer_v<T>)
    return reinterpret_cast<intptr_t>(value);
  else
    return intptr_t(value);
}

template <typename T> struct Same {
  using type = T;
};

// Records one call around the library's function: the buffers it reads before, those it filled
// after (only on a result that is no error), then the line.
template <typename... P>
int32_t Record(Function function, int32_t(BRIDGE_CALL *target)(P...),
               typename Same<P>::type... values)
{
  const std::array<intptr_t, sizeof...(P) + 1> raw{Raw(values)..., 0};
  std::string &scratch = ThisThread().scratch;
  scratch.clear();
  std::array<uint32_t, MaxBuffers> lengths{};
  size_t index = 0;
  for (const Buffer &buffer : Buffers)
    if (buffer.function == function && !buffer.out)
      Read(buffer, raw.data(), scratch, lengths[index++]);
  const int32_t result = target(values...);
  for (const Buffer &buffer : Buffers) {
    if (buffer.function != function || !buffer.out)
      continue;
    if (result < 0)
      lengths[index++] = NotRead;
    else
      Read(buffer, raw.data(), scratch, lengths[index++]);
  }
  Store(function, raw.data(), result, lengths);
  return result;
}

// The wrappers: each forwards to the function it stands in for, the one it was put around.
#define CALL_LOG_WRAPPER(name, params, args)                                                       \
  int32_t BRIDGE_CALL Logged_##name params                                                         \
  {                                                                                                \
    return [](auto... values) { return Record(Id_##name, targets.name, values...); } args;         \
  }
BRIDGE_FUNCTIONS(CALL_LOG_WRAPPER)
#undef CALL_LOG_WRAPPER
#define CALL_LOG_OPTIONAL_WRAPPER(name, params, args)                                              \
  int32_t BRIDGE_CALL Logged_##name params                                                         \
  {                                                                                                \
    return [](auto... values) { return Record(Id_##name, optionalTargets.name, values...); } args; \
  }
BRIDGE_OPTIONAL_FUNCTIONS(CALL_LOG_OPTIONAL_WRAPPER)
#undef CALL_LOG_OPTIONAL_WRAPPER

QString ByteText(uint8_t value)
{
  return Byte_Text(value);
}

QString BufferText(Shape shape, const char *data, uint32_t length)
{
  if (shape == Shape::Text)
    return u'"' + QString::fromLatin1(data, qsizetype(length)) + u'"';
  if (shape == Shape::Utf16)
    return u'"' +
           QString::fromUtf16(reinterpret_cast<const char16_t *>(data), qsizetype(length / 2)) +
           u'"';
  QStringList elements;
  for (uint32_t at = 0; at < length; at += uint32_t(ElementBytes(shape))) {
    if (shape == Shape::Bytes) {
      elements << ByteText(uint8_t(data[at]));
    } else {
      uint16_t word;
      std::memcpy(&word, data + at, sizeof word);
      elements << QString::number(word);
    }
  }
  return u'[' + elements.join(u' ') + u']';
}

QString CallText(const Line &line)
{
  const Signature &signature = Signatures[line.function];
  QStringList args;
  size_t buffer = 0;
  uint32_t offset = 0;
  // The buffers in the order they were read: those handed in, then those filled.
  std::array<uint32_t, MaxBuffers> offsets{};
  for (int pass = 0; pass < 2; ++pass)
    for (const Buffer &each : Buffers)
      if (each.function == line.function && each.out == (pass == 1)) {
        offsets[buffer] = offset;
        offset += line.lengths[buffer] == NotRead ? 0 : line.lengths[buffer];
        ++buffer;
      }
  for (int arg = 0; arg < signature.count; ++arg) {
    const int32_t value = line.values[size_t(arg)];
    switch (signature.kinds[size_t(arg)]) {
    case Kind::Int:
      args << QString::number(value);
      break;
    case Kind::Byte:
      args << ByteText(uint8_t(value));
      break;
    case Kind::Pointer: {
      size_t index = 0;
      const Buffer *rule = nullptr;
      for (int pass = 0; pass < 2 && !rule; ++pass)
        for (const Buffer &each : Buffers)
          if (each.function == line.function && each.out == (pass == 1)) {
            if (each.arg == arg) {
              rule = &each;
              break;
            }
            ++index;
          }
      if (!value)
        args << QStringLiteral("null");
      else if (!rule)
        args << QStringLiteral("?");
      else if (line.lengths[index] == NotRead)
        args << QStringLiteral("out:-");
      else
        args << (rule->out ? QStringLiteral("out:") : QString()) +
                    BufferText(rule->shape, line.bytes.data() + offsets[index],
                               line.lengths[index]);
      break;
    }
    }
  }
  return QLatin1String(Names[line.function]) + u'(' + args.join(QStringLiteral(", ")) + u')';
}

QString CsvField(const QString &field)
{
  if (!field.contains(u',') && !field.contains(u'"') && !field.contains(u'\n') &&
      !field.contains(u'\r'))
    return field;
  QString quoted = field;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

QString CsvLine(const QStringList &columns)
{
  QStringList fields;
  for (const QString &column : columns)
    fields << CsvField(column);
  return fields.join(u',') + QStringLiteral("\r\n");
}

} // namespace

void LogBridgeCalls()
{
#define CALL_LOG_WRAP(table, saved, name)                                                          \
  if (table.name && table.name != &Logged_##name) {                                                \
    saved.name = table.name;                                                                       \
    table.name = &Logged_##name;                                                                   \
  }
#define CALL_LOG_WRAP_BRIDGE(name, params, args) CALL_LOG_WRAP(Bridge, targets, name)
#define CALL_LOG_WRAP_OPTIONAL(name, params, args)                                                 \
  CALL_LOG_WRAP(BridgeOptional, optionalTargets, name)
  BRIDGE_FUNCTIONS(CALL_LOG_WRAP_BRIDGE)
  BRIDGE_OPTIONAL_FUNCTIONS(CALL_LOG_WRAP_OPTIONAL)
#undef CALL_LOG_WRAP_OPTIONAL
#undef CALL_LOG_WRAP_BRIDGE
#undef CALL_LOG_WRAP
}

void UnlogBridgeCalls()
{
#define CALL_LOG_UNWRAP(table, saved, name)                                                        \
  if (table.name == &Logged_##name)                                                                \
    table.name = saved.name;
#define CALL_LOG_UNWRAP_BRIDGE(name, params, args) CALL_LOG_UNWRAP(Bridge, targets, name)
#define CALL_LOG_UNWRAP_OPTIONAL(name, params, args)                                               \
  CALL_LOG_UNWRAP(BridgeOptional, optionalTargets, name)
  BRIDGE_FUNCTIONS(CALL_LOG_UNWRAP_BRIDGE)
  BRIDGE_OPTIONAL_FUNCTIONS(CALL_LOG_UNWRAP_OPTIONAL)
#undef CALL_LOG_UNWRAP_OPTIONAL
#undef CALL_LOG_UNWRAP_BRIDGE
#undef CALL_LOG_UNWRAP
}

void SetCallLogCaller(const QString &tab, const QString &button)
{
  Current &current = ThisThread();
  const std::lock_guard<std::mutex> lock(mutex);
  current.caller = {tab, button, QString(), QString(), ++serials};
  current.numbered = false;
  current.first = current.last = 0;
}

void SetCallLogAnswer(const QString &code, const QString &status)
{
  Current &current = ThisThread();
  const std::lock_guard<std::mutex> lock(mutex);
  current.caller.code = code;
  current.caller.status = status;
  if (!current.numbered)
    return;
  for (uint64_t number = current.first; number <= current.last; ++number) {
    Caller *record = Numbered(number);
    if (record && record->serial == current.caller.serial) {
      record->code = code;
      record->status = status;
    }
  }
}

std::pair<QString, QString> CallLogCaller()
{
  const Current &current = ThisThread();
  return {current.caller.tab, current.caller.button};
}

QStringList CallLogHeader()
{
  return {QStringLiteral("Time (ms)"), QStringLiteral("Tab / button"), QStringLiteral("Call"),
          QStringLiteral("Result"),    QStringLiteral("Code"),         QStringLiteral("Status")};
}

qsizetype CallLogCount()
{
  const std::lock_guard<std::mutex> lock(mutex);
  return qsizetype(lines.size());
}

uint64_t CallLogTotal()
{
  const std::lock_guard<std::mutex> lock(mutex);
  return total;
}

QStringList CallLogLine(qsizetype index)
{
  const std::lock_guard<std::mutex> lock(mutex);
  if (index < 0 || size_t(index) >= lines.size())
    return {};
  const Line &line = At(index);
  const Caller &caller = callers[size_t(line.caller - firstCaller)];
  const QString by = caller.tab.isEmpty() && caller.button.isEmpty()
                         ? QString()
                         : caller.tab + QStringLiteral(" / ") + caller.button;
  return {QString::number(double(line.micros) / 1000, 'f', 3),
          by,
          CallText(line),
          QString::number(line.result),
          caller.code,
          caller.status};
}

void ClearCallLog()
{
  const std::lock_guard<std::mutex> lock(mutex);
  // Its memory too.
  std::vector<Line>().swap(lines);
  oldest = 0;
  firstCaller += callers.size();
  callers.clear();
  ThisThread().numbered = false;
}

QString CallLogCsv()
{
  QString csv = CsvLine(CallLogHeader());
  const qsizetype count = CallLogCount();
  for (qsizetype index = 0; index < count; ++index)
    csv += CsvLine(CallLogLine(index));
  return csv;
}

QString CallLogTextLine(const QStringList &columns)
{
  QStringList fields;
  for (QString column : columns)
    fields << column.replace(u'\\', QStringLiteral("\\\\"))
                  .replace(u'\t', QStringLiteral("\\t"))
                  .replace(u'\r', QStringLiteral("\\r"))
                  .replace(u'\n', QStringLiteral("\\n"));
  return fields.join(u'\t');
}

QString CallLogText()
{
  QString text = CallLogTextLine(CallLogHeader()) + u'\n';
  const qsizetype count = CallLogCount();
  for (qsizetype index = 0; index < count; ++index)
    text += CallLogTextLine(CallLogLine(index)) + u'\n';
  return text;
}

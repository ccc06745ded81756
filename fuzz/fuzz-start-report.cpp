// The library's start report. Either any text through ParseStartReport and the texts made of it,
// or the report read through a BridgeReport whose lengths and bytes the fuzzer chooses, as a
// hostile library gives them (a length that grows or shrinks between calls, negative or huge,
// no terminator, every byte of the room filled). Held against:
// - the reader never hands the library more room than it has, nor more than the limit, and
//   asks at most four times;
// - a negative last answer gives an empty report; otherwise the text shown ends at the first
//   zero of what was filled, and the report is marked cut exactly when the library said more;
// - the parsed report has as many entries of each kind as the text has lines of that kind,
//   each field without a tab or a line end, and the explanation holds every paragraph.
#include "Bridge.h"
#include "FuzzCheck.h"
#include "StartReport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

FuzzedDataProvider *input = nullptr;
int32_t limit = 0;
int calls = 0;
int32_t lastAnswer = 0;
QByteArray lastFilled;

int32_t Length()
{
  static const int32_t lengths[] = {0, 1, 2, 15, 16, 17, 255, 4096, INT32_MAX, -1, -3, INT32_MIN};
  const uint8_t pick = input->ConsumeIntegral<uint8_t>();
  if (pick < 2 * std::size(lengths))
    return lengths[pick % std::size(lengths)];
  return input->ConsumeIntegralInRange<int32_t>(-2, 2 * limit);
}

int32_t FakeReport(char *text, int32_t size)
{
  ++calls;
  CHECK(calls <= 4);
  CHECK(size >= 0 && size <= limit);
  CHECK((text == nullptr) == (size == 0));
  lastAnswer = Length();
  if (text) {
    // Every byte of the room, so that ASan sees a room smaller than the size given.
    std::vector<char> bytes = input->ConsumeBytes<char>(size_t(size));
    bytes.resize(size_t(size), input->ConsumeBool() ? 'x' : '\0');
    std::memcpy(text, bytes.data(), bytes.size());
    lastFilled = QByteArray(bytes.data(), qsizetype(bytes.size()));
  }
  return lastAnswer;
}

bool Plain(const QString &field)
{
  return !field.contains(u'\t') && !field.contains(u'\n');
}

// The lines of a kind with at least the kind's fields.
qsizetype Count(const QString &text, QLatin1String kind, qsizetype fields)
{
  qsizetype count = 0;
  for (const QString &line : text.split(u'\n'))
    if (line.section(u'\t', 0, 0) == kind && line.count(u'\t') + 1 >= fields)
      ++count;
  return count;
}

void CheckParsed(const QString &text, const StartReport &report)
{
  CHECK(report.present == (Count(text, QLatin1String("result"), 2) > 0));
  CHECK(report.adapters.size() == Count(text, QLatin1String("adapter"), 5));
  CHECK(report.keys.size() == Count(text, QLatin1String("key"), 4));
  CHECK(report.parts.size() == Count(text, QLatin1String("part"), 4));
  CHECK(report.explained.size() == Count(text, QLatin1String("explain"), 2));
  CHECK(report.notes.size() == Count(text, QLatin1String("note"), 2));
  for (const ReportAdapter &adapter : report.adapters)
    for (const QString *field : {&adapter.id, &adapter.name, &adapter.usbId, &adapter.serial,
                                 &adapter.choiceKey, &adapter.choiceValue})
      CHECK(Plain(*field));
  CHECK(Plain(report.reason) && Plain(report.chosen) && Plain(report.configFile));

  const QString explanation = ExplainStartReport(report);
  for (const QString &paragraph : report.explained)
    CHECK(explanation.contains(paragraph));
  const QString inUse = AdapterInUse(report);
  CHECK(inUse.isEmpty() || (report.result == 0 && !report.chosen.isEmpty()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  FuzzedDataProvider provider(data, size);
  input = &provider;
  if (provider.ConsumeBool()) {
    const std::string bytes = provider.ConsumeRemainingBytesAsString();
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    CheckParsed(text, ParseStartReport(text));
    return 0;
  }

  limit = provider.ConsumeIntegralInRange<int32_t>(1, 1 << 16);
  calls = 0;
  lastFilled.clear();
  BridgeOptional.BridgeReport = FakeReport;
  const StartReport report = ReadStartReport(limit);
  BridgeOptional.BridgeReport = nullptr;
  CHECK(calls >= 1);
  if (lastAnswer < 0) {
    CHECK(!report.present && report.adapters.isEmpty() && report.cut.isEmpty());
    return 0;
  }
  const qsizetype shown = qsizetype(qstrnlen(lastFilled.constData(), size_t(lastFilled.size())));
  CHECK(report.cut.isEmpty() == (lastAnswer <= shown));
  CheckParsed(QString::fromUtf8(lastFilled.constData(), shown), report);
  return 0;
}

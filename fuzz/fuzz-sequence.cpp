// The sequence reader on any bytes. A refused file names a place inside it and reads nothing; a
// read file's steps keep the format's rules, and each step written by SequenceLine reads back
// as the same step, alone and in the whole file written again (parse, write, parse), whose
// text is then written unchanged.
#include "FuzzCheck.h"
#include "SequenceFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int DayMs = 24 * 60 * 60 * 1000;

void CheckStep(const SequenceStep &step)
{
  if (step.kind == SequenceStep::Kind::Wait) {
    CHECK(step.waitMs >= 0 && step.waitMs <= DayMs);
    return;
  }
  CHECK(!step.tab.isEmpty() && !step.button.isEmpty());
  for (const SequenceInput &input : step.inputs)
    CHECK(!input.name.isEmpty() && !input.name.contains(u'='));
  if (!step.expect) {
    CHECK(!step.until && step.retries == 0 && step.withinMs == 0 && step.everyMs == 0);
    return;
  }
  const SequenceExpectation &expect = *step.expect;
  CHECK(!expect.bytes || !expect.bytes->empty());
  CHECK(expect.mask.size() == (expect.bytes ? expect.bytes->size() : 0));
  if (step.until)
    CHECK(step.retries == 0 && step.everyMs > 0 && step.everyMs <= step.withinMs &&
          step.withinMs <= DayMs);
  else
    CHECK(step.retries >= 0 && step.retries <= 100 && step.withinMs == 0 && step.everyMs == 0);
}

std::vector<SequenceStep> Read(const QByteArray &text)
{
  std::vector<SequenceStep> steps;
  SequenceError error;
  if (!ParseSequence(text, steps, error)) {
    std::fprintf(stderr, "refused what was written: %d:%d: %s\n%s\n", error.line, error.column,
                 error.message.toUtf8().constData(), text.constData());
    std::abort();
  }
  return steps;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
  std::vector<SequenceStep> steps;
  SequenceError error;
  if (!ParseSequence(bytes, steps, error)) {
    CHECK(steps.empty());
    CHECK(!error.message.isEmpty());
    CHECK(error.line >= 1 && error.line <= bytes.count('\n') + 1);
    CHECK(error.column >= 1 && error.column <= int(size) + 1);
    return 0;
  }

  QByteArray file;
  int previous = 0;
  for (SequenceStep &step : steps) {
    CheckStep(step);
    CHECK(step.line > previous);
    previous = step.line;
    const QByteArray line = SequenceLine(step).toUtf8();
    CHECK(!line.contains('\n') && !line.contains('\r'));
    const std::vector<SequenceStep> alone = Read(line);
    CHECK(alone.size() == 1);
    step.line = 1;
    CHECK(alone[0] == step);
    file += line + '\n';
  }
  std::vector<SequenceStep> again = Read(file);
  CHECK(again.size() == steps.size());
  QByteArray rewritten;
  for (size_t i = 0; i < steps.size(); ++i) {
    steps[i].line = int(i) + 1;
    CHECK(again[i] == steps[i]);
    rewritten += SequenceLine(again[i]).toUtf8() + '\n';
  }
  CHECK(rewritten == file);
  return 0;
}

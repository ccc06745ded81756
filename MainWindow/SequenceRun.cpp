/*
 * Drives a checked sequence as a chain of single-shot timer calls. After stores the next member in
 * pending and starts pause, and the timeout calls it, so NextStep, Press, AwaitAnswer, Judge and
 * End each run on their own turn of the event loop. Each step's button is found once in the
 * constructor, null for a wait. Start installs an error-box hook that keeps the message instead of
 * showing it, and Finish puts back the previous hook and emits Finished only once. StepName and
 * AnswerText give steps and answers in sequence text.
 */
#include "SequenceRun.h"

#include "FormButtons.h"
#include "Unit1.h"

#include <QPushButton>
#include <QTabWidget>

#include <algorithm>

namespace {

QString Quoted(QString text)
{
  text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
  return u'"' + text + u'"';
}

// A text as a token of a sequence's line.
QString Token(const QString &text)
{
  // Quoted when empty, when it starts with '#', or when it holds a blank, a quote or a backslash:
  // OK stays OK, while "" and "#1" are quoted.
  const bool plain = !text.isEmpty() && !text.startsWith(u'#') &&
                     std::none_of(text.begin(), text.end(),
                                  [](QChar c) { return c.isSpace() || c == u'"' || c == u'\\'; });
  return plain ? text : Quoted(text);
}

bool BytesHold(const std::vector<uint8_t> &expected, const std::vector<uint8_t> &mask,
               const std::vector<uint8_t> &given)
{
  // The lengths must match. Bytes beyond the mask are compared whole: with expected 12 34, mask F0
  // and given 1F 34, byte 0 gives 10 against 10 and byte 1 is compared fully.
  if (given.size() != expected.size())
    return false;
  for (size_t i = 0; i < expected.size(); ++i) {
    const uint8_t bits = i < mask.size() ? mask[i] : 0xFF;
    if ((given[i] & bits) != (expected[i] & bits))
      return false;
  }
  return true;
}

QString BytesText(const std::vector<uint8_t> &bytes)
{
  return bytes.empty() ? QStringLiteral("none") : ByteListText(bytes);
}

// What differed, as "expected "OK", got "FAIL""; empty where the answer holds.
QString Mismatch(const SequenceExpectation &expect, const SequenceExpectation &given)
{
  QStringList wanted, came;
  // The code is always compared. Status and bytes are compared only where expected, and bytes that
  // were not read count as none.
  if (expect.code != given.code) {
    wanted << Quoted(expect.code);
    came << Quoted(given.code);
  }
  if (expect.status && expect.status != given.status) {
    wanted << Quoted(*expect.status);
    came << Quoted(given.status.value_or(QString()));
  }
  const std::vector<uint8_t> read = given.bytes.value_or(std::vector<uint8_t>());
  if (expect.bytes && !BytesHold(*expect.bytes, expect.mask, read)) {
    QString bytes = QStringLiteral("bytes ") + BytesText(*expect.bytes);
    // A mask is shown only where some byte of it is not FF.
    if (std::any_of(expect.mask.begin(), expect.mask.end(),
                    [](uint8_t bits) { return bits != 0xFF; }))
      bytes += QStringLiteral(" mask ") + ByteListText(expect.mask);
    wanted << bytes;
    came << QStringLiteral("bytes ") + BytesText(read);
  }
  if (wanted.isEmpty())
    return QString();
  return QStringLiteral("expected %1, got %2").arg(wanted.join(u' '), came.join(u' '));
}

void ShowPage(QWidget *page)
{
  // Makes the page current in the nearest QTabWidget above it. With none above, nothing changes.
  for (QWidget *up = page->parentWidget(); up; up = up->parentWidget())
    if (auto *pages = qobject_cast<QTabWidget *>(up)) {
      pages->setCurrentWidget(page);
      return;
    }
}

} // namespace

QString StepName(const SequenceStep &step)
{
  if (step.kind == SequenceStep::Kind::Wait)
    return QStringLiteral("wait %1 ms").arg(step.waitMs);
  return step.tab + QStringLiteral(" / ") + step.button;
}

QString AnswerText(const SequenceExpectation &answer)
{
  QString text = Token(answer.code);
  if (answer.status)
    text += u' ' + Token(*answer.status);
  if (answer.bytes)
    text += QStringLiteral(" bytes ") + BytesText(*answer.bytes);
  return text;
}

SequenceRun::SequenceRun(TForm1 &form, std::vector<SequenceStep> steps, QObject *parent)
    : QObject(parent), form(form), steps(std::move(steps))
{
  // targets runs parallel to steps, one entry per index.
  for (const SequenceStep &step : this->steps)
    targets.push_back(step.kind == SequenceStep::Kind::Press
                          ? form.Buttons().Find(step.tab, step.button)
                          : nullptr);
  pause.setSingleShot(true);
  // A wait after a reset must not end early, as a coarse timer may by 5 %.
  pause.setTimerType(Qt::PreciseTimer);
  connect(&pause, &QTimer::timeout, this, [this] { (this->*pending)(); });
}

SequenceRun::~SequenceRun()
{
  // Destroyed mid-run, the run still puts back the hook it replaced.
  if (running)
    SetErrorBoxHook(std::move(box));
}

void SequenceRun::Start()
{
  running = true;
  stopping = stopped = false;
  failed = -1;
  current = 0;
  // The hook it replaces is kept in box for Finish to restore.
  box = SetErrorBoxHook([this](const QString &, const QString &text) { boxMessage = text; });
  After(0, &SequenceRun::NextStep);
}

void SequenceRun::Stop()
{
  if (!running)
    return;
  stopping = true;
  // A wait or the pause before a step or a press ends at once; a scan is waited for.
  if (pause.isActive() && pending != &SequenceRun::AwaitAnswer) {
    pause.stop();
    Finish();
  }
}

void SequenceRun::After(int ms, void (SequenceRun::*then)())
{
  pending = then;
  pause.start(ms);
}

void SequenceRun::NextStep()
{
  // Finishes when the steps run out or a stop was asked.
  if (stopping || current == steps.size()) {
    Finish();
    return;
  }
  const SequenceStep &step = steps[current];
  emit StepStarted(int(current));
  if (step.kind == SequenceStep::Kind::Wait) {
    After(step.waitMs, &SequenceRun::EndWait);
    return;
  }
  // Reset for each press step; presses and clock bound the retries and the until window.
  presses = 0;
  clock.start();
  Press();
}

void SequenceRun::EndWait()
{
  End(StepOutcome());
}

void SequenceRun::Press()
{
  const FormButton &button = *targets[current];
  // Inputs are set again before every press, retries included.
  for (const SequenceInput &input : steps[current].inputs)
    button.SetValue(button.InputOf(input.name), input.value);
  ShowPage(button.page);
  // Cleared, so only an error box raised by this press counts.
  boxMessage.clear();
  ++presses;
  // A disabled button fails at once, with no retry.
  if (!button.button->isEnabled()) {
    StepOutcome outcome;
    outcome.held = false;
    outcome.failure = QStringLiteral("the button is disabled");
    End(outcome);
    return;
  }
  button.button->click();
  AwaitAnswer();
}

void SequenceRun::AwaitAnswer()
{
  // Polled: an event the scan's thread posts does not wake every platform's waiting loop.
  if (form.ScanRunning())
    After(1, &SequenceRun::AwaitAnswer);
  else
    Judge();
}

void SequenceRun::Judge()
{
  const SequenceStep &step = steps[current];
  StepOutcome outcome;
  outcome.answer = targets[current]->Shown();
  // Bytes are dropped from the answer unless the step expects them, so reports show them only
  // then.
  if (!step.expect || !step.expect->bytes)
    outcome.answer.bytes.reset();
  // An error box fails the step without retries.
  if (!boxMessage.isEmpty()) {
    outcome.held = false;
    outcome.failure = QStringLiteral("error box: ") + boxMessage;
    End(outcome);
    return;
  }
  outcome.failure = step.expect ? Mismatch(*step.expect, outcome.answer) : QString();
  outcome.held = outcome.failure.isEmpty();
  if (!outcome.held && !stopping) {
    // Presses again while the next press still falls in the window: with withinMs 1000 and everyMs
    // 200, at 850 ms elapsed 1050 exceeds 1000, so it gives up.
    if (step.until && clock.elapsed() + step.everyMs <= step.withinMs) {
      After(step.everyMs, &SequenceRun::Press);
      return;
    }
    // presses counts the first press, so retries 2 allows three presses in all.
    if (!step.until && presses <= step.retries) {
      After(0, &SequenceRun::Press);
      return;
    }
  }
  if (!outcome.held && step.until)
    outcome.failure += QStringLiteral(" (for %1 ms, %2 presses)").arg(step.withinMs).arg(presses);
  else if (!outcome.held && presses > 1)
    outcome.failure += QStringLiteral(" (%1 presses)").arg(presses);
  End(outcome);
}

void SequenceRun::End(const StepOutcome &outcome)
{
  emit StepEnded(int(current), outcome);
  // A failure records its index and ends the run. A step that held moves on in a new turn of the
  // event loop.
  if (!outcome.held) {
    failed = int(current);
    Finish();
    return;
  }
  ++current;
  After(0, &SequenceRun::NextStep);
}

void SequenceRun::Finish()
{
  // A run ends once, and later calls do nothing.
  if (!running)
    return;
  running = false;
  // Stopped only where a stop was asked, no step failed and steps remained. A stop during the last
  // step's scan that then holds counts as a full pass.
  stopped = stopping && failed < 0 && current < steps.size();
  SetErrorBoxHook(std::move(box));
  box = nullptr;
  emit Finished();
}

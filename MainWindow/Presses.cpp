/*
 * Keeps a bounded history of button presses, each with the range of call-log lines it produced,
 * and turns a selection of them into sequence text. RecordPress closes the range of the previous
 * press at the current call-log total and opens a new one. RecordAnswer sets the expectation after
 * the handler, and ReadLastAnswer reads the last button's shown answer again before each later
 * use, since that answer may still change.
 */
#include "Presses.h"

#include "CallLog.h"
#include "FormButtons.h"

#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <deque>

namespace {

std::deque<RecordedPress> presses;
// The button of the last press, while its answer may still change.
QPointer<QPushButton> last;

// The answer as a step expects it: the bytes only where a read gave some.
SequenceExpectation Expectation(const FormButton &button)
{
  SequenceExpectation answer = button.Shown();
  // A read that gave no bytes leaves no byte expectation and no mask, rather than an empty list.
  if (answer.bytes && answer.bytes->empty()) {
    answer.bytes.reset();
    answer.mask.clear();
  }
  return answer;
}

void ReadLastAnswer()
{
  // Nothing is read again for a press that ended in the error box or whose button is gone or
  // forgotten.
  if (!last || presses.empty() || presses.back().erred)
    return;
  if (const FormButton *button = DescribedButton(last))
    presses.back().step.expect = Expectation(*button);
}

} // namespace

void RecordPress(const FormButton *button)
{
  ReadLastAnswer();
  last = nullptr;
  const uint64_t now = CallLogTotal();
  if (!presses.empty())
    presses.back().end = std::min(presses.back().end, now);
  if (!button)
    return;
  if (presses.size() == size_t(CallLogLimit))
    presses.pop_front();
  RecordedPress press;
  press.step.tab = button->tab;
  press.step.button = button->caption;
  press.step.inputs = button->Inputs();
  press.first = now;
  presses.push_back(std::move(press));
  last = button->button;
}

void RecordAnswer(const FormButton &button, bool erred)
{
  if (presses.empty() || last != button.button)
    return;
  presses.back().erred = erred;
  if (!erred)
    presses.back().step.expect = Expectation(button);
}

std::vector<RecordedPress> RecordedPresses()
{
  ReadLastAnswer();
  return {presses.begin(), presses.end()};
}

std::vector<RecordedPress> PressesOfLines(const QList<qsizetype> &lines)
{
  ReadLastAnswer();
  const uint64_t dropped = CallLogTotal() - uint64_t(CallLogCount());
  std::vector<bool> chosen(presses.size());
  for (const qsizetype index : lines) {
    const uint64_t line = dropped + uint64_t(index);
    // The last press that began at or before the line, if the line lies before its end.
    const auto after = std::upper_bound(
        presses.begin(), presses.end(), line,
        [](uint64_t number, const RecordedPress &press) { return number < press.first; });
    // A line at or past its press's end belongs to no press.
    if (after != presses.begin() && line < std::prev(after)->end)
      chosen[size_t(std::prev(after) - presses.begin())] = true;
  }
  std::vector<RecordedPress> made;
  for (size_t i = 0; i < presses.size(); ++i)
    if (chosen[i])
      made.push_back(presses[i]);
  return made;
}

void ClearRecordedPresses()
{
  presses.clear();
  last = nullptr;
}

QString SequenceText(const std::vector<RecordedPress> &chosen)
{
  QString text;
  for (const RecordedPress &press : chosen) {
    if (press.erred) {
      SequenceStep step = press.step;
      step.expect.reset();
      text += QStringLiteral("# ended in the error box: ") + SequenceLine(step) + u'\n';
    } else {
      text += SequenceLine(press.step) + u'\n';
    }
  }
  return text;
}

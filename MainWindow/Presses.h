// The presses of this run, kept in memory as the call log is, so that they can be written as a
// sequence: each with its inputs' values at the press, the answer it gave and the call-log
// lines it made. Nothing is written unless a caller asks for the text and writes it.
#pragma once

#include "SequenceFile.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <limits>
#include <vector>

struct FormButton;

struct RecordedPress {
  // The button's tab and caption, its inputs as they stood and the answer it gave as the
  // expectation (none while it has not answered).
  SequenceStep step;
  // Its call-log lines, as CallLogTotal counts them: from first up to end, where the next
  // press began.
  uint64_t first = 0, end = std::numeric_limits<uint64_t>::max();
  // Its handler ended in the error box, so its row shows no answer of its own.
  bool erred = false;
};

// Before a handler: the press of a described button and its inputs' values, or, for null (a
// button that is not described), only the end of the press before. The answer of the press
// before is read once more first: a scan shows its answer after its handler returned.
void RecordPress(const FormButton *button);
// After the handler: the answer the row shows, or that the handler ended in the error box.
void RecordAnswer(const FormButton &button, bool erred);

// The presses kept, oldest first, at most CallLogLimit; the last one's answer read again.
std::vector<RecordedPress> RecordedPresses();
// The presses that made any of the call log's lines of these indexes (as CallLogLine takes
// them), oldest first.
std::vector<RecordedPress> PressesOfLines(const QList<qsizetype> &lines);
void ClearRecordedPresses();

// The presses as a sequence file's text, one step a line; a press that ended in the error box
// as a comment, since its row shows no answer to expect.
QString SequenceText(const std::vector<RecordedPress> &presses);

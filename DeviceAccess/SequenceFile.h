// A sequence file: presses of the panel's buttons as text, one step a line, each with the values
// it types and, optionally, the answer it must give. Plain UTF-8 (a byte-order mark and CRLF
// line ends accepted), read whole and checked before anything is sent to a library.
//
// clang-format off
//   # Bring-up of one board
//   Initialize / DLLStart                                   expect 0 OK
//   USB / Set_VID_PID New_VID=04D8 New_PID=00DD             expect 0 OK
//   wait 500 ms
//   I2C Operations / Write register Reg_Slave=$50 Register=$00 Reg_Bytes="$12 $3F" expect 0 OK
//   I2C Operations / Read register Reg_Slave=$50 Register=$00 Reg_Count=2 expect 0 "OK, one transfer" bytes $12 $3F mask $FF $0F
//   USB / Get_Connection_Status until 0 CON within 2 s every 50 ms
//   USB / Get_Device_Count expect 1 retry 3
// clang-format on
//
// Tokens are separated by blanks (spaces and tabs). A token that has blanks, quotes or
// backslashes, starts with '#', is "/", has '=' or is one of the words expect, until, bytes,
// mask, within, every, retry and wait is written in double quotes, with \" and \\ inside; a
// quoted token is always plain text. A token that starts with '#' begins a comment, to the end
// of the line.
// A step is the tab's caption, "/", the button's caption (each as on screen, '&' left out; the
// words of a caption are joined with one blank), then NAME=VALUE for each input it sets (NAME:
// the field's initial text; NAME="..." for a value with blanks; an input left out is used as it
// stands), then the expectation: "expect" or "until", the code text, optionally the status text,
// then in any order: "bytes" and the bytes a read must give, "mask" and one mask byte per
// expected byte, "within DURATION every DURATION" (until only, which needs them; every <= within,
// both above 0), "retry N" (expect only, N 1 to 100: pressed again up to N times while the
// expectation does not hold). "wait DURATION" on a line of its own pauses. DURATION: a whole
// number and "ms" or "s" (500 ms, 2 s, 2s), at most 24 h. Bytes in the panel's notation ($ hex
// or decimal, 0 to 255).
// Refused: bytes that are not UTF-8, NUL and other control characters but the tab, a carriage
// return that does not end a line, a line over SequenceLineLimit bytes, a file over
// SequenceFileLimit bytes. Columns count characters (code points) from 1, after a byte-order
// mark.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Limits of what is read: a longer line or a larger file is refused.
inline constexpr qsizetype SequenceLineLimit = 64 * 1024;
inline constexpr qsizetype SequenceFileLimit = 16 * 1024 * 1024;

struct SequenceInput {
  QString name, value;
};

struct SequenceExpectation {
  QString code;
  std::optional<QString> status;
  std::optional<std::vector<uint8_t>> bytes; // at least one byte when given
  // One byte per expected byte; all $FF where none was given.
  std::vector<uint8_t> mask;
};

struct SequenceStep {
  enum class Kind { Press, Wait };
  Kind kind = Kind::Press;
  // Where the step stands in its file, from 1.
  int line = 0;
  // Press: the tab's and the button's captions, the inputs in the order written.
  QString tab, button;
  std::vector<SequenceInput> inputs;
  std::optional<SequenceExpectation> expect;
  // "until": pressed again every everyMs until the expectation holds, for at most withinMs.
  bool until = false;
  int withinMs = 0, everyMs = 0;
  // "retry N": pressed again up to N times while the expectation does not hold.
  int retries = 0;
  // Wait: how long.
  int waitMs = 0;
};

struct SequenceError {
  int line = 0, column = 0; // from 1; 0 where the whole file is meant
  QString message;
};

// Equal in every member, the line included.
bool operator==(const SequenceInput &a, const SequenceInput &b);
bool operator==(const SequenceExpectation &a, const SequenceExpectation &b);
bool operator==(const SequenceStep &a, const SequenceStep &b);

// Reads a whole file's bytes into steps; false with the first error's place and reason.
bool ParseSequence(const QByteArray &bytes, std::vector<SequenceStep> &steps, SequenceError &error);

// One step as a line of the file (no line end); ParseSequence reads it back as the same step
// (its line aside). Its texts hold no line break or control character but the tab.
QString SequenceLine(const SequenceStep &step);

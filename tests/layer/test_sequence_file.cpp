/*
 * Tests the sequence file reader and writer. ParseSequence turns UTF-8 text into SequenceSteps:
 * either a press of a button on a tab with named inputs and an optional expectation, or a wait.
 * SequenceLine writes a step back as one line. On the first error ParseSequence returns false,
 * leaves the step list empty and fills SequenceError with a line, a column and a message. Most
 * tests check both directions, so the written form must parse back to an equal step, line number
 * included.
 */
#include "SequenceFile.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// A step as its line, in a failing comparison.
void PrintTo(const SequenceStep &step, std::ostream *out)
{
  *out << "line " << step.line << ": " << SequenceLine(step).toStdString();
}

namespace {

// EXPECT_TRUE does not stop the test, so after a failed parse the place and message are printed
// and the (empty) steps are still returned.
std::vector<SequenceStep> Parsed(const QByteArray &text, SequenceError &error)
{
  std::vector<SequenceStep> steps;
  EXPECT_TRUE(ParseSequence(text, steps, error))
      << error.line << ":" << error.column << ": " << error.message.toStdString();
  return steps;
}

std::vector<SequenceStep> Parsed(const QByteArray &text)
{
  SequenceError error;
  return Parsed(text, error);
}

// message need only be contained in the error's message, so each case gives just its telling part.
struct MalformedCase {
  QByteArray text;
  int line, column;
  const char *message; // a part of it
};

// Columns count characters from 1, not bytes, so a multi-byte character before a bad byte takes
// one column. Where something is missing, the column is one past the line's last character: "X / Y
// expect" has 12 characters, so the error is at column 13. A CR not followed by LF is an error at
// its own column.
const MalformedCase malformedCases[] = {
    // Characters
    {"\xFF", 1, 1, "not UTF-8 text (byte $FF)"},
    {"ab\xC3(", 1, 3, "not UTF-8 text (byte $C3)"},
    {"\xC0\xAF", 1, 1, "not UTF-8 text"},                    // overlong '/'
    {"X / \xED\xA0\x80", 1, 5, "not UTF-8 text"},            // a surrogate
    {"\xF4\x90\x80\x80", 1, 1, "not UTF-8 text"},            // above U+10FFFF
    {"\xC3\xA9\xE2\x82", 1, 2, "not UTF-8 text (byte $E2)"}, // cut at the end
    {"\xF0\x9F\x98\x80 \x80", 1, 3, "not UTF-8 text (byte $80)"},
    {"X / Y\n\nZ / \xFE", 3, 5, "not UTF-8 text"},
    {QByteArray("X / Y\0Z", 7), 1, 6, "a NUL byte"},
    {"X / Y\rZ", 1, 6, "carriage return (CR) inside a line"},
    {"X / Y\r", 1, 6, "carriage return (CR) inside a line"},
    {"X\x1B / Y", 1, 2, "control character $1B"},
    {"X / Y A=\"\x7F\"", 1, 10, "control character $7F"},
    // Tokens
    {"\"abc", 1, 1, "unterminated quote"},
    {"X / Y A=\"abc", 1, 9, "unterminated quote"},
    {"X / Y A=\"abc\\\"", 1, 9, "unterminated quote"},
    {"X / Y A=\"a\\nb\"", 1, 11, "unknown escape \\n"},
    {"X / Y A=a\"b\"", 1, 10, "a quote inside a word"},
    {"X / Y\"", 1, 6, "a quote inside a word"},
    {"\"X\"Y / Z", 1, 4, "closing quote must be followed by a blank"},
    {"X / Y A=\"1\"B", 1, 12, "closing quote must be followed by a blank"},
    {"X / Y =1", 1, 7, "an input needs a name before \"=\""},
    // Steps
    {"USB Set_VID_PID", 1, 16, "\"/\" expected between the tab's and the button's caption"},
    {"USB Set_VID_PID New_VID=1", 1, 17, "\"/\" expected"},
    {"/ Set_VID_PID", 1, 1, "a step begins with the tab's caption"},
    {"expect 0 OK", 1, 1, "a step begins with the tab's caption"},
    {"USB /", 1, 6, "the button's caption expected after \"/\""},
    {"USB / expect 0", 1, 7, "the button's caption expected"},
    {"\"\" / X", 1, 1, "the tab's caption is empty"},
    {"X / \"\"", 1, 5, "the button's caption is empty"},
    {"X / Y / Z", 1, 7, "a second \"/\""},
    {"X / Y A=1 A=2", 1, 11, "A is set twice"},
    {"I2C Operations / Write register Reg_Bytes=$12 $3F", 1, 47,
     "a value with blanks is written in quotes"},
    {"X / Y bytes 1", 1, 7, "bytes belongs to an expectation"},
    {"X / Y A=1 retry 2", 1, 11, "retry belongs to an expectation"},
    {"X / Y wait 5 ms", 1, 7, "wait is a step of its own"},
    // Expectations
    {"X / Y expect", 1, 13, "expect needs the code text"},
    {"X / Y until bytes 1", 1, 13, "until needs the code text"},
    {"X / Y expect 0 OK extra", 1, 19, "unexpected \"extra\""},
    {"X / Y expect 0 expect 1", 1, 16, "one expectation a step"},
    {"X / Y expect 0 A=1", 1, 16, "inputs come before expect or until"},
    {"X / Y expect 0 bytes", 1, 21, "bytes needs at least one byte"},
    {"X / Y expect 0 bytes 1 mask", 1, 28, "mask needs at least one byte"},
    {"X / Y expect 0 bytes 12 256", 1, 25, "\"256\" is above 255"},
    {"X / Y expect 0 bytes $100", 1, 22, "\"$100\" is above 255"},
    {"X / Y expect 0 bytes $FFFFFFFF", 1, 22, "is above 255"},
    {"X / Y expect 0 bytes 1A", 1, 22, "\"1A\" is no byte"},
    {"X / Y expect 0 bytes $", 1, 22, "\"$\" is no byte"},
    {"X / Y expect 0 bytes 0x12", 1, 22, "is no byte"},
    {"X / Y expect 0 bytes -1", 1, 22, "is no byte"},
    {"X / Y expect 0 bytes 1 bytes 2", 1, 24, "bytes given twice"},
    {"X / Y expect 0 mask $FF", 1, 16, "mask needs one byte per expected byte"},
    {"X / Y expect 0 bytes 1 2 mask $FF", 1, 26, "mask needs one byte per expected byte"},
    {"X / Y expect 0 mask $FF $FF $FF bytes 1 2", 1, 16, "mask needs one byte per expected byte"},
    {"X / Y until 0", 1, 7, "until needs within … every …"},
    {"X / Y until 0 within 2 s", 1, 7, "until needs within … every …"},
    {"X / Y expect 0 within 2 s every 1 s", 1, 16, "within and every go with until"},
    {"X / Y until 0 within 1 s every 2 s", 1, 26, "every must not be longer than within"},
    {"X / Y until 0 within 0 s every 0 s", 1, 15, "within must be more than 0"},
    {"X / Y until 0 within 2 s every 0 ms", 1, 26, "every must be more than 0"},
    {"X / Y until 0 within 2 s every 5 ms retry 2", 1, 37, "retry goes with expect"},
    {"X / Y expect 0 retry 0", 1, 22, "retry needs a whole number from 1 to 100"},
    {"X / Y expect 0 retry 101", 1, 22, "retry needs a whole number from 1 to 100"},
    {"X / Y expect 0 retry -1", 1, 22, "retry needs a whole number"},
    {"X / Y expect 0 retry", 1, 21, "retry needs a whole number"},
    // Waits
    {"wait", 1, 5, "a duration is a whole number and ms or s"},
    {"wait 5", 1, 6, "a duration is a whole number and ms or s"},
    {"wait 5 min", 1, 6, "a duration is a whole number and ms or s"},
    {"wait 1.5 s", 1, 6, "a duration is a whole number"},
    {"wait $10 ms", 1, 6, "a duration is a whole number"},
    {"wait 86401 s", 1, 6, "a duration is at most 24 h"},
    {"wait 99999999999999999999 ms", 1, 6, "a duration is at most 24 h"},
    {"wait 5 ms now", 1, 11, "nothing follows wait's duration"},
    // The first error of the file is the one told.
    {"X / Y\n  # note\n\nA / B expect\nC", 4, 13, "expect needs the code text"},
};

} // namespace

// A failing file gives no steps at all, even when the lines before the bad one are valid.
TEST(SequenceFile, MalformedLinesNameTheirPlace)
{
  for (const MalformedCase &c : malformedCases) {
    SCOPED_TRACE(c.text.toStdString());
    std::vector<SequenceStep> steps;
    SequenceError error;
    EXPECT_FALSE(ParseSequence(c.text, steps, error));
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(error.line, c.line);
    EXPECT_EQ(error.column, c.column);
    EXPECT_TRUE(error.message.contains(QString::fromUtf8(c.message)))
        << error.message.toStdString();
  }
}

namespace {

// A line and the step it gives, as SequenceLine writes that step.
struct GoodCase {
  // written is the normalised form: single blanks, quotes only where needed, within before every,
  // a blank before the time unit, and bytes and masks as "$" with two upper-case hex digits.
  const char *text, *written;
};

// "18 $3f" becomes "$12 $3F"; a mask may come before bytes, and an all-$FF mask like "$FF 255" is
// dropped when written. "every 50ms within 2s" is reordered. After "=", "#", "expect" or "=c" are
// part of the value, and an empty value is written as "". A caption made of an empty quoted word
// and a word gets a leading blank, so it is written back in quotes.
const GoodCase goodCases[] = {
    {"Initialize / DLLStart", "Initialize / DLLStart"},
    {"  I2C Operations \t/   Read register  Reg_Slave=$50\t",
     "I2C Operations / Read register Reg_Slave=$50"},
    {"USB / Set_VID_PID New_VID=$04D8 New_PID=$00DD expect 0 OK # the new ids",
     "USB / Set_VID_PID New_VID=$04D8 New_PID=$00DD expect 0 OK"},
    {"I2C Operations / Write register Reg_Bytes=\"$12 $3F\" Register=$00",
     "I2C Operations / Write register Reg_Bytes=\"$12 $3F\" Register=$00"},
    {"\"I2C Operations\" / \"Write register\" Reg_Bytes=\"a \\\"b\\\" \\\\c\"",
     "I2C Operations / Write register Reg_Bytes=\"a \\\"b\\\" \\\\c\""},
    {"X / Y A= B==c C=# D=expect E=\"\"", "X / Y A=\"\" B==c C=# D=expect E=\"\""},
    {"USB / Get_Connection_Status until 0 CON every 50ms within 2s",
     "USB / Get_Connection_Status until 0 CON within 2 s every 50 ms"},
    {"X / Y expect 0 OK mask $FF $0F bytes 18 $3f", "X / Y expect 0 OK bytes $12 $3F mask $FF $0F"},
    {"X / Y expect 0 bytes 0 255 mask $FF 255", "X / Y expect 0 bytes $00 $FF"},
    {"X / Y expect 0 bytes 007 $00000012", "X / Y expect 0 bytes $07 $12"},
    {"X / Y expect \"\" \"\"", "X / Y expect \"\" \"\""},
    {"X / Y expect \"bytes\" \"#1\"", "X / Y expect \"bytes\" \"#1\""},
    {"X / Y expect -66 NoHEX retry 100", "X / Y expect -66 NoHEX retry 100"},
    {"X / Y expect 0 \"OK, one transfer\"", "X / Y expect 0 \"OK, one transfer\""},
    {"\"A / B\" / \"expect\" A=1", "\"A / B\" / \"expect\" A=1"},
    {"Interrupt pin and \"GP\" Clock / \"\" Get_Int_Pin_Mode",
     "Interrupt pin and GP Clock / \" Get_Int_Pin_Mode\""},
    {"\xC3\x84 / \xC3\xBC a#b x=\xE2\x82\xAC\xF0\x9F\x98\x80",
     "\xC3\x84 / \xC3\xBC a#b x=\xE2\x82\xAC\xF0\x9F\x98\x80"},
    {"wait 500 ms", "wait 500 ms"},
    {"wait 2s", "wait 2 s"},
    {"wait 1500 ms", "wait 1500 ms"},
    {"wait 86400 s # a day", "wait 86400 s"},
    {"wait 0 ms", "wait 0 ms"},
};

} // namespace

TEST(SequenceFile, GoodLinesGiveTheirSteps)
{
  for (const GoodCase &c : goodCases) {
    SCOPED_TRACE(c.text);
    const std::vector<SequenceStep> steps = Parsed(c.text);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(SequenceLine(steps[0]), QString::fromUtf8(c.written));
    // What is written reads back as the same step.
    EXPECT_EQ(Parsed(c.written), steps);
  }
}

TEST(SequenceFile, StepsHoldWhatTheLinesSay)
{
  const std::vector<SequenceStep> steps =
      Parsed("# Bring-up\n"
             "\n"
             "GPIO Config. / Set_GP_Pin_Config Which_To_Set=0 "
             "PinDes1=1 PinDir1=\"0\"\n"
             "   # waits\n"
             "wait 2 s\n"
             "I2C Operations / Read register Reg_Count=2 expect 0 "
             "\"OK, one transfer\" bytes $12 63 mask $FF $0F retry 3\n"
             "USB / Get_Connection_Status until 0 within 2 s every "
             "50 ms");
  ASSERT_EQ(steps.size(), 4u);

  EXPECT_EQ(steps[0].line, 3);
  EXPECT_EQ(steps[0].kind, SequenceStep::Kind::Press);
  EXPECT_EQ(steps[0].tab, "GPIO Config.");
  EXPECT_EQ(steps[0].button, "Set_GP_Pin_Config");
  const std::vector<SequenceInput> inputs = {
      {"Which_To_Set", "0"}, {"PinDes1", "1"}, {"PinDir1", "0"}};
  EXPECT_EQ(steps[0].inputs, inputs);
  EXPECT_FALSE(steps[0].expect);

  EXPECT_EQ(steps[1].line, 5);
  EXPECT_EQ(steps[1].kind, SequenceStep::Kind::Wait);
  // "wait 2 s" is stored in milliseconds.
  EXPECT_EQ(steps[1].waitMs, 2000);

  EXPECT_EQ(steps[2].line, 6);
  ASSERT_TRUE(steps[2].expect);
  EXPECT_EQ(steps[2].expect->code, "0");
  EXPECT_EQ(steps[2].expect->status, "OK, one transfer");
  EXPECT_EQ(steps[2].expect->bytes, (std::vector<uint8_t>{0x12, 63}));
  EXPECT_EQ(steps[2].expect->mask, (std::vector<uint8_t>{0xFF, 0x0F}));
  EXPECT_FALSE(steps[2].until);
  EXPECT_EQ(steps[2].retries, 3);

  EXPECT_EQ(steps[3].line, 7);
  ASSERT_TRUE(steps[3].expect);
  // until with only a code leaves status and bytes unset rather than empty, and the mask empty
  // since there are no bytes; retries default to 0.
  EXPECT_EQ(steps[3].expect->status, std::nullopt);
  EXPECT_EQ(steps[3].expect->bytes, std::nullopt);
  EXPECT_TRUE(steps[3].expect->mask.empty());
  EXPECT_TRUE(steps[3].until);
  EXPECT_EQ(steps[3].withinMs, 2000);
  EXPECT_EQ(steps[3].everyMs, 50);
  EXPECT_EQ(steps[3].retries, 0);

  // Without a mask, every expected byte counts whole.
  EXPECT_EQ(Parsed("X / Y expect 0 bytes 1 2 3")[0].expect->mask,
            (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
}

// A leading byte order mark is skipped and each CR LF counts as one line end, so the Windows form
// gives equal steps, line numbers included.
TEST(SequenceFile, ByteOrderMarkAndCrLfAreTakenAsPlainLines)
{
  const QByteArray plain = "Initialize / DLLStart expect 0 OK\nwait 1 s\n";
  QByteArray windows = "\xEF\xBB\xBF" + plain;
  windows.replace("\n", "\r\n");
  EXPECT_EQ(Parsed(windows), Parsed(plain));
  EXPECT_EQ(Parsed(plain).size(), 2u);
  // A last line with no line end is read too, and the CR before an LF never becomes part of a
  // caption.
  EXPECT_EQ(Parsed("A / B\r\nC / D").back().button, "D");

  // Columns are counted after the mark; lines after a CR LF.
  std::vector<SequenceStep> steps;
  SequenceError error;
  EXPECT_FALSE(ParseSequence("\xEF\xBB\xBF/ X", steps, error));
  EXPECT_EQ(error.column, 1);
  // "C D" has no "/", so the error lies one past its third character, at column 4; the CR LF adds
  // neither a column nor a line.
  EXPECT_FALSE(ParseSequence("A / B\r\nC D\r\n", steps, error));
  EXPECT_EQ(error.line, 2);
  EXPECT_EQ(error.column, 4);
}

TEST(SequenceFile, LongLinesAndLargeFilesAreRefused)
{
  std::vector<SequenceStep> steps;
  SequenceError error;

  // A line of the limit is read whole, its line end aside; one byte more is refused.
  const QByteArray start = "X / Y A=";
  // The line is exactly SequenceLineLimit bytes: the 8 bytes of "X / Y A=" with 'a' filling the
  // rest.
  QByteArray line = start + QByteArray(SequenceLineLimit - start.size(), 'a');
  EXPECT_EQ(Parsed(line + "\r\n")[0].inputs[0].value.size(), SequenceLineLimit - start.size());
  line.insert(start.size(), "\xC3\xA9"); // one byte more, and one character fewer
  line.chop(1);
  EXPECT_FALSE(ParseSequence("wait 1 s\n" + line, steps, error));
  EXPECT_EQ(error.line, 2);
  EXPECT_EQ(error.column, SequenceLineLimit);
  EXPECT_EQ(error.message, "line longer than 65536 bytes");

  // A file of the limit is read; one byte more is refused before any line is.
  QByteArray file(SequenceFileLimit, '#');
  // A newline at every 1024th byte makes lines of 1023 "#", each a comment, so the whole file
  // parses to no steps and only the file limit is reached.
  for (qsizetype at = 1023; at < file.size(); at += 1024)
    file[at] = '\n';
  EXPECT_TRUE(Parsed(file).empty());
  // The added byte would be a UTF-8 error, but the size check comes first and names no place: line
  // and column are 0.
  file += "\xFF";
  EXPECT_FALSE(ParseSequence(file, steps, error));
  EXPECT_EQ(error.line, 0);
  EXPECT_EQ(error.column, 0);
  EXPECT_TRUE(error.message.startsWith("file larger than 16 MiB"));
}

// Every awkward text goes into every field twice. Once as an expect step with a status, bytes, a
// mask and 7 retries. Once as an until step with no status, an all-$FF mask, the longest within
// (86400000 ms, 24 h) and every 1 ms.
TEST(SequenceFile, WrittenStepsReadBackTheSame)
{
  // Texts that need quotes wherever they stand.
  QStringList awkward = {"a b",   "tab\there", "say \"hi\"", "C:\\dir\\", "#1", "/",   "expect",
                         "until", "wait",      "a=b",        "x y ",      " ",  "é €", "mask"};
  // A leading U+FEFF inside a line is a character, not a byte order mark.
  awkward << QChar(0xFEFF) + QStringLiteral("mark") << QString(2, QChar(0xFEFF));
  std::vector<SequenceStep> written;
  for (const QString &text : awkward) {
    SequenceStep step;
    step.tab = text;
    step.button = QStringLiteral("Button ") + text;
    step.inputs = {{QStringLiteral("Field"), text}, {QStringLiteral("Empty"), QString()}};
    step.expect = SequenceExpectation{text, text, std::vector<uint8_t>{0, 0x7F, 0xFF},
                                      std::vector<uint8_t>{0xFF, 0x0F, 0}};
    step.retries = 7;
    written.push_back(step);
    // The all-$FF mask is dropped when written and filled in again when read, so the step still
    // compares equal.
    step.expect->status.reset();
    step.expect->mask = {0xFF, 0xFF, 0xFF};
    step.until = true;
    step.withinMs = 86400000;
    step.everyMs = 1;
    // retry goes only with expect, so the until step needs 0 retries to read back.
    step.retries = 0;
    written.push_back(step);
  }
  SequenceStep wait;
  wait.kind = SequenceStep::Kind::Wait;
  wait.waitMs = 3000;
  written.push_back(wait);

  QByteArray file;
  for (size_t i = 0; i < written.size(); ++i) {
    // Each step's line is set to its position in the file, as ParseSequence counts it.
    written[i].line = int(i) + 1;
    file += SequenceLine(written[i]).toUtf8() + '\n';
  }
  EXPECT_EQ(Parsed(file), written);

  // Each read back alone too, as a file's first line.
  for (SequenceStep step : written) {
    step.line = 1;
    EXPECT_EQ(Parsed(SequenceLine(step).toUtf8()), std::vector<SequenceStep>{step});
  }
}

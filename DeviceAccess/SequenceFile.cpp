/*
 * Reads a sequence file line by line in three stages. Characters turns the bytes into checked code
 * points, Tokens (with Quoted and Classified) splits them into tokens, and Step walks the tokens
 * through a Reader (with Caption, Duration, ByteList and Expectation) to build one SequenceStep.
 * Any stage throws a LineError that carries only a column; ParseSequence catches it, adds the line
 * number and drops every step read so far. SequenceLine goes the other way, quoting each word that
 * Tokens would not read back as the same token.
 */
#include "SequenceFile.h"

#include "Conventions.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <string>

namespace {

// 86,400,000 ms, which fits in an int, so Duration can return int(ms) once this bound is checked.
constexpr int DurationMaxMs = 24 * 60 * 60 * 1000;
constexpr int RetryMax = 100;

// A bare token equal to one of these becomes a Keyword token, so Bare refuses them and
// SequenceLine writes such a word in quotes.
const QStringList Keywords = {QStringLiteral("expect"), QStringLiteral("until"),
                              QStringLiteral("bytes"),  QStringLiteral("mask"),
                              QStringLiteral("within"), QStringLiteral("every"),
                              QStringLiteral("retry"),  QStringLiteral("wait")};

// Thrown inside one line; ParseSequence adds the line's number.
struct LineError {
  // A character (code point) column, counted from 1.
  int column;
  QString message;
};

// "$0A": a byte as the panel writes it.
QString HexByte(uint32_t byte)
{
  // Field width 2, base 16, zero padded, then upper-cased: 10 gives "$0a" and then "$0A".
  return QStringLiteral("$%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

// ---- Bytes to characters ---------------------------------------------------------------------

// Well-formed UTF-8 as Unicode's table of byte sequences has it: no overlong forms, no
// surrogates, nothing above U+10FFFF. Answers the characters; a bad sequence, a NUL, a control
// character but the tab, or a carriage return refused at the character where it stands.
std::u32string Characters(const char *bytes, qsizetype size)
{
  std::u32string text;
  text.reserve(size_t(size));
  qsizetype at = 0;
  // Answers 0 past the end, so reading a byte never goes beyond size.
  const auto byte = [&](qsizetype i) { return i < size ? uint8_t(bytes[i]) : 0; };
  while (at < size) {
    const uint8_t lead = byte(at);
    // Counts the characters decoded so far, not bytes, so every column this function reports is a
    // code point column.
    const int column = int(text.size()) + 1;
    int length = 0;
    // The lead byte narrows the range of the second byte: E0 needs A0..BF (no overlong form), ED
    // needs 80..9F (no surrogates), F0 needs 90..BF, and F4 needs 80..8F (nothing above U+10FFFF).
    uint8_t low = 0x80, high = 0xBF; // what the second byte may be
    char32_t c = 0;
    // Leads 80..C1 and F5..FF match no branch, so length stays 0 and the byte is refused; C0 and
    // C1 could only start overlong forms.
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0F;
      low = lead == 0xE0 ? 0xA0 : 0x80;
      high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07;
      low = lead == 0xF0 ? 0x90 : 0x80;
      high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    // A sequence cut short by the end of the line is refused as well.
    bool good = length > 0 && at + length <= size;
    for (int i = 1; good && i < length; ++i) {
      const uint8_t next = byte(at + i);
      good = i == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
      // Six payload bits per continuation byte. For E2 82 AC, c starts at 2, becomes (2<<6)|2 =
      // 0x82, then (0x82<<6)|0x2C = 0x20AC.
      c = (c << 6) | (next & 0x3F);
    }
    if (!good)
      throw LineError{
          column,
          QStringLiteral("not UTF-8 text (byte %1): save the file as UTF-8").arg(HexByte(lead))};
    if (c == 0)
      throw LineError{column, QStringLiteral("a NUL byte: this is no text file")};
    // ParseSequence strips a CR only when it stands right before an LF, so a CR seen here is
    // inside a line or ends a last line that has no LF.
    if (c == u'\r')
      throw LineError{column, QStringLiteral("a carriage return (CR) inside a line: lines end "
                                             "with LF or CR LF")};
    // C0 controls other than the tab, and DEL, are refused; code points 80..9F pass.
    if ((c < 0x20 && c != u'\t') || c == 0x7F)
      throw LineError{
          column, QStringLiteral("control character %1: a sequence is plain text").arg(HexByte(c))};
    text += c;
    at += length;
  }
  return text;
}

// ---- Characters to tokens --------------------------------------------------------------------

struct Token {
  enum class Kind { Word, Keyword, Input, Slash };
  Kind kind = Kind::Word;
  QString text; // Input: the name
  QString value;
  int column = 0;
};

// Not QString::fromUcs4: it takes a leading U+FEFF for a byte order mark and drops it.
QString Text(const std::u32string &characters)
{
  QString text;
  text.reserve(qsizetype(characters.size()));
  for (const char32_t c : characters)
    text.append(QChar::fromUcs4(c));
  return text;
}

bool IsBlank(char32_t c)
{
  return c == u' ' || c == u'\t';
}

// The text between the quote at `at` and its closing quote; `at` moves past that.
std::u32string Quoted(const std::u32string &line, size_t &at)
{
  // The 1-based column of the opening quote, reported when no closing quote follows.
  const int open = int(at) + 1;
  std::u32string text;
  for (++at; at < line.size(); ++at) {
    const char32_t c = line[at];
    if (c == u'"') {
      ++at;
      return text;
    }
    // A backslash as the last character is not an escape. It is kept as text, the loop ends, and
    // the quote is reported as unterminated.
    if (c == u'\\' && at + 1 < line.size()) {
      const char32_t next = line[++at];
      // at now indexes the escaped character, so int(at) is the 1-based column of the backslash.
      if (next != u'"' && next != u'\\')
        throw LineError{int(at),
                        QStringLiteral("unknown escape \\%1: in quotes, \\\" stands for \" and "
                                       "\\\\ for \\")
                            .arg(Text(std::u32string(1, next)))};
      text += next;
    } else {
      text += c;
    }
  }
  throw LineError{open, QStringLiteral("unterminated quote: a text in quotes ends with \"")};
}

// The checks run in a fixed order: "/" first, then keywords, then '='. The name is what stands
// before the first '=', and the value is the rest, so A=b=c gives the name A and the value "b=c",
// and A= gives an empty value. A quoted token never comes here, so it is always a Word.
Token Classified(const std::u32string &bare, int column)
{
  Token token;
  token.column = column;
  token.text = Text(bare);
  if (token.text == QLatin1String("/")) {
    token.kind = Token::Kind::Slash;
  } else if (Keywords.contains(token.text)) {
    token.kind = Token::Kind::Keyword;
  } else if (const size_t equals = bare.find(u'='); equals != std::u32string::npos) {
    if (equals == 0)
      throw LineError{column, QStringLiteral("an input needs a name before \"=\"")};
    token.kind = Token::Kind::Input;
    token.text = Text(bare.substr(0, equals));
    token.value = Text(bare.substr(equals + 1));
  }
  return token;
}

// The line's tokens up to a comment; `end` becomes the column after the last one.
std::vector<Token> Tokens(const std::u32string &line, int &end)
{
  std::vector<Token> tokens;
  size_t at = 0;
  end = 1;
  for (;;) {
    while (at < line.size() && IsBlank(line[at]))
      ++at;
    // '#' begins a comment only where a token would start; inside a bare word such as a#b it is
    // plain text.
    if (at == line.size() || line[at] == u'#')
      break;
    const int column = int(at) + 1;
    if (line[at] == u'"') {
      Token token;
      token.column = column;
      token.text = Text(Quoted(line, at));
      tokens.push_back(token);
    } else {
      std::u32string bare;
      bool quotedValue = false;
      while (at < line.size() && !IsBlank(line[at]) && !quotedValue) {
        if (line[at] == u'"') {
          // Only NAME="..." has a quote inside a bare token, right after its first '='.
          if (bare.empty() || bare.back() != u'=' || bare.find(u'=') != bare.size() - 1)
            throw LineError{int(at) + 1, QStringLiteral("a quote inside a word: put the whole "
                                                        "text in quotes")};
          const std::u32string value = Quoted(line, at);
          // Classified sees "NAME=" and gives an Input with an empty value, which the quoted text
          // then replaces; a lone "=" before the quote is refused there.
          tokens.push_back(Classified(bare, column));
          tokens.back().value = Text(value);
          quotedValue = true;
        } else {
          bare += line[at++];
        }
      }
      if (!quotedValue)
        tokens.push_back(Classified(bare, column));
    }
    // A bare word stops only at a blank or at the end, so this fires only after a closing quote,
    // as in "a"b.
    if (at < line.size() && !IsBlank(line[at]))
      throw LineError{int(at) + 1, QStringLiteral("a closing quote must be followed by a blank")};
    // Holds the column after the last token, which Reader reports when a token is missing at the
    // end of the line.
    end = int(at) + 1;
  }
  return tokens;
}

// ---- Tokens to a step ------------------------------------------------------------------------

// Walks the tokens of one line; past the last one, Column() is where a missing token goes.
class Reader {
public:
  // Take does not check for the end, so callers test Next or AtEnd first. Peek answers null at the
  // end.
  Reader(std::vector<Token> tokens, int end) : tokens_(std::move(tokens)), end_(end) {}

  bool AtEnd() const { return at_ == tokens_.size(); }
  const Token *Peek() const { return AtEnd() ? nullptr : &tokens_[at_]; }
  bool Next(Token::Kind kind) const { return !AtEnd() && tokens_[at_].kind == kind; }
  bool NextKeyword(const char *word) const
  {
    return Next(Token::Kind::Keyword) && tokens_[at_].text == QLatin1String(word);
  }
  const Token &Take() { return tokens_[at_++]; }
  int Column() const { return AtEnd() ? end_ : tokens_[at_].column; }
  [[noreturn]] void Fail(const QString &message) const { throw LineError{Column(), message}; }

private:
  std::vector<Token> tokens_;
  size_t at_ = 0;
  int end_;
};

// Accepts the number and unit in one token ("500ms") or in two ("500 ms"). A sign makes the digits
// empty and is refused. Zero passes here; Expectation refuses zero for within and every, while
// wait 0 is kept.
int Duration(Reader &reader)
{
  const QString format = QStringLiteral("a duration is a whole number and ms or s, e.g. 500 ms");
  if (!reader.Next(Token::Kind::Word))
    reader.Fail(format);
  const int column = reader.Column();
  QString text = reader.Take().text;
  qsizetype digits = 0;
  while (digits < text.size() && text[digits] >= u'0' && text[digits] <= u'9')
    ++digits;
  QString unit = text.mid(digits);
  text.truncate(digits);
  // The next word is taken as the unit only when the number token had no suffix of its own.
  if (unit.isEmpty() && reader.Next(Token::Kind::Word))
    unit = reader.Take().text;
  if (text.isEmpty() || (unit != QLatin1String("ms") && unit != QLatin1String("s")))
    throw LineError{column, format};
  // More than 12 digits counts as over the limit, so toLongLong cannot overflow and the product
  // with 1000 fits in qint64. For example, "86401 s" gives 86,401,000, which is above 86,400,000
  // and refused.
  const qint64 number = text.size() > 12 ? DurationMaxMs + qint64(1) : text.toLongLong();
  const qint64 ms = unit == QLatin1String("s") ? number * 1000 : number;
  if (ms > DurationMaxMs)
    throw LineError{column, QStringLiteral("a duration is at most 24 h")};
  return int(ms);
}

// Takes every Word that follows, up to the next token of another kind. A text that Accepted
// refuses, or whose conversion throws EConvertError, leaves value empty and is reported as no
// byte.
std::vector<uint8_t> ByteList(Reader &reader, const QString &keyword)
{
  std::vector<uint8_t> list;
  while (reader.Next(Token::Kind::Word)) {
    const int column = reader.Column();
    const QString &text = reader.Take().text;
    std::optional<int32_t> value;
    if (Accepted(text)) {
      try {
        value = Text_To_Int(text);
      } catch (const EConvertError &) {
      }
    }
    if (!value)
      throw LineError{column,
                      QStringLiteral("\"%1\" is no byte: $ hex or decimal, 0 to 255").arg(text)};
    if (*value < 0 || *value > 255)
      throw LineError{column, QStringLiteral("\"%1\" is above 255: a byte is 0 to 255 ($00 to "
                                             "$FF)")
                                  .arg(text)};
    list.push_back(uint8_t(*value));
  }
  // With no bytes, the error points at the token that follows, or at the end of the line.
  if (list.empty())
    reader.Fail(
        QStringLiteral("%1 needs at least one byte: $ hex or decimal, 0 to 255").arg(keyword));
  return list;
}

// The words of a caption (one at least) up to a token of another kind, joined with one blank.
QString Caption(Reader &reader, const char *which)
{
  const int column = reader.Column();
  QStringList words;
  while (reader.Next(Token::Kind::Word))
    words << reader.Take().text;
  const QString caption = words.join(QLatin1Char(' '));
  if (caption.isEmpty())
    throw LineError{column, QStringLiteral("the %1's caption is empty").arg(QLatin1String(which))};
  return caption;
}

// Needs a token at the reader's position, since Peek is dereferenced. Each Fail throws, so no case
// falls through into the next.
[[noreturn]] void Misplaced(const Reader &reader)
{
  const Token &token = *reader.Peek();
  switch (token.kind) {
  case Token::Kind::Slash:
    reader.Fail(QStringLiteral("a second \"/\": a caption with \"/\" in it is written in quotes"));
  case Token::Kind::Input:
    reader.Fail(QStringLiteral("inputs come before expect or until"));
  case Token::Kind::Word:
    reader.Fail(QStringLiteral("unexpected \"%1\": a value with blanks is written in quotes "
                               "(NAME=\"a b\")")
                    .arg(token.text));
  case Token::Kind::Keyword:
    break;
  }
  if (token.text == QLatin1String("wait"))
    reader.Fail(QStringLiteral("wait is a step of its own, on a line such as: wait 500 ms"));
  if (token.text == QLatin1String("expect") || token.text == QLatin1String("until"))
    reader.Fail(QStringLiteral("one expectation a step"));
  reader.Fail(
      QStringLiteral("%1 belongs to an expectation: expect or until comes first").arg(token.text));
}

// "expect" or "until" and what follows it, to the end of the line.
void Expectation(Reader &reader, SequenceStep &step)
{
  const Token &keyword = reader.Take();
  const int keywordColumn = keyword.column;
  // Only "expect" or "until" reaches here; Step checks for them before calling.
  step.until = keyword.text == QLatin1String("until");
  if (!reader.Next(Token::Kind::Word))
    reader.Fail(QStringLiteral("%1 needs the code text, e.g. %1 0 OK").arg(keyword.text));
  SequenceExpectation expectation;
  expectation.code = reader.Take().text;
  // A second Word right after the code is the status. A third Word is refused in the loop below.
  if (reader.Next(Token::Kind::Word))
    expectation.status = reader.Take().text;

  int maskColumn = 0, withinColumn = 0, everyColumn = 0, retryColumn = 0;
  std::optional<std::vector<uint8_t>> mask;
  QSet<QString> given;
  while (!reader.AtEnd()) {
    if (reader.Next(Token::Kind::Word))
      reader.Fail(QStringLiteral("unexpected \"%1\": after the status come bytes, mask, within, "
                                 "every or retry")
                      .arg(reader.Peek()->text));
    const QString clause = reader.Peek()->text;
    const int column = reader.Column();
    // Clause keywords other than these five, as well as Input and Slash tokens, go to Misplaced,
    // which throws with a fitting message.
    if (clause == QLatin1String("expect") || clause == QLatin1String("until") ||
        clause == QLatin1String("wait") || !reader.Next(Token::Kind::Keyword))
      Misplaced(reader);
    if (given.contains(clause))
      reader.Fail(QStringLiteral("%1 given twice").arg(clause));
    given.insert(clause);
    reader.Take();
    if (clause == QLatin1String("bytes")) {
      expectation.bytes = ByteList(reader, clause);
    } else if (clause == QLatin1String("mask")) {
      maskColumn = column;
      mask = ByteList(reader, clause);
    } else if (clause == QLatin1String("within")) {
      withinColumn = column;
      step.withinMs = Duration(reader);
    } else if (clause == QLatin1String("every")) {
      everyColumn = column;
      step.everyMs = Duration(reader);
    } else {
      retryColumn = column;
      const int numberColumn = reader.Column();
      const QString text = reader.Next(Token::Kind::Word) ? reader.Take().text : QString();
      // At most three digits, so toInt cannot overflow. A missing number gives an empty text and
      // then 0, which is refused at the number's column, as 101 is.
      const bool digits =
          !text.isEmpty() && text.size() <= 3 &&
          std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
      step.retries = digits ? text.toInt() : 0;
      if (step.retries < 1 || step.retries > RetryMax)
        throw LineError{numberColumn,
                        QStringLiteral("retry needs a whole number from 1 to %1").arg(RetryMax)};
    }
  }

  const qsizetype expected = expectation.bytes ? qsizetype(expectation.bytes->size()) : 0;
  if (mask && !expectation.bytes)
    throw LineError{maskColumn, QStringLiteral("mask without bytes: mask needs one byte per "
                                               "expected byte")};
  if (mask && qsizetype(mask->size()) != expected)
    throw LineError{maskColumn, QStringLiteral("mask needs one byte per expected byte: %1 "
                                               "expected, %2 in the mask")
                                    .arg(expected)
                                    .arg(mask->size())};
  // With no mask, each expected byte is fully compared: bytes $12 $3F gives the mask $FF $FF.
  // Without bytes, the mask is empty.
  expectation.mask = mask ? *mask : std::vector<uint8_t>(size_t(expected), 0xFF);
  if (!step.until && (withinColumn || everyColumn))
    throw LineError{withinColumn ? withinColumn : everyColumn,
                    QStringLiteral("within and every go with until, not with expect")};
  if (step.until && (!withinColumn || !everyColumn))
    throw LineError{keywordColumn, QStringLiteral("until needs within … every …, e.g. until 0 OK "
                                                  "within 2 s every 50 ms")};
  if (step.until && step.withinMs == 0)
    throw LineError{withinColumn, QStringLiteral("within must be more than 0")};
  if (step.until && step.everyMs == 0)
    throw LineError{everyColumn, QStringLiteral("every must be more than 0")};
  if (step.everyMs > step.withinMs)
    throw LineError{everyColumn, QStringLiteral("every must not be longer than within")};
  if (step.until && retryColumn)
    throw LineError{retryColumn, QStringLiteral("retry goes with expect: until presses again "
                                                "by itself")};
  step.expect = expectation;
}

// empty is set for a blank or comment-only line, and ParseSequence drops that step. A quoted
// "wait" is a Word, so it is read as a tab caption, not as a wait step.
SequenceStep Step(const std::u32string &line, int number, bool &empty)
{
  int end = 0;
  std::vector<Token> tokens = Tokens(line, end);
  Reader reader(std::move(tokens), end);
  SequenceStep step;
  step.line = number;
  empty = reader.AtEnd();
  if (empty)
    return step;

  if (reader.NextKeyword("wait")) {
    reader.Take();
    step.kind = SequenceStep::Kind::Wait;
    step.waitMs = Duration(reader);
    if (!reader.AtEnd())
      reader.Fail(QStringLiteral("nothing follows wait's duration"));
    return step;
  }

  if (!reader.Next(Token::Kind::Word))
    reader.Fail(QStringLiteral("a step begins with the tab's caption, then \"/\" and the "
                               "button's caption"));
  step.tab = Caption(reader, "tab");
  if (!reader.Next(Token::Kind::Slash))
    reader.Fail(QStringLiteral("\"/\" expected between the tab's and the button's caption"));
  reader.Take();
  if (!reader.Next(Token::Kind::Word))
    reader.Fail(QStringLiteral("the button's caption expected after \"/\""));
  step.button = Caption(reader, "button");

  // Input names must be unique within a step; the inputs keep the order in which they are written.
  QSet<QString> names;
  while (reader.Next(Token::Kind::Input)) {
    if (names.contains(reader.Peek()->text))
      reader.Fail(QStringLiteral("%1 is set twice in this step").arg(reader.Peek()->text));
    const Token &input = reader.Take();
    names.insert(input.text);
    step.inputs.push_back({input.text, input.value});
  }
  if (reader.NextKeyword("expect") || reader.NextKeyword("until"))
    Expectation(reader, step);
  else if (!reader.AtEnd())
    Misplaced(reader);
  return step;
}

// ---- Steps to text ---------------------------------------------------------------------------

QString InQuotes(QString text)
{
  text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  text.replace(QLatin1Char('"'), QLatin1String("\\\""));
  return QLatin1Char('"') + text + QLatin1Char('"');
}

bool HasAny(const QString &text, QLatin1String characters)
{
  return std::any_of(characters.begin(), characters.end(),
                     [&](char c) { return text.contains(QLatin1Char(c)); });
}

// A word read back as a word of the same text when written bare. A leading U+FEFF is quoted
// so that a line starting with it is not read as a file's byte order mark.
bool Bare(const QString &word)
{
  return !word.isEmpty() && !word.startsWith(QLatin1Char('#')) && !word.startsWith(QChar(0xFEFF)) &&
         word != QLatin1String("/") && !Keywords.contains(word) &&
         !HasAny(word, QLatin1String(" \t\"\\="));
}

QString Word(const QString &word)
{
  return Bare(word) ? word : InQuotes(word);
}

QString CaptionText(const QString &caption)
{
  // Caption joins words with one blank, so a caption whose words are all bare reads back the same.
  // Two blanks in a row give an empty word, which makes the whole caption quoted and keeps both
  // blanks.
  const QStringList words = caption.split(QLatin1Char(' '));
  return std::all_of(words.begin(), words.end(), Bare) ? caption : InQuotes(caption);
}

QString DurationText(int ms)
{
  // Whole seconds are written as s: 2000 gives "2 s", 50 gives "50 ms", and 0 gives "0 ms".
  return ms > 0 && ms % 1000 == 0 ? QStringLiteral("%1 s").arg(ms / 1000)
                                  : QStringLiteral("%1 ms").arg(ms);
}

QString ByteListText(const char *keyword, const std::vector<uint8_t> &list)
{
  QString text = QLatin1String(keyword);
  for (const uint8_t byte : list)
    text += QLatin1Char(' ') + HexByte(byte);
  return text;
}

} // namespace

bool operator==(const SequenceInput &a, const SequenceInput &b)
{
  return a.name == b.name && a.value == b.value;
}

bool operator==(const SequenceExpectation &a, const SequenceExpectation &b)
{
  return a.code == b.code && a.status == b.status && a.bytes == b.bytes && a.mask == b.mask;
}

bool operator==(const SequenceStep &a, const SequenceStep &b)
{
  return a.kind == b.kind && a.line == b.line && a.tab == b.tab && a.button == b.button &&
         a.inputs == b.inputs && a.expect == b.expect && a.until == b.until &&
         a.withinMs == b.withinMs && a.everyMs == b.everyMs && a.retries == b.retries &&
         a.waitMs == b.waitMs;
}

bool ParseSequence(const QByteArray &bytes, std::vector<SequenceStep> &steps, SequenceError &error)
{
  steps.clear();
  error = {};
  // Checked before any line is read; the error keeps line and column 0, since it concerns the
  // whole file.
  if (bytes.size() > SequenceFileLimit) {
    error.message = QStringLiteral("file larger than 16 MiB: a sequence file may hold at most "
                                   "%1 bytes")
                        .arg(SequenceFileLimit);
    return false;
  }
  // The byte-order mark is skipped, so columns count from the first character after it.
  qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  // number counts every line, blank and comment lines included. After a final LF, at reaches size,
  // so no empty line is added.
  for (int number = 1; at < bytes.size(); ++number) {
    qsizetype lineEnd = bytes.indexOf('\n', at);
    const qsizetype next = lineEnd < 0 ? bytes.size() : lineEnd + 1;
    if (lineEnd < 0)
      lineEnd = bytes.size();
    // CR LF ends a line as LF does; any other CR is refused with the line's characters.
    if (lineEnd < bytes.size() && lineEnd > at && bytes[lineEnd - 1] == '\r')
      --lineEnd;
    try {
      if (lineEnd - at > SequenceLineLimit) {
        // The column where the limit is passed: the characters that start in the bytes allowed.
        const auto starts =
            std::count_if(bytes.begin() + at, bytes.begin() + at + SequenceLineLimit,
                          [](char c) { return (uint8_t(c) & 0xC0) != 0x80; });
        throw LineError{int(starts) + 1,
                        QStringLiteral("line longer than %1 bytes").arg(SequenceLineLimit)};
      }
      bool empty = false;
      SequenceStep step = Step(Characters(bytes.constData() + at, lineEnd - at), number, empty);
      if (!empty)
        steps.push_back(std::move(step));
    } catch (const LineError &failure) {
      // On any error no step is kept, so a caller never gets part of a file.
      steps.clear();
      error = {number, failure.column, failure.message};
      return false;
    }
    at = next;
  }
  return true;
}

QString SequenceLine(const SequenceStep &step)
{
  if (step.kind == SequenceStep::Kind::Wait)
    return QStringLiteral("wait ") + DurationText(step.waitMs);
  QStringList parts = {CaptionText(step.tab), QStringLiteral("/"), CaptionText(step.button)};
  for (const SequenceInput &input : step.inputs) {
    // '=' and '#' may stay bare in a value, because Classified splits only at the first '=' and
    // '#' inside a token is text. An empty value is written as NAME="".
    const bool bare = !input.value.isEmpty() && !HasAny(input.value, QLatin1String(" \t\"\\"));
    parts << input.name + QLatin1Char('=') + (bare ? input.value : InQuotes(input.value));
  }
  if (step.expect) {
    const SequenceExpectation &expect = *step.expect;
    parts << QLatin1String(step.until ? "until" : "expect") << Word(expect.code);
    if (expect.status)
      parts << Word(*expect.status);
    // The mask is written only when some byte is not $FF, since reading fills in $FF: the mask $FF
    // $0F is written, and $FF $FF is left out.
    if (expect.bytes && !expect.bytes->empty()) {
      parts << ByteListText("bytes", *expect.bytes);
      if (std::any_of(expect.mask.begin(), expect.mask.end(), [](uint8_t m) { return m != 0xFF; }))
        parts << ByteListText("mask", expect.mask);
    }
    if (step.until)
      parts << QStringLiteral("within ") + DurationText(step.withinMs)
            << QStringLiteral("every ") + DurationText(step.everyMs);
    else if (step.retries > 0)
      parts << QStringLiteral("retry %1").arg(step.retries);
  }
  return parts.join(QLatin1Char(' '));
}

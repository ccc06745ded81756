/*
 * Converts the panel's text to integers and back, and fills the code and status pair each handler
 * shows. Text_To_Int reads "$"-prefixed hex or unsigned decimal and throws EConvertError on
 * anything else, while Byte_Text writes bytes in that "$" hex. StartAnswer, Reject, AnswerResult
 * and DLLStart set code and status from a refusal or a bridge result.
 */
#include "Conventions.h"

#include "Bridge.h"

EConvertError::EConvertError(const QString &message) : message_(message), utf8_(message.toUtf8()) {}

namespace {

bool IsHexCharacter(QChar c)
{
  const char16_t u = c.unicode();
  return u == u'$' || (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') ||
         (u >= u'a' && u <= u'f');
}

int HexDigitValue(char16_t u)
{
  if (u >= u'0' && u <= u'9')
    return u - u'0';
  if (u >= u'A' && u <= u'F')
    return u - u'A' + 10;
  if (u >= u'a' && u <= u'f')
    return u - u'a' + 10;
  return -1;
}

[[noreturn]] void ThrowNoInteger(const QString &text)
{
  throw EConvertError(QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
}

} // namespace

bool Is_Hex_Input(const QString &text)
{
  // The leading "$" of the check always passes, so only the text itself needs a look.
  for (const QChar c : text)
    if (!IsHexCharacter(c))
      return false;
  return true;
}

int32_t Text_To_Int(const QString &text)
{
  if (text.isEmpty())
    ThrowNoInteger(text);

  if (text.front() == u'$') {
    if (text.size() == 1)
      ThrowNoInteger(text);
    uint32_t value = 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
      const int digit = HexDigitValue(text.at(i).unicode());
      // The check comes before the shift because a value above 0x0FFFFFFF would push its top digit
      // out, so at most eight digits fit; "$FFFFFFFF" becomes -1 through the cast.
      if (digit < 0 || value > 0x0FFFFFFFu)
        ThrowNoInteger(text);
      value = (value << 4) | static_cast<uint32_t>(digit);
    }
    return static_cast<int32_t>(value);
  }

  int32_t value = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    // Decimal takes no sign, so "-5" throws; this check and the digit check below cap the value at
    // 2147483647, and "2147483648" throws.
    if (u < u'0' || u > u'9' || value > 214748364)
      ThrowNoInteger(text);
    const int digit = u - u'0';
    if (value == 214748364 && digit > 7)
      ThrowNoInteger(text);
    value = value * 10 + digit;
  }
  return value;
}

bool Accepted(const QString &text)
{
  return !text.isEmpty() && Is_Hex_Input(text);
}

void Reject(QString &code, QString &status, const QString &takes)
{
  code = CodeRejected;
  status = takes.isEmpty() ? StatusRejected : StatusRejected + QStringLiteral(": ") + takes;
}

bool StartAnswer(QString &code, QString &status, const std::optional<QString> &refusal)
{
  code.clear();
  status.clear();
  // An empty code and status let the handler go on; a refusal fills both and stops it.
  if (!refusal)
    return true;
  Reject(code, status, *refusal);
  return false;
}

QString CodeText(int32_t result)
{
  return QString::number(result);
}

QString Byte_Text(int value)
{
  // "10" pads to "$0A", while wider values keep every digit, so 300 gives "$12C".
  return QStringLiteral("$%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString OkOrFail(bool failed)
{
  return failed ? StatusFail : StatusOk;
}

void AnswerResult(int32_t result, QString &code, QString &status)
{
  code = CodeText(result);
  status = OkOrFail(result < 0);
}

void DLLStart(QString &code, QString &status)
{
  const int32_t result = Bridge.DllInit();
  code = CodeText(result);
  // Unlike AnswerResult, any nonzero result fails here, positive ones included.
  status = OkOrFail(result != 0);
}

// What every layer routine shares: the input check, the conversion of typed texts,
// the conversion error, the code and status texts, and the library start.
#pragma once

#include "BridgeFunctions.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <utility>

// Raised by Text_To_Int for a text that passed the check but is no number. Only the
// window's click guard catches it.
class EConvertError : public std::exception {
public:
  explicit EConvertError(const QString &message);
  const QString &Message() const { return message_; }
  const char *what() const noexcept override { return utf8_.constData(); }

private:
  QString message_;
  QByteArray utf8_;
};

// True when every character of "$" followed by the text is "$", a digit or a letter A to F
// in either case. So the empty text passes, and "$" may stand anywhere.
bool Is_Hex_Input(const QString &text);

// Decimal, or hexadecimal after a leading "$" (32 bits taken as signed, so $FFFFFFFF is -1).
// Throws EConvertError("'<text>' ist kein gültiger Integerwert") for anything else.
int32_t Text_To_Int(const QString &text);

// An input a routine goes on with: not empty and passing Is_Hex_Input.
bool Accepted(const QString &text);

// The layer's own codes.
inline const QString CodeRejected = QStringLiteral("-66");
inline const QString CodeOutOfRange = QStringLiteral("-1");
inline const QString StatusRejected = QStringLiteral("NoHEX");
inline const QString StatusOk = QStringLiteral("OK");
inline const QString StatusFail = QStringLiteral("FAIL");

// The answer to a rejected input: "-66" and "NoHEX", or, where the refusal says what the field
// takes, "NoHEX: count 1 to 32".
void Reject(QString &code, QString &status, const QString &takes = QString());

// How every routine that takes typed texts begins: code and status emptied, then the check's
// outcome. No refusal gives true; a refusal answers as Reject, with what the refused field
// takes where it names that, and gives false.
bool StartAnswer(QString &code, QString &status, const std::optional<QString> &refusal);

// ... where every text must be accepted, and a refusal is the plain "-66" and "NoHEX".
template <typename... Texts> bool Checked(QString &code, QString &status, const Texts &...texts)
{
  return StartAnswer(code, status,
                     (Accepted(texts) && ...) ? std::nullopt : std::optional<QString>(QString()));
}

// A bridge result written as a code text: decimal, "-" for negatives, no grouping.
QString CodeText(int32_t result);

// A byte in the panel's hex, as the bus scan lists addresses and the call log shows bytes: "$19".
QString Byte_Text(int value);

// "FAIL" when failed, else "OK".
QString OkOrFail(bool failed);

// The usual answer to a bridge result: the result in decimal, "FAIL" when negative, else "OK".
void AnswerResult(int32_t result, QString &code, QString &status);

// An 8-bit bridge argument: the low 8 bits of a converted value, with no range check.
inline uint8_t LowByte(int32_t value)
{
  return static_cast<uint8_t>(value & 0xFF);
}

// A converted value as a bridge argument of its type: 32 bits as it is, 8 bits its low byte.
template <typename Param> Param BridgeArgument(int32_t value);
template <> inline int32_t BridgeArgument<int32_t>(int32_t value)
{
  return value;
}
template <> inline uint8_t BridgeArgument<uint8_t>(int32_t value)
{
  return LowByte(value);
}

template <typename... Params, size_t... I>
int32_t CallWithValues(int32_t(BRIDGE_CALL *function)(Params...),
                       const std::array<int32_t, sizeof...(Params)> &values,
                       std::index_sequence<I...>)
{
  return function(BridgeArgument<Params>(values[I])...);
}

// How a routine turns a bridge result into its code and status texts.
using ResultRule = void (*)(int32_t result, QString &code, QString &status);

// The body most routines share: empties code and status, checks every text, converts them in
// order, calls the bridge function with one value per text and answers by the result rule. A
// rejected text answers "-66" and "NoHEX" and nothing is called. Answers the result, for a
// routine that decodes it further; nothing when a text was rejected.
template <typename... Params, typename... Texts>
std::optional<int32_t> CallWithTexts(ResultRule answer, int32_t(BRIDGE_CALL *function)(Params...),
                                     QString &code, QString &status, const Texts &...texts)
{
  static_assert(sizeof...(Params) == sizeof...(Texts), "one text for each argument");
  if (!Checked(code, status, texts...))
    return std::nullopt;
  // A braced list is evaluated left to right, so the first text that is no number throws.
  const std::array<int32_t, sizeof...(Texts)> values{Text_To_Int(texts)...};
  const int32_t result = CallWithValues(function, values, std::index_sequence_for<Params...>{});
  answer(result, code, status);
  return result;
}

// ... by the usual rule, AnswerResult.
template <typename... Params, typename... Texts>
std::optional<int32_t> CallWithTexts(int32_t(BRIDGE_CALL *function)(Params...), QString &code,
                                     QString &status, const Texts &...texts)
{
  return CallWithTexts(AnswerResult, function, code, status, texts...);
}

// Starts the bridge library: code text the result of DllInit, status "OK" only for 0.
void DLLStart(QString &code, QString &status);

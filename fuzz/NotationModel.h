// A model of the panel's number notation, written apart from DeviceAccess so that the fuzz
// targets can hold the real check and conversion against it: 64-bit arithmetic, its own
// character tests, its own message text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace model {

inline bool Digit(char16_t u)
{
  return u >= u'0' && u <= u'9';
}

inline int HexValue(char16_t u)
{
  if (Digit(u))
    return u - u'0';
  const char16_t upper = (u >= u'a' && u <= u'f') ? char16_t(u - (u'a' - u'A')) : u;
  return upper >= u'A' && upper <= u'F' ? 10 + (upper - u'A') : -1;
}

// Every character of "$" followed by the text is "$" or a hexadecimal digit.
inline bool Check(const std::u16string &text)
{
  const std::u16string combined = u"$" + text;
  for (const char16_t u : combined)
    if (u != u'$' && HexValue(u) < 0)
      return false;
  return true;
}

inline bool Accepted(const std::u16string &text)
{
  return !text.empty() && Check(text);
}

// The value, or nothing where the text is no number. Past the limit the value is not
// followed further, so that a text of 10,000 digits cannot overflow the model either.
inline std::optional<int32_t> Convert(const std::u16string &text)
{
  if (text.empty())
    return std::nullopt;
  int64_t value = 0;
  bool tooLarge = false;
  if (text[0] == u'$') {
    if (text.size() == 1)
      return std::nullopt;
    for (size_t i = 1; i < text.size(); ++i) {
      const int digit = HexValue(text[i]);
      if (digit < 0)
        return std::nullopt;
      if (!tooLarge)
        value = value * 16 + digit;
      tooLarge = tooLarge || value > 0xFFFFFFFFLL;
    }
    if (tooLarge)
      return std::nullopt;
    // The 32 bits read as a signed value.
    return int32_t(value >= 0x80000000LL ? value - 0x100000000LL : value);
  }
  for (const char16_t u : text) {
    if (!Digit(u))
      return std::nullopt;
    if (!tooLarge)
      value = value * 10 + (u - u'0');
    tooLarge = tooLarge || value > 2147483647LL;
  }
  if (tooLarge)
    return std::nullopt;
  return int32_t(value);
}

inline std::u16string Message(const std::u16string &text)
{
  return u"'" + text + u"' ist kein g\u00FCltiger Integerwert";
}

// A signed 32-bit number in decimal, "-" in front of negatives.
inline std::u16string Decimal(int64_t value)
{
  const bool negative = value < 0;
  uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  std::u16string digits;
  do {
    digits.insert(digits.begin(), char16_t(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  return negative ? u"-" + digits : digits;
}

} // namespace model

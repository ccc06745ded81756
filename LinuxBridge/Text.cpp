// Text from outside as the library shows it: UTF-8 checked, control characters filtered, and
// converted to the Windows-1252 bytes the panel takes.
#include "Text.h"

#include "LinuxCodes.h"

#include <algorithm>
#include <array>

namespace lnx {

namespace {

// Unicode code points of the Windows-1252 bytes 0x80..0x9F; 0 where the byte is unassigned.
constexpr std::array<char32_t, 32> Windows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char Windows1252Byte(char32_t code)
{
  if ((code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF))
    return static_cast<char>(code);
  const auto *found = std::find(Windows1252High.begin(), Windows1252High.end(), code);
  if (code >= 0x100 && found != Windows1252High.end())
    return static_cast<char>(0x80 + (found - Windows1252High.begin()));
  return '?';
}

} // namespace

std::string_view Trim(std::string_view text)
{
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos)
    return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

size_t DecodeUtf8(std::string_view text, size_t i, char32_t &code)
{
  // The lowest code point that needs a sequence of 1..4 bytes.
  constexpr char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
  const auto lead = static_cast<unsigned char>(text[i]);
  const size_t length = lead < 0x80         ? 1
                        : (lead >> 5) == 6  ? 2
                        : (lead >> 4) == 14 ? 3
                        : (lead >> 3) == 30 ? 4
                                            : 0;
  if (length == 0 || i + length > text.size())
    return 0;
  code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80)
      return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // Overlong forms and surrogates are not characters either.
  const bool valid = code >= lowest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  return valid ? length : 0;
}

std::string Printable(std::string_view text)
{
  std::string shown;
  for (size_t i = 0; i < text.size();) {
    char32_t code = 0;
    const size_t length = DecodeUtf8(text, i, code);
    // C0, DEL and C1 controls.
    if (length == 0 || code < 0x20 || (code >= 0x7F && code < 0xA0))
      shown += '?';
    else
      shown.append(text.substr(i, length));
    i += length ? length : 1;
  }
  return shown;
}

std::string Quoted(std::string_view value)
{
  return "\"" + Printable(value.substr(0, KeyValueMaxLength)) + "\"";
}

std::string Utf8ToWindows1252(const std::string &text)
{
  std::string bytes;
  for (size_t i = 0; i < text.size();) {
    char32_t code = 0;
    const size_t length = DecodeUtf8(text, i, code);
    bytes += length ? Windows1252Byte(code) : '?';
    i += length ? length : 1;
  }
  return bytes;
}

} // namespace lnx

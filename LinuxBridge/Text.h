// The text helpers of the library: UTF-8 decoding, the filter that every outside text passes
// before standard error or the report shows it, and the panel's Windows-1252.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lnx {

// The code point of the UTF-8 sequence at text[i] and its length; 0 when no character starts
// there (a stray byte, an overlong form, a surrogate).
size_t DecodeUtf8(std::string_view text, size_t i, char32_t &code);

// A text from outside as standard error and the report show it: every control character
// (C0, DEL, C1, and so the tab) and every byte that is not UTF-8 becomes '?'.
std::string Printable(std::string_view text);
// The same in double quotes, cut to the longest value a key takes.
std::string Quoted(std::string_view text);

// The text without spaces, tabs and carriage returns at either end.
std::string_view Trim(std::string_view text);

// UTF-8 to the Windows-1252 bytes the panel shows; '?' for what has no byte there.
std::string Utf8ToWindows1252(const std::string &text);

} // namespace lnx

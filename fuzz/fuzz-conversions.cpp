// Is_Hex_Input, Accepted and Text_To_Int on any UTF-16 text, held against the notation model
// of NotationModel.h: both must agree on acceptance, value and the text of the conversion error.
#include "Conventions.h"
#include "NotationModel.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Fail(const char *what, const std::u16string &text)
{
  std::fprintf(stderr, "mismatch: %s for a text of %zu units:", what, text.size());
  for (const char16_t unit : text)
    std::fprintf(stderr, " %04X", unsigned(unit));
  std::fprintf(stderr, "\n");
  std::abort();
}

// Two readings of the input, so that both plain ASCII texts and any UTF-16 unit (lone
// surrogates, zero units, full-width digits) are reached: an even first byte widens each
// following byte, an odd one takes the rest in pairs.
std::u16string Decode(const uint8_t *data, size_t size)
{
  std::u16string text;
  if (size == 0)
    return text;
  if (data[0] % 2 == 0) {
    for (size_t i = 1; i < size; ++i)
      text += char16_t(data[i]);
  } else {
    for (size_t i = 1; i + 1 < size; i += 2)
      text += char16_t(data[i] | (data[i + 1] << 8));
  }
  return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::u16string text = Decode(data, size);
  // Unit for unit: fromUtf16 would drop a leading byte-order mark, a field does not.
  const QString qtext(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
  if (qtext.size() != qsizetype(text.size()))
    Fail("QString changed the units", text);

  const bool checked = model::Check(text);
  if (Is_Hex_Input(qtext) != checked)
    Fail("Is_Hex_Input", text);
  if (Accepted(qtext) != model::Accepted(text))
    Fail("Accepted", text);

  const std::optional<int32_t> expected = model::Convert(text);
  try {
    const int32_t value = Text_To_Int(qtext);
    if (!expected)
      Fail("Text_To_Int took a text that is no number", text);
    if (value != *expected)
      Fail("Text_To_Int value", text);
    if (CodeText(value).toStdU16String() != model::Decimal(value))
      Fail("CodeText", text);
  } catch (const EConvertError &error) {
    if (expected)
      Fail("Text_To_Int refused a number", text);
    const std::u16string message = error.Message().toStdU16String();
    if (message != model::Message(text))
      Fail("conversion error message", text);
  }
  return 0;
}

// The grammar of the four keys' values and of the configuration file's lines.
#include "Keys.h"

#include "LinuxCodes.h"
#include "Text.h"

namespace lnx {

namespace {

bool StartsWith(std::string_view text, std::string_view prefix)
{
  // substr clamps to the text's size, so text shorter than the prefix compares unequal.
  return text.substr(0, prefix.size()) == prefix;
}

// A value may hold any printable UTF-8 text up to its length limit, never a control character.
bool Acceptable(std::string_view value)
{
  // The value passes only when Printable leaves it unchanged; the empty value is refused.
  return !value.empty() && value.size() <= KeyValueMaxLength && Printable(value) == value;
}

// Only digits are accepted, with no sign or spaces. The NumberMaxDigits limit keeps the result
// within unsigned; "007" gives 7.
std::optional<unsigned> Number(std::string_view text)
{
  if (text.empty() || text.size() > NumberMaxDigits)
    return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value;
}

// At most four hexadecimal digits of either case, so the value never exceeds 0xFFFF; "1a" gives
// 26.
std::optional<int> HexId(std::string_view text)
{
  if (text.empty() || text.size() > 4)
    return std::nullopt;
  int value = 0;
  for (char c : text) {
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0)
      return std::nullopt;
    value = value * 16 + digit;
  }
  return value;
}

// "N", "prefixN" or "/dev/prefixN" as a number; any other text not starting with '/' as a
// name; any other path is refused.
std::optional<NumberOrName> Named(std::string_view value, std::string_view prefix, bool bareNumber)
{
  // For example, "/dev/i2c-7" with prefix "i2c-" leaves "7", which gives 7. With bareNumber set,
  // "i2c-7" keeps its prefix, fails as a number and becomes the name "i2c-7". A name is always the
  // whole original value, not the stripped rest.
  if (!Acceptable(value))
    return std::nullopt;
  std::string_view rest = value;
  const std::string devPrefix = "/dev/" + std::string(prefix);
  if (StartsWith(rest, devPrefix))
    rest.remove_prefix(devPrefix.size());
  else if (!prefix.empty() && StartsWith(rest, prefix) && !bareNumber)
    rest.remove_prefix(prefix.size());
  if (const auto number = Number(rest))
    return NumberOrName{number, {}};
  if (value[0] == '/')
    return std::nullopt;
  return NumberOrName{std::nullopt, std::string(value)};
}

} // namespace

std::map<std::string, std::string>
ParseConfig(std::string_view text, std::vector<std::string> *notes, std::string_view file)
{
  std::map<std::string, std::string> values;
  // Lines are numbered from 1 for the notes. For a key given twice, the later line overwrites the
  // earlier one in the map.
  for (int number = 1; !text.empty(); ++number) {
    const auto end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const auto equals = line.find('=');
    if (line.empty() || line[0] == '#')
      continue;
    if (equals == std::string_view::npos) {
      if (notes)
        notes->push_back("line " + std::to_string(number) + " of " + std::string(file) +
                         " is not KEY=VALUE; ignored");
      continue;
    }
    std::string_view value = Trim(line.substr(equals + 1));
    // A single '"' is kept as is, since both ends must be distinct quote characters.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    values[std::string(Trim(line.substr(0, equals)))] = std::string(value);
  }
  return values;
}

std::string ConfigValue(std::string_view value)
{
  // For example, " a" becomes "\" a\"", and "\"x\"" becomes "\"\"x\"\"", from which ParseConfig
  // strips one pair back to "\"x\"".
  const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
  if (Trim(value) != value || quoted)
    return "\"" + std::string(value) + "\"";
  return std::string(value);
}

bool ValidKeyValue(std::string_view key, const std::string &value)
{
  if (key == KeyI2c)
    return ParseI2cKey(value).has_value();
  if (key == KeyUsb)
    return ParseUsbKey(value).has_value();
  if (key == KeyGpio)
    return ParseGpioKey(value).has_value();
  if (key == KeyIio)
    return ParseIioKey(value).has_value();
  // Any key other than the four is invalid.
  return false;
}

std::optional<NumberOrName> ParseI2cKey(const std::string &value)
{
  return Named(value, "i2c-", true);
}

std::optional<UsbKey> ParseUsbKey(const std::string &value)
{
  // For example, "1a:2b:AB" gives vid 26, pid 43 and serial "AB". Everything after the second ':'
  // is the serial, colons included, and "1a:2b:" gives an empty serial.
  if (!Acceptable(value))
    return std::nullopt;
  const auto first = value.find(':');
  if (first == std::string::npos)
    return std::nullopt;
  const auto second = value.find(':', first + 1);
  const auto vid = HexId(std::string_view(value).substr(0, first));
  const auto pid = HexId(std::string_view(value).substr(
      first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
  if (!vid || !pid)
    return std::nullopt;
  UsbKey key{*vid, *pid, std::nullopt};
  if (second != std::string::npos)
    key.serial = value.substr(second + 1);
  return key;
}

// For example, "gpiochip2:4,5,6,7" gives chip 2 with offsets 4 to 7. "chip:7" has no comma, so the
// whole value is the label "chip:7". "chip:1,2,3" and "chip:1,2,3,4,5" look like lists but do not
// hold four numbers, so they are refused.
std::optional<GpioKey> ParseGpioKey(const std::string &value)
{
  if (!Acceptable(value))
    return std::nullopt;
  GpioKey key{{}, DefaultLineOffsets};
  std::string_view chip = value;
  // The offsets follow the last ':' when it holds exactly four numbers; a label may hold ':'.
  // A list of numbers and commas that is not exactly four numbers is refused.
  const auto colon = value.rfind(':');
  if (colon != std::string::npos) {
    std::string_view list = std::string_view(value).substr(colon + 1);
    const bool looksLikeList = list.find(',') != std::string_view::npos &&
                               list.find_first_not_of("0123456789,") == std::string_view::npos;
    std::array<uint32_t, 4> offsets{};
    size_t count = 0;
    bool numbers = true;
    while (numbers && count < offsets.size()) {
      const auto comma = list.find(',');
      const auto number = Number(list.substr(0, comma));
      numbers = number.has_value();
      if (numbers)
        offsets[count++] = *number;
      list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
      if (comma == std::string_view::npos)
        break;
    }
    // The last-character check refuses "c:1,2,3,4,": its trailing comma empties the list after the
    // fourth number, like a clean end would.
    const bool four = numbers && count == offsets.size() && list.empty() && value.back() != ',';
    if (looksLikeList && !four)
      return std::nullopt;
    if (four) {
      key.offsets = offsets;
      chip = chip.substr(0, colon);
    }
  }
  const auto named = Named(chip, "gpiochip", false);
  if (!named)
    return std::nullopt;
  key.chip = *named;
  return key;
}

std::optional<NumberOrName> ParseIioKey(const std::string &value)
{
  // Unlike the other keys, no path is accepted. A bare "3" is the name "3", and "iio:devicex" is a
  // name as well.
  if (!Acceptable(value) || value[0] == '/')
    return std::nullopt;
  const std::string prefix = "iio:device";
  if (StartsWith(value, prefix))
    if (const auto number = Number(std::string_view(value).substr(prefix.size())))
      return NumberOrName{number, {}};
  return NumberOrName{std::nullopt, value};
}

} // namespace lnx

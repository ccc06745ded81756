#include "Keys.h"

#include "LinuxCodes.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lnx {

namespace {

std::string_view Trim(std::string_view text)
{
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos)
    return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
  return text.substr(0, prefix.size()) == prefix;
}

// A value may hold any printable text up to its length limit, never a control character.
bool Acceptable(std::string_view value)
{
  if (value.empty() || value.size() > KeyValueMaxLength)
    return false;
  for (unsigned char c : value)
    if (c < 0x20 || c == 0x7F)
      return false;
  return true;
}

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

std::string ReadSmallFile(const std::string &path)
{
  // Non-blocking, and only a regular file: a FIFO put there must not hold the start up.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0)
    return {};
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    return {};
  }
  std::string text(ConfigFileMaxBytes + 1, '\0');
  size_t used = 0;
  ssize_t got = 0;
  while (used < text.size() && (got = read(fd, &text[used], text.size() - used)) > 0)
    used += static_cast<size_t>(got);
  close(fd);
  if (got < 0 || used > ConfigFileMaxBytes)
    return {};
  text.resize(used);
  return text;
}

} // namespace

std::map<std::string, std::string> ParseConfig(std::string_view text)
{
  std::map<std::string, std::string> values;
  while (!text.empty()) {
    const auto end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const auto equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string_view::npos)
      continue;
    values[std::string(Trim(line.substr(0, equals)))] = std::string(Trim(line.substr(equals + 1)));
  }
  return values;
}

std::string ConfigFilePath()
{
  const char *config = std::getenv("XDG_CONFIG_HOME");
  if (config && config[0] == '/')
    return std::string(config) + "/" + ConfigFile;
  const char *home = std::getenv("HOME");
  if (home && home[0] == '/')
    return std::string(home) + "/" + DefaultConfigHome + "/" + ConfigFile;
  return {};
}

Keys ReadKeys()
{
  const std::string path = ConfigFilePath();
  const auto file = ParseConfig(path.empty() ? std::string() : ReadSmallFile(path));
  const auto value = [&file](const char *key) {
    if (const char *set = std::getenv(key))
      return std::string(set);
    const auto found = file.find(key);
    return found == file.end() ? std::string() : found->second;
  };
  return {value(KeyI2c), value(KeyUsb), value(KeyGpio), value(KeyIio)};
}

std::optional<NumberOrName> ParseI2cKey(const std::string &value)
{
  return Named(value, "i2c-", true);
}

std::optional<UsbKey> ParseUsbKey(const std::string &value)
{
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

std::optional<GpioKey> ParseGpioKey(const std::string &value)
{
  if (!Acceptable(value))
    return std::nullopt;
  GpioKey key{{}, DefaultLineOffsets};
  std::string_view chip = value;
  // The offsets follow the last ':' when it holds exactly four numbers; a label may hold ':'.
  const auto colon = value.rfind(':');
  if (colon != std::string::npos) {
    std::string_view list = std::string_view(value).substr(colon + 1);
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
    if (numbers && count == offsets.size() && list.empty()) {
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
  if (!Acceptable(value) || value[0] == '/')
    return std::nullopt;
  const std::string prefix = "iio:device";
  if (StartsWith(value, prefix))
    if (const auto number = Number(std::string_view(value).substr(prefix.size())))
      return NumberOrName{number, {}};
  return NumberOrName{std::nullopt, value};
}

} // namespace lnx

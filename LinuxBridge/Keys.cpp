#include "Keys.h"

#include "LinuxCodes.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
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

// A value may hold any printable UTF-8 text up to its length limit, never a control character.
bool Acceptable(std::string_view value)
{
  return !value.empty() && value.size() <= KeyValueMaxLength && Printable(value) == value;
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

} // namespace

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

std::map<std::string, std::string> ParseConfig(std::string_view text,
                                               std::vector<std::string> *notes)
{
  std::map<std::string, std::string> values;
  for (int number = 1; !text.empty(); ++number) {
    const auto end = text.find('\n');
    const std::string_view line = Trim(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    const auto equals = line.find('=');
    if (line.empty() || line[0] == '#')
      continue;
    if (equals == std::string_view::npos) {
      if (notes)
        notes->push_back("line " + std::to_string(number) + " of " + ConfigFilePath() +
                         " is not KEY=VALUE; ignored");
      continue;
    }
    std::string_view value = Trim(line.substr(equals + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    values[std::string(Trim(line.substr(0, equals)))] = std::string(value);
  }
  return values;
}

std::string ConfigValue(std::string_view value)
{
  const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
  if (Trim(value) != value || quoted)
    return "\"" + std::string(value) + "\"";
  return std::string(value);
}

std::string ReadConfigFile(const std::string &path, std::string &problem)
{
  problem.clear();
  // Non-blocking, and only a regular file: a FIFO put there must not hold the start up.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT)
      problem = std::strerror(errno);
    return {};
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    problem = "it is not a regular file";
    return {};
  }
  std::string text(ConfigFileMaxBytes + 1, '\0');
  size_t used = 0;
  ssize_t got = 0;
  while (used < text.size() && (got = read(fd, &text[used], text.size() - used)) > 0)
    used += static_cast<size_t>(got);
  const int error = got < 0 ? errno : 0;
  close(fd);
  if (error)
    problem = std::strerror(error);
  else if (used > ConfigFileMaxBytes)
    problem = "it is longer than " + std::to_string(ConfigFileMaxBytes) + " bytes";
  if (!problem.empty())
    return {};
  text.resize(used);
  return text;
}

std::string ConfigFilePath(std::string *why)
{
  const auto problem = [](const char *name) -> std::string {
    const char *value = std::getenv(name);
    if (!value || !*value)
      return std::string(name) + " is not set";
    return value[0] == '/' ? std::string()
                           : std::string(name) + " " + Quoted(value) + " is not an absolute path";
  };
  const std::string configProblem = problem("XDG_CONFIG_HOME");
  const std::string homeProblem = configProblem.empty() ? std::string() : problem("HOME");
  std::string path, said;
  if (configProblem.empty()) {
    path = std::string(std::getenv("XDG_CONFIG_HOME")) + "/" + ConfigFile;
  } else if (homeProblem.empty()) {
    path = std::string(std::getenv("HOME")) + "/" + DefaultConfigHome + "/" + ConfigFile;
    // An unset variable is the usual case; one that is set but unusable deserves a word.
    if (std::getenv("XDG_CONFIG_HOME") && *std::getenv("XDG_CONFIG_HOME"))
      said = configProblem + "; ignored";
  } else {
    said = configProblem + " and " + homeProblem;
  }
  if (why)
    *why = said;
  return path;
}

Keys ReadKeys()
{
  Keys keys;
  std::string why;
  const std::string path = ConfigFilePath(&why);
  keys.configPath = path;
  if (path.empty())
    keys.configWhy = why;
  if (!why.empty())
    keys.notes.push_back(path.empty() ? "no configuration file is read: " + why : why);
  std::string problem;
  const std::string text = path.empty() ? std::string() : ReadConfigFile(path, problem);
  if (!problem.empty())
    keys.notes.push_back("the configuration file " + Printable(path) + " is ignored: " + problem);
  const auto file = ParseConfig(text, &keys.notes);
  for (const auto &[key, value] : file)
    if (key != KeyI2c && key != KeyUsb && key != KeyGpio && key != KeyIio)
      keys.notes.push_back(Quoted(key) + " in " + Printable(path) + " is no key of this library; " +
                           "ignored");
  const auto value = [&](const char *key) {
    // Set in the environment, even empty, the key is the environment's.
    if (const char *set = std::getenv(key)) {
      if (*set)
        keys.source[key] = "environment";
      return std::string(set);
    }
    const auto found = file.find(key);
    if (found == file.end() || found->second.empty())
      return std::string();
    keys.source[key] = "file";
    return found->second;
  };
  keys.i2c = value(KeyI2c);
  keys.usb = value(KeyUsb);
  keys.gpio = value(KeyGpio);
  keys.iio = value(KeyIio);
  return keys;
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
  return false;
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
  if (!Acceptable(value) || value[0] == '/')
    return std::nullopt;
  const std::string prefix = "iio:device";
  if (StartsWith(value, prefix))
    if (const auto number = Number(std::string_view(value).substr(prefix.size())))
      return NumberOrName{number, {}};
  return NumberOrName{std::nullopt, value};
}

} // namespace lnx

namespace lnx {

namespace {

int32_t SaveError(int error)
{
  return error == EACCES || error == EPERM || error == EROFS ? ErrAccessDenied : ErrCommandFailed;
}

// Makes each missing folder of the path, mode 0700.
int MakeFolders(const std::string &folder)
{
  for (size_t slash = 1; slash != std::string::npos;) {
    slash = folder.find('/', slash + 1);
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return errno;
  }
  return 0;
}

// The file an absolute path leads to through its symbolic links (the path itself when it is
// no link, or a link to a file not made yet); empty with errno set when a link cannot be read.
std::string LinkTarget(std::string path)
{
  // The kernel's own limit on links in a row.
  for (int links = 0; links < 40; ++links) {
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length < 0)
      return errno == EINVAL || errno == ENOENT ? path : std::string();
    if (static_cast<size_t>(length) == sizeof target) {
      errno = ENAMETOOLONG;
      return {};
    }
    const std::string next(target, static_cast<size_t>(length));
    path = next[0] == '/' ? next : path.substr(0, path.rfind('/') + 1) + next;
  }
  errno = ELOOP;
  return {};
}

// After a rename the new name is on disk only once its folder is synced; a file system that
// cannot sync a folder (EINVAL) has nothing to do.
int SyncFolder(const std::string &folder)
{
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return errno;
  const int error = fsync(fd) != 0 && errno != EINVAL ? errno : 0;
  close(fd);
  return error;
}

// The file's new text: every other line and comment stays; the key's first line is replaced,
// any later dropped.
std::string WithKey(std::string_view old, const std::string &key, const std::string &value)
{
  const std::string entry = key + "=" + ConfigValue(value) + "\n";
  std::string text;
  bool written = false;
  while (!old.empty()) {
    const auto end = old.find('\n');
    const std::string_view line = old.substr(0, end);
    old.remove_prefix(end == std::string_view::npos ? old.size() : end + 1);
    const auto equals = line.find('=');
    const bool ours = !Trim(line).empty() && Trim(line)[0] != '#' &&
                      equals != std::string_view::npos && Trim(line.substr(0, equals)) == key;
    if (!ours)
      text += std::string(line) + "\n";
    else if (!written)
      text += entry;
    written = written || ours;
  }
  return written ? text : text + entry;
}

} // namespace

int32_t SaveKey(const char *key, const char *value, std::string *outcome)
{
  const auto answer = [outcome](int32_t code, const std::string &text) {
    if (outcome)
      *outcome = text;
    return code;
  };
  const auto failed = [&answer](int error, const std::string &file) {
    return answer(SaveError(error), Printable(file) + ": " + std::strerror(error));
  };
  if (!key || !value || !ValidKeyValue(key, value))
    return answer(ErrInvalidParameter, "the key does not take this value");
  std::string why;
  const std::string path = ConfigFilePath(&why);
  if (path.empty())
    return answer(ErrCommandFailed, "there is no configuration file: " + why);
  if (const int error = MakeFolders(path.substr(0, path.rfind('/'))))
    return failed(error, path.substr(0, path.rfind('/')));
  // A link (a dotfile manager's) stays a link: the file it leads to is replaced.
  const std::string target = LinkTarget(path);
  if (target.empty())
    return failed(errno, path);
  const std::string folder = target.substr(0, target.rfind('/'));
  std::string problem;
  const std::string old = ReadConfigFile(target, problem);
  if (!problem.empty())
    return answer(access(target.c_str(), R_OK) != 0 && errno == EACCES ? ErrAccessDenied
                                                                       : ErrCommandFailed,
                  Printable(target) + " cannot be rewritten: " + problem);
  const std::string text = WithKey(old, key, value);
  struct stat status {};
  const mode_t mode = stat(target.c_str(), &status) == 0 ? status.st_mode & 0777 : 0600;
  // A new file beside the old, renamed over it: a reader sees the old or the new, whole.
  std::string temporary = folder + "/.linux-bridge.conf.XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0)
    return failed(errno, folder);
  size_t done = 0;
  ssize_t wrote = 0;
  while (done < text.size() && (wrote = write(fd, text.data() + done, text.size() - done)) > 0)
    done += static_cast<size_t>(wrote);
  int error = done == text.size() ? 0 : wrote < 0 ? errno : EIO;
  if (!error && fchmod(fd, mode) != 0)
    error = errno;
  if (!error && fsync(fd) != 0)
    error = errno;
  if (close(fd) != 0 && !error)
    error = errno;
  if (!error && rename(temporary.c_str(), target.c_str()) != 0)
    error = errno;
  if (error) {
    unlink(temporary.c_str());
    return failed(error, target);
  }
  if (const int synced = SyncFolder(folder))
    return failed(synced, folder);
  return answer(Ok, path);
}

} // namespace lnx

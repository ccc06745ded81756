// The configuration file: where it is, reading it, and rewriting it whole for a saved key.
#include "ConfigFile.h"

#include "LinuxCodes.h"
#include "Text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
  const auto file = ParseConfig(text, &keys.notes, path);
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

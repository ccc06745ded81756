// The library's report of its last start and save (BridgeReport), its notes on standard
// error, and the choice of adapter made for this run or saved for later ones. What the report
// explains and advises is this library's own knowledge: its keys, its file, groups and nodes.
#include "LinuxBridge.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <sys/stat.h>

namespace lnx {

namespace {

namespace kind = bridge::report;

// Four octal digits with the setuid, setgid and sticky bits, as NoteDenied keeps them: 0660 gives
// "0660", and 02775 gives "2775".
std::string Mode(unsigned mode)
{
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode);
  return text;
}

// Four lower-case hex digits each: vid 0x1234 and pid 0xab give "1234:00ab".
std::string UsbId(const UsbParent &usb)
{
  char id[16];
  std::snprintf(id, sizeof id, "%04x:%04x", usb.vid, usb.pid);
  return id;
}

// The key and value that keep choosing this adapter: its USB identity where that names it
// alone (with the serial when there is one and it reads back unchanged), else its bus number.
std::pair<std::string, std::string> LastingChoice(const I2cAdapter &adapter,
                                                  const std::vector<I2cAdapter> &all)
{
  // An adapter with no USB parent falls back to its bus number.
  if (adapter.usb) {
    const UsbParent &usb = *adapter.usb;
    const std::string serial = usb.serial.value_or("");
    // The count includes the adapter itself. Without a serial, every adapter with the same VID:PID
    // counts, so two identical adapters without serials give 2 and fall back to the bus number.
    const auto same = std::count_if(all.begin(), all.end(), [&](const I2cAdapter &other) {
      return other.usb && other.usb->vid == usb.vid && other.usb->pid == usb.pid &&
             (serial.empty() || other.usb->serial.value_or("") == serial);
    });
    // A serial that Printable changes, such as "A\tB" becoming "A?B", falls back to the bus
    // number.
    if (same == 1 && Printable(serial) == serial)
      return {KeyUsb, serial.empty() ? UsbId(usb) : UsbId(usb) + ":" + serial};
  }
  return {KeyI2c, std::to_string(adapter.number)};
}

// Which group or rule gives this user a node it may not open.
std::string AccessAdvice(const std::string &path, const std::string &group)
{
  // rfind at position 0 is a prefix test.
  if (path.rfind("/dev/i2c-", 0) == 0) {
    if (group == "i2c")
      return "Join group i2c: sudo usermod -aG i2c $USER, then log in again.";
    return "i2c-tools' udev rule gives /dev/i2c-* to group i2c: install i2c-tools, then sudo "
           "usermod -aG i2c $USER and log in again.";
  }
  std::string what = "This node";
  if (path.rfind("/dev/gpiochip", 0) == 0)
    what = "GPIO chips (/dev/gpiochip*)";
  else if (path.rfind("/dev/bus/usb/", 0) == 0)
    what = "The USB device node that Reset_Device uses";
  else if (path.rfind("/sys/", 0) == 0)
    what = "IIO attributes that are written (the DAC)";
  return what + " need a udev rule of your own that gives them to a group you are in, or root.";
}

// Why the start failed and what the user can do, one paragraph each.
std::vector<std::string> Explanations(const StartReport &report, const Keys &keys)
{
  std::vector<std::string> paragraphs;
  // The keys are explained only when no adapter was taken.
  if (report.result == ErrNoAdapter) {
    if (report.adapters.empty())
      paragraphs.push_back("No I2C adapter was found. Connect the adapter and wait for its driver "
                           "(lsusb lists the USB devices, /usr/sbin/i2cdetect -l the I2C buses), "
                           "then press DLLStart again.");
    else if (report.adapters.size() > 1)
      paragraphs.push_back("Several I2C adapters were found (below). Choose one and press \"Use "
                           "for this run\"; \"Save as default\" keeps the choice for later "
                           "starts.");
    else
      paragraphs.push_back("The adapter below does not match the keys in effect. Choose it and "
                           "press \"Use for this run\", or change the keys.");
    // An empty configPath means no configuration file is read, and configWhy holds the reason.
    const std::string from =
        keys.configPath.empty()
            ? "from the environment only (the library reads no configuration file: " +
                  keys.configWhy + ")"
            : "from the environment or from " + keys.configPath;
    paragraphs.push_back(std::string("The keys ") + KeyI2c +
                         " (a bus number, /dev/i2c-N or the adapter's name) and " + KeyUsb +
                         " (VVVV:PPPP or VVVV:PPPP:SERIAL) choose the adapter, " + from +
                         ". Without them the library takes the one adapter under a USB device.");
  }
  // Every node that was refused gets its own paragraph, whatever the result.
  for (const StartReport::Denied &denied : report.denied)
    paragraphs.push_back(denied.path + " belongs to group " + denied.group + " (mode " +
                         Mode(denied.mode) + ") and this user may not open it. " +
                         AccessAdvice(denied.path, denied.group));
  return paragraphs;
}

} // namespace

// Standard error gets every note. The report keeps one entry per line, and only while a start
// runs: "a\nb\n" gives "a" and "b", and the final newline adds no empty note.
void LinuxBridge::Note(const std::string &text)
{
  std::fprintf(stderr, "bridge-linux: %s\n", text.c_str());
  if (!starting_)
    return;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    report_.notes.push_back(Printable(text.substr(start, end - start)));
  if (start < text.size())
    report_.notes.push_back(Printable(text.substr(start)));
}

void LinuxBridge::NoteDenied(const std::string &path)
{
  // When stat fails, the group stays "?" and the mode stays 0.
  StartReport::Denied denied{path, "?", 0};
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    // Drops the file type bits and keeps the permissions with the setuid, setgid and sticky bits.
    denied.mode = status.st_mode & 07777;
    group entry{}, *found = nullptr;
    char buffer[1024];
    // When the lookup fails or finds no group, for example because the name does not fit the
    // 1024-byte buffer, the numeric gid is shown.
    denied.group = getgrgid_r(status.st_gid, &entry, buffer, sizeof buffer, &found) == 0 && found
                       ? Printable(entry.gr_name)
                       : std::to_string(status.st_gid);
  }
  Note(Printable(path) + " may not be opened by this user (group " + denied.group + ", mode " +
       Mode(denied.mode) + "); see \"Permissions\" in the README");
  // Outside a start, the note still reaches standard error, but the report is left unchanged.
  if (starting_)
    report_.denied.push_back(denied);
}

// The report: one line per fact, fields filtered and joined by tabs.
int32_t LinuxBridge::BridgeReport(char *text, int32_t size)
{
  std::string lines;
  // Printable turns tabs and newlines inside a field into '?', so a field can break neither a
  // column nor a line: {"a", "b\tc"} gives "a\tb?c\n".
  const auto line = [&lines](std::initializer_list<std::string> fields) {
    std::string joined;
    for (const std::string &field : fields)
      joined += (joined.empty() ? "" : "\t") + Printable(field);
    lines += joined + "\n";
  };
  // When no start was reported, only the save line can appear.
  if (report_.made) {
    line({kind::Result, std::to_string(report_.result)});
    if (report_.result != Ok && !report_.reason.empty())
      line({kind::Reason, report_.reason});
    for (const I2cAdapter &adapter : report_.adapters)
      line({kind::Adapter, std::to_string(adapter.number), adapter.name,
            adapter.usb ? UsbId(*adapter.usb) : "",
            adapter.usb ? adapter.usb->serial.value_or("") : ""});
    // A second pass over the adapters gives each one the key and value that would keep choosing
    // it.
    for (const I2cAdapter &adapter : report_.adapters) {
      const auto [key, value] = LastingChoice(adapter, report_.adapters);
      line({kind::Choice, std::to_string(adapter.number), key, value});
    }
    if (report_.chosen)
      line({kind::Chosen, std::to_string(*report_.chosen)});
    // The keys come in a fixed order, and only those with a recorded source are listed.
    for (const char *key : {KeyI2c, KeyUsb, KeyGpio, KeyIio}) {
      const auto source = keys_.source.find(key);
      // This compares pointers, and it matches because `key` is taken from these same constants.
      const std::string &value = key == KeyI2c    ? keys_.i2c
                                 : key == KeyUsb  ? keys_.usb
                                 : key == KeyGpio ? keys_.gpio
                                                  : keys_.iio;
      if (source != keys_.source.end())
        line({kind::Key, key, value, source->second});
    }
    // The config line is written even when the path is empty, and then it carries only the reason.
    line({kind::Config, keys_.configPath, keys_.configWhy});
    for (const StartReport::Denied &denied : report_.denied)
      line({kind::Denied, denied.path, denied.group, Mode(denied.mode)});
    if (report_.result == Ok) {
      line({kind::Part, "GPIO (GP0 to GP3)", std::to_string(report_.gpio), report_.gpioReason});
      line({kind::Part, "IIO (ADC and DAC)", std::to_string(report_.iio), report_.iioReason});
    }
    for (const std::string &paragraph : Explanations(report_, keys_))
      line({kind::Explain, paragraph});
    for (const std::string &note : report_.notes)
      line({kind::Note, note});
  }
  // A save line appears even without a start report; the advice field is added only when there is
  // advice.
  if (saved_ && savedAdvice_.empty())
    line({kind::Save, std::to_string(saved_->first), saved_->second});
  else if (saved_)
    line({kind::Save, std::to_string(saved_->first), saved_->second, savedAdvice_});
  // The text is cut to fit and always ends in a zero. A report of 100 bytes with size 50 copies 49
  // bytes and returns 100, so the caller knows it needs a buffer of 101.
  if (text && size > 0) {
    const size_t used = std::min(lines.size(), static_cast<size_t>(size) - 1);
    std::memcpy(text, lines.data(), used);
    text[used] = '\0';
  }
  // A null buffer or a size of zero or less only returns the length, clamped to INT32_MAX.
  return static_cast<int32_t>(std::min<size_t>(lines.size(), INT32_MAX));
}

int32_t LinuxBridge::BridgeChooseAdapter(const char *key, const char *value)
{
  // A null key drops this run's choice.
  if (!key) {
    choice_.reset();
    return Ok;
  }
  if (!value || (std::strcmp(key, KeyI2c) != 0 && std::strcmp(key, KeyUsb) != 0) ||
      !ValidKeyValue(key, value))
    return ErrInvalidParameter;
  // The choice takes effect only when KeepChoice applies it to the keys.
  choice_.emplace(key, value);
  return Ok;
}

void LinuxBridge::KeepChoice()
{
  if (!choice_)
    return;
  // Both adapter keys are cleared, so a key from the environment or the file cannot narrow the
  // adapter chosen here; the report then shows the source as "chosen".
  keys_.i2c.clear();
  keys_.usb.clear();
  keys_.source.erase(KeyI2c);
  keys_.source.erase(KeyUsb);
  (choice_->first == KeyI2c ? keys_.i2c : keys_.usb) = choice_->second;
  keys_.source[choice_->first] = "chosen";
}

int32_t LinuxBridge::BridgeSaveChoice(const char *key, const char *value)
{
  std::string outcome;
  const int32_t code = lnx::SaveKey(key, value, &outcome);
  if (code != Ok)
    Note("not saved: " + outcome);
  // The outcome is kept even on failure, so the report's save line shows it.
  saved_.emplace(code, outcome);
  // Advice from an earlier save must not remain.
  savedAdvice_.clear();
  // The file's other adapter key keeps narrowing the choice at later starts.
  const bool i2c = code == Ok && std::strcmp(key, KeyI2c) == 0;
  const bool usb = code == Ok && std::strcmp(key, KeyUsb) == 0;
  const char *other = i2c ? KeyUsb : usb ? KeyI2c : nullptr;
  const auto source = other ? keys_.source.find(other) : keys_.source.end();
  // Advice is given only when the other key came from the file; a key set in the environment is
  // not in that file.
  if (source != keys_.source.end() && source->second == "file")
    savedAdvice_ = std::string(other) + "=" + (i2c ? keys_.usb : keys_.i2c) +
                   " in that file also applies; remove it if it names another adapter.";
  return code;
}

} // namespace lnx

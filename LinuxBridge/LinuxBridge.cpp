// The Linux bridge library's core: the choice of adapter, the checks every call starts with,
// and the functions that no generic kernel interface holds. Every call checks the start, the
// adapter's presence and its arguments, in that order, before it touches the kernel; every
// device node is opened with O_CLOEXEC.
#include "LinuxBridge.h"
#include "Kernel.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <linux/i2c-dev.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lnx {

// Choosing and opening the adapter.

int32_t LinuxBridge::DllInit()
{
  started_ = true;
  starting_ = true;
  resetUsb_.reset();
  report_ = {};
  keys_ = ReadKeys();
  for (const std::string &note : keys_.notes)
    Note(note);
  state_ = Open(true);
  report_.made = true;
  report_.result = state_;
  if (state_ == Ok)
    report_.chosen = adapter_.number;
  report_.gpio = gpioState_;
  report_.iio = iioState_;
  starting_ = false;
  return state_;
}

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
  StartReport::Denied denied{path, "?", 0};
  struct stat status {};
  if (stat(path.c_str(), &status) == 0) {
    denied.mode = status.st_mode & 07777;
    group entry{}, *found = nullptr;
    char buffer[1024];
    denied.group = getgrgid_r(status.st_gid, &entry, buffer, sizeof buffer, &found) == 0 && found
                       ? Printable(entry.gr_name)
                       : std::to_string(status.st_gid);
  }
  char mode[8];
  std::snprintf(mode, sizeof mode, "%04o", denied.mode);
  Note(Printable(path) + " may not be opened by this user (group " + denied.group + ", mode " +
       mode + "); see \"Permissions\" in the README");
  if (starting_)
    report_.denied.push_back(denied);
}

int32_t LinuxBridge::Open(bool starting)
{
  Close();
  if (starting && !keys_.i2c.empty() && !ParseI2cKey(keys_.i2c))
    Note(std::string(KeyI2c) +
         " is not a bus number, /dev/i2c-N or an adapter name: " + Quoted(keys_.i2c) + "; ignored");
  if (starting && !keys_.usb.empty() && !ParseUsbKey(keys_.usb))
    Note(std::string(KeyUsb) + " is not VVVV:PPPP or VVVV:PPPP:SERIAL in hexadecimal: " +
         Quoted(keys_.usb) + "; ignored");
  const auto adapters = ListI2cAdapters();
  std::vector<I2cAdapter> matching;
  if (resetUsb_) {
    // After a reset the adapter may come back under a new number: the same USB device (its
    // port, and what it says it is) holds it.
    for (const I2cAdapter &adapter : adapters)
      if (adapter.usb && adapter.usb->syspath == resetUsb_->syspath &&
          adapter.usb->vid == resetUsb_->vid && adapter.usb->pid == resetUsb_->pid &&
          adapter.usb->serial == resetUsb_->serial)
        matching.push_back(adapter);
  } else {
    matching = MatchingAdapters(adapters, keys_);
  }
  if (starting)
    report_.adapters = adapters;
  if (matching.size() != 1) {
    if (starting) {
      report_.reason =
          std::string(matching.empty() ? "No I2C adapter matches" : "Several I2C adapters match") +
          (keys_.i2c.empty() && keys_.usb.empty() ? " (none chosen: the one under a USB device)"
                                                  : " the choice") +
          "; choose one with " + KeyI2c + " or " + KeyUsb + ".";
      Note(report_.reason + " Adapters:\n" +
           (adapters.empty() ? std::string("  none\n") : DescribeAdapters(adapters)));
    }
    return ErrNoAdapter;
  }
  adapter_ = matching.front();
  // The node is tried, then closed again: the kernel waits for it when the adapter goes.
  const Fd node = OpenNode(adapter_.devnode);
  if (!node.Valid()) {
    const int error = errno;
    const int32_t code = OpenError(error);
    if (code == ErrAccessDenied)
      NoteDenied(adapter_.devnode);
    if (starting)
      report_.reason =
          Printable(adapter_.devnode) + " cannot be opened: " + std::strerror(error) + ".";
    adapter_ = {};
    return code;
  }
  if (!Holds(node)) {
    if (starting)
      report_.reason = Printable(adapter_.devnode) + " changed while it was opened.";
    adapter_ = {};
    return ErrNoAdapter;
  }
  if (Ioctl(node, I2C_FUNCS, &i2cFunctions_) < 0)
    i2cFunctions_ = 0;
  OpenGpio();
  OpenIio();
  return Ok;
}

void LinuxBridge::CloseGpio()
{
  gpioLines_.Reset();
  gpioChip_.Reset();
}

void LinuxBridge::Close()
{
  CloseGpio();
  gpioState_ = ErrNotSupported;
  iioState_ = ErrNotSupported;
  i2cFunctions_ = 0;
  iioSyspath_.clear();
  iioIdentity_ = {};
  adcAttributes_.clear();
  adapter_ = {};
}

int32_t LinuxBridge::AdapterGone()
{
  Close();
  resetUsb_.reset();
  state_ = ErrNoAdapter;
  return state_;
}

bool LinuxBridge::AdapterPresent() const
{
  return access(adapter_.devnode.c_str(), F_OK) == 0 && StillThere(adapter_.identity);
}

// The device number is read through the path, whose inode must be the one opened: umockdev's
// testbeds give device numbers to stat(), not to fstat().
bool LinuxBridge::Holds(const Fd &node) const
{
  struct stat opened {};
  struct stat named {};
  return fstat(node.Get(), &opened) == 0 && stat(adapter_.devnode.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino && S_ISCHR(named.st_mode) &&
         named.st_rdev == adapter_.devnum && AdapterPresent();
}

// Only the library's own reset takes the adapter under a new identity; any other change of it
// is the adapter gone.
int32_t LinuxBridge::Enter()
{
  if (!started_)
    return ErrNotInitialised;
  if (resetUsb_) {
    state_ = Open(false);
    resetUsb_.reset();
  }
  if (state_ == Ok && !AdapterPresent())
    return AdapterGone();
  return state_;
}

// The report: one line per fact, fields filtered and joined by tabs.
int32_t LinuxBridge::Report(char *text, int32_t size) const
{
  std::string lines;
  const auto line = [&lines](std::initializer_list<std::string> fields) {
    std::string joined;
    for (const std::string &field : fields)
      joined += (joined.empty() ? "" : "\t") + Printable(field);
    lines += joined + "\n";
  };
  if (report_.made) {
    line({"result", std::to_string(report_.result)});
    if (report_.result != Ok && !report_.reason.empty())
      line({"reason", report_.reason});
    for (const I2cAdapter &adapter : report_.adapters) {
      char id[16] = "";
      if (adapter.usb)
        std::snprintf(id, sizeof id, "%04x:%04x", adapter.usb->vid, adapter.usb->pid);
      line({"adapter", std::to_string(adapter.number), adapter.name, id,
            adapter.usb ? adapter.usb->serial.value_or("") : ""});
    }
    if (report_.chosen)
      line({"chosen", std::to_string(*report_.chosen)});
    for (const char *key : {KeyI2c, KeyUsb, KeyGpio, KeyIio}) {
      const auto source = keys_.source.find(key);
      const std::string &value = key == KeyI2c    ? keys_.i2c
                                 : key == KeyUsb  ? keys_.usb
                                 : key == KeyGpio ? keys_.gpio
                                                  : keys_.iio;
      if (source != keys_.source.end())
        line({"key", key, value, source->second});
    }
    line({"config", keys_.configPath, keys_.configWhy});
    for (const StartReport::Denied &denied : report_.denied) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", denied.mode);
      line({"denied", denied.path, denied.group, mode});
    }
    if (report_.result == Ok) {
      line({"gpio", std::to_string(report_.gpio), report_.gpioReason});
      line({"iio", std::to_string(report_.iio), report_.iioReason});
    }
    for (const std::string &note : report_.notes)
      line({"note", note});
  }
  if (saved_)
    line({"save", std::to_string(saved_->first), saved_->second});
  if (text && size > 0) {
    const size_t used = std::min(lines.size(), static_cast<size_t>(size) - 1);
    std::memcpy(text, lines.data(), used);
    text[used] = '\0';
  }
  return static_cast<int32_t>(std::min<size_t>(lines.size(), INT32_MAX));
}

int32_t LinuxBridge::SaveKey(const char *key, const char *value)
{
  std::string outcome;
  const int32_t code = lnx::SaveKey(key, value, &outcome);
  if (code != Ok)
    Note("not saved: " + outcome);
  saved_.emplace(code, outcome);
  return code;
}

int32_t LinuxBridge::Unsupported(bool inRange)
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  return inRange ? ErrNotSupported : ErrInvalidParameter;
}

int32_t LinuxBridge::CheckSelector(int32_t selector, bool inRange)
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  if (!IsBit(selector) || !inRange)
    return ErrInvalidParameter;
  return selector == StoredSettings ? ErrNotSupported : Ok;
}

// Interrupt pin and clock output: no generic interface has them.

int32_t LinuxBridge::GetInterruptPinMode(int32_t selector)
{
  return Unsupported(IsBit(selector));
}

int32_t LinuxBridge::SetInterruptPinMode(int32_t selector, int32_t mode)
{
  return Unsupported(IsBit(selector) && InRange(mode, 0, InterruptModeMax));
}

int32_t LinuxBridge::GetClockPinDividerValue(int32_t selector)
{
  return Unsupported(IsBit(selector));
}

int32_t LinuxBridge::GetClockPinDutyCycle(int32_t selector)
{
  return Unsupported(IsBit(selector));
}

int32_t LinuxBridge::SetClockPinConfiguration(int32_t selector, int32_t divider, int32_t dutyCycle)
{
  return Unsupported(IsBit(selector) && InRange(divider, ClockDividerMin, ClockDividerMax) &&
                     InRange(dutyCycle, 0, DutyCycleMax));
}

// Power-up pin values: no generic interface holds them.

int32_t LinuxBridge::GetInitialPinValueLedUartTx()
{
  return Unsupported(true);
}

int32_t LinuxBridge::SetInitialPinValueLedUartTx(int32_t value)
{
  return Unsupported(IsBit(value));
}

int32_t LinuxBridge::GetInitialPinValueLedUartRx()
{
  return Unsupported(true);
}

int32_t LinuxBridge::SetInitialPinValueLedUartRx(int32_t value)
{
  return Unsupported(IsBit(value));
}

int32_t LinuxBridge::GetInitialPinValueLedI2c()
{
  return Unsupported(true);
}

int32_t LinuxBridge::SetInitialPinValueLedI2c(int32_t value)
{
  return Unsupported(IsBit(value));
}

int32_t LinuxBridge::GetInitialPinValueSspnd()
{
  return Unsupported(true);
}

int32_t LinuxBridge::SetInitialPinValueSspnd(int32_t value)
{
  return Unsupported(IsBit(value));
}

int32_t LinuxBridge::GetInitialPinValueUsbcfg()
{
  return Unsupported(true);
}

int32_t LinuxBridge::SetInitialPinValueUsbcfg(int32_t value)
{
  return Unsupported(IsBit(value));
}

int32_t LinuxBridge::ClearInterruptPinState()
{
  return Unsupported(true);
}

} // namespace lnx

// The Linux bridge library's core: the choice of adapter, the checks every call starts with,
// and the functions that no generic kernel interface holds (LNX_UNSUPPORTED_FUNCTIONS). Every
// call checks the start, the adapter's presence and its arguments, in that order, before it
// touches the kernel; every device node is opened with O_CLOEXEC.
#include "LinuxBridge.h"
#include "Kernel.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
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
  KeepChoice();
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

// What no generic interface holds: one definition a row of the table, each the one answer.
#define LNX_UNSUPPORTED_METHOD(name, params, inRange)                                              \
  int32_t LinuxBridge::name params                                                                 \
  {                                                                                                \
    return Unsupported(inRange);                                                                   \
  }
LNX_UNSUPPORTED_FUNCTIONS(LNX_UNSUPPORTED_METHOD)
#undef LNX_UNSUPPORTED_METHOD

} // namespace lnx

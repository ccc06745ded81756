// The Linux bridge library's core: the choice of adapter, the checks every call starts with,
// and the functions that no generic kernel interface holds. Every call checks the start, the
// adapter's presence and its arguments, in that order, before it touches the kernel; every
// device node is opened with O_CLOEXEC.
#include "LinuxBridge.h"
#include "Kernel.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <linux/i2c-dev.h>
#include <unistd.h>

namespace lnx {

int32_t OpenError(int error)
{
  if (error == EACCES || error == EPERM)
    return ErrAccessDenied;
  return error == ENOENT || error == ENODEV || error == ENXIO ? ErrNoAdapter : ErrCommandFailed;
}

void Report(const std::string &text)
{
  std::fprintf(stderr, "bridge-linux: %s\n", text.c_str());
}

Fd &Fd::operator=(Fd &&other) noexcept
{
  if (this != &other) {
    Reset();
    fd_ = other.Release();
  }
  return *this;
}

int Fd::Release()
{
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void Fd::Reset()
{
  if (fd_ >= 0)
    close(fd_);
  fd_ = -1;
}

// Choosing and opening the adapter.

int32_t LinuxBridge::DllInit()
{
  started_ = true;
  relookup_ = false;
  keys_ = ReadKeys();
  state_ = Open(true);
  return state_;
}

int32_t LinuxBridge::Open(bool report)
{
  Close();
  if (report && !keys_.i2c.empty() && !ParseI2cKey(keys_.i2c))
    Report(std::string(KeyI2c) + " is not a bus number, /dev/i2c-N or an adapter name");
  if (report && !keys_.usb.empty() && !ParseUsbKey(keys_.usb))
    Report(std::string(KeyUsb) + " is not VVVV:PPPP or VVVV:PPPP:SERIAL in hexadecimal");
  const auto adapters = ListI2cAdapters();
  const auto matching = MatchingAdapters(adapters, keys_);
  if (matching.size() != 1) {
    if (report)
      Report(
          std::string(matching.empty() ? "no I2C adapter matches" : "several I2C adapters match") +
          "; choose one with " + KeyI2c + " or " + KeyUsb + ". Adapters:\n" +
          (adapters.empty() ? std::string("  none\n") : DescribeAdapters(adapters)));
    return ErrNoAdapter;
  }
  adapter_ = matching.front();
  i2c_ = OpenNode(adapter_.devnode);
  if (!i2c_.Valid())
    return OpenError(errno);
  if (Ioctl(i2c_, I2C_FUNCS, &i2cFunctions_) < 0)
    i2cFunctions_ = 0;
  OpenGpio();
  OpenIio();
  return Ok;
}

void LinuxBridge::Close()
{
  i2c_.Reset();
  gpioLines_.Reset();
  gpioChip_.Reset();
  gpioState_ = ErrNotSupported;
  i2cFunctions_ = 0;
  iioSyspath_.clear();
  adcAttributes_.clear();
  adapter_ = {};
}

int32_t LinuxBridge::Enter()
{
  if (!started_)
    return ErrNotInitialised;
  if (relookup_) {
    relookup_ = false;
    state_ = Open(false);
  }
  if (state_ == Ok && access(adapter_.devnode.c_str(), F_OK) != 0) {
    Close();
    state_ = ErrNoAdapter;
  }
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

int32_t LinuxBridge::AttributeError(int error)
{
  if (error == ENODEV) {
    Close();
    state_ = ErrNoAdapter;
  }
  return error == ENOENT ? ErrNotSupported : OpenError(error);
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

// The Linux bridge library: all of its state in one object. The adapter is chosen at every
// DllInit; its device nodes stay open until the next DllInit, a reset or its removal.
#pragma once

#include "BridgeFunctions.h"
#include "Devices.h"
#include "Keys.h"
#include "LinuxCodes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lnx {

// A file descriptor that closes itself.
class Fd {
public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd &&other) noexcept : fd_(other.Release()) {}
  Fd &operator=(Fd &&other) noexcept;
  Fd(const Fd &) = delete;
  Fd &operator=(const Fd &) = delete;
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release();
  void Reset();

private:
  int fd_ = -1;
};

class LinuxBridge {
public:
  // One method per bridge function, generated from the list, like the virtual chip's.
#define LNX_BRIDGE_METHOD(name, params, args) int32_t name params;
  BRIDGE_FUNCTIONS(LNX_BRIDGE_METHOD)
#undef LNX_BRIDGE_METHOD

private:
  // Looks the adapter up by the keys and opens it; Ok, ErrNoAdapter or ErrAccessDenied.
  // report: write the candidates to standard error when none or several match.
  int32_t Open(bool report);
  void OpenGpio();
  void OpenIio();
  void Close();
  // Every call but DllInit starts here: Ok, or the code that the call answers.
  int32_t Enter();
  // The answer of a call that this library cannot serve: ErrInvalidParameter when an
  // argument is outside the virtual chip's range, else ErrNotSupported.
  int32_t Unsupported(bool inRange);
  // Ok when the selector chooses the current settings and the other arguments are in range;
  // the stored settings answer ErrNotSupported.
  int32_t CheckSelector(int32_t selector, bool inRange);
  // The answer to a failed sysfs access; a device gone means the adapter is gone.
  int32_t AttributeError(int error);
  int32_t UsbNumber(const char *attribute, int base);
  int32_t UsbString(uint8_t *buffer, const char *attribute, int length);
  int32_t I2cError(int error);
  int32_t Probe(uint8_t address);
  int32_t Transfer(uint8_t address, uint8_t *data, int32_t count, int32_t speed, bool read);
  int32_t EnterGpio(bool inRange);
  int32_t GpioError(int error);
  int32_t LineDirection(int pin, int32_t &direction);
  int32_t LineValues(uint64_t &bits);
  int32_t Lines(std::array<uint8_t, PinCount> &directions, std::array<uint8_t, PinCount> &values);
  int32_t ConfigureLines(const std::array<uint8_t, PinCount> &directions,
                         const std::array<uint8_t, PinCount> &values);

  bool started_ = false;
  bool relookup_ = false; // after a reset: look the adapter up again at the next call
  int32_t state_ = ErrNoAdapter;
  Keys keys_;

  I2cAdapter adapter_;
  Fd i2c_;
  unsigned long i2cFunctions_ = 0;

  int32_t gpioState_ = ErrNotSupported; // Ok when the four lines are held
  Fd gpioChip_, gpioLines_;
  std::array<uint32_t, PinCount> lineOffsets_ = DefaultLineOffsets;

  std::string iioSyspath_;
  std::vector<std::string> adcAttributes_; // in_voltageN_raw, N ascending, at most three
};

} // namespace lnx

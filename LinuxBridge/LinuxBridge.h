// The Linux bridge library: all of its state in one object. The adapter is chosen at every
// DllInit. Its I2C and usbfs nodes are open only during a call, so that nothing the library
// holds keeps the kernel from removing the adapter; the GPIO lines stay held until the next
// DllInit, a reset or their removal.
#pragma once

#include "BridgeFunctions.h"
#include "BridgeOptional.h"
#include "ConfigFile.h"
#include "Devices.h"
#include "Kernel.h"
#include "Keys.h"
#include "LinuxCodes.h"
#include "Text.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lnx {

// What the last DllInit found, for BridgeReport.
struct StartReport {
  bool made = false;
  int32_t result = Ok;
  std::string reason;
  std::vector<I2cAdapter> adapters;
  std::optional<unsigned> chosen;
  struct Denied {
    std::string path, group;
    unsigned mode = 0;
  };
  std::vector<Denied> denied;
  int32_t gpio = ErrNotSupported, iio = ErrNotSupported;
  std::string gpioReason, iioReason;
  std::vector<std::string> notes;
};

// The rows of BRIDGE_OPTIONAL_FUNCTIONS this library has: each expands to its arguments where it
// has the function, to nothing where it has none.
#define LNX_HAS_BridgeReport(...) __VA_ARGS__
#define LNX_HAS_BridgeChooseAdapter(...) __VA_ARGS__
#define LNX_HAS_BridgeSaveChoice(...) __VA_ARGS__
#define LNX_HAS_BridgeWriteRead(...) __VA_ARGS__

// The functions of the list that no generic kernel interface holds, one row each: its
// parameters as the list gives them (the compiler holds them to it) and the check of its
// arguments against the shared ranges. All give the one answer, Unsupported: ErrInvalidParameter
// when the check fails, else ErrNotSupported. Every other function has a method of its own.
#define LNX_UNSUPPORTED_FUNCTIONS(X)                                                               \
  X(SetUsbVidPid, (int32_t vid, int32_t pid),                                                      \
    InRange(vid, UsbIdMin, UsbIdMax) && InRange(pid, UsbIdMin, UsbIdMax))                          \
  X(SetUsbPowerSource, (int32_t source), IsBit(source))                                            \
  X(SetUsbRemoteWakeupEnable, (uint8_t enable), IsBit(enable))                                     \
  X(SetUsbCurrentRequirement, (int32_t current), InRange(current, 0, CurrentMaxMilliamps))         \
  X(SetSerialNumberEnumerationEnable, (uint8_t enable), IsBit(enable))                             \
  X(GetFactorySerialNumber, (uint8_t * buffer), buffer != nullptr)                                 \
  X(GetHardwareVersion, (char16_t *buffer), buffer != nullptr)                                     \
  X(GetInterruptPinMode, (int32_t selector), IsBit(selector))                                      \
  X(SetInterruptPinMode, (int32_t selector, int32_t mode),                                         \
    IsBit(selector) && InRange(mode, 0, InterruptModeMax))                                         \
  X(GetClockPinDividerValue, (int32_t selector), IsBit(selector))                                  \
  X(GetClockPinDutyCycle, (int32_t selector), IsBit(selector))                                     \
  X(SetClockPinConfiguration, (int32_t selector, int32_t divider, int32_t dutyCycle),              \
    IsBit(selector) && InRange(divider, ClockDividerMin, ClockDividerMax) &&                       \
        InRange(dutyCycle, 0, DutyCycleMax))                                                       \
  X(GetDacVoltageReference, (void), true)                                                          \
  X(SetDacVoltageReference, (int32_t selector, int32_t reference),                                 \
    IsBit(selector) && InRange(reference, 0, ReferenceMax))                                        \
  X(GetAdcVoltageReference, (void), true)                                                          \
  X(SetAdcVoltageReference, (int32_t selector, int32_t reference),                                 \
    IsBit(selector) && InRange(reference, 0, ReferenceMax))                                        \
  X(GetInitialPinValueLedUartTx, (void), true)                                                     \
  X(SetInitialPinValueLedUartTx, (int32_t value), IsBit(value))                                    \
  X(GetInitialPinValueLedUartRx, (void), true)                                                     \
  X(SetInitialPinValueLedUartRx, (int32_t value), IsBit(value))                                    \
  X(GetInitialPinValueLedI2c, (void), true)                                                        \
  X(SetInitialPinValueLedI2c, (int32_t value), IsBit(value))                                       \
  X(GetInitialPinValueSspnd, (void), true)                                                         \
  X(SetInitialPinValueSspnd, (int32_t value), IsBit(value))                                        \
  X(GetInitialPinValueUsbcfg, (void), true)                                                        \
  X(SetInitialPinValueUsbcfg, (int32_t value), IsBit(value))                                       \
  X(ClearInterruptPinState, (void), true)

// Must be called from one thread at a time: it holds its state without a lock.
class LinuxBridge {
public:
  // One method per bridge function, generated from the list, like the virtual chip's.
#define LNX_BRIDGE_METHOD(name, params, args) int32_t name params;
  BRIDGE_FUNCTIONS(LNX_BRIDGE_METHOD)
#undef LNX_BRIDGE_METHOD

  // The optional functions it has (BridgeOptional.h; Report.cpp): the report, a choice of
  // adapter kept for this run, and lnx::SaveKey with its answer kept for the report.
#define LNX_OPTIONAL_METHOD(name, params, args) LNX_HAS_##name(int32_t name params;)
  BRIDGE_OPTIONAL_FUNCTIONS(LNX_OPTIONAL_METHOD)
#undef LNX_OPTIONAL_METHOD

private:
  // Looks the adapter up by the keys, or after a reset by its USB device, and tries its node;
  // Ok, ErrNoAdapter, ErrAccessDenied or ErrCommandFailed. Fills report_ when starting.
  int32_t Open(bool starting);
  void OpenGpio();
  void OpenIio();
  void Close();
  void CloseGpio();
  // The adapter chosen with BridgeChooseAdapter, in keys_ in place of the keys read.
  void KeepChoice();
  // One line on standard error; during DllInit also a note of the report.
  void Note(const std::string &text);
  void NoteDenied(const std::string &path);
  // Every call but DllInit starts here: Ok, or the code that the call answers.
  int32_t Enter();
  // The one answer of every function of LNX_UNSUPPORTED_FUNCTIONS, once started and present:
  // ErrInvalidParameter when an argument is outside the shared range, else ErrNotSupported.
  int32_t Unsupported(bool inRange);
  // Ok when the selector chooses the current settings and the other arguments are in range;
  // the stored settings answer ErrNotSupported.
  int32_t CheckSelector(int32_t selector, bool inRange);
  int32_t AdapterGone();
  // The adapter DllInit chose is still there and still the same device: its node, its sysfs
  // device and USB parent (DeviceIdentity).
  bool AdapterPresent() const;
  // `node` is the chosen adapter's, and the adapter is present: checked after the open, as an
  // open node keeps its bus number from being taken.
  bool Holds(const Fd &node) const;
  // The answer to a failed sysfs access of the USB parent; a device gone means the adapter
  // is gone.
  int32_t UsbAttributeError(int error);
  int32_t UsbNumber(const char *attribute, int base);
  int32_t UsbString(uint8_t *buffer, const char *attribute, int length);
  // The adapter's node, open for one call; invalid with `code` set when it cannot be opened.
  Fd OpenAdapter(int32_t &code);
  int32_t I2cError(int error);
  int32_t Probe(const Fd &node, uint8_t address);
  int32_t Smbus(const Fd &node, uint8_t address, uint8_t *data, int32_t count, bool read);
  int32_t Transfer(uint8_t address, uint8_t *data, int32_t count, int32_t speed, bool read);
  int32_t EnterGpio(bool inRange);
  int32_t GpioError(int error);
  int32_t EnterIio();
  // iioState_, once the chosen device is checked to be still the same one.
  int32_t IioPresent();
  int32_t IioError(int error);

  bool started_ = false;
  bool starting_ = false;             // inside DllInit: notes go into the report
  std::optional<UsbParent> resetUsb_; // after a reset: the USB device looked up again
  int32_t state_ = ErrNoAdapter;
  Keys keys_;
  StartReport report_;
  std::optional<std::pair<std::string, std::string>> choice_; // key and value, for this run
  std::optional<std::pair<int32_t, std::string>> saved_;      // the last save's answer and words
  std::string savedAdvice_;                                   // what else decides, after a save

  I2cAdapter adapter_;
  unsigned long i2cFunctions_ = 0;

  int32_t gpioState_ = ErrNotSupported; // Ok when the four lines are held
  Fd gpioChip_, gpioLines_;
  std::array<uint32_t, PinCount> lineOffsets_ = DefaultLineOffsets;

  int32_t iioState_ = ErrNotSupported; // Ok when a device is chosen
  std::string iioSyspath_;
  DeviceIdentity iioIdentity_;
  std::vector<std::string> adcAttributes_; // in_voltageN_raw, N ascending, at most three
};

} // namespace lnx

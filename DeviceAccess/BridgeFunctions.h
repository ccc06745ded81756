// The bridge library's 53 functions: the one list from which the function table,
// its binding by name, the simulated library's exports and the test fakes are made,
// so that no name or type can drift between them.
//
// Every function returns a signed 32-bit result: a negative value is an error code,
// a getter's non-negative value is the value read. Buffers belong to the caller.
#pragma once

#include <cstdint>

// The vendor's 32-bit Windows build uses the stdcall convention.
#if defined(_WIN32) && !defined(_WIN64)
#define BRIDGE_CALL __stdcall
#else
#define BRIDGE_CALL
#endif

// X(name, parameter list, argument list)
#define BRIDGE_FUNCTIONS(X)                                                                        \
  /* Starts the library; only 0 is success. */                                                     \
  X(DllInit, (void), ())                                                                           \
  /* USB identity and power settings; getters answer the value read. */                            \
  X(GetUsbVid, (void), ())                                                                         \
  X(GetUsbPid, (void), ())                                                                         \
  X(SetUsbVidPid, (int32_t vid, int32_t pid), (vid, pid))                                          \
  X(GetUsbPowerSource, (void), ())                                                                 \
  X(SetUsbPowerSource, (int32_t source), (source))                                                 \
  X(GetUsbRemoteWakeupEnable, (void), ())                                                          \
  X(SetUsbRemoteWakeupEnable, (uint8_t enable), (enable))                                          \
  X(GetUsbCurrentRequirement, (void), ())                                                          \
  X(SetUsbCurrentRequirement, (int32_t current), (current))                                        \
  X(GetSerialNumberEnumerationEnable, (void), ())                                                  \
  X(SetSerialNumberEnumerationEnable, (uint8_t enable), (enable))                                  \
  /* Presence: 1 connected (only the low 8 bits count), and the number of devices. */              \
  X(GetConnectionStatus, (void), ())                                                               \
  X(GetDevCount, (void), ())                                                                       \
  /* Identity strings: fill a caller buffer of 51, 53, 21 and 17 bytes. */                         \
  X(GetUsbStringManufacturer, (uint8_t * buffer), (buffer))                                        \
  X(GetUsbStringDescriptor, (uint8_t * buffer), (buffer))                                          \
  X(GetSerialNumber, (uint8_t * buffer), (buffer))                                                 \
  X(GetFactorySerialNumber, (uint8_t * buffer), (buffer))                                          \
  /* Versions: fill four UTF-16 units; only 0 is success. */                                       \
  X(GetFirmwareVersion, (char16_t *buffer), (buffer))                                              \
  X(GetHardwareVersion, (char16_t *buffer), (buffer))                                              \
  /* Interrupt pin and clock output, per selector. */                                              \
  X(GetInterruptPinMode, (int32_t selector), (selector))                                           \
  X(SetInterruptPinMode, (int32_t selector, int32_t mode), (selector, mode))                       \
  X(GetClockPinDividerValue, (int32_t selector), (selector))                                       \
  X(GetClockPinDutyCycle, (int32_t selector), (selector))                                          \
  X(SetClockPinConfiguration, (int32_t selector, int32_t divider, int32_t dutyCycle),              \
    (selector, divider, dutyCycle))                                                                \
  /* GP pins: three 4-byte arrays, a byte per pin GP0 to GP3; direction 0 output, 1 input. */      \
  X(GetGpPinConfiguration,                                                                         \
    (uint8_t selector, uint8_t * designations, uint8_t * directions, uint8_t * values),            \
    (selector, designations, directions, values))                                                  \
  X(SetGpPinConfiguration,                                                                         \
    (uint8_t selector, uint8_t * designations, uint8_t * directions, uint8_t * values),            \
    (selector, designations, directions, values))                                                  \
  X(GetGpPinDirection, (uint8_t selector, uint8_t pin), (selector, pin))                           \
  X(SetGpPinDirection, (uint8_t selector, uint8_t pin, uint8_t direction),                         \
    (selector, pin, direction))                                                                    \
  /* DAC and ADC references and the DAC value. */                                                  \
  X(GetDacVoltageReference, (void), ())                                                            \
  X(SetDacVoltageReference, (int32_t selector, int32_t reference), (selector, reference))          \
  X(GetDacValue, (void), ())                                                                       \
  X(SetDacValue, (int32_t selector, int32_t value), (selector, value))                             \
  X(GetAdcVoltageReference, (void), ())                                                            \
  X(SetAdcVoltageReference, (int32_t selector, int32_t reference), (selector, reference))          \
  /* Power-up values of the LED and status pins. */                                                \
  X(GetInitialPinValueLedUartTx, (void), ())                                                       \
  X(SetInitialPinValueLedUartTx, (int32_t value), (value))                                         \
  X(GetInitialPinValueLedUartRx, (void), ())                                                       \
  X(SetInitialPinValueLedUartRx, (int32_t value), (value))                                         \
  X(GetInitialPinValueLedI2c, (void), ())                                                          \
  X(SetInitialPinValueLedI2c, (int32_t value), (value))                                            \
  X(GetInitialPinValueSspnd, (void), ())                                                           \
  X(SetInitialPinValueSspnd, (int32_t value), (value))                                             \
  X(GetInitialPinValueUsbcfg, (void), ())                                                          \
  X(SetInitialPinValueUsbcfg, (int32_t value), (value))                                            \
  /* Device operations: reset, three ADC readings, interrupt state, single GPIO pins. */           \
  X(ResetDevice, (void), ())                                                                       \
  X(GetAdcData, (uint16_t * values), (values))                                                     \
  X(ClearInterruptPinState, (void), ())                                                            \
  X(ReadGpioPinValue, (uint8_t pin), (pin))                                                        \
  X(WriteGpioPinValue, (uint8_t pin, uint8_t value), (pin, value))                                 \
  /* I2C: the first count bytes of a caller buffer are sent or filled. */                          \
  X(WriteI2cData, (uint8_t address, uint8_t * data, int32_t count, int32_t speed),                 \
    (address, data, count, speed))                                                                 \
  X(ReadI2cData, (uint8_t address, uint8_t * data, int32_t count, int32_t speed),                  \
    (address, data, count, speed))                                                                 \
  X(StopI2cDataTransfer, (void), ())

// The number of functions above; checked where the list is expanded.
inline constexpr int BridgeFunctionCount = 53;

#define BRIDGE_COUNT_ONE(name, params, args) +1
static_assert(0 BRIDGE_FUNCTIONS(BRIDGE_COUNT_ONE) == BridgeFunctionCount,
              "the list must hold every bridge function once");
#undef BRIDGE_COUNT_ONE

// The bridge library's 53 functions: the one list from which the function table, its
// binding by name, every library's exports and the test fakes are made, so that no name or
// type can drift between them. Standard library only: the panel's layer, the virtual chip,
// the Linux library, the test doubles and the fuzzers all include it.
//
// Every function returns a signed 32-bit result: a negative value is an error code, a
// getter's non-negative value is the value read. Buffers belong to the caller and are
// exactly the sizes below; a library fills or reads no byte beyond them.
#pragma once

#include <cstddef>
#include <cstdint>

// The vendor's 32-bit Windows build uses the stdcall convention.
#if defined(_WIN32) && !defined(_WIN64)
#define BRIDGE_CALL __stdcall
#else
#define BRIDGE_CALL
#endif

// How a library makes one of the functions visible under its plain C name.
#if defined(_WIN32)
#define BRIDGE_EXPORT extern "C" __declspec(dllexport)
#else
#define BRIDGE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace bridge {
// Caller buffers, in elements of the pointer's type.
inline constexpr size_t ManufacturerBytes = 51;        // 50 characters and a zero
inline constexpr size_t DescriptorBytes = 53;          // 52 characters and a zero
inline constexpr size_t SerialNumberBytes = 21;        // 20 characters and a zero
inline constexpr size_t FactorySerialNumberBytes = 17; // 16 characters and a zero
inline constexpr size_t VersionUnits = 4;              // UTF-16 units, zero-padded
inline constexpr size_t AdcChannels = 3;               // readings of ADC1..ADC3
inline constexpr size_t PinCount = 4;                  // one byte per pin GP0..GP3
inline constexpr int32_t I2cTransferMax = 1024;        // longest I2C transfer in bytes
// The answer of an I2C transfer whose address no slave acknowledged: a bus scan reads it as
// "nobody there", not as a failure.
inline constexpr int32_t I2cNoAcknowledge = -5;
} // namespace bridge

// X(name, parameter list, argument list). Each row's contract: what it reads or writes,
// the buffer it takes, and what it answers besides a negative error code.
#define BRIDGE_FUNCTIONS(X)                                                                        \
  /* Starts the library; 0 done, also when called again. Every other call needs it first. */       \
  X(DllInit, (void), ())                                                                           \
  /* The USB vendor ID, 1..0xFFFF. */                                                              \
  X(GetUsbVid, (void), ())                                                                         \
  /* The USB product ID, 1..0xFFFF. */                                                             \
  X(GetUsbPid, (void), ())                                                                         \
  /* Sets VID and PID together; 0 done. */                                                         \
  X(SetUsbVidPid, (int32_t vid, int32_t pid), (vid, pid))                                          \
  /* Power source: 0 bus-powered, 1 self-powered. */                                               \
  X(GetUsbPowerSource, (void), ())                                                                 \
  /* Sets the power source, 0 or 1; 0 done. */                                                     \
  X(SetUsbPowerSource, (int32_t source), (source))                                                 \
  /* Remote wake-up: 0 disabled, 1 enabled. */                                                     \
  X(GetUsbRemoteWakeupEnable, (void), ())                                                          \
  /* Sets remote wake-up, 0 or 1; 0 done. */                                                       \
  X(SetUsbRemoteWakeupEnable, (uint8_t enable), (enable))                                          \
  /* The USB current requirement in mA. */                                                         \
  X(GetUsbCurrentRequirement, (void), ())                                                          \
  /* Sets the current requirement in mA; 0 done. */                                                \
  X(SetUsbCurrentRequirement, (int32_t current), (current))                                        \
  /* Serial-number enumeration: 0 disabled, 1 enabled. */                                          \
  X(GetSerialNumberEnumerationEnable, (void), ())                                                  \
  /* Sets serial-number enumeration, 0 or 1; 0 done. */                                            \
  X(SetSerialNumberEnumerationEnable, (uint8_t enable), (enable))                                  \
  /* 1 connected; only the low 8 bits count. */                                                    \
  X(GetConnectionStatus, (void), ())                                                               \
  /* How many devices the library can reach. */                                                    \
  X(GetDevCount, (void), ())                                                                       \
  /* Fills ManufacturerBytes bytes: the manufacturer string, zero-terminated. */                   \
  X(GetUsbStringManufacturer, (uint8_t * buffer), (buffer))                                        \
  /* Fills DescriptorBytes bytes: the product string, zero-terminated. */                          \
  X(GetUsbStringDescriptor, (uint8_t * buffer), (buffer))                                          \
  /* Fills SerialNumberBytes bytes: the USB serial number, zero-terminated. */                     \
  X(GetSerialNumber, (uint8_t * buffer), (buffer))                                                 \
  /* Fills FactorySerialNumberBytes bytes: the factory serial number, zero-terminated. */          \
  X(GetFactorySerialNumber, (uint8_t * buffer), (buffer))                                          \
  /* Fills VersionUnits UTF-16 units: the firmware version; 0 done. */                             \
  X(GetFirmwareVersion, (char16_t *buffer), (buffer))                                              \
  /* Fills VersionUnits UTF-16 units: the hardware version; 0 done. */                             \
  X(GetHardwareVersion, (char16_t *buffer), (buffer))                                              \
  /* The interrupt pin mode of the selected settings, 0..3. */                                     \
  X(GetInterruptPinMode, (int32_t selector), (selector))                                           \
  /* Sets the interrupt pin mode of the selected settings; 0 done. */                              \
  X(SetInterruptPinMode, (int32_t selector, int32_t mode), (selector, mode))                       \
  /* The clock output's divider n (divisor 2^n) of the selected settings. */                       \
  X(GetClockPinDividerValue, (int32_t selector), (selector))                                       \
  /* The clock output's duty cycle code of the selected settings, 0..3. */                         \
  X(GetClockPinDutyCycle, (int32_t selector), (selector))                                          \
  /* Sets divider and duty cycle of the selected settings; 0 done. */                              \
  X(SetClockPinConfiguration, (int32_t selector, int32_t divider, int32_t dutyCycle),              \
    (selector, divider, dutyCycle))                                                                \
  /* Fills three PinCount-byte arrays: designation, direction (0 out, 1 in), output value. */      \
  X(GetGpPinConfiguration,                                                                         \
    (uint8_t selector, uint8_t * designations, uint8_t * directions, uint8_t * values),            \
    (selector, designations, directions, values))                                                  \
  /* Reads three PinCount-byte arrays and sets all four pins at once; 0 done. */                   \
  X(SetGpPinConfiguration,                                                                         \
    (uint8_t selector, uint8_t * designations, uint8_t * directions, uint8_t * values),            \
    (selector, designations, directions, values))                                                  \
  /* One pin's direction of the selected settings: 0 output, 1 input. */                           \
  X(GetGpPinDirection, (uint8_t selector, uint8_t pin), (selector, pin))                           \
  /* Sets one pin's direction of the selected settings; 0 done. */                                 \
  X(SetGpPinDirection, (uint8_t selector, uint8_t pin, uint8_t direction),                         \
    (selector, pin, direction))                                                                    \
  /* The DAC voltage reference code in force, 0..3. */                                             \
  X(GetDacVoltageReference, (void), ())                                                            \
  /* Sets the DAC reference of the selected settings; 0 done. */                                   \
  X(SetDacVoltageReference, (int32_t selector, int32_t reference), (selector, reference))          \
  /* The DAC output value in force, 0..31. */                                                      \
  X(GetDacValue, (void), ())                                                                       \
  /* Sets the DAC value of the selected settings; 0 done. */                                       \
  X(SetDacValue, (int32_t selector, int32_t value), (selector, value))                             \
  /* The ADC voltage reference code in force, 0..3. */                                             \
  X(GetAdcVoltageReference, (void), ())                                                            \
  /* Sets the ADC reference of the selected settings; 0 done. */                                   \
  X(SetAdcVoltageReference, (int32_t selector, int32_t reference), (selector, reference))          \
  /* Power-up value of the LED UART Tx pin, 0 or 1. */                                             \
  X(GetInitialPinValueLedUartTx, (void), ())                                                       \
  /* Sets it; 0 done. */                                                                           \
  X(SetInitialPinValueLedUartTx, (int32_t value), (value))                                         \
  /* Power-up value of the LED UART Rx pin, 0 or 1. */                                             \
  X(GetInitialPinValueLedUartRx, (void), ())                                                       \
  /* Sets it; 0 done. */                                                                           \
  X(SetInitialPinValueLedUartRx, (int32_t value), (value))                                         \
  /* Power-up value of the LED I2C pin, 0 or 1. */                                                 \
  X(GetInitialPinValueLedI2c, (void), ())                                                          \
  /* Sets it; 0 done. */                                                                           \
  X(SetInitialPinValueLedI2c, (int32_t value), (value))                                            \
  /* Power-up value of the SSPND pin, 0 or 1. */                                                   \
  X(GetInitialPinValueSspnd, (void), ())                                                           \
  /* Sets it; 0 done. */                                                                           \
  X(SetInitialPinValueSspnd, (int32_t value), (value))                                             \
  /* Power-up value of the USBCFG pin, 0 or 1. */                                                  \
  X(GetInitialPinValueUsbcfg, (void), ())                                                          \
  /* Sets it; 0 done. */                                                                           \
  X(SetInitialPinValueUsbcfg, (int32_t value), (value))                                            \
  /* Resets the chip: the stored settings come into force; 0 done. */                              \
  X(ResetDevice, (void), ())                                                                       \
  /* Fills AdcChannels 16-bit readings, ADC1..ADC3; 0 done. */                                     \
  X(GetAdcData, (uint16_t * values), (values))                                                     \
  /* Clears the interrupt-on-change state; 0 done. */                                              \
  X(ClearInterruptPinState, (void), ())                                                            \
  /* One GPIO pin's level, 0 or 1. */                                                              \
  X(ReadGpioPinValue, (uint8_t pin), (pin))                                                        \
  /* Drives one GPIO output pin, 0 or 1; 0 done. */                                                \
  X(WriteGpioPinValue, (uint8_t pin, uint8_t value), (pin, value))                                 \
  /* Sends the first count (0..I2cTransferMax) bytes of data; 0 done, count 0 probes. */           \
  X(WriteI2cData, (uint8_t address, uint8_t * data, int32_t count, int32_t speed),                 \
    (address, data, count, speed))                                                                 \
  /* Fills the first count (0..I2cTransferMax) bytes of data; 0 done, count 0 probes. */           \
  X(ReadI2cData, (uint8_t address, uint8_t * data, int32_t count, int32_t speed),                  \
    (address, data, count, speed))                                                                 \
  /* Stops a running transfer; 0 done. */                                                          \
  X(StopI2cDataTransfer, (void), ())

// The number of functions above; checked where the list is expanded.
inline constexpr int BridgeFunctionCount = 53;

#define BRIDGE_COUNT_ONE(name, params, args) +1
static_assert(0 BRIDGE_FUNCTIONS(BRIDGE_COUNT_ONE) == BridgeFunctionCount,
              "the list must hold every bridge function once");
#undef BRIDGE_COUNT_ONE

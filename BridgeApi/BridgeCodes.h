// The result codes and argument ranges that every bridge library shares, so that the virtual
// chip and the Linux library refuse the same arguments with the same code. A library's own
// further codes live in its own header, in its own namespace, which takes these with
// `using namespace bridge;` and defines no name of its own that is also here.
#pragma once

#include "BridgeFunctions.h"

#include <array>
#include <cstdint>

namespace bridge {

// Result codes: 0 or more is success (a getter answers the value it read), below 0 a fault.
// Every code a bridge library answers is explained here, once; the READMEs point here, and
// each library's README says when it answers which.
//    0  done
//   -1  not initialised: a call before DllInit (press DLLStart first)
//   -2  the device or the kernel refused or failed the command
//   -3  not supported by this adapter or library; from an optional function, not for this
//       request, and the caller may take another way (BridgeOptional.h)
//   -4  an argument outside its range below, or a null buffer; checked before anything is sent
//   -5  no I2C slave acknowledged the address
//   -6  the virtual chip's stopped transfer (SimCodes.h); never answered
//   -7  the Linux library: no adapter matches the choice, or it is gone (LinuxCodes.h)
//   -8  the Linux library: a device node or attribute the user may not open (LinuxCodes.h)
// The panel's own answer to a typed text that fails the input check is -66 with "NoHEX"
// (DeviceAccess/Conventions.h); nothing is called then.
inline constexpr int32_t Ok = 0;
inline constexpr int32_t ErrNotInitialised = -1; // a call before DllInit
inline constexpr int32_t ErrCommandFailed = -2;  // the device refused or failed the command
inline constexpr int32_t ErrNotSupported = -3;   // not supported by this adapter or library
inline constexpr int32_t ErrInvalidParameter =
    -4;                                    // an argument outside its range, or a null buffer
inline constexpr int32_t ErrI2cNoAck = -5; // no I2C slave acknowledged the address

// Selectors of the settings functions.
inline constexpr int32_t StoredSettings = 0;  // the settings taken at power-up and on reset
inline constexpr int32_t CurrentSettings = 1; // the settings in force now

// The checks of the ranges below, both ends included.
constexpr bool InRange(int32_t value, int32_t low, int32_t high)
{
  return value >= low && value <= high;
}
constexpr bool IsBit(int32_t value)
{
  return value == 0 || value == 1;
}

// Ranges, both ends included.
inline constexpr int32_t UsbIdMin = 1;              // lowest VID or PID
inline constexpr int32_t UsbIdMax = 0xFFFF;         // highest VID or PID
inline constexpr int32_t CurrentMaxMilliamps = 500; // highest USB current requirement; lowest 0
inline constexpr int32_t InterruptModeMax = 3;      // interrupt pin modes 0..3
inline constexpr int32_t ClockDividerMin = 1;       // lowest clock divider n (divisor 2^n)
inline constexpr int32_t ClockDividerMax = 7;       // highest clock divider n
inline constexpr int32_t DutyCycleMax = 3;          // clock duty cycle codes 0..3 (0%..75%)
inline constexpr int32_t ReferenceMax = 3; // DAC/ADC reference: 0 Vdd, 1 1.024V, 2 2.048V, 3 4.096V
inline constexpr int32_t DacValueMax = 31; // 5-bit DAC; lowest value 0
inline constexpr std::array<uint8_t, PinCount> DesignationMax = {2, 4, 3, 3}; // highest per pin
inline constexpr uint8_t DesignationGpio = 0;          // the code of plain GPIO on every pin
inline constexpr uint8_t DesignationAdc = 2;           // ADC1..ADC3 on GP1..GP3 (GP0 has no ADC)
inline constexpr int32_t I2cAddressMax = 127;          // 7-bit slave addresses 0..127
inline constexpr int32_t I2cSpeedMin = 10000;          // lowest bus speed in Hz
inline constexpr int32_t I2cSpeedMax = 1000000;        // highest bus speed in Hz
inline constexpr int32_t I2cCountMax = I2cTransferMax; // longest transfer; 0 probes the address

// The string readers write this many characters at most, then a terminating zero.
inline constexpr int ManufacturerLength = ManufacturerBytes - 1;
inline constexpr int DescriptorLength = DescriptorBytes - 1;
inline constexpr int SerialLength = SerialNumberBytes - 1;
inline constexpr int FactorySerialLength = FactorySerialNumberBytes - 1;

} // namespace bridge

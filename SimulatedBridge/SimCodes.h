// Result codes, limits and power-up defaults of the virtual chip. All error codes are negative.
#pragma once

#include "BridgeFunctions.h"

#include <array>
#include <cstdint>

namespace sim {

// Result codes.
constexpr int32_t Ok = 0;
constexpr int32_t ErrNotInitialised = -1; // a call before DllInit
constexpr int32_t ErrCommandFailed = -2;  // GPIO op on a non-GPIO pin, write to an input or to 0x48
constexpr int32_t ErrInvalidParameter = -4; // an argument outside its range, or a null buffer
constexpr int32_t ErrI2cNoAck = bridge::I2cNoAcknowledge; // no I2C slave acknowledged the address
constexpr int32_t ErrI2cStopped = -6; // a stopped transfer; never answered, as none is ever running

// Settings banks, chosen by the selector argument.
constexpr int32_t StoredBank = 0;  // the settings the chip takes at power-up and on reset
constexpr int32_t CurrentBank = 1; // the settings in force now

// The checks of the limits below, both ends included.
constexpr bool InRange(int32_t value, int32_t low, int32_t high)
{
  return value >= low && value <= high;
}
constexpr bool IsBit(int32_t value)
{
  return value == 0 || value == 1;
}

// Limits, both ends included.
constexpr int32_t UsbIdMin = 1;              // lowest VID or PID
constexpr int32_t UsbIdMax = 0xFFFF;         // highest VID or PID
constexpr int32_t CurrentMaxMilliamps = 500; // highest USB current requirement; lowest is 0
constexpr int32_t InterruptModeMax = 3;      // interrupt pin modes 0..3
constexpr int32_t ClockDividerMin = 1;       // lowest clock divider n (divisor 2^n)
constexpr int32_t ClockDividerMax = 7;       // highest clock divider n
constexpr int32_t DutyCycleMax = 3;          // clock duty cycle codes 0..3 (0%..75%)
constexpr int32_t ReferenceMax = 3;        // DAC/ADC reference: 0 Vdd, 1 1.024V, 2 2.048V, 3 4.096V
constexpr int32_t DacValueMax = 31;        // 5-bit DAC; lowest value 0
constexpr int PinCount = bridge::PinCount; // GP0..GP3
constexpr std::array<uint8_t, PinCount> DesignationMax = {2, 4, 3, 3}; // highest code per pin
constexpr uint8_t DesignationGpio = 0;                  // the code of plain GPIO on every pin
constexpr uint8_t DesignationAdc = 2;                   // ADC1..ADC3 on GP1..GP3 (GP0 has no ADC)
constexpr int32_t I2cAddressMax = 127;                  // 7-bit slave addresses 0..127
constexpr int32_t I2cSpeedMin = 10000;                  // lowest bus speed in Hz
constexpr int32_t I2cSpeedMax = 1000000;                // highest bus speed in Hz
constexpr int32_t I2cCountMax = bridge::I2cTransferMax; // longest transfer; 0 probes the address

// The string readers write this many characters at most, then a terminating zero.
constexpr int ManufacturerLength = bridge::ManufacturerBytes - 1;
constexpr int DescriptorLength = bridge::DescriptorBytes - 1;
constexpr int SerialLength = bridge::SerialNumberBytes - 1;
constexpr int FactorySerialLength = bridge::FactorySerialNumberBytes - 1;
constexpr int VersionUnits = bridge::VersionUnits; // UTF-16 units written by each version reader

// The I2C slaves on the simulated bus.
constexpr uint8_t MemoryAddress = 0x50;                        // 256-byte memory, read and write
constexpr int MemorySize = 256;                                // its address pointer wraps here
constexpr uint8_t MemoryErased = 0xFF;                         // its content at power-up
constexpr uint8_t SensorAddress = 0x48;                        // read-only device
constexpr std::array<uint8_t, 2> SensorPattern = {0x19, 0x80}; // repeated from the start of a read

// The simulated analogue world.
constexpr int32_t AdcCodeMax = 1023; // 10-bit readings
constexpr std::array<int32_t, ReferenceMax + 1> ReferenceMillivolts = {3300, 1024, 2048, 4096};
constexpr std::array<int32_t, 3> AdcInputMillivolts = {750, 1500, 2250}; // at ADC1, ADC2, ADC3
constexpr std::array<uint8_t, PinCount> InputLevel = {1, 0, 1, 0};       // what a GPIO input reads

// Power-up defaults.
constexpr int32_t DefaultVid = 0x1209;
constexpr int32_t DefaultPid = 0x0001;
constexpr int32_t DefaultPowerSource = 0;  // 0 bus-powered, 1 self-powered
constexpr int32_t DefaultRemoteWakeup = 0; // disabled
constexpr int32_t DefaultCurrentMilliamps = 100;
constexpr int32_t DefaultSerialEnumeration = 1; // enabled
constexpr const char *Manufacturer = "Simulation Lab";
constexpr const char *Descriptor = "Simulated USB-I2C/GPIO Bridge";
constexpr const char *Serial = "SIM-000001";
constexpr const char *FactorySerial = "SIMF-0000001";
constexpr std::array<char16_t, VersionUnits> FirmwareVersion = {u'1', u'.', u'0', 0};
constexpr std::array<char16_t, VersionUnits> HardwareVersion = {u'A', u'.', u'1', 0};
constexpr int32_t DefaultInterruptMode = 0;
constexpr int32_t DefaultClockDivider = 2; // divisor 4
constexpr int32_t DefaultDutyCycle = 2;    // 50%
constexpr int32_t DefaultReference = 0;    // Vdd, for the DAC and the ADC
constexpr int32_t DefaultDacValue = 0;
// Every pin GPIO; GP0 output low, GP1 output high, GP2 and GP3 inputs.
constexpr std::array<uint8_t, PinCount> DefaultDesignations = {0, 0, 0, 0};
constexpr std::array<uint8_t, PinCount> DefaultDirections = {0, 0, 1, 1}; // 0 output, 1 input
constexpr std::array<uint8_t, PinCount> DefaultValues = {0, 1, 0, 0};
// Power-up values of the LED UART Tx, LED UART Rx, LED I2C, SSPND and USBCFG pins.
constexpr int32_t DefaultLedUartTx = 1;
constexpr int32_t DefaultLedUartRx = 1;
constexpr int32_t DefaultLedI2c = 1;
constexpr int32_t DefaultSspnd = 1;
constexpr int32_t DefaultUsbcfg = 0;

} // namespace sim

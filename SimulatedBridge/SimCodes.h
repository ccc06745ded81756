// The virtual chip's own result code, its slaves and power-up defaults, beside the codes and
// ranges every bridge library shares. All error codes are negative.
#pragma once

#include "BridgeCodes.h"

#include <array>
#include <cstdint>

namespace sim {

// The codes, selectors and ranges every bridge library shares (sim::Ok is bridge::Ok).
using namespace bridge;

constexpr int32_t ErrI2cStopped = -6; // a stopped transfer; never answered, as none is ever running

// Settings banks, chosen by the selector argument.
constexpr int32_t StoredBank = bridge::StoredSettings;   // taken at power-up and on reset
constexpr int32_t CurrentBank = bridge::CurrentSettings; // the settings in force now

// The I2C slaves on the simulated bus.
constexpr uint8_t MemoryAddress = 0x50; // 256-byte memory, read and write
constexpr int MemorySize = 256;         // its address pointer wraps here
constexpr uint8_t MemoryErased = 0xFF;  // its content at power-up
constexpr uint8_t SensorAddress = 0x48; // temperature sensor, its registers chosen by a pointer
// The sensor's registers by pointer value, and what they hold at power-up.
constexpr uint8_t SensorTemperature = 0;   // 16 bits, read-only
constexpr uint8_t SensorConfiguration = 1; // 8 bits
constexpr uint8_t SensorLowLimit = 2;      // 16 bits
constexpr uint8_t SensorHighLimit = 3;     // 16 bits
constexpr int SensorRegisterCount = 4;
constexpr std::array<uint8_t, 2> SensorTemperatureBytes = {0x19, 0x80}; // 25.5 °C
constexpr uint8_t SensorConfigurationByte = 0x00;
constexpr std::array<uint8_t, 2> SensorLowLimitBytes = {0x4B, 0x00};  // 75 °C
constexpr std::array<uint8_t, 2> SensorHighLimitBytes = {0x50, 0x00}; // 80 °C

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

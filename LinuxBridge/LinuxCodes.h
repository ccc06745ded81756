// Result codes, keys and limits of the Linux bridge library. All error codes are negative.
// The ranges are the virtual chip's, so that both libraries refuse the same arguments.
#pragma once

#include "BridgeFunctions.h"
#include "SimCodes.h"

#include <array>
#include <cstdint>

namespace lnx {

// Result codes: 0, -1, -2, -4 and -5 mean what they mean on the virtual chip.
constexpr int32_t Ok = 0;
constexpr int32_t ErrNotInitialised = sim::ErrNotInitialised; // -1, a call before DllInit
constexpr int32_t ErrCommandFailed = sim::ErrCommandFailed;   // -2, any other kernel error
constexpr int32_t ErrNotSupported = -3; // this adapter, or no generic interface, has it
constexpr int32_t ErrInvalidParameter = sim::ErrInvalidParameter; // -4, checked before sending
constexpr int32_t ErrI2cNoAck = sim::ErrI2cNoAck;                 // -5, ENXIO or EREMOTEIO
constexpr int32_t ErrNoAdapter = -7;    // no adapter matches the choice, or it is gone
constexpr int32_t ErrAccessDenied = -8; // a device node or attribute the user may not open

// Selectors: only the current settings are reachable through the kernel.
constexpr int32_t StoredSettings = sim::StoredBank;   // answers ErrNotSupported
constexpr int32_t CurrentSettings = sim::CurrentBank; // the live state

// Ranges, both ends included, and their checks.
using sim::ClockDividerMax;
using sim::ClockDividerMin;
using sim::CurrentMaxMilliamps;
using sim::DacValueMax;
using sim::DesignationGpio;
using sim::DesignationMax;
using sim::DutyCycleMax;
using sim::I2cAddressMax;
using sim::I2cCountMax;
using sim::I2cSpeedMax;
using sim::I2cSpeedMin;
using sim::InRange;
using sim::InterruptModeMax;
using sim::IsBit;
using sim::PinCount;
using sim::ReferenceMax;
using sim::UsbIdMax;
using sim::UsbIdMin;

// The string readers write this many characters at most, then zeros up to the buffer's end.
using sim::DescriptorLength;
using sim::ManufacturerLength;
using sim::SerialLength;
using sim::VersionUnits;

// The keys that choose the adapter, from the environment or else the configuration file.
constexpr const char *KeyI2c = "BRIDGE_I2C";
constexpr const char *KeyUsb = "BRIDGE_USB";
constexpr const char *KeyGpio = "BRIDGE_GPIO";
constexpr const char *KeyIio = "BRIDGE_IIO";
constexpr const char *ConfigFile = "bridge-panel/linux-bridge.conf"; // under $XDG_CONFIG_HOME
constexpr const char *DefaultConfigHome = ".config";                 // under $HOME
constexpr size_t ConfigFileMaxBytes = 64 * 1024; // a longer file is refused whole
constexpr size_t KeyValueMaxLength = 255;        // a longer value is refused
constexpr int NumberMaxDigits = 9;               // bus, chip and device numbers

// GPIO: the lines of GP0..GP3 unless the key names others, and the name the kernel shows.
constexpr std::array<uint32_t, PinCount> DefaultLineOffsets = {0, 1, 2, 3};
constexpr const char *GpioConsumer = "bridge-panel";

// IIO: the ADC's channels are the first three in_voltageN_raw, N searched up to this bound.
constexpr int AdcChannelCount = static_cast<int>(bridge::AdcChannels);
constexpr int IioChannelSearchMax = 64;
constexpr const char *DacAttribute = "out_voltage0_raw";

// sysfs attributes are short; longer contents are cut here.
constexpr size_t AttributeMaxBytes = 4096;

} // namespace lnx

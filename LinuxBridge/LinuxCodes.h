// The Linux bridge library's own result codes, keys and limits, beside the codes and ranges
// every bridge library shares. All error codes are negative.
#pragma once

#include "BridgeCodes.h"

#include <array>
#include <cstdint>

namespace lnx {

// The codes, selectors and ranges every bridge library shares (lnx::Ok is bridge::Ok); selector
// 0 the stored settings (here ErrNotSupported), 1 the live state.
using namespace bridge;

constexpr int32_t ErrNoAdapter = -7;    // no adapter matches the choice, or it is gone
constexpr int32_t ErrAccessDenied = -8; // a device node or attribute the user may not open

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

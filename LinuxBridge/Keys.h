// The adapter choice: the four keys, read from the environment or the configuration file, and
// what each value names. Values are outside input: they are only compared with what the
// kernel lists, never used to build a path or a command.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lnx {

// The raw values; an empty value means the key is not given.
struct Keys {
  std::string i2c, usb, gpio, iio;
};

// KEY=VALUE lines of a configuration file; '#' starts a comment line, spaces around the key
// and the value are dropped, unknown keys are kept and ignored by the caller.
std::map<std::string, std::string> ParseConfig(std::string_view text);

// $XDG_CONFIG_HOME/bridge-panel/linux-bridge.conf, else ~/.config/...; empty when neither
// variable holds an absolute path.
std::string ConfigFilePath();

// Every key from the environment, else from the configuration file.
Keys ReadKeys();

// A bus, chip or device named by number or by name (or label).
struct NumberOrName {
  std::optional<unsigned> number;
  std::string name; // used when number is empty
};

// BRIDGE_I2C: "7", "/dev/i2c-7" or an adapter name. Empty when the value is refused.
std::optional<NumberOrName> ParseI2cKey(const std::string &value);

// BRIDGE_USB: "VVVV:PPPP" or "VVVV:PPPP:SERIAL", IDs in hexadecimal.
struct UsbKey {
  int vid = 0, pid = 0;
  std::optional<std::string> serial;
};
std::optional<UsbKey> ParseUsbKey(const std::string &value);

// BRIDGE_GPIO: "2", "gpiochip2", "/dev/gpiochip2" or a label, then optionally ":a,b,c,d".
struct GpioKey {
  NumberOrName chip;
  std::array<uint32_t, 4> offsets;
};
std::optional<GpioKey> ParseGpioKey(const std::string &value);

// BRIDGE_IIO: "iio:deviceN" or a device name.
std::optional<NumberOrName> ParseIioKey(const std::string &value);

} // namespace lnx

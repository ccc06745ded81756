// The adapter choice: the four keys, the grammar of their values and of the configuration
// file's lines, and what each value names. Values are outside input: they are only compared
// with what the kernel lists, never used to build a path or a command.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lnx {

// The raw values; an empty value means the key is not given. source: "environment" or
// "file" per key given; notes: one line per key, line or file that was ignored, and why.
// configPath: the configuration file read, or empty with configWhy saying why there is none.
struct Keys {
  std::string i2c, usb, gpio, iio;
  std::map<std::string, std::string> source;
  std::vector<std::string> notes;
  std::string configPath, configWhy;
};

// KEY=VALUE lines of a configuration file; '#' starts a comment line, spaces around the key
// and the value are dropped, unknown keys are kept and ignored by the caller. A value in
// double quotes is the text between them, spaces kept. Each other line that is not empty
// gets a note naming `file`.
std::map<std::string, std::string> ParseConfig(std::string_view text,
                                               std::vector<std::string> *notes = nullptr,
                                               std::string_view file = {});

// A value as a configuration file line holds it so that ParseConfig reads it back unchanged:
// in double quotes when it starts or ends with a space, or is itself in double quotes.
std::string ConfigValue(std::string_view value);

// Whether the value passes the check of its key (one of the four) when read.
bool ValidKeyValue(std::string_view key, const std::string &value);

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

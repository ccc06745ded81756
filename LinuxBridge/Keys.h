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

// The code point of the UTF-8 sequence at text[i] and its length; 0 when no character starts
// there (a stray byte, an overlong form, a surrogate).
size_t DecodeUtf8(std::string_view text, size_t i, char32_t &code);

// A text from outside as standard error and the report show it: every control character
// (C0, DEL, C1, and so the tab) and every byte that is not UTF-8 becomes '?'.
std::string Printable(std::string_view text);
// The same in double quotes, cut to the longest value a key takes.
std::string Quoted(std::string_view text);

// KEY=VALUE lines of a configuration file; '#' starts a comment line, spaces around the key
// and the value are dropped, unknown keys are kept and ignored by the caller. A value in
// double quotes is the text between them, spaces kept. Each other line that is not empty
// gets a note.
std::map<std::string, std::string> ParseConfig(std::string_view text,
                                               std::vector<std::string> *notes = nullptr);

// A value as a configuration file line holds it so that ParseConfig reads it back unchanged:
// in double quotes when it starts or ends with a space, or is itself in double quotes.
std::string ConfigValue(std::string_view value);

// $XDG_CONFIG_HOME/bridge-panel/linux-bridge.conf, else $HOME/.config/...; a variable that
// is not an absolute path is ignored, as the XDG base directory rules say. Empty when neither
// gives a path. `why`, when given, says which variable was ignored, or why there is no path.
std::string ConfigFilePath(std::string *why = nullptr);

// Every key from the environment, else from the configuration file.
Keys ReadKeys();

// Whether the value passes the check of its key (one of the four) when read.
bool ValidKeyValue(std::string_view key, const std::string &value);

// The configuration file's text; empty with `problem` set when it is ignored (not a regular
// file, too long, unreadable), empty with no problem when there is none.
std::string ReadConfigFile(const std::string &path, std::string &problem);

// A bus, chip or device named by number or by name (or label).
struct NumberOrName {
  std::optional<unsigned> number;
  std::string name; // used when number is empty
};

// BridgeSaveChoice: KEY=VALUE into the configuration file, created 0600 in a folder made
// 0700, every other line kept. A symbolic link is followed: the file it leads to is written
// beside itself and renamed over, its mode kept, and its folder synced. 0, -4 (key or value
// refused), -8 (may not be written) or -2. `outcome`, when given: the file's path after 0,
// else why it was not saved.
int32_t SaveKey(const char *key, const char *value, std::string *outcome = nullptr);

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

// The configuration file: where it is, what the keys read from it and the environment hold,
// and the saving of one key into it.
#pragma once

#include "Keys.h"

#include <cstdint>
#include <string>

namespace lnx {

// $XDG_CONFIG_HOME/bridge-panel/linux-bridge.conf, else $HOME/.config/...; a variable that
// is not an absolute path is ignored, as the XDG base directory rules say. Empty when neither
// gives a path. `why`, when given, says which variable was ignored, or why there is no path.
std::string ConfigFilePath(std::string *why = nullptr);

// Every key from the environment, else from the configuration file.
Keys ReadKeys();

// The configuration file's text; empty with `problem` set when it is ignored (not a regular
// file, too long, unreadable), empty with no problem when there is none.
std::string ReadConfigFile(const std::string &path, std::string &problem);

// LinuxBridgeSaveKey: KEY=VALUE into the configuration file, created 0600 in a folder made
// 0700, every other line kept. A symbolic link is followed: the file it leads to is written
// beside itself and renamed over, its mode kept, and its folder synced. 0, -4 (key or value
// refused), -8 (may not be written) or -2. `outcome`, when given: the file's path after 0,
// else why it was not saved.
int32_t SaveKey(const char *key, const char *value, std::string *outcome = nullptr);

} // namespace lnx

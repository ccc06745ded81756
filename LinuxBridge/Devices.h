// What the kernel lists: I2C adapters with their USB parents, GPIO chips and IIO devices,
// enumerated through libudev; and the reading and writing of single sysfs attributes.
#pragma once

#include "Keys.h"

#include <optional>
#include <string>
#include <vector>

namespace lnx {

struct UsbParent {
  std::string syspath; // the usb_device, whose attributes are read live
  std::string devnode; // its usbfs node, for the reset
  int vid = 0, pid = 0;
  std::optional<std::string> serial;
};

struct I2cAdapter {
  unsigned number = 0;
  std::string devnode, name;
  std::optional<UsbParent> usb;
};

struct GpioChip {
  unsigned number = 0;
  std::string devnode, usbSyspath;
};

struct IioDevice {
  unsigned number = 0;
  std::string syspath, name, usbSyspath;
};

// Sorted by number.
std::vector<I2cAdapter> ListI2cAdapters();
std::vector<GpioChip> ListGpioChips();
std::vector<IioDevice> ListIioDevices();

// The adapters that the keys choose: by bus and by USB device where those keys are given,
// else every adapter with a USB parent. Empty when a key is refused.
std::vector<I2cAdapter> MatchingAdapters(const std::vector<I2cAdapter> &adapters, const Keys &keys);

// One line per adapter, number, name, USB VID:PID and serial, for standard error.
std::string DescribeAdapters(const std::vector<I2cAdapter> &adapters);

// An attribute file's text without its trailing newline, or the errno of the failure.
struct Attribute {
  std::string text;
  int error = 0;
};
Attribute ReadAttribute(const std::string &syspath, const char *name);
int WriteAttribute(const std::string &syspath, const char *name, const std::string &text);

// UTF-8 to the Windows-1252 bytes the panel shows; '?' for what has no byte there.
std::string Utf8ToWindows1252(const std::string &text);

} // namespace lnx

// What the kernel lists: I2C adapters with their USB parents, GPIO chips and IIO devices,
// enumerated through libudev; and the reading and writing of single sysfs attributes.
#pragma once

#include "Keys.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace lnx {

// What tells a device from another that later takes its number or its place, and from itself
// plugged in again: its sysfs folder (its place in the device tree) with that folder's inode
// (sysfs gives every device it adds a new one), and the USB parent's device number, which
// every enumeration assigns anew. Invalid (inode 0) when any of it cannot be read.
struct DeviceIdentity {
  std::string syspath;
  ino_t inode = 0;
  std::string usbSyspath, usbDevnum;
  bool Valid() const { return inode != 0; }
  bool operator==(const DeviceIdentity &other) const;
};

// Valid, and still what sysfs shows.
bool StillThere(const DeviceIdentity &identity);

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
  dev_t devnum = 0; // of the i2c-dev node
  DeviceIdentity identity;
};

struct GpioChip {
  unsigned number = 0;
  std::string devnode, usbSyspath;
};

struct IioDevice {
  unsigned number = 0;
  std::string syspath, name, usbSyspath;
  DeviceIdentity identity;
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

} // namespace lnx

/*
 * Lists the devices of one kernel subsystem through libudev, turns each into a plain record and
 * sorts the records by the kernel's number. Enumerate makes a fresh udev context on every call and
 * hands each device to a callback only while that device object is alive, so the callbacks copy
 * everything they keep into std::string. Each I2C adapter and IIO device gets a DeviceIdentity,
 * taken from sysfs at listing time, so StillThere can later re-read sysfs and compare.
 * MatchingAdapters filters a list by the parsed keys, and DescribeAdapters formats one.
 * ReadAttribute and WriteAttribute do single-file sysfs I/O, and IdentityOf uses ReadAttribute for
 * the USB devnum.
 */
#include "Devices.h"

#include "LinuxCodes.h"
#include "Text.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <libudev.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace lnx {

namespace {

// One deleter overloaded per udev type, so UdevPtr<T> drops each reference with the matching unref
// on every return path, early returns included.
struct UdevUnref {
  void operator()(udev *u) const { udev_unref(u); }
  void operator()(udev_enumerate *e) const { udev_enumerate_unref(e); }
  void operator()(udev_device *d) const { udev_device_unref(d); }
};
template <typename T> using UdevPtr = std::unique_ptr<T, UdevUnref>;

// libudev answers null for a missing value; that becomes an empty string, so absent and empty
// attributes look the same here.
std::string Text(const char *value)
{
  return value ? value : "";
}

// The numeric suffix libudev gives for the sysname, parsed as decimal; 0 when libudev returns
// none, so such devices sort first.
unsigned SysNumber(udev_device *device)
{
  const char *number = udev_device_get_sysnum(device);
  return number ? static_cast<unsigned>(std::strtoul(number, nullptr, 10)) : 0;
}

// sysfs ids are hex text without a prefix, e.g. "1a2b" gives 6699; a missing attribute gives 0.
int HexAttribute(udev_device *device, const char *name)
{
  const char *value = udev_device_get_sysattr_value(device, name);
  return value ? static_cast<int>(std::strtol(value, nullptr, 16)) : 0;
}

// The usb_device above a device, if any. The parent belongs to the child.
udev_device *UsbDeviceOf(udev_device *device)
{
  return udev_device_get_parent_with_subsystem_devtype(device, "usb", "usb_device");
}

// Calls visit(device) for every device of the subsystem, in the kernel's order.
template <typename Visit> void Enumerate(const char *subsystem, Visit visit)
{
  // On any failure before the scan completes, visit is never called and the caller gets an empty
  // list.
  UdevPtr<udev> context(udev_new());
  if (!context)
    return;
  UdevPtr<udev_enumerate> enumerate(udev_enumerate_new(context.get()));
  if (!enumerate || udev_enumerate_add_match_subsystem(enumerate.get(), subsystem) < 0 ||
      udev_enumerate_scan_devices(enumerate.get()) < 0)
    return;
  udev_list_entry *entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate.get()))
  {
    // Each device is released at the end of its iteration, and pointers taken from it (devnode,
    // parent, attribute text) die with it.
    UdevPtr<udev_device> device(
        udev_device_new_from_syspath(context.get(), udev_list_entry_get_name(entry)));
    if (device)
      visit(device.get());
  }
}

template <typename T> void SortByNumber(std::vector<T> &list)
{
  // std::sort is not stable, so entries with equal numbers, such as several with number 0, come
  // out in no defined order.
  std::sort(list.begin(), list.end(), [](const T &a, const T &b) { return a.number < b.number; });
}

// The identity as sysfs shows it now; usbSyspath is empty for a device with no USB parent.
DeviceIdentity IdentityOf(const std::string &syspath, const std::string &usbSyspath)
{
  struct stat folder {};
  // An empty syspath or a folder that is gone gives the default identity, inode 0, which is
  // invalid.
  if (syspath.empty() || stat(syspath.c_str(), &folder) != 0)
    return {};
  DeviceIdentity identity{syspath, folder.st_ino, usbSyspath, ""};
  if (!usbSyspath.empty()) {
    const Attribute devnum = ReadAttribute(usbSyspath, "devnum");
    // If the USB parent's devnum cannot be read, the whole identity is invalid, not just its USB
    // part, so StillThere then answers false.
    if (devnum.error || devnum.text.empty())
      return {};
    identity.usbDevnum = devnum.text;
  }
  return identity;
}

} // namespace

bool DeviceIdentity::operator==(const DeviceIdentity &other) const
{
  // Two invalid identities can compare equal here, which is why StillThere tests Valid first.
  return syspath == other.syspath && inode == other.inode && usbSyspath == other.usbSyspath &&
         usbDevnum == other.usbDevnum;
}

bool StillThere(const DeviceIdentity &identity)
{
  // Re-reads sysfs now: a folder removed and re-created gets a new inode, and a re-enumerated USB
  // parent gets a new devnum, either of which breaks equality.
  return identity.Valid() && IdentityOf(identity.syspath, identity.usbSyspath) == identity;
}

std::vector<I2cAdapter> ListI2cAdapters()
{
  std::vector<I2cAdapter> adapters;
  Enumerate("i2c-dev", [&adapters](udev_device *device) {
    const char *devnode = udev_device_get_devnode(device);
    // Entries without a device node cannot be opened, so they are skipped.
    if (!devnode)
      return;
    I2cAdapter adapter;
    adapter.number = SysNumber(device);
    adapter.devnode = devnode;
    adapter.name = Text(udev_device_get_sysattr_value(device, "name"));
    if (udev_device *usb = UsbDeviceOf(device)) {
      const char *serial = udev_device_get_sysattr_value(usb, "serial");
      // The serial stays optional, so an absent serial differs from an empty one when
      // MatchingAdapters compares serials.
      adapter.usb =
          UsbParent{Text(udev_device_get_syspath(usb)), Text(udev_device_get_devnode(usb)),
                    HexAttribute(usb, "idVendor"), HexAttribute(usb, "idProduct"),
                    serial ? std::optional<std::string>(serial) : std::nullopt};
    }
    adapter.devnum = udev_device_get_devnum(device);
    adapter.identity =
        IdentityOf(Text(udev_device_get_syspath(device)), adapter.usb ? adapter.usb->syspath : "");
    adapters.push_back(std::move(adapter));
  });
  SortByNumber(adapters);
  return adapters;
}

std::vector<GpioChip> ListGpioChips()
{
  std::vector<GpioChip> chips;
  Enumerate("gpio", [&chips](udev_device *device) {
    const char *devnode = udev_device_get_devnode(device);
    if (!devnode)
      return;
    udev_device *usb = UsbDeviceOf(device);
    chips.push_back({SysNumber(device), devnode, usb ? Text(udev_device_get_syspath(usb)) : ""});
  });
  SortByNumber(chips);
  return chips;
}

std::vector<IioDevice> ListIioDevices()
{
  std::vector<IioDevice> devices;
  Enumerate("iio", [&devices](udev_device *device) {
    const std::string sysname = Text(udev_device_get_sysname(device));
    // A prefix test: only sysnames starting with "iio:device" are kept; other entries of the
    // subsystem are skipped.
    if (sysname.rfind("iio:device", 0) != 0)
      return;
    udev_device *usb = UsbDeviceOf(device);
    const std::string syspath = Text(udev_device_get_syspath(device));
    const std::string usbSyspath = usb ? Text(udev_device_get_syspath(usb)) : "";
    devices.push_back({SysNumber(device), syspath,
                       Text(udev_device_get_sysattr_value(device, "name")), usbSyspath,
                       IdentityOf(syspath, usbSyspath)});
  });
  SortByNumber(devices);
  return devices;
}

std::vector<I2cAdapter> MatchingAdapters(const std::vector<I2cAdapter> &adapters, const Keys &keys)
{
  const auto bus = keys.i2c.empty() ? std::optional<NumberOrName>() : ParseI2cKey(keys.i2c);
  const auto usb = keys.usb.empty() ? std::optional<UsbKey>() : ParseUsbKey(keys.usb);
  // A key that is given but does not parse empties the result rather than being ignored.
  if ((!keys.i2c.empty() && !bus) || (!keys.usb.empty() && !usb))
    return {};
  std::vector<I2cAdapter> matching;
  for (const I2cAdapter &adapter : adapters) {
    const bool busMatches =
        !bus || (bus->number ? adapter.number == *bus->number : adapter.name == bus->name);
    // With a USB key, the adapter needs a USB parent with that VID and PID, and that serial if the
    // key names one. Without one, any adapter passes when a bus key is given; with neither key,
    // only adapters with a USB parent pass. Example: no keys, i2c-0 without USB and i2c-5 under
    // USB, gives just i2c-5.
    const bool usbMatches = usb ? adapter.usb && adapter.usb->vid == usb->vid &&
                                      adapter.usb->pid == usb->pid &&
                                      (!usb->serial || adapter.usb->serial == usb->serial)
                                : bus.has_value() || adapter.usb.has_value();
    if (busMatches && usbMatches)
      matching.push_back(adapter);
  }
  return matching;
}

std::string DescribeAdapters(const std::vector<I2cAdapter> &adapters)
{
  std::string lines;
  for (const I2cAdapter &adapter : adapters) {
    char line[64];
    // The buffer holds only the short formatted parts; the name is appended as a std::string, so
    // its length is not bound by the 64 bytes.
    std::snprintf(line, sizeof line, "  i2c-%u", adapter.number);
    lines += line + std::string("  \"") + Printable(adapter.name) + "\"";
    if (adapter.usb) {
      std::snprintf(line, sizeof line, "  USB %04x:%04x", adapter.usb->vid, adapter.usb->pid);
      lines += line;
      if (adapter.usb->serial)
        lines += "  serial \"" + Printable(*adapter.usb->serial) + "\"";
    } else {
      lines += "  no USB parent";
    }
    lines += "\n";
  }
  return lines;
}

Attribute ReadAttribute(const std::string &syspath, const char *name)
{
  const std::string path = syspath + "/" + name;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return {{}, errno};
  // One read of at most AttributeMaxBytes; text beyond that is not read.
  std::string text(AttributeMaxBytes, '\0');
  const ssize_t got = read(fd, text.data(), text.size());
  // errno is captured before close, which could overwrite it.
  const int error = got < 0 ? errno : 0;
  close(fd);
  if (error)
    return {{}, error};
  text.resize(static_cast<size_t>(got));
  // Only one trailing newline is removed, e.g. "5\n" gives "5".
  if (!text.empty() && text.back() == '\n')
    text.pop_back();
  return {text, 0};
}

int WriteAttribute(const std::string &syspath, const char *name, const std::string &text)
{
  const std::string path = syspath + "/" + name;
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0)
    return errno;
  // Answers 0 or the errno of open or write.
  const ssize_t written = write(fd, text.data(), text.size());
  const int error = written < 0 ? errno : 0;
  close(fd);
  return error;
}

} // namespace lnx

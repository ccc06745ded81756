// The USB identity of the adapter's USB parent, read live from sysfs, its presence and its
// reset through the usbfs node.
#include "Kernel.h"
#include "LinuxBridge.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <linux/usbdevice_fs.h>
#include <unistd.h>

namespace lnx {

int32_t LinuxBridge::GetConnectionStatus()
{
  const int32_t entered = Enter();
  return entered != Ok ? entered : 1;
}

int32_t LinuxBridge::GetDevCount()
{
  const int32_t entered = Enter();
  return entered != Ok ? entered
                       : static_cast<int32_t>(MatchingAdapters(ListI2cAdapters(), keys_).size());
}

int32_t LinuxBridge::UsbNumber(const char *attribute, int base)
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  if (!adapter_.usb)
    return ErrNotSupported;
  const Attribute read = ReadAttribute(adapter_.usb->syspath, attribute);
  if (read.error)
    return UsbAttributeError(read.error);
  const long value = std::strtol(read.text.c_str(), nullptr, base);
  return static_cast<int32_t>(std::clamp(value, 0L, 0x7FFFFFFFL));
}

int32_t LinuxBridge::GetUsbVid()
{
  return UsbNumber("idVendor", 16);
}

int32_t LinuxBridge::GetUsbPid()
{
  return UsbNumber("idProduct", 16);
}

// bmAttributes bit 6: self-powered; bit 5: remote wake-up.
int32_t LinuxBridge::GetUsbPowerSource()
{
  const int32_t attributes = UsbNumber("bmAttributes", 16);
  return attributes < 0 ? attributes : (attributes >> 6) & 1;
}

int32_t LinuxBridge::GetUsbRemoteWakeupEnable()
{
  const int32_t attributes = UsbNumber("bmAttributes", 16);
  return attributes < 0 ? attributes : (attributes >> 5) & 1;
}

// The kernel shows bMaxPower already in mA, as "100mA".
int32_t LinuxBridge::GetUsbCurrentRequirement()
{
  return UsbNumber("bMaxPower", 10);
}

int32_t LinuxBridge::GetSerialNumberEnumerationEnable()
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  if (!adapter_.usb)
    return ErrNotSupported;
  const int error = ReadAttribute(adapter_.usb->syspath, "serial").error;
  return error == 0 ? 1 : error == ENOENT ? 0 : UsbAttributeError(error);
}

// The text, converted and cut to length, and zeros up to and including byte `length`. A
// device without the string descriptor shows the empty text.
int32_t LinuxBridge::UsbString(uint8_t *buffer, const char *attribute, int length)
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  if (!buffer)
    return ErrInvalidParameter;
  if (!adapter_.usb)
    return ErrNotSupported;
  const Attribute read = ReadAttribute(adapter_.usb->syspath, attribute);
  if (read.error && read.error != ENOENT)
    return UsbAttributeError(read.error);
  const std::string bytes = Utf8ToWindows1252(read.text);
  const size_t used = std::min(bytes.size(), static_cast<size_t>(length));
  std::fill(buffer, buffer + length + 1, 0);
  std::memcpy(buffer, bytes.data(), used);
  return Ok;
}

int32_t LinuxBridge::GetUsbStringManufacturer(uint8_t *buffer)
{
  return UsbString(buffer, "manufacturer", ManufacturerLength);
}

int32_t LinuxBridge::GetUsbStringDescriptor(uint8_t *buffer)
{
  return UsbString(buffer, "product", DescriptorLength);
}

int32_t LinuxBridge::GetSerialNumber(uint8_t *buffer)
{
  return UsbString(buffer, "serial", SerialLength);
}

// bcdDevice as major.minor: 0x0210 gives "2.10", cut to the four units and zero-padded.
int32_t LinuxBridge::GetFirmwareVersion(char16_t *buffer)
{
  if (!buffer) {
    const int32_t entered = Enter();
    return entered != Ok ? entered : ErrInvalidParameter;
  }
  const int32_t bcd = UsbNumber("bcdDevice", 16);
  if (bcd < 0)
    return bcd;
  char text[16];
  std::snprintf(text, sizeof text, "%x.%02x", (bcd >> 8) & 0xFF, bcd & 0xFF);
  for (size_t unit = 0; unit < VersionUnits; ++unit)
    buffer[unit] = unit < std::strlen(text) ? static_cast<char16_t>(text[unit]) : u'\0';
  return Ok;
}

// The device comes back with new nodes, perhaps new numbers. USBDEVFS_RESET unbinds every
// driver without reset hooks, and the I2C core waits for the last user of the adapter: so
// nothing of the device stays open across it. The next call looks the adapter, its GPIO
// chip and IIO device up again under the same USB device (its port path).
int32_t LinuxBridge::ResetDevice()
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  if (!adapter_.usb || adapter_.usb->devnode.empty())
    return ErrNotSupported;
  const UsbParent usbParent = *adapter_.usb;
  Close();
  resetUsb_ = usbParent;
  const Fd usb = OpenNode(usbParent.devnode);
  if (!usb.Valid()) {
    const int32_t code = OpenError(errno);
    if (code == ErrAccessDenied)
      NoteDenied(usbParent.devnode);
    return code;
  }
  if (Ioctl(usb, USBDEVFS_RESET, nullptr) < 0)
    return errno == ENODEV ? AdapterGone() : OpenError(errno);
  return Ok;
}

int32_t LinuxBridge::UsbAttributeError(int error)
{
  if (error == ENODEV || (adapter_.usb && access(adapter_.usb->syspath.c_str(), F_OK) != 0))
    return AdapterGone();
  return error == ENOENT ? ErrNotSupported : OpenError(error);
}

} // namespace lnx

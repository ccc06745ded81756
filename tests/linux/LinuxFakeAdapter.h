// A fake USB-to-I2C adapter in a umockdev testbed in the test's own process (run the test
// under umockdev-wrapper): a USB device with its identity attributes, its I2C adapter with a
// /dev/i2c-N node, a GPIO chip and an IIO device. The nodes answer the kernel's ioctls from
// handlers in this process: the I2C bus holds a 256-byte memory slave and records every
// message; the GPIO chip models its lines. Standard tools run as child processes see the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

typedef struct _UMockdevTestbed UMockdevTestbed;
typedef char gchar;

struct FakeUsbIdentity {
  std::string vid = "1209", pid = "0001";
  std::string bmAttributes = "a0", bMaxPower = "100mA", bcdDevice = "0210";
  std::string manufacturer = "Fake Devices", product = "Fake USB-I2C adapter";
  std::optional<std::string> serial = std::string("FAKE0001");
};

// One message or SMBus quick command as the slave saw it.
struct BusMessage {
  std::string devnode;
  int address = 0;
  bool read = false;
  bool quick = false; // SMBus quick write: the address alone
  std::vector<uint8_t> bytes;
  bool repeatedStart = false; // follows the message before it with no stop between
  bool operator==(const BusMessage &other) const;
};

struct FakeLine {
  bool output = false;
  bool value = false;   // the level driven, or the outside level of an input
  std::string consumer; // set while requested
};

class LinuxFakeAdapter {
public:
  static constexpr int MemoryAddress = 0x50;
  static constexpr int MemorySize = 256;

  // An empty testbed; the keys and the user's configuration are cleared.
  LinuxFakeAdapter();
  ~LinuxFakeAdapter();
  LinuxFakeAdapter(const LinuxFakeAdapter &) = delete;
  LinuxFakeAdapter &operator=(const LinuxFakeAdapter &) = delete;

  // The usual adapter: USB device 1-1, bus i2c-7, gpiochip2 ("fake-gpio", 8 lines: 0 output
  // high, 1 output low, 2 input high, 3 input low), iio:device0 ("fake-adc").
  void AddStandardAdapter(const FakeUsbIdentity &identity = {});

  // Pieces, for other set-ups. Each answers its syspath.
  std::string AddUsbDevice(const std::string &name, const FakeUsbIdentity &identity);
  std::string AddI2cAdapter(unsigned number, const std::string &name, const std::string &parent);
  std::string AddGpioChip(unsigned number, const std::string &label, const std::string &parent);
  std::string AddIioDevice(unsigned number, const std::string &name, const std::string &parent,
                           const std::map<std::string, std::string> &attributes);

  // Pulls the USB device out: remove events, sysfs and nodes go; open nodes answer ENODEV.
  void Unplug(const std::string &usbSyspath);

  void SetAttribute(const std::string &syspath, const std::string &name, const std::string &value);
  std::string ReadAttribute(const std::string &syspath, const std::string &name) const;
  std::string Root() const; // the testbed's root folder

  // The I2C bus, shared by every i2c node of the testbed.
  std::vector<BusMessage> Bus() const;
  void ClearBus();
  std::vector<uint8_t> Memory() const;
  // The next I2C transfer answers this errno; removeNode: and takes the node away as it
  // fails, as an unplug during the call does.
  void FailNextTransfer(int error, bool removeNode = false);
  // Adapters without plain I2C (I2C_FUNC_I2C) answer I2C_RDWR with EOPNOTSUPP, as the core
  // does, and take the SMBus commands that put the same bytes on the bus.
  void SetFunctions(unsigned long functions);
  // The errno of a missing acknowledge: ENXIO by default; i2c-stub answers ENODEV.
  void SetNoAcknowledgeErrno(int error);
  // A kernel client at the address, as `new_device` makes one: I2C_SLAVE answers EBUSY, and
  // with a driver named, /sys/bus/i2c/devices/BUS-00AA/driver links to it.
  void HoldAddress(const std::string &adapterSyspath, unsigned bus, int address,
                   const std::string &driver);

  // The GPIO chip's lines, shared by every chip of the testbed.
  FakeLine Line(unsigned offset) const;
  void SetInputLevel(unsigned offset, bool level);

  int UsbResets() const;
  // The testbed's nodes the process held open when the last USBDEVFS_RESET came, but the
  // usbfs node itself: the kernel's unbind during a reset waits for each I2C one.
  std::vector<std::string> NodesOpenAtLastReset() const;

  // Used by the ioctl handlers on umockdev's thread.
  struct State;

private:
  // Records the device and its node (may be empty) and makes the node answer ioctls.
  std::string Added(gchar *syspath, const std::string &devnode);

  UMockdevTestbed *testbed_;
  std::unique_ptr<State> state_;
  std::string configHome_;
  std::vector<std::pair<std::string, std::string>> devices_; // syspath and node, in order added
  size_t usbDevicesAdded_ = 0;                               // numbers the next one's usbfs node
};

// The standard adapter's names, as the tests use them.
namespace fake {
constexpr const char *UsbSyspath = "/sys/devices/1-1";
constexpr unsigned Bus = 7;
constexpr const char *I2cNode = "/dev/i2c-7";
constexpr const char *AdapterName = "Fake USB-I2C adapter";
constexpr const char *GpioLabel = "fake-gpio";
constexpr unsigned GpioLines = 8;
constexpr const char *IioName = "fake-adc";
constexpr const char *AdapterSyspath = "/sys/devices/1-1/i2c-7";
// The usbfs node of the index-th USB device added, /dev/bus/usb/BBB/DDD, numbered as usbfs
// does.
std::string UsbNode(size_t index);
} // namespace fake

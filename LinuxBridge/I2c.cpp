// I2C transfers through i2c-dev. The adapter's node is open only for the length of a call:
// the I2C core's removal of an adapter waits for its last user.
#include "Kernel.h"
#include "LinuxBridge.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <unistd.h>

namespace lnx {

namespace {

// The kernel driver bound to an address of the bus, as i2cdetect shows it ("UU").
std::optional<std::string> DriverAt(unsigned bus, uint8_t address)
{
  char path[64];
  std::snprintf(path, sizeof path, "/sys/bus/i2c/devices/%u-%04x/driver", bus, address);
  char target[PATH_MAX];
  const ssize_t length = readlink(path, target, sizeof target - 1);
  if (length <= 0)
    return std::nullopt;
  const std::string link(target, static_cast<size_t>(length));
  return link.substr(link.rfind('/') + 1);
}

} // namespace

Fd LinuxBridge::OpenAdapter(int32_t &code)
{
  Fd node = OpenNode(adapter_.devnode);
  if (node.Valid()) {
    if (Holds(node))
      return node;
    code = AdapterGone();
    return Fd();
  }
  const int error = errno;
  code = OpenError(error);
  if (code == ErrNoAdapter || !AdapterPresent())
    code = AdapterGone();
  else if (code == ErrAccessDenied)
    NoteDenied(adapter_.devnode);
  return node;
}

// A missing acknowledge comes as ENXIO, EREMOTEIO or ENODEV, depending on the driver; the
// adapter is gone only when it is no longer present.
int32_t LinuxBridge::I2cError(int error)
{
  if (!AdapterPresent())
    return AdapterGone();
  switch (error) {
  case ENXIO:
  case EREMOTEIO:
  case ENODEV:
    return ErrI2cNoAck;
  case EOPNOTSUPP:
    return ErrNotSupported;
  case EACCES:
    return ErrAccessDenied;
  default:
    return ErrCommandFailed;
  }
}

// As i2cdetect sees it: an address a kernel driver holds is present, and is not touched.
// Else an SMBus quick write where the adapter offers it, else a zero-length write.
int32_t LinuxBridge::Probe(const Fd &node, uint8_t address)
{
  char where[48];
  std::snprintf(where, sizeof where, "address 0x%02x of i2c-%u", address, adapter_.number);
  if (const auto driver = DriverAt(adapter_.number, address)) {
    Note(std::string(where) + " is held by the kernel driver " + Quoted(*driver) +
         "; it counts as present, and the bus is not touched");
    return Ok;
  }
  // i2c-dev refuses to set an address that a kernel client holds, as i2cdetect finds "UU".
  if (Ioctl(node, I2C_SLAVE, static_cast<unsigned long>(address)) < 0) {
    if (errno != EBUSY)
      return I2cError(errno);
    Note(std::string(where) + " is held by a kernel device; it counts as present, and the " +
         "bus is not touched");
    return Ok;
  }
  if (i2cFunctions_ & I2C_FUNC_SMBUS_QUICK) {
    i2c_smbus_ioctl_data quick{I2C_SMBUS_WRITE, 0, I2C_SMBUS_QUICK, nullptr};
    return Ioctl(node, I2C_SMBUS, &quick) < 0 ? I2cError(errno) : Ok;
  }
  if (!(i2cFunctions_ & I2C_FUNC_I2C))
    return ErrNotSupported;
  uint8_t none = 0;
  i2c_msg message{address, 0, 0, &none};
  i2c_rdwr_ioctl_data transfer{&message, 1};
  return Ioctl(node, I2C_RDWR, &transfer) < 0 ? I2cError(errno) : Ok;
}

// On an adapter without plain I2C, the SMBus transfer that puts the same bytes on the bus.
// The address is set as I2C_RDWR takes it, without the check for a driver that holds it.
int32_t LinuxBridge::Smbus(const Fd &node, uint8_t address, uint8_t *data, int32_t count, bool read)
{
  i2c_smbus_data block{};
  i2c_smbus_ioctl_data command{I2C_SMBUS_WRITE, 0, 0, &block};
  unsigned long needed = 0;
  if (read && count == 1) {
    command = {I2C_SMBUS_READ, 0, I2C_SMBUS_BYTE, &block};
    needed = I2C_FUNC_SMBUS_READ_BYTE;
  } else if (!read && count == 1) {
    command = {I2C_SMBUS_WRITE, data[0], I2C_SMBUS_BYTE, nullptr};
    needed = I2C_FUNC_SMBUS_WRITE_BYTE;
  } else if (!read && count == 2) {
    block.byte = data[1];
    command.command = data[0];
    command.size = I2C_SMBUS_BYTE_DATA;
    needed = I2C_FUNC_SMBUS_WRITE_BYTE_DATA;
  } else if (!read && count >= 3 && count <= I2C_SMBUS_BLOCK_MAX + 1) {
    block.block[0] = static_cast<uint8_t>(count - 1);
    std::copy(data + 1, data + count, block.block + 1);
    command.command = data[0];
    command.size = I2C_SMBUS_I2C_BLOCK_DATA;
    needed = I2C_FUNC_SMBUS_WRITE_I2C_BLOCK;
  }
  if (needed == 0 || (i2cFunctions_ & needed) != needed)
    return ErrNotSupported;
  if (Ioctl(node, I2C_SLAVE_FORCE, static_cast<unsigned long>(address)) < 0 ||
      Ioctl(node, I2C_SMBUS, &command) < 0)
    return I2cError(errno);
  if (read)
    data[0] = block.byte;
  return Ok;
}

int32_t LinuxBridge::Transfer(uint8_t address, uint8_t *data, int32_t count, int32_t speed,
                              bool read)
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  // The speed is checked like the virtual chip's; i2c-dev cannot set it.
  if (address > I2cAddressMax || !InRange(speed, I2cSpeedMin, I2cSpeedMax) ||
      !InRange(count, 0, I2cCountMax) || (count > 0 && !data))
    return ErrInvalidParameter;
  int32_t code = Ok;
  const Fd node = OpenAdapter(code);
  if (!node.Valid())
    return code;
  if (count == 0)
    return Probe(node, address);
  if (!(i2cFunctions_ & I2C_FUNC_I2C))
    return Smbus(node, address, data, count, read);
  i2c_msg message{address, static_cast<uint16_t>(read ? I2C_M_RD : 0), static_cast<uint16_t>(count),
                  data};
  i2c_rdwr_ioctl_data transfer{&message, 1};
  return Ioctl(node, I2C_RDWR, &transfer) < 0 ? I2cError(errno) : Ok;
}

int32_t LinuxBridge::WriteI2cData(uint8_t address, uint8_t *data, int32_t count, int32_t speed)
{
  return Transfer(address, data, count, speed, false);
}

int32_t LinuxBridge::ReadI2cData(uint8_t address, uint8_t *data, int32_t count, int32_t speed)
{
  return Transfer(address, data, count, speed, true);
}

int32_t LinuxBridge::StopI2cDataTransfer()
{
  return Enter();
}

} // namespace lnx

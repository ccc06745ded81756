// I2C transfers through i2c-dev.
#include "Kernel.h"
#include "LinuxBridge.h"

#include <cerrno>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>

namespace lnx {

int32_t LinuxBridge::I2cError(int error)
{
  switch (error) {
  case ENXIO:
  case EREMOTEIO:
    return ErrI2cNoAck;
  case EOPNOTSUPP:
    return ErrNotSupported;
  case ENODEV:
    Close();
    state_ = ErrNoAdapter;
    return ErrNoAdapter;
  case EACCES:
    return ErrAccessDenied;
  default:
    return ErrCommandFailed;
  }
}

// An SMBus quick write where the adapter offers it, else a zero-length write.
int32_t LinuxBridge::Probe(uint8_t address)
{
  if (i2cFunctions_ & I2C_FUNC_SMBUS_QUICK) {
    i2c_smbus_ioctl_data quick{I2C_SMBUS_WRITE, 0, I2C_SMBUS_QUICK, nullptr};
    if (Ioctl(i2c_, I2C_SLAVE, static_cast<unsigned long>(address)) < 0 ||
        Ioctl(i2c_, I2C_SMBUS, &quick) < 0)
      return I2cError(errno);
    return Ok;
  }
  uint8_t none = 0;
  i2c_msg message{address, 0, 0, &none};
  i2c_rdwr_ioctl_data transfer{&message, 1};
  return Ioctl(i2c_, I2C_RDWR, &transfer) < 0 ? I2cError(errno) : Ok;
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
  if (count == 0)
    return Probe(address);
  i2c_msg message{address, static_cast<uint16_t>(read ? I2C_M_RD : 0), static_cast<uint16_t>(count),
                  data};
  i2c_rdwr_ioctl_data transfer{&message, 1};
  return Ioctl(i2c_, I2C_RDWR, &transfer) < 0 ? I2cError(errno) : Ok;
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

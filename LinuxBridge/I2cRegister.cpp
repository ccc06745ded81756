// The combined transfer: a register's address written and the read after it with a repeated
// start between, as i2cget reads a register. Where the adapter has plain I2C, one I2C_RDWR of
// two messages; where it speaks only SMBus, the SMBus read that puts the same bytes on the
// bus; anything else is left to the caller's write and read.
#include "Kernel.h"
#include "LinuxBridge.h"

#include <algorithm>
#include <cerrno>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>

namespace lnx {

namespace {

// The SMBus read after a one-byte command (the register) that returns count bytes, as i2cget
// picks it: byte data, word data (the low byte first on the bus), or an I2C block read; none
// (size 0) where the adapter lacks it or the shape has none.
struct SmbusRead {
  int size = 0;
  unsigned long needed = 0;
};

SmbusRead SmbusReadFor(int32_t writeCount, int32_t readCount, unsigned long functions)
{
  const SmbusRead choices[] = {
      {readCount == 1 ? I2C_SMBUS_BYTE_DATA : 0, I2C_FUNC_SMBUS_READ_BYTE_DATA},
      {readCount == 2 ? I2C_SMBUS_WORD_DATA : 0, I2C_FUNC_SMBUS_READ_WORD_DATA},
      {readCount <= I2C_SMBUS_BLOCK_MAX ? I2C_SMBUS_I2C_BLOCK_DATA : 0,
       I2C_FUNC_SMBUS_READ_I2C_BLOCK},
  };
  if (writeCount == 1)
    for (const SmbusRead &choice : choices)
      if (choice.size != 0 && (functions & choice.needed) == choice.needed)
        return choice;
  return {};
}

} // namespace

int32_t LinuxBridge::BridgeWriteRead(uint8_t address, uint8_t *writeData, int32_t writeCount,
                                     uint8_t *readData, int32_t readCount, int32_t speed)
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  // The speed is checked like the virtual chip's; i2c-dev cannot set it.
  if (address > I2cAddressMax || !InRange(speed, I2cSpeedMin, I2cSpeedMax) ||
      !InRange(writeCount, 1, I2cCountMax) || !InRange(readCount, 1, I2cCountMax) || !writeData ||
      !readData)
    return ErrInvalidParameter;
  const bool plain = i2cFunctions_ & I2C_FUNC_I2C;
  const SmbusRead smbus = SmbusReadFor(writeCount, readCount, i2cFunctions_);
  if (!plain && smbus.size == 0)
    return ErrNotSupported;
  int32_t code = Ok;
  const Fd node = OpenAdapter(code);
  if (!node.Valid())
    return code;

  if (plain) {
    i2c_msg messages[2] = {{address, 0, static_cast<uint16_t>(writeCount), writeData},
                           {address, I2C_M_RD, static_cast<uint16_t>(readCount), readData}};
    i2c_rdwr_ioctl_data transfer{messages, 2};
    return Ioctl(node, I2C_RDWR, &transfer) < 0 ? I2cError(errno) : Ok;
  }
  i2c_smbus_data block{};
  block.block[0] = static_cast<uint8_t>(readCount);
  i2c_smbus_ioctl_data command{I2C_SMBUS_READ, writeData[0], static_cast<uint32_t>(smbus.size),
                               &block};
  // As I2C_RDWR takes the address: without the check for a driver that holds it.
  if (Ioctl(node, I2C_SLAVE_FORCE, static_cast<unsigned long>(address)) < 0 ||
      Ioctl(node, I2C_SMBUS, &command) < 0)
    return I2cError(errno);
  if (smbus.size == I2C_SMBUS_BYTE_DATA) {
    readData[0] = block.byte;
  } else if (smbus.size == I2C_SMBUS_WORD_DATA) {
    readData[0] = static_cast<uint8_t>(block.word & 0xFF);
    readData[1] = static_cast<uint8_t>(block.word >> 8);
  } else {
    // A driver that answers fewer bytes than asked has not read the register's whole span.
    if (block.block[0] != readCount)
      return ErrCommandFailed;
    std::copy(block.block + 1, block.block + 1 + readCount, readData);
  }
  return Ok;
}

} // namespace lnx

// Tells which errno an I2C adapter's driver gives, where i2c-tools only print "failed":
//
//   vm-i2c-errno /dev/i2c-N ADDRESS [wait]
//   < slave=EBUSY rdwr=ENXIO smbus=ENXIO
//
// I2C_SLAVE for the address, then a one-byte read as one I2C_RDWR message (where the adapter
// offers plain I2C) and as an SMBus receive byte (where it offers that; I2C_SLAVE_FORCE when
// the address is held). With "wait" it opens the node, prints "open", and transfers only
// after a line on standard input: a node opened before an unplug.
#include <linux/i2c-dev.h>
#include <linux/i2c.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string Outcome(int result)
{
  if (result >= 0)
    return "0";
  const char *name = strerrorname_np(errno);
  return name != nullptr ? name : std::to_string(errno);
}

} // namespace

int main(int argc, char **argv)
{
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s /dev/i2c-N ADDRESS [wait]\n", argv[0]);
    return 2;
  }
  const long address = std::strtol(argv[2], nullptr, 0);
  const int node = open(argv[1], O_RDWR);
  if (node < 0) {
    std::printf("open=%s\n", Outcome(-1).c_str());
    return 1;
  }
  if (argc > 3) {
    std::printf("open\n");
    std::fflush(stdout);
    char line[16];
    if (std::fgets(line, sizeof line, stdin) == nullptr)
      return 1;
  }
  unsigned long functions = 0;
  // A driver may ask its device for the functions, and a device that is gone offers none:
  // then try both transfers.
  if (ioctl(node, I2C_FUNCS, &functions) < 0 || functions == 0)
    functions = I2C_FUNC_I2C | I2C_FUNC_SMBUS_READ_BYTE;
  const int slave = ioctl(node, I2C_SLAVE, address);
  std::string answer = "slave=" + Outcome(slave);
  if (slave < 0)
    ioctl(node, I2C_SLAVE_FORCE, address);

  uint8_t byte = 0;
  std::string rdwr = "-";
  if (functions & I2C_FUNC_I2C) {
    i2c_msg message = {static_cast<uint16_t>(address), I2C_M_RD, 1, &byte};
    i2c_rdwr_ioctl_data transfer = {&message, 1};
    rdwr = Outcome(ioctl(node, I2C_RDWR, &transfer));
  }
  std::string smbus = "-";
  if (functions & I2C_FUNC_SMBUS_READ_BYTE) {
    i2c_smbus_data data = {};
    i2c_smbus_ioctl_data request = {I2C_SMBUS_READ, 0, I2C_SMBUS_BYTE, &data};
    smbus = Outcome(ioctl(node, I2C_SMBUS, &request));
  }
  std::printf("%s rdwr=%s smbus=%s\n", answer.c_str(), rdwr.c_str(), smbus.c_str());
  close(node);
  return 0;
}

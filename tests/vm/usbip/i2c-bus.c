/* The emulated I2C bus: a 256-byte memory at 0x50 and a read-only device at 0x48. */
#include "emulated.h"

#include <string.h>

enum { MEMORY_ADDRESS = 0x50, FIXED_ADDRESS = 0x48, FIXED_FIRST_BYTE = 0xc0 };

static struct {
  uint8_t memory[256];
  uint8_t pointer; /* wraps at 256 by its type */
  bool filled;
} bus;

/* Each byte starts as its own address, so a read shows where it came from. */
static void fill_once(void)
{
  if (bus.filled)
    return;
  for (int i = 0; i < 256; ++i)
    bus.memory[i] = (uint8_t)i;
  bus.filled = true;
}

bool bus_write(uint8_t address, const uint8_t *data, size_t length)
{
  fill_once();
  if (address == FIXED_ADDRESS)
    return true;
  if (address != MEMORY_ADDRESS)
    return false;
  if (length > 0)
    bus.pointer = data[0];
  for (size_t i = 1; i < length; ++i)
    bus.memory[bus.pointer++] = data[i];
  return true;
}

bool bus_read(uint8_t address, uint8_t *data, size_t length)
{
  fill_once();
  if (address == FIXED_ADDRESS) {
    for (size_t i = 0; i < length; ++i)
      data[i] = (uint8_t)(FIXED_FIRST_BYTE + i);
    return true;
  }
  if (address != MEMORY_ADDRESS) {
    memset(data, 0xff, length);
    return false;
  }
  for (size_t i = 0; i < length; ++i)
    data[i] = bus.memory[bus.pointer++];
  return true;
}

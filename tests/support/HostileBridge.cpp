// A bridge library at its worst: all 53 functions, each answering INT32_MIN, INT32_MAX and
// then pseudo-random codes in turn (every function keeps its own turn), and filling every
// buffer it is given to its full documented size with non-zero bytes and no terminator.
// Buffers it is handed to read, it reads to their full size as well.
#include "BridgeFunctions.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace {

uint32_t state = 0x9E3779B9u;

uint32_t Next()
{
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

int32_t Code(int &turn)
{
  switch (turn++ % 4) {
  case 0:
    return INT32_MIN;
  case 1:
    return INT32_MAX;
  default:
    return static_cast<int32_t>(Next());
  }
}

// The documented size of each buffer argument, in bytes.
size_t Bytes(const char *function)
{
  static const struct {
    const char *function;
    size_t bytes;
  } sizes[] = {{"GetUsbStringManufacturer", bridge::ManufacturerBytes},
               {"GetUsbStringDescriptor", bridge::DescriptorBytes},
               {"GetSerialNumber", bridge::SerialNumberBytes},
               {"GetFactorySerialNumber", bridge::FactorySerialNumberBytes},
               {"GetFirmwareVersion", bridge::VersionUnits * sizeof(char16_t)},
               {"GetHardwareVersion", bridge::VersionUnits * sizeof(char16_t)},
               {"GetAdcData", bridge::AdcChannels * sizeof(uint16_t)},
               {"GetGpPinConfiguration", bridge::PinCount},
               {"SetGpPinConfiguration", bridge::PinCount},
               {"WriteI2cData", bridge::I2cTransferMax},
               {"ReadI2cData", bridge::I2cTransferMax}};
  for (const auto &size : sizes)
    if (std::strcmp(size.function, function) == 0)
      return size.bytes;
  return 0;
}

volatile uint8_t sink;

// Fills a buffer with non-zero bytes, the Windows-1252 range 0x80 to 0x9F included, or reads
// all of one that the caller hands over.
template <typename T> void Touch(const char *function, T argument)
{
  if constexpr (std::is_pointer_v<T>) {
    auto *bytes = reinterpret_cast<uint8_t *>(argument);
    const bool reads =
        std::strncmp(function, "Set", 3) == 0 || std::strncmp(function, "Write", 5) == 0;
    for (size_t i = 0; i < Bytes(function); ++i) {
      if (reads)
        sink = static_cast<uint8_t>(sink + bytes[i]);
      else
        bytes[i] = static_cast<uint8_t>(1 + Next() % 255);
    }
  }
}

} // namespace

#define HOSTILE_FUNCTION(name, params, arguments)                                                  \
  BRIDGE_EXPORT int32_t BRIDGE_CALL name params                                                    \
  {                                                                                                \
    static int turn = 0;                                                                           \
    std::apply([](auto... a) { (Touch(#name, a), ...); }, std::make_tuple arguments);              \
    return Code(turn);                                                                             \
  }
BRIDGE_FUNCTIONS(HOSTILE_FUNCTION)

// The device at 0x48 on the virtual chip's bus: a temperature sensor whose registers a pointer
// selects, in the manner of the common I2C temperature sensors.
#pragma once

#include "SimCodes.h"

#include <array>
#include <cstdint>

namespace sim {

class TemperatureSensor {
public:
  // The first byte sets the pointer (SensorTemperature to SensorHighLimit); the bytes after it
  // are written into the register it names, from the register's first byte on. A pointer that
  // names no register, bytes for the read-only temperature, or more bytes than the register
  // holds answer ErrCommandFailed and change nothing. count is 1 or more.
  int32_t Write(const uint8_t *data, int32_t count);

  // The pointed register's bytes from its first, over again for as long as the read goes on;
  // until a pointer is written, the temperature's.
  void Read(uint8_t *data, int32_t count) const;

private:
  struct Register {
    std::array<uint8_t, 2> bytes;
    int size;
    bool writable;
  };
  std::array<Register, SensorRegisterCount> registers_ = {{
      {SensorTemperatureBytes, 2, false},
      {{SensorConfigurationByte, 0}, 1, true},
      {SensorLowLimitBytes, 2, true},
      {SensorHighLimitBytes, 2, true},
  }};
  uint8_t pointer_ = SensorTemperature;
};

} // namespace sim

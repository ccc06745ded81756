/*
 * Write checks the pointer byte and the payload before moving the pointer or copying anything;
 * Read repeats the pointed register's bytes, cycling by its size.
 */
#include "TemperatureSensor.h"

#include <algorithm>

namespace sim {

int32_t TemperatureSensor::Write(const uint8_t *data, int32_t count)
{
  if (data[0] >= registers_.size())
    return ErrCommandFailed;
  Register &target = registers_[data[0]];
  const int32_t bytes = count - 1;
  // A pointer-only write, count 1, passes even for the read-only temperature, since no bytes
  // follow.
  if (bytes > 0 && (!target.writable || bytes > target.size))
    return ErrCommandFailed;
  pointer_ = data[0];
  std::copy(data + 1, data + count, target.bytes.begin());
  return Ok;
}

void TemperatureSensor::Read(uint8_t *data, int32_t count) const
{
  const Register &source = registers_[pointer_];
  for (int32_t i = 0; i < count; ++i)
    data[i] = source.bytes[size_t(i % source.size)];
}

} // namespace sim

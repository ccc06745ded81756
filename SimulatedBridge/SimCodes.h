// Result codes and limits of the virtual chip. All error codes are negative.
#pragma once

#include <cstdint>

namespace sim {

constexpr int32_t Ok = 0;
constexpr int32_t ErrNotInitialised = -1;   // a call before DllInit
constexpr int32_t ErrCommandFailed = -2;    // e.g. a GPIO operation on a pin not designated GPIO
constexpr int32_t ErrNotSupported = -3;     // a function the model does not answer yet
constexpr int32_t ErrInvalidParameter = -4; // an argument outside its range
constexpr int32_t ErrI2cNoAck = -5;         // no I2C slave acknowledged the address
constexpr int32_t ErrI2cStopped = -6;       // the transfer was stopped

} // namespace sim

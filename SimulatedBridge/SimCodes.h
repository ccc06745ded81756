// Result codes and limits of the virtual chip. All error codes are negative.
#pragma once

#include <cstdint>

namespace sim {

constexpr int32_t Ok = 0;
constexpr int32_t ErrNotInitialised = -1; // a call before DllInit
constexpr int32_t ErrNotSupported = -2;   // a function the model does not answer yet

} // namespace sim

// Scripted fakes for the bridge table: every function records its call and answers what
// the test says (0 unless told otherwise): a result (Answers), buffers filled and a result
// (Fills), or any function of the call.
#pragma once

#include "Bridge.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct BridgeCall {
  std::string name;
  std::vector<int64_t> args; // integers as passed; pointers as their address

  template <typename T> T *Pointer(size_t index) const
  {
    return reinterpret_cast<T *>(static_cast<intptr_t>(args.at(index)));
  }
};

// What a test puts where nothing may be written, so that a write shows: a text no routine or
// field ever answers, and a byte for buffers.
inline const char *const Untouched = "untouched";
constexpr uint8_t Unwritten = 0xA5;

namespace FakeBridge {

using Answer = std::function<int32_t(const BridgeCall &)>;

// Fills Bridge with the recording fakes and forgets earlier calls and answers.
void Install();

// What the named function answers from now on.
void Answers(const std::string &name, int32_t result);
void Answers(const std::string &name, Answer answer);

// What the named function writes into its buffers before it answers the result: for each
// buffer, the argument's index and the values from its start.
template <typename T> struct Fill {
  size_t arg;
  std::vector<T> values;
};

template <typename T>
void Fills(const std::string &name, int32_t result, std::vector<Fill<T>> fills)
{
  Answers(name, [fills = std::move(fills), result](const BridgeCall &call) {
    for (const Fill<T> &fill : fills)
      std::copy(fill.values.begin(), fill.values.end(), call.Pointer<T>(fill.arg));
    return result;
  });
}

const std::vector<BridgeCall> &Calls();
// The calls of one function, in order.
std::vector<BridgeCall> CallsOf(const std::string &name);

} // namespace FakeBridge

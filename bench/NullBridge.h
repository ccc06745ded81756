// A bridge table whose every function answers 0 at once, so that a benchmark measures only
// the layer's own checking, converting and formatting.
#pragma once

#include "Bridge.h"

#include <type_traits>

namespace NullBridge {

template <typename Function> struct Zero;
template <typename... Args> struct Zero<int32_t BRIDGE_CALL(Args...)> {
  static int32_t BRIDGE_CALL Answer(Args...) { return 0; }
};

inline void Install()
{
#define NULL_MEMBER(name, params, args)                                                            \
  Bridge.name = &Zero<std::remove_pointer_t<decltype(Bridge.name)>>::Answer;
  BRIDGE_FUNCTIONS(NULL_MEMBER)
#undef NULL_MEMBER
}

} // namespace NullBridge

// The library's C interface: thin wrappers over the one chip model.
#include "BridgeFunctions.h"
#include "ChipModel.h"

#define SIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
sim::ChipModel chip;
}

#pragma GCC diagnostic ignored "-Wunused-parameter"

#define SIM_EXPORT_FUNCTION(name, params, args)                                                    \
  SIM_EXPORT int32_t BRIDGE_CALL name params                                                       \
  {                                                                                                \
    return chip.Call(#name);                                                                       \
  }
BRIDGE_FUNCTIONS(SIM_EXPORT_FUNCTION)

// The library's C interface: one thin wrapper per function of the list over the one chip model.
#include "BridgeFunctions.h"
#include "ChipModel.h"

#define SIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// The chip behind the exports, for the life of the process.
sim::ChipModel chip;
} // namespace

#define SIM_EXPORT_FUNCTION(name, params, args)                                                    \
  SIM_EXPORT int32_t BRIDGE_CALL name params                                                       \
  {                                                                                                \
    return chip.name args;                                                                         \
  }
BRIDGE_FUNCTIONS(SIM_EXPORT_FUNCTION)

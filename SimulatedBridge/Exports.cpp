// The library's C interface: one thin wrapper per function of the list over the one chip model.
#include "BridgeFunctions.h"
#include "ChipModel.h"

namespace {
// The chip behind the exports, for the life of the process.
sim::ChipModel chip;
} // namespace

#define SIM_EXPORT_FUNCTION(name, params, args)                                                    \
  BRIDGE_EXPORT int32_t BRIDGE_CALL name params                                                    \
  {                                                                                                \
    return chip.name args;                                                                         \
  }
BRIDGE_FUNCTIONS(SIM_EXPORT_FUNCTION)

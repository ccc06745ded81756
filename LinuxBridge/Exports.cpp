// The library's C interface: one thin wrapper per function of the list over the one bridge.
#include "BridgeFunctions.h"
#include "LinuxBridge.h"

namespace {
// The bridge behind the exports, for the life of the process.
lnx::LinuxBridge bridgeState;
} // namespace

#define LNX_EXPORT_FUNCTION(name, params, args)                                                    \
  BRIDGE_EXPORT int32_t BRIDGE_CALL name params                                                    \
  {                                                                                                \
    return bridgeState.name args;                                                                  \
  }
BRIDGE_FUNCTIONS(LNX_EXPORT_FUNCTION)

// The library's C interface: one thin wrapper per function of the list over the one bridge,
// and one per optional function the library has (LNX_HAS_ in LinuxBridge.h).
#include "BridgeFunctions.h"
#include "BridgeOptional.h"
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

#define LNX_EXPORT_OPTIONAL(name, params, args)                                                    \
  LNX_HAS_##name(LNX_EXPORT_FUNCTION(name, params, args))
BRIDGE_OPTIONAL_FUNCTIONS(LNX_EXPORT_OPTIONAL)

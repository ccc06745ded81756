// A bridge library that lacks GetHardwareVersion: every other name is there.
#include "BridgeFunctions.h"

#define GetHardwareVersion GetHardwareVersion_missing
#define BROKEN_FUNCTION(name, params, args)                                                        \
  BRIDGE_EXPORT int32_t BRIDGE_CALL name params                                                    \
  {                                                                                                \
    return 0;                                                                                      \
  }
BRIDGE_FUNCTIONS(BROKEN_FUNCTION)

// A bridge library that lacks GetHardwareVersion: every other name is there.
#include "BridgeFunctions.h"

#define GetHardwareVersion GetHardwareVersion_missing
#define BROKEN_FUNCTION(name, params, args)                                                        \
  extern "C" __attribute__((visibility("default"))) int32_t BRIDGE_CALL name params                \
  {                                                                                                \
    return 0;                                                                                      \
  }
BRIDGE_FUNCTIONS(BROKEN_FUNCTION)

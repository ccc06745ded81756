// A bridge library with one fault, chosen when it is built. By default it lacks
// GetHardwareVersion; with LACKS_SEVERAL it also lacks DllInit and ReadI2cData; with
// UNRESOLVED it has every name, but DllInit calls a function that no library provides; with
// DECORATED it has every function, exported only under the names its .def file gives.
#include "BridgeFunctions.h"

#if defined(DECORATED)
#undef BRIDGE_EXPORT
#define BRIDGE_EXPORT extern "C"
#elif defined(UNRESOLVED)
extern "C" int32_t NoLibraryDefinesThis();
BRIDGE_EXPORT int32_t BRIDGE_CALL DllInit()
{
  return NoLibraryDefinesThis();
}
#define DllInit DllInit_defined_above
#else
#define GetHardwareVersion GetHardwareVersion_missing
#endif
#if defined(LACKS_SEVERAL)
#define DllInit DllInit_missing
#define ReadI2cData ReadI2cData_missing
#endif

#define BROKEN_FUNCTION(name, params, args)                                                        \
  BRIDGE_EXPORT int32_t BRIDGE_CALL name params                                                    \
  {                                                                                                \
    return 0;                                                                                      \
  }
BRIDGE_FUNCTIONS(BROKEN_FUNCTION)

// A bridge library that answers 0 everywhere, except that WriteI2cData answers how many of
// the bytes past the count are not zero: a caller that hands over uncleared memory gets a
// positive code.
#include "BridgeFunctions.h"

#define WriteI2cData WriteI2cData_inspected_below
#define STUB_FUNCTION(name, params, args)                                                          \
  BRIDGE_EXPORT int32_t BRIDGE_CALL name params                                                    \
  {                                                                                                \
    return 0;                                                                                      \
  }
BRIDGE_FUNCTIONS(STUB_FUNCTION)
#undef WriteI2cData

BRIDGE_EXPORT int32_t BRIDGE_CALL WriteI2cData(uint8_t, uint8_t *data, int32_t count, int32_t)
{
  int32_t dirty = 0;
  for (int32_t i = count; i < bridge::I2cTransferMax; ++i)
    dirty += data[i] != 0;
  return dirty;
}

// The library's C interface: one thin wrapper per function of the list over the one chip model.
#include "BridgeFunctions.h"
#include "BridgeOptional.h"
#include "ChipModel.h"

#include <type_traits>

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

// Of the optional functions, the combined transfer, of the type the list gives it.
BRIDGE_EXPORT int32_t BRIDGE_CALL BridgeWriteRead(uint8_t address, uint8_t *writeData,
                                                  int32_t writeCount, uint8_t *readData,
                                                  int32_t readCount, int32_t speed)
{
  return chip.BridgeWriteRead(address, writeData, writeCount, readData, readCount, speed);
}

namespace {
#define SIM_OPTIONAL_TYPE(name, params, args) using name##Type = int32_t(BRIDGE_CALL *) params;
BRIDGE_OPTIONAL_FUNCTIONS(SIM_OPTIONAL_TYPE)
#undef SIM_OPTIONAL_TYPE
} // namespace
static_assert(std::is_same_v<decltype(&BridgeWriteRead), BridgeWriteReadType>);

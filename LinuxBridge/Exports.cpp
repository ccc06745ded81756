// The library's C interface: one thin wrapper per function of the list over the one bridge,
// and the library's own two functions beside the list.
#include "BridgeFunctions.h"
#include "Keys.h"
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

// What the last DllInit found, as tab-separated lines; the length of the whole report.
BRIDGE_EXPORT int32_t BRIDGE_CALL LinuxBridgeReport(char *text, int32_t size)
{
  return bridgeState.Report(text, size);
}

// Stores KEY=VALUE in the library's configuration file; the running choice stays.
BRIDGE_EXPORT int32_t BRIDGE_CALL LinuxBridgeSaveKey(const char *key, const char *value)
{
  return bridgeState.SaveKey(key, value);
}

// The optional combined transfer: a register's address, a repeated start, the read.
BRIDGE_EXPORT int32_t BRIDGE_CALL BridgeWriteRead(uint8_t address, uint8_t *writeData,
                                                  int32_t writeCount, uint8_t *readData,
                                                  int32_t readCount, int32_t speed)
{
  return bridgeState.BridgeWriteRead(address, writeData, writeCount, readData, readCount, speed);
}

// The bridge function table: one member per library function, named as the library names it,
// generated from the list in BridgeFunctions.h. Filled once at start by BindBridge; tests put
// fakes into it.
#pragma once

#include "BridgeFunctions.h"

#include <QString>

struct BridgeTable {
#define BRIDGE_MEMBER(name, params, args) int32_t(BRIDGE_CALL *name) params = nullptr;
  BRIDGE_FUNCTIONS(BRIDGE_MEMBER)
#undef BRIDGE_MEMBER
};

extern BridgeTable Bridge;

// Where a library name is looked for: a relative name in the executable's own folder
// first, then in the installed panel's private library folder (../lib/bridge-panel),
// otherwise the name is left to the system loader.
QString ResolveBridgeFile(const QString &name, const QString &executableDir);

// Loads the library and resolves all functions by name. On success fills Bridge and
// answers the empty text; on failure leaves Bridge untouched and answers a message
// that names the file or the missing function and the loader's reason.
QString BindBridge(const QString &file);

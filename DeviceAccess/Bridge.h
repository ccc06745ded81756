// The bridge function table: one member per library function, named as the library names it,
// generated from the list in BridgeFunctions.h. Filled once at start by BindBridge; tests put
// fakes into it.
#pragma once

#include "BridgeFunctions.h"
#include "BridgeOptional.h"
#include "LoadedLibrary.h"

#include <QString>
#include <QStringList>

struct BridgeTable {
#define BRIDGE_MEMBER(name, params, args) int32_t(BRIDGE_CALL *name) params = nullptr;
  BRIDGE_FUNCTIONS(BRIDGE_MEMBER)
#undef BRIDGE_MEMBER
};

extern BridgeTable Bridge;

// The functions the bound library offers beyond the 53 (BridgeOptional.h); null where it has
// none. Filled with Bridge by BindBridge; tests put fakes into it.
struct BridgeOptionalTable {
#define BRIDGE_OPTIONAL_MEMBER(name, params, args) int32_t(BRIDGE_CALL *name) params = nullptr;
  BRIDGE_OPTIONAL_FUNCTIONS(BRIDGE_OPTIONAL_MEMBER)
#undef BRIDGE_OPTIONAL_MEMBER
};

extern BridgeOptionalTable BridgeOptional;

// Where a library name is looked for: a relative name in the executable's own folder first,
// then in the installed panel's private library folder (../lib/bridge-panel); an absolute
// path only there.
QStringList BridgeFilePlaces(const QString &name, const QString &executableDir);

// The first of those places that holds the file; otherwise the name itself, left to the
// system loader's path.
QString ResolveBridgeFile(const QString &name, const QString &executableDir);

// Loads exactly that file (a plain name: from the system loader's path) with every symbol
// resolved, and resolves all functions by name in that file itself. On success fills Bridge
// and answers the empty text; on failure leaves Bridge untouched and answers a message that
// names the file and the loader's reason, or every missing function.
QString BindBridge(const QString &file);

// After a successful BindBridge: the address of a function outside the list that the bound
// library itself defines under that name, or nullptr (also before binding). A 32-bit Windows
// library may decorate it as it does the 53, from its parameters' stack bytes
// (BRIDGE_STACK_BYTES). A library's extras are optional: the panel looks and behaves the same
// without them.
void *BridgeExtraFunction(const char *name, int parameterBytes);

// The same, stored into a function pointer whose parameters give the stack bytes.
template <typename... Parameters>
void FindBridgeExtra(int32_t(BRIDGE_CALL *&function)(Parameters...), const char *name)
{
  function = reinterpret_cast<int32_t(BRIDGE_CALL *)(Parameters...)>(
      BridgeExtraFunction(name, detail::StackBytes<void(Parameters...)>::value));
}

// Resolves the name configured for the panel and binds it; a failure's message also says
// where the file was looked for and how another library is chosen.
QString BindConfiguredBridge(const QString &name, const QString &executableDir);

// A library the user named when starting the panel (--library): exactly that file, a relative
// path taken from the current folder. Answers the absolute path, with the system's separators.
QString ChosenBridgeFile(const QString &file);

// Binds the file the user named (ChosenBridgeFile's answer); a failure's message also says
// that it was named at start.
QString BindChosenBridge(const QString &path);

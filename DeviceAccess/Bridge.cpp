#include "Bridge.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <memory>

BridgeTable Bridge;

QString ResolveBridgeFile(const QString &name, const QString &executableDir)
{
  if (QFileInfo(name).isAbsolute())
    return name;
  const QDir folder(executableDir);
  for (const QString &candidate :
       {folder.filePath(name), folder.filePath(QStringLiteral("../lib/bridge-panel/") + name)})
    if (QFileInfo::exists(candidate))
      return QDir::cleanPath(candidate);
  return name;
}

QString BindBridge(const QString &file)
{
  auto library = std::make_unique<QLibrary>(file);
  if (!library->load())
    return QStringLiteral("The bridge library \"%1\" could not be loaded: %2")
        .arg(file, library->errorString());

  // Bind into a copy so that the panel never runs with a half-bound table.
  BridgeTable table;
#define BRIDGE_RESOLVE(name, params, args)                                                         \
  table.name = reinterpret_cast<decltype(table.name)>(library->resolve(#name));                    \
  if (!table.name) {                                                                               \
    const QString reason = library->errorString();                                                 \
    library->unload();                                                                             \
    return QStringLiteral("The bridge library \"%1\" has no function \"%2\": %3")                  \
        .arg(file, QStringLiteral(#name), reason);                                                 \
  }
  BRIDGE_FUNCTIONS(BRIDGE_RESOLVE)
#undef BRIDGE_RESOLVE

  // Kept loaded for the rest of the run; held here so that it stays reachable.
  static std::unique_ptr<QLibrary> bound;
  bound = std::move(library);
  Bridge = table;
  return QString();
}

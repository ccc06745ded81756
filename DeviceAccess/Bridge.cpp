#include "Bridge.h"

#include "LoadedLibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

BridgeTable Bridge;

namespace {

// The library bound at start, kept for the functions outside the list that a library may offer.
// One bound before it stays loaded: something may still hold its functions.
LoadedLibrary bound;

QString Failure(const QString &file, const QString &reason)
{
  return QStringLiteral("The bridge library \"%1\" could not be loaded: %2").arg(file, reason);
}

// A bare file name, which the system loader may look for on its own path; anything with a
// folder in it is a path.
bool IsPlainName(const QString &name)
{
  return !name.contains(QLatin1Char('/')) && !name.contains(QDir::separator());
}

} // namespace

QStringList BridgeFilePlaces(const QString &name, const QString &executableDir)
{
  if (QFileInfo(name).isAbsolute())
    return {name};
  const QDir folder(executableDir);
  QStringList places = {QDir::cleanPath(folder.filePath(name))};
  if (!InstalledLibraryFolder().isEmpty())
    places << QDir::cleanPath(folder.filePath(InstalledLibraryFolder() + QLatin1Char('/') + name));
  return places;
}

QString ResolveBridgeFile(const QString &name, const QString &executableDir)
{
  const QStringList places = BridgeFilePlaces(name, executableDir);
  for (const QString &place : places)
    if (QFileInfo::exists(place))
      return place;
  // Only a plain name goes to the loader's own search, where the platform has one; a relative
  // path means the panel's folder, never the working directory.
  return IsPlainName(name) && !LoaderPlacesText().isEmpty() ? name : places.first();
}

QString BindBridge(const QString &file)
{
  // A plain name is left to the system loader's path. Anything else is loaded as exactly that
  // file: Qt's own lookup would first try CPU subfolders and "lib" variants of the name.
  const bool onLoaderPath = IsPlainName(file);
  const QString path = onLoaderPath ? file : QFileInfo(file).absoluteFilePath();
  if (!onLoaderPath && !QFileInfo::exists(path))
    return Failure(file, QStringLiteral("no such file"));

  QString reason;
  LoadedLibrary library;
  if (!OpenLibrary(path, library, reason))
    return Failure(file, reason);

  // Bind into a copy so that the panel never runs with a half-bound table.
  BridgeTable table;
  QStringList missing;
#define BRIDGE_RESOLVE(name, params, args)                                                         \
  table.name = reinterpret_cast<decltype(table.name)>(                                             \
      LibraryFunction(library, #name, BRIDGE_STACK_BYTES(params)));                                \
  if (!table.name)                                                                                 \
    missing << QStringLiteral("\"" #name "\"");
  BRIDGE_FUNCTIONS(BRIDGE_RESOLVE)
#undef BRIDGE_RESOLVE
  if (!missing.isEmpty()) {
    CloseLibrary(library);
    return QStringLiteral("The bridge library \"%1\" lacks %2 of the %3 functions: %4.")
        .arg(file)
        .arg(missing.size())
        .arg(BridgeFunctionCount)
        .arg(missing.join(QStringLiteral(", ")));
  }

  // The library stays loaded for the rest of the run.
  Bridge = table;
  bound = library;
  return QString();
}

void *BridgeExtraFunction(const char *name)
{
  return bound.handle ? LibraryFunction(bound, name, -1) : nullptr;
}

QString BindConfiguredBridge(const QString &name, const QString &executableDir)
{
  const QString failure = BindBridge(ResolveBridgeFile(name, executableDir));
  if (failure.isEmpty())
    return failure;
  const QStringList places = BridgeFilePlaces(name, executableDir);
  QString lookedFor;
  if (QFileInfo(name).isAbsolute())
    lookedFor = QStringLiteral("It was looked for at exactly that path.");
  else if (places.size() == 1)
    lookedFor = QStringLiteral("It was looked for beside the panel (%1).").arg(places[0]);
  else
    lookedFor = QStringLiteral("It was looked for beside the panel (%1), in the installed "
                               "panel's library folder (%2)")
                    .arg(places[0], places[1]);
  if (places.size() > 1)
    lookedFor += IsPlainName(name) && !LoaderPlacesText().isEmpty()
                     ? QStringLiteral(", then on ") + LoaderPlacesText() + QLatin1Char('.')
                     : QStringLiteral(".");
  return failure + QStringLiteral("\n\n") + lookedFor +
         QStringLiteral("\n\nThe library is chosen when the panel is built: the CMake variable "
                        "BRIDGE_LIBRARY, a file name or an absolute path.");
}

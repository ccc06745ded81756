#include "Bridge.h"

#include "LoadedLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

BridgeTable Bridge;
BridgeOptionalTable BridgeOptional;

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

constexpr int PanelBits = int(sizeof(void *)) * 8;

// The width of the code in a library file as its header gives it (PE's machine, ELF's class);
// 0 where the header says nothing this knows, which is then left to the loader.
int LibraryBits(const QString &path)
{
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return 0;
  const QByteArray head = file.read(64);
#ifdef _WIN32
  if (head.size() < 64 || !head.startsWith("MZ") ||
      !file.seek(qFromLittleEndian<quint32>(head.constData() + 0x3c)))
    return 0;
  const QByteArray nt = file.read(6);
  if (nt.size() < 6 || !nt.startsWith(QByteArray("PE\0\0", 4)))
    return 0;
  switch (qFromLittleEndian<quint16>(nt.constData() + 4)) {
  case 0x014c: // IMAGE_FILE_MACHINE_I386
    return 32;
  case 0x8664: // IMAGE_FILE_MACHINE_AMD64
    return 64;
  }
  return 0;
#else
  if (head.size() < 5 || !head.startsWith("\177ELF"))
    return 0;
  return head[4] == 1 ? 32 : head[4] == 2 ? 64 : 0;
#endif
}

// For a library of the other width: the loader's own text ("not a valid Win32 application",
// "wrong ELF class") does not say what to do.
QString OtherWidth(int bits)
{
#ifdef _WIN32
  const char *otherBuild = PanelBits == 64 ? "x86" : "x64";
#else
  const char *otherBuild = PanelBits == 64 ? "i386" : "amd64";
#endif
  return QStringLiteral("it is a %1-bit library, and this panel is %2-bit. A panel loads only "
                        "libraries of its own width: use the %3 build of the panel for this "
                        "library.")
      .arg(bits)
      .arg(PanelBits)
      .arg(QLatin1String(otherBuild));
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
  if (!OpenLibrary(path, library, reason)) {
    // The header is read only once the loader has refused the file, and only from a regular
    // file: opening a FIFO would wait for a writer.
    if (const int bits = onLoaderPath || !QFileInfo(path).isFile() ? 0 : LibraryBits(path);
        bits && bits != PanelBits)
      return Failure(file, OtherWidth(bits));
    return Failure(file, reason);
  }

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

  BridgeOptionalTable optional;
#define BRIDGE_RESOLVE_OPTIONAL(name, params, args)                                                \
  optional.name = reinterpret_cast<decltype(optional.name)>(                                       \
      LibraryFunction(library, #name, BRIDGE_STACK_BYTES(params)));
  BRIDGE_OPTIONAL_FUNCTIONS(BRIDGE_RESOLVE_OPTIONAL)
#undef BRIDGE_RESOLVE_OPTIONAL

  // The library stays loaded for the rest of the run.
  Bridge = table;
  BridgeOptional = optional;
  bound = library;
  return QString();
}

void *BridgeExtraFunction(const char *name, int parameterBytes)
{
  return bound.handle ? LibraryFunction(bound, name, parameterBytes) : nullptr;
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
         QStringLiteral("\n\nThe library is chosen when the panel is built, with the CMake "
                        "variable BRIDGE_LIBRARY (a file name or an absolute path), or when it is "
                        "started, with --library FILE.");
}

QString ChosenBridgeFile(const QString &file)
{
  // Never a plain name left to the loader's search: the user means a file. Written as the
  // system writes paths, for the messages and the window.
  return QDir::toNativeSeparators(QDir::cleanPath(QDir::current().absoluteFilePath(file)));
}

QString BindChosenBridge(const QString &path)
{
  const QString failure = BindBridge(path);
  return failure.isEmpty() ? failure
                           : failure + QStringLiteral("\n\nThe library was named when the panel "
                                                      "was started (--library).");
}

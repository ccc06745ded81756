#include "Bridge.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

BridgeTable Bridge;

namespace {

// The library bound at start, kept for the functions outside the list that a library may offer.
void *boundHandle = nullptr;
link_map *boundObject = nullptr;

bool SameFile(const char *first, const QString &second)
{
  struct stat a {};
  struct stat b {};
  return stat(first, &a) == 0 && stat(QFile::encodeName(second).constData(), &b) == 0 &&
         a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The address of a function defined in the loaded object itself: a name that only a library
// it depends on provides does not count.
void *Resolve(void *handle, const link_map *object, const char *name)
{
  void *address = dlsym(handle, name);
  Dl_info info;
  link_map *holder = nullptr;
  if (!address || !dladdr1(address, &info, reinterpret_cast<void **>(&holder), RTLD_DL_LINKMAP))
    return nullptr;
  return holder == object ? address : nullptr;
}

QString Failure(const QString &file, const QString &reason)
{
  return QStringLiteral("The bridge library \"%1\" could not be loaded: %2").arg(file, reason);
}

} // namespace

QStringList BridgeFilePlaces(const QString &name, const QString &executableDir)
{
  if (QFileInfo(name).isAbsolute())
    return {name};
  const QDir folder(executableDir);
  return {QDir::cleanPath(folder.filePath(name)),
          QDir::cleanPath(folder.filePath(QStringLiteral("../lib/bridge-panel/") + name))};
}

QString ResolveBridgeFile(const QString &name, const QString &executableDir)
{
  for (const QString &place : BridgeFilePlaces(name, executableDir))
    if (QFileInfo::exists(place))
      return place;
  return name;
}

QString BindBridge(const QString &file)
{
  // A plain name is left to the system loader's path. Anything else is loaded as exactly that
  // file: Qt's own lookup would first try CPU subfolders and "lib" variants of the name.
  const bool onLoaderPath = !file.contains(QLatin1Char('/'));
  const QString path = onLoaderPath ? file : QFileInfo(file).absoluteFilePath();
  if (!onLoaderPath && !QFileInfo::exists(path))
    return Failure(file, QStringLiteral("no such file"));

  // Every symbol resolved now, so that a library calling what no library provides is refused
  // here and not at its first call.
  void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    return Failure(file, QString::fromLocal8Bit(dlerror()));
  link_map *object = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &object) != 0 ||
      (!onLoaderPath && !SameFile(object->l_name, path))) {
    const QString bound = object ? QString::fromLocal8Bit(object->l_name) : QString();
    dlclose(handle);
    return Failure(file, QStringLiteral("another file was bound in its place (%1)").arg(bound));
  }

  // Bind into a copy so that the panel never runs with a half-bound table.
  BridgeTable table;
  QStringList missing;
#define BRIDGE_RESOLVE(name, params, args)                                                         \
  table.name = reinterpret_cast<decltype(table.name)>(Resolve(handle, object, #name));             \
  if (!table.name)                                                                                 \
    missing << QStringLiteral("\"" #name "\"");
  BRIDGE_FUNCTIONS(BRIDGE_RESOLVE)
#undef BRIDGE_RESOLVE
  if (!missing.isEmpty()) {
    dlclose(handle);
    return QStringLiteral("The bridge library \"%1\" lacks %2 of the %3 functions: %4.")
        .arg(file)
        .arg(missing.size())
        .arg(BridgeFunctionCount)
        .arg(missing.join(QStringLiteral(", ")));
  }

  // The library stays loaded for the rest of the run.
  Bridge = table;
  boundHandle = handle;
  boundObject = object;
  return QString();
}

void *BridgeExtraFunction(const char *name)
{
  return boundHandle ? Resolve(boundHandle, boundObject, name) : nullptr;
}

QString BindConfiguredBridge(const QString &name, const QString &executableDir)
{
  const QString failure = BindBridge(ResolveBridgeFile(name, executableDir));
  if (failure.isEmpty())
    return failure;
  const QStringList places = BridgeFilePlaces(name, executableDir);
  const QString lookedFor =
      places.size() == 1
          ? QStringLiteral("It was looked for at exactly that path.")
          : QStringLiteral("It was looked for beside the panel (%1), in the installed panel's "
                           "library folder (%2), then on the system loader's path "
                           "(LD_LIBRARY_PATH, /etc/ld.so.cache, /lib, /usr/lib).")
                .arg(places[0], places[1]);
  return failure + QStringLiteral("\n\n") + lookedFor +
         QStringLiteral("\n\nThe library is chosen when the panel is built: the CMake variable "
                        "BRIDGE_LIBRARY, a file name or an absolute path.");
}

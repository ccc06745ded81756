#include "LoadedLibrary.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

void (*LibraryCheckedHook)(const char *path) = nullptr;

namespace {

// The highest descriptor number a library was loaded under in this process (binding happens
// on one thread).
int highestLoadedUnder = -1;

QString SystemReason()
{
  return QString::fromLocal8Bit(std::strerror(errno));
}

// A descriptor of the regular file at that path, numbered above every one a library was
// loaded under before; or -1 and why not. Opened without blocking, so that a FIFO is refused
// and not waited on.
int CheckedDescriptor(const QByteArray &path, QString &reason)
{
  const int opened = open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (opened < 0) {
    reason = SystemReason();
    return -1;
  }
  struct stat status {};
  struct statfs proc {};
  int fd = -1;
  if (fstat(opened, &status) != 0)
    reason = SystemReason();
  else if (!S_ISREG(status.st_mode))
    reason = QStringLiteral("not a regular file");
  else if (statfs("/proc/self/fd", &proc) != 0 || proc.f_type != PROC_SUPER_MAGIC)
    reason = QStringLiteral(
        "/proc is not mounted: the library's file cannot be bound by its descriptor");
  else if ((fd = fcntl(opened, F_DUPFD_CLOEXEC, highestLoadedUnder + 1)) < 0)
    reason = SystemReason();
  else
    highestLoadedUnder = std::max(highestLoadedUnder, fd);
  close(opened);
  return fd;
}

} // namespace

bool OpenLibrary(const QString &file, LoadedLibrary &library, QString &reason)
{
  // Every symbol resolved now, so that a library calling what no library provides is refused
  // here and not at its first call.
  constexpr int Mode = RTLD_NOW | RTLD_LOCAL;
  const QByteArray name = QFile::encodeName(file);
  void *handle = nullptr;
  QByteArray loadedAs = name;
  if (!file.contains(QLatin1Char('/'))) {
    handle = dlopen(name.constData(), Mode);
  } else {
    // The loader maps the file opened and checked here through its descriptor, so a file put
    // under the name meanwhile never runs. The loader answers a name it has loaded before with
    // that object, unopened, and /proc/self/fd/N names another file whenever N is reused: so N
    // is above every number a library was loaded under. Its other match, by the device and
    // inode of the file it opens, only finds this same file: an object it holds keeps that
    // inode from being given to another file.
    const int fd = CheckedDescriptor(name, reason);
    if (fd < 0)
      return false;
    if (LibraryCheckedHook)
      LibraryCheckedHook(name.constData());
    loadedAs = "/proc/self/fd/" + QByteArray::number(fd);
    handle = dlopen(loadedAs.constData(), Mode);
    close(fd);
  }
  link_map *object = nullptr;
  if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &object) != 0) {
    // The loader's text names the descriptor; the user knows the file.
    reason = QString::fromLocal8Bit(dlerror()).replace(QString::fromLocal8Bit(loadedAs), file);
    if (handle)
      dlclose(handle);
    return false;
  }
  library = {handle, object};
  return true;
}

void *LibraryFunction(const LoadedLibrary &library, const char *name, int)
{
  void *address = dlsym(library.handle, name);
  Dl_info info;
  link_map *holder = nullptr;
  if (!address || !dladdr1(address, &info, reinterpret_cast<void **>(&holder), RTLD_DL_LINKMAP))
    return nullptr;
  return holder == library.object ? address : nullptr;
}

void CloseLibrary(const LoadedLibrary &library)
{
  dlclose(library.handle);
}

QString InstalledLibraryFolder()
{
  return QStringLiteral("../lib/bridge-panel");
}

QString LoaderPlacesText()
{
  return QStringLiteral("the system loader's path (LD_LIBRARY_PATH, /etc/ld.so.cache, /lib, "
                        "/usr/lib)");
}

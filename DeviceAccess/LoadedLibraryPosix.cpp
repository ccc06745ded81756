#include "LoadedLibrary.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Whether the file mapped at that address is the one described: /proc/self/maps names each
// mapping's device and inode.
bool MappedFrom(const void *address, const struct stat &file)
{
  FILE *maps = std::fopen("/proc/self/maps", "re");
  if (!maps)
    return false;
  const auto at = reinterpret_cast<unsigned long>(address);
  unsigned long start = 0, end = 0, inode = 0;
  unsigned major = 0, minor = 0;
  char line[4096];
  bool same = false;
  while (std::fgets(line, sizeof line, maps))
    if (std::sscanf(line, "%lx-%lx %*s %*s %x:%x %lu", &start, &end, &major, &minor, &inode) == 5 &&
        start <= at && at < end) {
      same = major == major(file.st_dev) && minor == minor(file.st_dev) && inode == file.st_ino;
      break;
    }
  std::fclose(maps);
  return same;
}

} // namespace

bool OpenLibrary(const QString &file, LoadedLibrary &library, QString &reason)
{
  // Every symbol resolved now, so that a library calling what no library provides is refused
  // here and not at its first call.
  constexpr int Mode = RTLD_NOW | RTLD_LOCAL;
  const QByteArray name = QFile::encodeName(file);
  if (!file.contains(QLatin1Char('/'))) {
    void *handle = dlopen(name.constData(), Mode);
    link_map *object = nullptr;
    if (!handle || dlinfo(handle, RTLD_DI_LINKMAP, &object) != 0) {
      reason = QString::fromLocal8Bit(dlerror());
      if (handle)
        dlclose(handle);
      return false;
    }
    library = {handle, object};
    return true;
  }

  // The file is opened before it is loaded and kept open, and what the loader mapped must be
  // that very file: one swapped in under the name in between, or an object loaded earlier
  // under the same name, is refused. (Loading through /proc/self/fd/N instead would meet the
  // loader's own cache of names, where an earlier library holds the same descriptor's name.)
  const int fd = open(name.constData(), O_RDONLY | O_CLOEXEC);
  struct stat opened {};
  if (fd < 0 || fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
    reason = fd < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                    : QStringLiteral("not a regular file");
    if (fd >= 0)
      close(fd);
    return false;
  }
  void *handle = dlopen(name.constData(), Mode);
  link_map *object = nullptr;
  const bool same =
      handle && dlinfo(handle, RTLD_DI_LINKMAP, &object) == 0 && MappedFrom(object->l_ld, opened);
  close(fd);
  if (!handle) {
    reason = QString::fromLocal8Bit(dlerror());
    return false;
  }
  if (!same) {
    reason = QStringLiteral("another file was bound in its place (%1)")
                 .arg(object ? QString::fromLocal8Bit(object->l_name) : QString());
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

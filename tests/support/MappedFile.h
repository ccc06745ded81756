// The file the kernel mapped at an address, as /proc/self/maps shows it: the loader names a
// library loaded through its descriptor "/proc/self/fd/N", the kernel by its path.
#pragma once

#include <QFile>
#include <QString>

#include <cstdio>

struct MappedFile {
  QString path; // "… (deleted)" once the name is gone
  unsigned long inode = 0;
};

inline MappedFile MappedFileAt(const void *address)
{
  QFile maps(QStringLiteral("/proc/self/maps"));
  if (!maps.open(QIODevice::ReadOnly))
    return {};
  const auto at = reinterpret_cast<unsigned long>(address);
  // Read whole: the file's size is 0, so Qt's end-of-file check would stop at once.
  for (const QByteArray &line : maps.readAll().split('\n')) {
    unsigned long start = 0, end = 0, inode = 0;
    int pathAt = 0;
    if (std::sscanf(line.constData(), "%lx-%lx %*s %*s %*s %lu %n", &start, &end, &inode,
                    &pathAt) == 3 &&
        start <= at && at < end)
      return {QString::fromLocal8Bit(line.mid(pathAt).trimmed()), inode};
  }
  return {};
}

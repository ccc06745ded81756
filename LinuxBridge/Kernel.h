// The small wrappers of kernel calls that every interface source of the library uses.
#pragma once

#include "LinuxBridge.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>

namespace lnx {

inline Fd OpenNode(const std::string &path)
{
  return Fd(open(path.c_str(), O_RDWR | O_CLOEXEC));
}

// The answer to a node or attribute that cannot be opened.
int32_t OpenError(int error);

// The kernel's own timeouts bound every ioctl here; a signal only restarts it.
template <typename Arg> int Ioctl(const Fd &fd, unsigned long request, Arg arg)
{
  int result;
  do
    result = ioctl(fd.Get(), request, arg);
  while (result < 0 && errno == EINTR);
  return result;
}

} // namespace lnx

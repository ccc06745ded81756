// The small wrappers of kernel calls that every interface source of the library uses. Nothing
// of the library above them: the bridge and its interfaces build on these.
#pragma once

#include "LinuxCodes.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>

namespace lnx {

// A file descriptor that closes itself.
class Fd {
public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { Reset(); }
  Fd(Fd &&other) noexcept : fd_(other.Release()) {}
  Fd &operator=(Fd &&other) noexcept;
  Fd(const Fd &) = delete;
  Fd &operator=(const Fd &) = delete;
  int Get() const { return fd_; }
  bool Valid() const { return fd_ >= 0; }
  int Release();
  void Reset();

private:
  int fd_ = -1;
};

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

/*
 * Turns the errno of a failed open into a result code, and gives Fd its move assignment, release
 * and close; Reset leaves fd_ at -1, so closing twice does nothing.
 */
#include "Kernel.h"

#include <unistd.h>

namespace lnx {

int32_t OpenError(int error)
{
  if (error == EACCES || error == EPERM)
    return ErrAccessDenied;
  return error == ENOENT || error == ENODEV || error == ENXIO ? ErrNoAdapter : ErrCommandFailed;
}

Fd &Fd::operator=(Fd &&other) noexcept
{
  if (this != &other) {
    Reset();
    fd_ = other.Release();
  }
  return *this;
}

int Fd::Release()
{
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void Fd::Reset()
{
  if (fd_ >= 0)
    close(fd_);
  fd_ = -1;
}

} // namespace lnx

#include "InputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "Error.h"

namespace rt {
namespace {

[[noreturn]] void raiseOpenError(int e, const std::string& source) {
  if (e == ENOENT || e == ENOTDIR) raise(err::FileNotFound, source);
  if (e == EACCES || e == EPERM) raise(err::PermissionDenied, source);
  raise(err::PathFileAccess, source);
}

}  // namespace

int openInputFile(const std::string& path, const std::string& source, struct stat& status) {
  // Opened without waiting, as the open of a FIFO would wait for a writer that may never come; the file is then
  // read as usual.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) raiseOpenError(errno, source);
  const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  if (!regular || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    raise(err::PathFileAccess, source);
  }
  return fd;
}

}  // namespace rt

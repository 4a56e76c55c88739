#include "FuzzFile.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// An in-memory file, opened again by its /proc path as the readers open any file.
FuzzFile::FuzzFile(const std::uint8_t* data, std::size_t size) {
  fd_ = ::memfd_create("fuzz", MFD_CLOEXEC);
  if (fd_ < 0) std::abort();
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd_, data + done, size - done);
    if (n <= 0) std::abort();
    done += static_cast<std::size_t>(n);
  }
  path_ = "/proc/self/fd/" + std::to_string(fd_);
}

FuzzFile::~FuzzFile() { ::close(fd_); }

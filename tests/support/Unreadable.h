#pragma once
// A file this process cannot open for reading, as for a user without read rights: its mode is 000 and, since root
// reads such a file all the same, the calling thread gives up its rights to read and search any file while the
// object lives (they stay permitted, so they come back). Where even that leaves the file readable, a test skips.

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <string>
#include <utility>

namespace testing_support {

class Unreadable {
 public:
  explicit Unreadable(std::string path) : path_(std::move(path)) {
    ::chmod(path_.c_str(), 0);
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct reduced[_LINUX_CAPABILITY_U32S_3];
    std::copy(std::begin(saved_), std::end(saved_), std::begin(reduced));
    reduced[0].effective &= ~(1u << CAP_DAC_OVERRIDE | 1u << CAP_DAC_READ_SEARCH);
    dropped_ = ::syscall(SYS_capset, &header_, reduced) == 0;
  }
  ~Unreadable() {
    if (dropped_) ::syscall(SYS_capset, &header_, saved_);
    ::chmod(path_.c_str(), 0644);
  }
  Unreadable(const Unreadable&) = delete;
  Unreadable& operator=(const Unreadable&) = delete;

  // True when an open for reading fails with "permission denied".
  bool holds() const {
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == EACCES;
    ::close(fd);
    return false;
  }

 private:
  std::string path_;
  __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct saved_[_LINUX_CAPABILITY_U32S_3]{};
  bool dropped_ = false;
};

}  // namespace testing_support

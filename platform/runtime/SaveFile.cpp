/*
 * Writes a file so that its old contents survive until the new ones are complete. The constructor
 * opens a temporary file beside the target, writeSome fills it, and commit syncs, closes and
 * renames it over the target. An empty temp_ marks a target written in place, and a negative fd_
 * marks a closed file. Destruction runs discard, which does nothing after a successful commit.
 */
#include "SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "Error.h"

namespace rt {
namespace {

[[noreturn]] void raiseWriteError(int e, const std::string& source) {
  if (e == ENOSPC || e == EDQUOT) raise(err::DiskFull, source);
  raise(err::PathFileAccess, source);
}

}  // namespace

// The temporary file shares the target's folder because rename cannot cross file systems:
// "a/b.txt" is written as "a/.b.txt." plus six characters chosen by mkstemp. Each raise here
// happens while fd_ is still negative, so a failed construction, which runs no destructor, leaves
// no descriptor open.
SaveFile::SaveFile(std::string target) : target_(std::move(target)) {
  struct stat st {};
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    if (S_ISDIR(st.st_mode)) raise(err::PathFileAccess, target_);
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) raise(err::PathFileAccess, target_);
    return;
  }
  const std::filesystem::path path(target_);
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) raise(err::PathNotFound, target_);
  std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkstemp(pattern.data());
  if (fd_ < 0) {
    if (errno == ENOSPC || errno == EDQUOT) raise(err::DiskFull, target_);
    raise(err::PathFileAccess, target_);
  }
  temp_ = pattern;
  // Keep the permissions of the file being replaced, else the usual ones.
  ::fchmod(fd_, exists ? (st.st_mode & 07777) : 0644);
}

SaveFile::~SaveFile() { discard(); }

std::size_t SaveFile::writeSome(std::string_view bytes) {
  if (fd_ < 0) raise(err::BadFileName, target_);
  for (;;) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0 || bytes.empty()) return static_cast<std::size_t>(n > 0 ? n : 0);
    if (n < 0 && errno == EINTR) continue;
    // A write that returns 0 for a non-empty part sets no errno, so it is reported as a full disk.
    raiseWriteError(n < 0 ? errno : ENOSPC, target_);
  }
}

void SaveFile::commit() {
  if (fd_ < 0) raise(err::BadFileName, target_);
  if (temp_.empty()) {
    // A device: nothing to rename; a failing close is still reported.
    const int fd = fd_;
    // Cleared before the close, so that a later discard cannot close the same descriptor number
    // again after it has been reused.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) raiseWriteError(errno, target_);
    return;
  }
  // The data must reach the disk before the rename gives it the target's name. On failure fd_ and
  // temp_ stay set, and discard cleans up.
  if (::fsync(fd_) != 0) raiseWriteError(errno, target_);
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) {
    // Saved first, because unlink may overwrite errno.
    const int e = errno;
    ::unlink(temp_.c_str());
    temp_.clear();
    raiseWriteError(e, target_);
  }
  if (::rename(temp_.c_str(), target_.c_str()) != 0) {
    const int e = errno;
    ::unlink(temp_.c_str());
    temp_.clear();
    raiseWriteError(e, target_);
  }
  temp_.clear();
}

void SaveFile::discard() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

}  // namespace rt

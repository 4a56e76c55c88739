/*
 * Looks up a password in a text file of the user's config folder. The lookup reads the whole file
 * first, after its owner and mode have been checked, and then goes through it line by line until
 * one fits the address and user. Each failure on the way leaves as a raised error, so an ordinary
 * return means that a line was found.
 */
#include "Credentials.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <string_view>

#include "runtime/Error.h"

namespace credentials {

namespace {

constexpr const char* kSource = "Credentials";

// Closes the file on every way out.
class OpenFile {
 public:
  // O_CLOEXEC keeps the descriptor from passing to programs this process starts.
  explicit OpenFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor a second time.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// The file's content, once its owner and mode are checked on the opened file itself.
std::string privateContent(const std::string& path) {
  const OpenFile file(path);
  if (file.fd() < 0) {
    if (errno == ENOENT)
      rt::raise(rt::err::FileNotFound, kSource,
                "The credentials file " + path + " does not exist. Store the password there, on a line of the "
                "address, the user name and the password, readable only by you (chmod 600).");
    rt::raise(rt::err::PathFileAccess, kSource, "The credentials file " + path + " cannot be read.");
  }
  struct stat info {};
  // Any group or other permission bit is enough to refuse: mode 0640 fails, 0600 passes.
  if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid() ||
      (info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
    rt::raise(rt::err::PermissionDenied, kSource,
              "The credentials file " + path + " is not used, as others may read or change it. Make it a file "
              "of your own that only you can read and write (chmod 600).");
  std::string content;
  char buffer[4096];
  for (;;) {
    // A read may deliver less than the buffer holds, so only 0 means the end; one interrupted by a
    // signal is repeated.
    const ssize_t n = ::read(file.fd(), buffer, sizeof buffer);
    if (n == 0) return content;
    if (n < 0) {
      if (errno == EINTR) continue;
      rt::raise(rt::err::PathFileAccess, kSource, "The credentials file " + path + " cannot be read.");
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
}

// The password of a line "address user password" for the address and user, if the line is one.
bool matches(std::string_view line, const std::string& address, const std::string& user, std::string& password) {
  // The closing blank makes the user name match as a whole, so a line for "anna" does not answer
  // for "ann".
  const std::string start = address + " " + user + " ";
  if (line.substr(0, start.size()) != start) return false;
  password = line.substr(start.size());
  return true;
}

}  // namespace

// Builds the path only; neither the folder nor the file is created.
std::string filePath() {
  return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
      .filePath(QStringLiteral("fulvanto/credentials"))
      .toStdString();
}

std::string password(const std::string& address, const std::string& user) {
  const std::string path = filePath();
  const std::string content = privateContent(path);
  std::string found;
  for (std::size_t at = 0; at < content.size();) {
    std::size_t end = content.find('\n', at);
    // The last line may lack its line break.
    if (end == std::string::npos) end = content.size();
    std::string_view line(content.data() + at, end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // The first matching line wins, and later ones for the same user and address are not read.
    if (!line.starts_with('#') && matches(line, address, user, found)) return found;
    at = end + 1;
  }
  rt::raise(rt::err::InvalidArgument, kSource,
            "The credentials file " + path + " holds no password for " + user + " at " + address + ".");
}

}  // namespace credentials

#pragma once
// The fuzz input as a file the readers can open.

#include <cstddef>
#include <cstdint>
#include <string>

class FuzzFile {
 public:
  FuzzFile(const std::uint8_t* data, std::size_t size);
  ~FuzzFile();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  int fd_ = -1;
};

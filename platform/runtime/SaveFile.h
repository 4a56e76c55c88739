#pragma once
// Safe saving: the bytes go to a temporary file beside the target, which replaces the target only on commit.

#include <cstddef>
#include <string>
#include <string_view>

#include "OutputFile.h"

namespace rt {

class SaveFile final : public OutputFile {
 public:
  // 76 when the folder does not exist, 75 when the file cannot be created there.
  // A target that exists and is no regular file (a device such as /dev/full) is written in place.
  explicit SaveFile(std::string target);
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;
  // Removes the temporary file unless committed.
  ~SaveFile() override;

  // Writes a part of the bytes and returns how many were written (at least one);
  // 61 when the disk is full, 75 for any other failure. Nothing written is lost by a failure.
  std::size_t writeSome(std::string_view bytes) override;
  // Flushes to the disk, closes and renames over the target (61 or 75 on failure; the target is unchanged then).
  void commit() override;
  // Closes and removes the temporary file; the target stays as it was.
  void discard() noexcept override;
  bool isOpen() const { return fd_ >= 0; }
  const std::string& target() const { return target_; }

 private:
  std::string target_;
  std::string temp_;  // empty when writing in place
  int fd_ = -1;
};

}  // namespace rt

#pragma once
// Where a writer's bytes go: a file being saved safely, or a stand-in that tests put in its place.

#include <cstddef>
#include <string_view>

namespace rt {

class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Writes a part of the bytes, returns how many (at least one); 61 when the disk is full.
  virtual std::size_t writeSome(std::string_view bytes) = 0;
  // Completes the file (61 possible); afterwards the file is closed.
  virtual void commit() = 0;
  // Closes without completing; what was there before stays.
  virtual void discard() noexcept = 0;
};

}  // namespace rt

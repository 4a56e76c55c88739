#pragma once
// A file that finds the disk full for a given number of writes, then passes the bytes to a real file.

#include <memory>
#include <string>

#include "runtime/Error.h"
#include "runtime/SaveFile.h"

namespace testing_support {

class FailingFile : public rt::OutputFile {
 public:
  FailingFile(const std::string& path, int failures, std::size_t failAfterBytes)
      : file_(path), failures_(failures), failAfter_(failAfterBytes) {}
  std::size_t writeSome(std::string_view bytes) override {
    if (failures_ > 0 && written_ + bytes.size() > failAfter_) {
      // Write part of it first, as a disk does when it fills up in the middle of a write.
      const std::size_t room = failAfter_ > written_ ? failAfter_ - written_ : 0;
      if (room > 0) {
        const std::size_t n = file_.writeSome(bytes.substr(0, room));
        written_ += n;
        return n;
      }
      --failures_;
      ++failed_;
      failAfter_ += 1 << 16;
      rt::raise(rt::err::DiskFull);
    }
    const std::size_t n = file_.writeSome(bytes);
    written_ += n;
    return n;
  }
  void commit() override { file_.commit(); }
  void discard() noexcept override { file_.discard(); }
  int failed() const { return failed_; }

 private:
  rt::SaveFile file_;
  int failures_;
  std::size_t failAfter_;
  std::size_t written_ = 0;
  int failed_ = 0;
};

}  // namespace testing_support

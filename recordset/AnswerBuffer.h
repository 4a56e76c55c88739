#pragma once
// The bytes of one answer as they arrive, judged only once the server has closed the connection, so that
// how TCP splits the answer changes nothing.

#include <cstddef>
#include <string>
#include <string_view>

#include "WireAnswer.h"

namespace zol {

class AnswerBuffer {
 public:
  static constexpr std::size_t DefaultLimit = std::size_t{256} << 20;

  explicit AnswerBuffer(std::size_t limit = DefaultLimit) : limit_(limit) {}
  // +2095 when the answer grows beyond the limit; nothing is kept of the chunk then.
  void append(std::string_view chunk);
  std::size_t size() const { return bytes_.size(); }
  // The HTTP check and the framing of everything received (views into this buffer).
  ResultTag frame() const { return SplitResultTag(CheckHTTPResponse(bytes_)); }

 private:
  std::string bytes_;
  std::size_t limit_;
};

}  // namespace zol

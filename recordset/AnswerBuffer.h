#pragma once
// The bytes of one answer as they arrive, judged only once the server has closed the connection, so that
// how TCP splits the answer changes nothing.

#include <cstddef>
#include <memory>
#include <string_view>

#include "WireAnswer.h"

namespace zol {

class AnswerBuffer {
 public:
  static constexpr std::size_t DefaultLimit = std::size_t{256} << 20;

  explicit AnswerBuffer(std::size_t limit = DefaultLimit) : limit_(limit) {}
  AnswerBuffer(AnswerBuffer&& other) noexcept;
  AnswerBuffer& operator=(AnswerBuffer&& other) noexcept;

  // +2095 when the answer would grow beyond the limit; nothing of the chunk is kept then.
  void append(std::string_view chunk);
  // Room for `count` more bytes at the end (limit as append), to be filled and kept with commit().
  char* prepare(std::size_t count);
  void commit(std::size_t count) { size_ += count; }
  std::size_t size() const { return size_; }
  std::string_view bytes() const { return {data_.get(), size_}; }
  // The HTTP check of everything received: the answer text, a view into this buffer. Nothing received has no
  // header to check: the empty text goes on to the framing, which refuses it.
  std::string_view answerText() const { return size_ == 0 ? std::string_view() : CheckHTTPResponse(bytes()); }
  // The HTTP check and the framing (views into this buffer).
  ResultTag frame() const { return SplitResultTag(answerText()); }

 private:
  struct Free {
    void operator()(char* p) const;
  };
  // Grown with realloc, which moves large blocks by remapping pages instead of copying them.
  std::unique_ptr<char, Free> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::size_t limit_;
};

}  // namespace zol

/*
 * Grows one contiguous block as bytes arrive and refuses growth past a fixed limit. prepare makes
 * room and returns the write position, the caller fills it and commit counts the bytes; append
 * does all three. Growing may move the block, so pointers and views taken earlier must not be used
 * afterwards.
 */
#include "AnswerBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "ZolErrors.h"
#include "runtime/Convert.h"

namespace zol {
namespace {

// Whole mebibytes get the short form: 268435456 gives "256 MiB", 1000 gives "1000 bytes".
std::string sizeText(std::size_t bytes) {
  constexpr std::size_t MiB = std::size_t{1} << 20;
  if (bytes % MiB == 0) return rt::formatInt(static_cast<std::int64_t>(bytes / MiB)) + " MiB";
  return rt::formatInt(static_cast<std::int64_t>(bytes)) + " bytes";
}

}  // namespace

void AnswerBuffer::Free::operator()(char* p) const { std::free(p); }

AnswerBuffer::AnswerBuffer(AnswerBuffer&& other) noexcept
    : data_(std::move(other.data_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      limit_(other.limit_) {}

AnswerBuffer& AnswerBuffer::operator=(AnswerBuffer&& other) noexcept {
  data_ = std::move(other.data_);
  size_ = std::exchange(other.size_, 0);
  capacity_ = std::exchange(other.capacity_, 0);
  limit_ = other.limit_;
  return *this;
}

char* AnswerBuffer::prepare(std::size_t count) {
  // Comparing with the room left avoids the overflow that size_ + count could have.
  if (count > limit_ - size_)
    raise(err::AnswerTooLarge, "The answer of the server is larger than the limit of " + sizeText(limit_) + ".");
  if (count > capacity_ - size_) {
    // With 64 KiB allocated, 60 KiB used and 10 KiB asked for, doubling wins: 128 KiB.
    const std::size_t wanted = std::max({capacity_ * 2, size_ + count, std::size_t{64} << 10});
    char* grown = static_cast<char*>(std::realloc(data_.get(), wanted));
    if (!grown) throw std::bad_alloc();
    // realloc has already disposed of the old block, so data_ lets go of it without freeing it a
    // second time.
    data_.release();
    data_.reset(grown);
    capacity_ = wanted;
  }
  return data_.get() + size_;
}

void AnswerBuffer::append(std::string_view chunk) {
  if (chunk.empty()) return;
  std::memcpy(prepare(chunk.size()), chunk.data(), chunk.size());
  commit(chunk.size());
}

}  // namespace zol

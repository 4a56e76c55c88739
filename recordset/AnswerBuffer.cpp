#include "AnswerBuffer.h"

#include "ZolErrors.h"
#include "runtime/Convert.h"

namespace zol {

namespace {
std::string sizeText(std::size_t bytes) {
  constexpr std::size_t MiB = std::size_t{1} << 20;
  if (bytes % MiB == 0) return rt::formatInt(static_cast<std::int64_t>(bytes / MiB)) + " MiB";
  return rt::formatInt(static_cast<std::int64_t>(bytes)) + " bytes";
}
}  // namespace

void AnswerBuffer::append(std::string_view chunk) {
  if (chunk.size() > limit_ - bytes_.size())
    raise(err::AnswerTooLarge, "The answer of the server is larger than the limit of " + sizeText(limit_) + ".");
  bytes_.append(chunk);
}

}  // namespace zol

/*
 * Raises errors under the component's source name and cuts long answers while still single-byte
 * text, so no UTF-8 sequence is split.
 */
#include "ZolErrors.h"

#include <utility>

#include "runtime/Cp1252.h"

namespace zol {

void raise(std::int32_t number, std::string description) { rt::raise(number, Source, std::move(description)); }

std::string quoteAnswer(std::string_view bytes) {
  constexpr std::size_t kLimit = 1024;
  if (bytes.size() <= kLimit) return rt::fromCp1252(bytes);
  return rt::fromCp1252(bytes.substr(0, kLimit)) + "...";
}

}  // namespace zol

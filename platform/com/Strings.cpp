// Automation strings: [32-bit byte count][bytes][NUL]; the string points at the bytes.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "com/Api.h"

namespace com {

namespace {
constexpr std::size_t headerSize = sizeof(std::uint32_t);

// Steps back from the text to the start of the malloc block, which is what free needs. s must not
// be null.
char* base(BSTR s) { return reinterpret_cast<char*>(s) - headerSize; }
}  // namespace

BSTR fvcom_string_alloc(const char* text, std::uint32_t length) {
  if (!text && length > 0) return nullptr;
  // Keeps header, text and NUL together within 32 bits: the longest accepted length is 4294967290.
  if (length > std::numeric_limits<std::uint32_t>::max() - headerSize - 1) return nullptr;
  char* block = static_cast<char*>(std::malloc(headerSize + length + 1));
  if (!block) return nullptr;
  // The count leaves out the NUL: "abc" stores 3 in a block of 4 + 3 + 1 = 8 bytes, and the
  // returned pointer is at offset 4.
  std::memcpy(block, &length, headerSize);
  if (length > 0) std::memcpy(block + headerSize, text, length);
  block[headerSize + length] = '\0';
  return reinterpret_cast<BSTR>(block + headerSize);
}

void fvcom_string_free(BSTR string) {
  if (string) std::free(base(string));
}

std::uint32_t fvcom_string_length(BSTR string) {
  if (!string) return 0;
  std::uint32_t length = 0;
  std::memcpy(&length, base(string), headerSize);
  return length;
}

}  // namespace com

/*
 * Bridges std::string_view and automation strings, turning a null from the allocator into
 * std::bad_alloc.
 */
#include "Bstr.h"

#include <limits>
#include <new>

#include "com/Api.h"

namespace com {

BSTR allocString(std::string_view text) {
  // Checked before the cast, which would cut a longer size to 32 bits.
  if (text.size() > std::numeric_limits<std::uint32_t>::max() - 8) throw std::bad_alloc();
  BSTR s = fvcom_string_alloc(text.data(), static_cast<std::uint32_t>(text.size()));
  if (!s) throw std::bad_alloc();
  return s;
}

std::string_view view(BSTR s) {
  return s ? std::string_view(reinterpret_cast<const char*>(s), fvcom_string_length(s)) : std::string_view();
}

void assign(BSTR* target, std::string_view text) {
  BSTR fresh = allocString(text);
  // Freed only after the copy, since text may view the old string and allocString may throw.
  fvcom_string_free(*target);
  *target = fresh;
}

void Bstr::reset() noexcept { fvcom_string_free(detach()); }

}  // namespace com

#pragma once
// Searches in answer bytes: exact, and without regard to the code page's letter case.

#include <cstddef>
#include <string_view>

namespace zol::text {

inline constexpr std::size_t npos = std::string_view::npos;

// Position of the first `pattern` at or after `from`; npos when there is none (also when from is past the end).
inline std::size_t find(std::string_view text, std::string_view pattern, std::size_t from = 0) {
  return from > text.size() ? npos : text.find(pattern, from);
}

// As find, comparing the letters of Windows-1252 without regard to case.
std::size_t findNoCase(std::string_view text, std::string_view pattern, std::size_t from = 0);

bool startsWithNoCase(std::string_view text, std::string_view prefix);

}  // namespace zol::text

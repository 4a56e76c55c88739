#include "TextSearch.h"

#include <array>
#include <cstdint>

#include "runtime/Cp1252.h"

namespace zol::text {
namespace {

using FoldTable = std::array<unsigned char, 256>;
constexpr std::size_t kMaxShift = 255;

const FoldTable& folds() {
  static const FoldTable table = [] {
    FoldTable t{};
    for (int b = 0; b < 256; ++b) t[b] = rt::foldCp1252(static_cast<unsigned char>(b));
    return t;
  }();
  return table;
}

unsigned char at(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

}  // namespace

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  const FoldTable& f = folds();
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (f[at(text, i)] != f[at(prefix, i)]) return false;
  return true;
}

// Boyer-Moore-Horspool over folded bytes: answers run to megabytes, and the tags searched are long.
std::size_t findNoCase(std::string_view text, std::string_view pattern, std::size_t from) {
  const std::size_t n = text.size();
  const std::size_t m = pattern.size();
  if (from > n || n - from < m) return npos;
  if (m == 0) return from;
  if (m > kMaxShift) {
    for (std::size_t i = from; i + m <= n; ++i)
      if (startsWithNoCase(text.substr(i), pattern)) return i;
    return npos;
  }
  const FoldTable& f = folds();
  std::array<unsigned char, kMaxShift> folded{};
  for (std::size_t i = 0; i < m; ++i) folded[i] = f[at(pattern, i)];
  std::array<std::uint8_t, 256> shift;
  shift.fill(static_cast<std::uint8_t>(m));
  for (std::size_t i = 0; i + 1 < m; ++i) shift[folded[i]] = static_cast<std::uint8_t>(m - 1 - i);
  const unsigned char last = folded[m - 1];
  for (std::size_t i = from; i + m <= n;) {
    const unsigned char c = f[at(text, i + m - 1)];
    if (c == last) {
      std::size_t k = 0;
      while (k + 1 < m && f[at(text, i + k)] == folded[k]) ++k;
      if (k + 1 == m) return i;
    }
    i += shift[c];
  }
  return npos;
}

}  // namespace zol::text

#include "TextSearch.h"

#include <array>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "runtime/Cp1252.h"

namespace zol::text {
namespace {

using FoldTable = std::array<unsigned char, 256>;

struct CaseTables {
  FoldTable fold;   // each byte's folded letter
  FoldTable other;  // the byte of the same letter in the other case; the byte itself when it is no letter
};

const CaseTables& cases() {
  static const CaseTables tables = [] {
    CaseTables t{};
    for (int b = 0; b < 256; ++b) t.fold[b] = rt::foldCp1252(static_cast<unsigned char>(b));
    for (int c = 0; c < 256; ++c) {
      t.other[c] = static_cast<unsigned char>(c);
      for (int b = 0; b < 256; ++b)
        if (b != c && t.fold[b] == t.fold[c]) {
          t.other[c] = static_cast<unsigned char>(b);
          break;
        }
    }
    return t;
  }();
  return tables;
}

unsigned char at(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

#ifdef __SSE2__
int matches(const unsigned char* p, __m128i a, __m128i b) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  return _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(x, a), _mm_cmpeq_epi8(x, b)));
}
#endif

// The first byte in [p, end) that is a or b; end when there is none.
const unsigned char* findEither(const unsigned char* p, const unsigned char* end, unsigned char a, unsigned char b) {
  if (a == b) {
    const void* hit = p < end ? std::memchr(p, a, static_cast<std::size_t>(end - p)) : nullptr;
    return hit ? static_cast<const unsigned char*>(hit) : end;
  }
#ifdef __SSE2__
  const __m128i va = _mm_set1_epi8(static_cast<char>(a));
  const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
  // Four blocks at a time over the long stretches without either byte, then the block that holds the hit.
  for (; end - p >= 64; p += 64)
    if ((matches(p, va, vb) | matches(p + 16, va, vb) | matches(p + 32, va, vb) | matches(p + 48, va, vb)) != 0)
      break;
  for (; end - p >= 16; p += 16)
    if (const int mask = matches(p, va, vb); mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
#endif
  for (; p < end; ++p)
    if (*p == a || *p == b) return p;
  return end;
}

}  // namespace

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  const FoldTable& f = cases().fold;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (f[at(text, i)] != f[at(prefix, i)]) return false;
  return true;
}

// Searches for one letter of the pattern in both its cases, 64 bytes at a time, and compares the rest where it
// stands: answers run to megabytes, and the letters of the tags searched are rare in them.
std::size_t findNoCase(std::string_view text, std::string_view pattern, std::size_t from) {
  const std::size_t n = text.size();
  const std::size_t m = pattern.size();
  if (from > n || n - from < m) return npos;
  if (m == 0) return from;
  const FoldTable& f = cases().fold;
  const FoldTable& other = cases().other;
  std::size_t anchor = 0;
  while (anchor < m && other[at(pattern, anchor)] == at(pattern, anchor)) ++anchor;
  if (anchor == m) anchor = 0;
  const unsigned char a = at(pattern, anchor);
  const unsigned char b = other[a];
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + (n - m + anchor + 1);
  for (const unsigned char* q = p + from + anchor; (q = findEither(q, end, a, b)) != end; ++q) {
    const std::size_t start = static_cast<std::size_t>(q - p) - anchor;
    std::size_t k = 0;
    while (k < m && f[p[start + k]] == f[at(pattern, k)]) ++k;
    if (k == m) return start;
  }
  return npos;
}

}  // namespace zol::text

#pragma once
// Reading decimal numbers out of text: the short shape of most coordinates inline, where a file reader calls it per
// value, the rest in Convert.cpp.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {
namespace decimal {

// Digits eight bytes at a time (little-endian: the first byte is the most significant digit).
inline constexpr std::uint64_t kZeros = 0x3030303030303030u;

// 10^0 to 10^19, all that 64 bits hold.
inline constexpr auto kTens = [] {
  std::array<std::uint64_t, 20> tens{};
  std::uint64_t ten = 1;
  for (std::uint64_t& t : tens) {
    t = ten;
    ten *= 10;
  }
  return tens;
}();
inline constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// How many of the eight bytes, from the first on, are ASCII digits.
inline int leadingDigits(std::uint64_t v) {
  // A byte is a digit when its high nibble is 3 and its low nibble at most 9; a carry out of a byte only disturbs
  // the bytes after it, which do not count once it is no digit.
  const std::uint64_t other =
      ((v & 0xF0F0F0F0F0F0F0F0u) ^ kZeros) | (((v + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) ^ kZeros);
  return other == 0 ? 8 : std::countr_zero(other) / 8;
}

// The value of eight ASCII digits.
inline std::uint64_t eightDigitsValue(std::uint64_t v) {
  v -= kZeros;
  v = v * 10 + (v >> 8);
  return ((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32)) +
          ((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))) >>
         32;
}

// The value of the first n (0 to 8) of the eight bytes, all digits: the n digits moved to the end of the word,
// behind zeros. Each shift is taken in two halves, so that a whole word's shift stays defined; no branch on n.
inline std::uint64_t leadingValue(std::uint64_t v, int n) {
  const int out = 4 * (8 - n);
  const int in = 4 * n;
  return eightDigitsValue(((v << out) << out) | ((kZeros >> in) >> in));
}

// The magnitude with the sign set as a bit, without a branch: in coordinates and velocities the sign is as good
// as random.
inline double withSign(double magnitude, bool negative) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | (std::uint64_t{negative} << 63));
}

// mantissa / 10^n for 1 <= n <= 27, exactly; false in the rare case that it cannot tell the rounding.
bool dividedByPowerOfTen(std::uint64_t mantissa, int n, double& value);

// The number of 10^-f, f at most 22, with the sign; false when it cannot tell. Below 10^15 the mantissa and the
// power of ten are exact doubles, so the one rounding of the quotient gives the answer.
inline bool signedQuotient(std::uint64_t m, int f, bool negative, double& value) {
  double magnitude = 0;
  if (m < kTens[15])
    magnitude = static_cast<double>(static_cast<std::int64_t>(m)) / kExact[f];
  else if (!dividedByPowerOfTen(m, f, magnitude))
    return false;
  value = withSign(magnitude, negative);
  return true;
}

// The end of a number whose first eight digits after the point wordsDigits read: up to sixteen more in two words,
// nineteen digits in all at most, not counting a lone zero before the point.
inline std::size_t longFraction(const char* first, const char* q, std::uint64_t m, int digits, bool negative,
                                double& value) {
  std::uint64_t w[2] = {};
  std::memcpy(w, q, sizeof w);
  // How long a long number is depends on its value: the second word is counted without a branch, only when the
  // first was all digits.
  const int fa = leadingDigits(w[0]);
  const int fb = leadingDigits(w[1]) & -static_cast<int>(fa == 8);
  m = m * kTens[fa] + leadingValue(w[0], fa);
  m = m * kTens[fb] + leadingValue(w[1], fb);
  q += fa + fb;
  digits += fa + fb;
  // Past nineteen digits the mantissa may have wrapped; the long way reads them.
  if (*q == 'e' || *q == 'E' || digits > 19) return 0;
  if (!signedQuotient(m, 8 + fa + fb, negative, value)) return 0;
  return static_cast<std::size_t>(q - first);
}

// The digits of a coordinate after its sign: one to seven, maybe a point and more, and no exponent; each part read
// as whole words, without a loop over the digits, on any processor. With up to seven digits after the point, the
// mantissa stays below 2^53 and the power of ten at most 10^7, so the one rounding of the quotient gives the
// answer. 0 for any other shape.
inline std::size_t wordsDigits(const char* first, const char* q, bool negative, double& value) {
  std::uint64_t v = 0;
  std::memcpy(&v, q, sizeof v);
  const int n = leadingDigits(v);
  if (n == 0 || n == 8) return 0;
  const std::uint64_t whole = leadingValue(v, n);
  std::uint64_t m = whole;
  q += n;
  int f = 0;
  if (*q == '.') {
    std::memcpy(&v, q + 1, sizeof v);
    f = leadingDigits(v);
    m = m * kTens[f] + leadingValue(v, f);
    q += 1 + f;
    // A file's numbers are either all short or mostly long.
    if (f == 8) return longFraction(first, q, m, n - (whole == 0) + 8, negative, value);
  }
  if (*q == 'e' || *q == 'E') return 0;
  value = withSign(static_cast<double>(static_cast<std::int64_t>(m)) / kExact[f], negative);
  return static_cast<std::size_t>(q - first);
}

#if defined(__SSE2__)
// wordsDigits, out of line: where vectors read coordinates, other shapes are rare, and inlined they would crowd the
// readers' loops.
std::size_t otherDigits(const char* first, const char* q, bool negative, double& value);

// The digits of a coordinate after its sign, when they are one to six, a point and more, read sixteen bytes at once.
// Where the number ends is found first, from the bytes as they stand, as the next number's place waits for it. For
// the value, the digits before the point move one byte on, over it, so that all stand together from the second
// byte, whose place values then read the number as a whole number of 10^-(15 - digits before the point), below
// 10^15. A longer number takes up to eight digits more from the next word. Any other shape goes to otherDigits.
inline std::size_t vectorDigits(const char* first, const char* q, bool negative, double& value) {
  const __m128i zeros = _mm_set1_epi8('0');
  const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
  const __m128i digit = _mm_sub_epi8(text, zeros);
  // A bit for each byte that is no digit, and all bits past the sixteenth.
  const unsigned others =
      ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit)));
  const int n = std::countr_zero(others);
  if (n == 0 || n > 6 || q[n] != '.') return otherDigits(first, q, negative, value);
  const int end = std::countr_zero(others & (~0u << (n + 1)));
  std::uint64_t head = 0;
  std::memcpy(&head, q, sizeof head);
  const std::uint64_t integer = (std::uint64_t{1} << (8 * n)) - 1;
  const std::uint64_t joined = ((head & integer) << 8) | (head & ~((integer << 8) | 0xFF)) | '0';
  const __m128i numeral = _mm_sub_epi8(
      _mm_or_si128(_mm_and_si128(text, _mm_set_epi64x(-1, 0)), _mm_cvtsi64_si128(static_cast<long long>(joined))),
      zeros);
  // The first `end` bytes kept: a window on sixteen ones followed by sixteen zeros.
  alignas(16) static constexpr std::uint8_t kKeep[32] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                         0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const __m128i digits =
      _mm_and_si128(numeral, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeep + 16 - end)));
  // Pairs, fours and eights of digits added up with their place values.
  const __m128i pairs = _mm_add_epi16(_mm_mullo_epi16(_mm_and_si128(digits, _mm_set1_epi16(0xFF)), _mm_set1_epi16(10)),
                                      _mm_srli_epi16(digits, 8));
  const __m128i fours = _mm_madd_epi16(pairs, _mm_set1_epi32((1 << 16) | 100));
  const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set1_epi32((1 << 16) | 10000));
  std::uint64_t m = static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights)) * kTens[8] +
                    static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(eights, 4)));
  int f = 15 - n;
  const char* e = q + end;
  if (end == 16) {
    std::uint64_t more = 0;
    std::memcpy(&more, e, sizeof more);
    const int k = leadingDigits(more);
    // Past 2^64, or more digits than the word holds, the long way reads them.
    if (k == 8 || m >= kTens[19 - k]) return 0;
    m = m * kTens[k] + leadingValue(more, k);
    f += k;
    e += k;
  }
  if (*e == 'e' || *e == 'E' || !signedQuotient(m, f, negative, value)) return 0;
  return static_cast<std::size_t>(e - first);
}
#endif

// A coordinate: its sign, then its digits the given way, when the text leaves room to read them in words. 0 for any
// other shape, or for too little text.
template <std::size_t (*digits)(const char*, const char*, bool, double&)>
inline std::size_t coordinate(const char* first, const char* last, double& value) {
  const bool negative = *first == '-';
  const char* q = first + (negative || *first == '+');
  // Seven digits, the point, three words of fraction and the byte after them.
  if (last - q < 7 + 1 + 3 * 8 + 1) return 0;
  // A lone zero, the height of every player on the ground.
  if (q[0] == '0' && (q[1] == ',' || q[1] == '\r' || q[1] == '\n')) {
    value = withSign(0.0, negative);
    return static_cast<std::size_t>(q + 1 - first);
  }
  return digits(first, q, negative, value);
}

inline std::size_t wordsNumber(const char* first, const char* last, double& value) {
  return coordinate<wordsDigits>(first, last, value);
}

// The fastest way the processor has.
inline std::size_t shortNumber(const char* first, const char* last, double& value) {
#if defined(__SSE2__)
  return coordinate<vectorDigits>(first, last, value);
#else
  return wordsNumber(first, last, value);
#endif
}

}  // namespace decimal

// Every other shape scanShortDecimal reads.
std::size_t scanLongDecimal(const char* first, const char* last, double& value);

// The number at the start of [first, last) - sign, digits, fraction, exponent - read exactly as parseDouble reads it,
// when it has at most 19 digits and a small power of ten; returns the characters it used, 0 when it cannot tell
// (parseDouble then knows the answer).
inline std::size_t scanShortDecimal(const char* first, const char* last, double& value) {
  if (first != last)
    if (const std::size_t used = decimal::shortNumber(first, last, value)) return used;
  return scanLongDecimal(first, last, value);
}

}  // namespace rt

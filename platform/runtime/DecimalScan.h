#pragma once
// Reading decimal numbers out of text: the short shape of most coordinates inline, where a file reader calls it per
// value, the rest in Convert.cpp.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rt {
namespace decimal {

// Digits eight bytes at a time (little-endian: the first byte is the most significant digit).
inline constexpr std::uint64_t kZeros = 0x3030303030303030u;
inline constexpr std::uint64_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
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

// The end of a number whose first eight digits after the point shortNumber read: up to sixteen more in two words,
// nineteen digits in all at most, not counting a lone zero before the point. Up to fifteen digits the mantissa and
// the power of ten are exact doubles, so the one rounding of the quotient gives the answer.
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
  const int f = 8 + fa + fb;
  double magnitude = 0;
  if (digits <= 15)
    magnitude = static_cast<double>(static_cast<std::int64_t>(m)) / kExact[f];
  else if (!dividedByPowerOfTen(m, f, magnitude))
    return 0;
  value = withSign(magnitude, negative);
  return static_cast<std::size_t>(q - first);
}

// The shape of coordinates: a sign, one to seven digits, maybe a point and more, and no exponent; each part read as
// whole words, without a loop over the digits. With up to seven digits after the point, the mantissa stays below
// 2^53 and the power of ten at most 10^7, so the one rounding of the quotient gives the answer. 0 for any other
// shape, or for too little text to read words.
inline std::size_t shortNumber(const char* first, const char* last, double& value) {
  const bool negative = *first == '-';
  const char* q = first + (negative || *first == '+');
  // Seven digits, the point, three words of fraction and the byte after them.
  if (last - q < 7 + 1 + 3 * 8 + 1) return 0;
  // A lone zero, the height of every player on the ground.
  if (q[0] == '0' && (q[1] == ',' || q[1] == '\r' || q[1] == '\n')) {
    value = withSign(0.0, negative);
    return static_cast<std::size_t>(q + 1 - first);
  }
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

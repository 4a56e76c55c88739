#include "Convert.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "Error.h"

namespace rt {

using namespace decimal;

namespace {

template <class Int>
Int toInteger(double value) {
  const double r = roundHalfEven(value);
  // NaN fails both comparisons.
  if (!(r >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        r <= static_cast<double>(std::numeric_limits<Int>::max())))
    raise(err::Overflow);
  if constexpr (sizeof(Int) == 8) {
    // 2^63 is representable as a double but not as an int64.
    if (r >= 9223372036854775808.0) raise(err::Overflow);
  }
  return static_cast<Int>(r);
}

template <class Int>
Int narrowInteger(std::int64_t value) {
  if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) raise(err::Overflow);
  return static_cast<Int>(value);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Exact parse of a text of digits with an optional sign into an int64; false when it is not that form or too long.
bool parsePlainInteger(std::string_view t, std::int64_t& out) {
  if (t.empty() || t.size() > 18) return false;
  std::size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return false;
  std::int64_t v = 0;
  for (std::size_t k = i; k < t.size(); ++k) {
    if (!isDigit(t[k])) return false;
    v = v * 10 + (t[k] - '0');
  }
  out = t[0] == '-' ? -v : v;
  return true;
}

const char* digitsInto(const char* p, const char* end, std::uint64_t& mantissa) {
  while (end - p >= 8) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, sizeof v);
    const int n = leadingDigits(v);
    mantissa = mantissa * kTens[n] + leadingValue(v, n);
    p += n;
    if (n < 8) return p;
  }
  for (; p < end && isDigit(*p); ++p) mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
  return p;
}

// Powers of ten beyond what a double holds exactly are taken apart into powers of five and two. A power of five up
// to 5^27 fits in 64 bits, so a mantissa times it is an exact 128-bit integer, which converts with one rounding.
// Dividing by one is a multiplication by its reciprocal, cut to 128 bits: the product then lies within two units of
// its last bit below the true quotient, which settles the rounding unless the bits below the rounding bit are all
// ones, within that margin; such a text is left to the standard library.
__extension__ using Wide = unsigned __int128;

constexpr int kMaxPowerOfFive = 27;

constexpr std::uint64_t powerOfFive(int n) {
  std::uint64_t p = 1;
  for (int i = 0; i < n; ++i) p *= 5;
  return p;
}

// floor(2^(127 + bit_width(5^n)) / 5^n): the reciprocal of 5^n with its leading bit at 127.
struct Reciprocal {
  Wide value;
  int shift;
};

constexpr Reciprocal reciprocalOfFive(int n) {
  const std::uint64_t divisor = powerOfFive(n);
  const int shift = 127 + std::bit_width(divisor);
  // Long division, one bit of 2^shift at a time; the remainder stays below 5^27 < 2^63, so doubling it fits.
  std::uint64_t remainder = 1;
  Wide quotient = 0;
  for (int i = 0; i < shift; ++i) {
    remainder *= 2;
    const bool bit = remainder >= divisor;
    remainder -= bit ? divisor : 0;
    quotient = quotient * 2 + bit;
  }
  return {quotient, shift};
}

constexpr auto kReciprocals = [] {
  std::array<Reciprocal, kMaxPowerOfFive + 1> table{};
  for (int n = 1; n <= kMaxPowerOfFive; ++n) table[n] = reciprocalOfFive(n);
  return table;
}();

double timesPowerOfTen(std::uint64_t mantissa, int n) {
  const double twos = std::bit_cast<double>(static_cast<std::uint64_t>(1023 + n) << 52);
  return static_cast<double>(Wide{mantissa} * powerOfFive(n)) * twos;
}

}  // namespace

bool decimal::dividedByPowerOfTen(std::uint64_t mantissa, int n, double& value) {
  if (mantissa == 0) {
    value = 0;
    return true;
  }
  const int zeros = std::countl_zero(mantissa);
  const std::uint64_t w = mantissa << zeros;
  const Reciprocal& r = kReciprocals[static_cast<std::size_t>(n)];
  // The top 128 bits of the 192-bit product, its leading bit at 126 or 127.
  const Wide product = Wide{w} * static_cast<std::uint64_t>(r.value >> 64) +
                       ((Wide{w} * static_cast<std::uint64_t>(r.value)) >> 64);
  const auto high = static_cast<std::uint64_t>(product >> 64);
  const auto low = static_cast<std::uint64_t>(product);
  // The 53 bits kept and the rounding bit are the top 54 of the high word.
  const int cut = 9 + static_cast<int>(high >> 63);
  const std::uint64_t kept = high >> cut;
  const std::uint64_t below = high & ((std::uint64_t{1} << cut) - 1);
  // A quotient that is a double or halfway between two is a whole number in these units, and the cut product lies
  // strictly below it, by less than two: all bits below the rounding bit read as ones then, and such a product is
  // left out. Any other quotient lies inside what the kept bits name, strictly above their halfway point when the
  // rounding bit is set.
  if (low >= ~std::uint64_t{1} && below == (std::uint64_t{1} << cut) - 1) [[unlikely]]
    return false;
  // The significand's leading bit adds one to the exponent field, and a rounding that carries out of 53 bits one more.
  const std::uint64_t significand = (kept + 1) >> 1;
  const int exponent = cut + 65 + 64 - zeros - r.shift - n;
  value = std::bit_cast<double>((static_cast<std::uint64_t>(exponent + 52 + 1023 - 1) << 52) + significand);
  return true;
}

#if defined(__SSE2__)
std::size_t decimal::otherDigits(const char* first, const char* q, bool negative, double& value) {
  return wordsDigits(first, q, negative, value);
}
#endif

// Up to 2^53 with a power of ten up to 22, both factors are exact doubles and one rounding gives the answer; beyond,
// the powers of five above.
std::size_t scanLongDecimal(const char* first, const char* last, double& value) {
  if (first == last) return 0;
  const char* p = first;
  const bool negative = *p == '-';
  p += negative || *p == '+';
  std::uint64_t mantissa = 0;
  const char* const integer = p;
  p = digitsInto(p, last, mantissa);
  long digits = p - integer;
  long exponent = 0;
  if (p < last && *p == '.') {
    const char* const fraction = ++p;
    p = digitsInto(p, last, mantissa);
    exponent = fraction - p;
    digits -= exponent;
  }
  // Leading zeros count too: a longer text takes the long way, which is exact as well.
  if (digits == 0 || digits > 19) return 0;
  if (p < last && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool minus = p < last && *p == '-';
    if (p < last && (*p == '-' || *p == '+')) ++p;
    const char* const e0 = p;
    long e = 0;
    for (; p < last && isDigit(*p) && p - e0 < 4; ++p) e = e * 10 + (*p - '0');
    if (p == e0) return 0;
    exponent += minus ? -e : e;
  }
  double magnitude = 0;
  if (mantissa == 0) {
    magnitude = 0;
  } else if (mantissa <= (1ull << 53) && exponent >= -22 && exponent <= 22) {
    const double m = static_cast<double>(mantissa);
    magnitude = exponent >= 0 ? m * kExact[exponent] : m / kExact[-exponent];
  } else if (exponent >= 0 && exponent <= kMaxPowerOfFive) {
    magnitude = timesPowerOfTen(mantissa, static_cast<int>(exponent));
  } else if (exponent < 0 && exponent >= -kMaxPowerOfFive) {
    if (!dividedByPowerOfTen(mantissa, static_cast<int>(-exponent), magnitude)) return 0;
  } else {
    return 0;
  }
  value = withSign(magnitude, negative);
  return static_cast<std::size_t>(p - first);
}

namespace {

std::string upperExponent(std::string s) {
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

}  // namespace

double roundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double floor = std::floor(value);
  const double diff = value - floor;
  if (diff < 0.5) return floor;
  if (diff > 0.5) return floor + 1.0;
  return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::int16_t toInt16(double value) { return toInteger<std::int16_t>(value); }
std::int32_t toInt32(double value) { return toInteger<std::int32_t>(value); }
std::int64_t toInt64(double value) { return toInteger<std::int64_t>(value); }
std::int16_t toInt16(std::int64_t value) { return narrowInteger<std::int16_t>(value); }
std::int32_t toInt32(std::int64_t value) { return narrowInteger<std::int32_t>(value); }

float toSingle(double value) {
  if (std::isfinite(value) && std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
    raise(err::Overflow);
  return static_cast<float>(value);
}

bool isNumberText(std::string_view text) {
  const std::string_view t = trimBlanks(text);
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && isDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < t.size() && isDigit(t[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == t.size();
}

double parseDouble(std::string_view text) {
  std::string_view t = trimBlanks(text);
  double quick = 0;
  if (!t.empty() && scanShortDecimal(t.data(), t.data() + t.size(), quick) == t.size()) return quick;
  if (!isNumberText(t)) raise(err::TypeMismatch);
  const bool negative = t.front() == '-';
  if (t.front() == '+' || t.front() == '-') t.remove_prefix(1);
  double value = 0;
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec == std::errc::result_out_of_range) {
    // Too small to represent reads as zero; too large is an overflow.
    const auto e = t.find_first_of("eE");
    const bool tinyExponent = e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-';
    if (!tinyExponent) raise(err::Overflow);
    value = 0.0;
  } else if (ec != std::errc() || ptr != t.data() + t.size()) {
    raise(err::TypeMismatch);
  }
  return negative ? -value : value;
}

std::int16_t parseInt16(std::string_view text) {
  std::int64_t v = 0;
  if (parsePlainInteger(trimBlanks(text), v)) return toInt16(v);
  return toInt16(parseDouble(text));
}

std::int32_t parseInt32(std::string_view text) {
  std::int64_t v = 0;
  if (parsePlainInteger(trimBlanks(text), v)) return toInt32(v);
  return toInt32(parseDouble(text));
}

std::string formatDouble(double value) {
  char buffer[64];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return upperExponent(std::string(buffer, ec == std::errc() ? ptr : buffer));
}

std::string formatSingle(float value) {
  char buffer[64];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return upperExponent(std::string(buffer, ec == std::errc() ? ptr : buffer));
}

namespace {
template <class Float>
std::string formatPlain(Float value) {
  if (!std::isfinite(value)) return formatDouble(static_cast<double>(value));
  // The shortest fixed text of a double is at most 309 digits before the point or 327 characters after it.
  char buffer[400];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, ec == std::errc() ? ptr : buffer);
}
}  // namespace

std::string formatPlainDouble(double value) { return formatPlain(value); }
std::string formatPlainSingle(float value) { return formatPlain(value); }

std::string formatInt(std::int64_t value) {
  char buffer[32];
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? ptr : buffer);
}

}  // namespace rt

#pragma once
// Checked conversions between numbers and their locale-independent text, with the platform's errors.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "DecimalScan.h"

namespace rt {

// Rounds to the nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
double roundHalfEven(double value);

// Round half to even and check the range: 6 when the value does not fit (NaN and infinities included).
std::int16_t toInt16(double value);
std::int32_t toInt32(double value);
std::int64_t toInt64(double value);
std::int16_t toInt16(std::int64_t value);
std::int32_t toInt32(std::int64_t value);
// 6 for a finite value beyond the single range; NaN and infinities pass as they are.
float toSingle(double value);

// True when the text (without surrounding blanks) is a finite decimal number:
// optional sign, digits with an optional point and fraction (".5" and "5." too), optional exponent.
bool isNumberText(std::string_view text);

// 13 when the text is no number ("nan", "inf", hexadecimal and the empty text included), 6 when it is too large.
double parseDouble(std::string_view text);
std::int16_t parseInt16(std::string_view text);
std::int32_t parseInt32(std::string_view text);

// Shortest text that reads back bit for bit; "." as the decimal point, exponent as "1E+20", "1E-07".
std::string formatDouble(double value);
std::string formatSingle(float value);
std::string formatInt(std::int64_t value);
// Shortest text that reads back bit for bit, always in plain decimal notation ("1e20" as
// "100000000000000000000", "1e-7" as "0.0000001"); NaN and infinities as formatDouble writes them.
std::string formatPlainDouble(double value);
std::string formatPlainSingle(float value);

// Blanks (space and tab) removed from both ends; inline, as readers trim every identifier they read.
inline std::string_view trimBlanks(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace rt

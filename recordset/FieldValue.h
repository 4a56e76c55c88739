#pragma once
// How a column's type turns received texts and assigned values into typed values, and typed values into texts.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/DateTime.h"
#include "runtime/Variant.h"

namespace zol {

// The kind of value a column holds, decided by its (lower-case) type name.
enum class FieldKind : std::uint8_t { Text, Long, Int, Float, Date };
FieldKind fieldKind(std::string_view lowerType);

// The text of a value: texts unchanged, numbers in plain decimal form, dates as "yyyy-mm-dd hh:nn:ss",
// Empty as "". 94 for Null, 13 for an object.
std::string valueText(const rt::Variant& v);
// Empty, or a text equal to "".
bool isEmptyText(const rt::Variant& v);

// The typed value of v for a column of this kind; 13 when v is no number or date, 6 when out of range.
rt::Variant convertValue(FieldKind kind, const rt::Variant& v);

// The conversions of a non-empty text, shared by assigned texts (UTF-8) and received ones (Windows-1252):
// only ASCII characters occur in valid numbers and dates, so both read alike.
std::int32_t longFromText(std::string_view text);
std::int16_t intFromText(std::string_view text);
// One "." or one "," is the decimal point; no thousands separator.
double floatFromText(std::string_view text);
// "0000-00-00 00:00:00" and "0000-00-00" are the zero date.
rt::DateTime dateFromText(std::string_view text);

// The wire text of v in the form of its own kind: a float original value stays a float when the current
// value has become the empty value (a 16-bit 0), so a WHERE text still finds its row.
std::string wireText(const rt::Variant& v);
// v as an SQL literal, quoted and escaped as its kind asks.
std::string sqlLiteral(const rt::Variant& v);

}  // namespace zol

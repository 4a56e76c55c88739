/*
 * Converts column values between texts and typed variants. fieldKind turns a type name into a
 * kind, and convertValue uses that kind to choose the text parser or numeric conversion for a
 * value. In the other direction valueText gives the display form, wireText the form sent to the
 * server, and sqlLiteral adds quotes and escaping to the wire form. The functions share no state.
 */
#include "FieldValue.h"

#include <array>

#include "SqlEscape.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace zol {
namespace {

// The first 10 characters are the date-only form, which dateFromText cuts out of this constant.
constexpr std::string_view kZeroDateText = "0000-00-00 00:00:00";

// A float is formatted as a float, because widening it first would expose its binary remainder:
// 0.1f as a double is 0.10000000149.
std::string numberText(const rt::Variant& v) {
  if (const auto* f = v.getIf<float>()) return rt::formatPlainSingle(*f);
  return rt::formatPlainDouble(v.toDouble());
}

std::string dateWireText(const rt::DateTime& d) {
  return d.isZero() ? std::string(kZeroDateText) : d.fullText();
}

}  // namespace

// The comparison is exact, so "LONG" is not recognised and becomes Text, as does any unknown type
// name.
FieldKind fieldKind(std::string_view t) {
  if (t == "string") return FieldKind::Text;
  if (t == "long") return FieldKind::Long;
  if (t == "int") return FieldKind::Int;
  if (t == "double" || t == "real" || t == "single") return FieldKind::Float;
  if (t == "date" || t == "datetime" || t == "time") return FieldKind::Date;
  return FieldKind::Text;
}

std::string valueText(const rt::Variant& v) {
  switch (v.type()) {
    case rt::VarType::Integer:
    case rt::VarType::Long: return rt::formatInt(v.toInt32());
    case rt::VarType::Single:
    case rt::VarType::Double: return numberText(v);
    case rt::VarType::Date: return v.toDate().fullText();
    default: return v.toString();
  }
}

bool isEmptyText(const rt::Variant& v) {
  if (v.isEmpty()) return true;
  const auto* s = v.getIf<std::string>();
  return s && s->empty();
}

std::int32_t longFromText(std::string_view text) { return rt::parseInt32(text); }

std::int16_t intFromText(std::string_view text) { return rt::parseInt16(text); }

double floatFromText(std::string_view text) {
  // A plain number, the common case, read without trimming or looking for a decimal comma.
  double quick = 0;
  // Taken only when the scan used up the whole text; "12,5" or a text with blanks goes on to the
  // slower path.
  if (!text.empty() && rt::scanShortDecimal(text.data(), text.data() + text.size(), quick) == text.size())
    return quick;
  std::string_view t = rt::trimBlanks(text);
  const auto comma = t.find(',');
  if (comma == std::string_view::npos) return rt::parseDouble(t);
  // A second separator on either side of the comma is refused: "1,234.5" and "1.234,5" both raise,
  // while "1,234" reads as 1.234.
  if (t.find_first_of(",.", comma + 1) != std::string_view::npos || t.find('.') != std::string_view::npos)
    rt::raise(rt::err::TypeMismatch);
  std::string copy(t);
  copy[comma] = '.';
  return rt::parseDouble(copy);
}

rt::DateTime dateFromText(std::string_view text) {
  const std::string_view t = rt::trimBlanks(text);
  // Must come before the general conversion, since month 0 and day 0 are no calendar date.
  if (t == kZeroDateText || t == kZeroDateText.substr(0, 10)) return rt::DateTime();
  return rt::Variant(t).toDate();
}

rt::Variant convertValue(FieldKind kind, const rt::Variant& v) {
  // Text is settled before the empty check, so an empty value stays "" here instead of turning
  // into a number.
  if (kind == FieldKind::Text) return rt::Variant(valueText(v));
  const auto* s = v.getIf<std::string>();
  const bool empty = isEmptyText(v);
  switch (kind) {
    case FieldKind::Long:
      // Empty input gives a 16-bit 0 for each numeric kind, even where the column otherwise yields
      // a Long or Double.
      if (empty) return rt::Variant(std::int16_t{0});
      return rt::Variant(s ? longFromText(*s) : v.toInt32());
    case FieldKind::Int:
      if (empty) return rt::Variant(std::int16_t{0});
      return rt::Variant(s ? intFromText(*s) : v.toInt16());
    case FieldKind::Float:
      if (empty) return rt::Variant(std::int16_t{0});
      // A float is excluded and goes through its text below, so 0.1f becomes the double 0.1 and
      // not 0.10000000149.
      if (v.isNumber() && !v.getIf<float>()) return rt::Variant(v.toDouble());
      return rt::Variant(floatFromText(valueText(v)));
    case FieldKind::Date:
      if (empty) return rt::Variant(rt::DateTime());
      if (s) return rt::Variant(dateFromText(*s));
      return rt::Variant(v.toDate());
    case FieldKind::Text: break;
  }
  return rt::Variant(valueText(v));
}

// Differs from valueText for the zero date, which is written here as "0000-00-00 00:00:00".
std::string wireText(const rt::Variant& v) {
  switch (v.type()) {
    case rt::VarType::Single:
    case rt::VarType::Double: return numberText(v);
    case rt::VarType::Integer:
    case rt::VarType::Long: return rt::formatInt(v.toInt32());
    case rt::VarType::Date: return dateWireText(v.toDate());
    default: return valueText(v);
  }
}

// Dates are quoted without escaping, as their text holds only digits and separators; strings are
// escaped first, so O'Hara becomes 'O\'Hara'.
std::string sqlLiteral(const rt::Variant& v) {
  const std::string t = wireText(v);
  if (v.type() == rt::VarType::Date) return "'" + t + "'";
  if (v.isString()) return "'" + EscapeSQLString(t) + "'";
  return t;
}

}  // namespace zol

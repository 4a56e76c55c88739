#include "Variant.h"

#include <cmath>

#include "Convert.h"
#include "Cp1252.h"
#include "Error.h"

namespace rt {
namespace {

// Merges several lambdas into one callable, so that std::visit selects the one whose parameter
// matches the stored type.
template <class... F>
struct Overload : F... {
  using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

// Empty, dates and Booleans count as numbers here, unlike in Variant::isNumber. Null, String and
// Object do not.
bool isNumericKind(VarType t) {
  switch (t) {
    case VarType::Empty:
    case VarType::Integer:
    case VarType::Long:
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
    case VarType::Boolean: return true;
    default: return false;
  }
}

}  // namespace

VarType Variant::type() const {
  // Indexed by position in the std::variant, not by VarType value, so the order must match the
  // alternatives of v_. An int32_t is alternative 4 and yields Long, whose own number is 3.
  static constexpr VarType kTypes[] = {VarType::Empty,  VarType::Null,   VarType::Boolean,
                                       VarType::Integer, VarType::Long,   VarType::Single,
                                       VarType::Double, VarType::Date,   VarType::String,
                                       VarType::Object};
  return kTypes[v_.index()];
}

std::string Variant::typeName() const {
  switch (type()) {
    case VarType::Empty: return "Empty";
    case VarType::Null: return "Null";
    case VarType::Integer: return "Integer";
    case VarType::Long: return "Long";
    case VarType::Single: return "Single";
    case VarType::Double: return "Double";
    case VarType::Date: return "Date";
    case VarType::String: return "String";
    case VarType::Object: return "Object";
    case VarType::Boolean: return "Boolean";
  }
  return "Unknown";
}

bool Variant::isNumber() const {
  const VarType t = type();
  return t == VarType::Integer || t == VarType::Long || t == VarType::Single || t == VarType::Double;
}

// A variant holding a null pointer is still an Object, so the result may be null without an error.
// The reference points into this variant and must not outlive it or a change of its value.
const std::shared_ptr<Object>& Variant::object() const {
  const auto* o = std::get_if<std::shared_ptr<Object>>(&v_);
  if (!o) raise(err::TypeMismatch);
  return *o;
}

// True is worth -1, not 1, and Empty is worth 0. The other conversions inherit these values
// wherever they fall back on this method.
double Variant::toDouble() const {
  return std::visit(Overload{
                        [](std::monostate) { return 0.0; },
                        [](NullValue) -> double { raise(err::InvalidUseOfNull); },
                        [](bool b) { return b ? -1.0 : 0.0; },
                        [](std::int16_t i) { return static_cast<double>(i); },
                        [](std::int32_t i) { return static_cast<double>(i); },
                        [](float f) { return static_cast<double>(f); },
                        [](double d) { return d; },
                        [](const DateTime& d) { return d.oleDate(); },
                        [](const std::string& s) { return parseDouble(s); },
                        [](const std::shared_ptr<Object>&) -> double { raise(err::TypeMismatch); },
                    },
                    v_);
}

std::int16_t Variant::toInt16() const {
  if (const auto* i = std::get_if<std::int16_t>(&v_)) return *i;
  if (const auto* l = std::get_if<std::int32_t>(&v_)) return rt::toInt16(static_cast<std::int64_t>(*l));
  if (const auto* s = std::get_if<std::string>(&v_)) return parseInt16(*s);
  return rt::toInt16(toDouble());
}

std::int32_t Variant::toInt32() const {
  if (const auto* l = std::get_if<std::int32_t>(&v_)) return *l;
  if (const auto* i = std::get_if<std::int16_t>(&v_)) return *i;
  if (const auto* s = std::get_if<std::string>(&v_)) return parseInt32(*s);
  return rt::toInt32(toDouble());
}

float Variant::toSingle() const {
  if (const auto* f = std::get_if<float>(&v_)) return *f;
  return rt::toSingle(toDouble());
}

// Text is trimmed and folded before it is matched, so " TRUE " is accepted. Other text must be a
// number: "0" gives false and "2" gives true.
bool Variant::toBool() const {
  if (const auto* b = std::get_if<bool>(&v_)) return *b;
  if (const auto* s = std::get_if<std::string>(&v_)) {
    const std::string t = foldCase(trimBlanks(*s));
    if (t == "true") return true;
    if (t == "false") return false;
    return parseDouble(t) != 0.0;
  }
  return toDouble() != 0.0;
}

DateTime Variant::toDate() const {
  if (const auto* d = std::get_if<DateTime>(&v_)) return *d;
  if (const auto* s = std::get_if<std::string>(&v_)) {
    if (const auto parsed = DateTime::parse(*s)) return *parsed;
    if (isNumberText(*s)) return DateTime(parseDouble(*s));
    raise(err::TypeMismatch);
  }
  if (std::holds_alternative<bool>(v_)) raise(err::TypeMismatch);
  const double d = toDouble();
  if (!std::isfinite(d)) raise(err::Overflow);
  return DateTime(d);
}

std::string Variant::toString() const {
  return std::visit(Overload{
                        [](std::monostate) { return std::string(); },
                        [](NullValue) -> std::string { raise(err::InvalidUseOfNull); },
                        [](bool b) { return std::string(b ? "True" : "False"); },
                        [](std::int16_t i) { return formatInt(i); },
                        [](std::int32_t i) { return formatInt(i); },
                        [](float f) { return formatSingle(f); },
                        [](double d) { return formatDouble(d); },
                        [](const DateTime& d) { return d.fileText(); },
                        [](const std::string& s) { return s; },
                        [](const std::shared_ptr<Object>&) -> std::string { raise(err::TypeMismatch); },
                    },
                    v_);
}

// The Null test comes first, so Null against an object gives no result instead of an error. Empty
// beside a text acts as "", so Empty and "" are equal; two Empty values compare as 0 and 0. True
// and Integer -1 are equal as well. No text is parsed as a number: "5" against 10 gives 1, because
// text ranks above numbers.
std::optional<int> compare(const Variant& a, const Variant& b, bool textCompare) {
  if (a.isNull() || b.isNull()) return std::nullopt;
  if (a.isObject() || b.isObject()) raise(err::TypeMismatch);
  const bool an = isNumericKind(a.type());
  const bool bn = isNumericKind(b.type());
  const bool bothEmptyOrText = (a.isString() || a.isEmpty()) && (b.isString() || b.isEmpty());
  if (bothEmptyOrText && !(a.isEmpty() && b.isEmpty())) {
    const std::string x = textCompare ? foldCase(a.toString()) : a.toString();
    const std::string y = textCompare ? foldCase(b.toString()) : b.toString();
    // string::compare may return any negative or positive value, so the result is reduced to -1, 0
    // or 1.
    const int c = x.compare(y);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  if (an && bn) {
    const double x = a.toDouble();
    const double y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  // Exactly one side is a number and the other a text by now, so testing a alone settles the
  // order.
  return an ? -1 : 1;  // a number is below a text
}

}  // namespace rt

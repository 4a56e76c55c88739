#pragma once
// A value of one of the platform's variant kinds, with its checked conversions and comparisons.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "DateTime.h"

namespace rt {

// Base of the objects a variant can refer to.
class Object {
 public:
  virtual ~Object() = default;
};

// The kinds, numbered as the platform numbers them.
enum class VarType : std::uint16_t {
  Empty = 0,
  Null = 1,
  Integer = 2,
  Long = 3,
  Single = 4,
  Double = 5,
  Date = 7,
  String = 8,
  Object = 9,
  Boolean = 11,
};

struct NullValue {
  friend bool operator==(NullValue, NullValue) { return true; }
};
inline constexpr NullValue Null{};

class Variant {
 public:
  Variant() = default;
  Variant(NullValue) : v_(NullValue{}) {}
  Variant(bool b) : v_(b) {}
  Variant(std::int16_t i) : v_(i) {}
  Variant(std::int32_t i) : v_(i) {}
  Variant(float f) : v_(f) {}
  Variant(double d) : v_(d) {}
  Variant(DateTime d) : v_(d) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(std::string_view s) : v_(std::string(s)) {}
  Variant(const char* s) : v_(std::string(s)) {}
  Variant(std::shared_ptr<Object> o) : v_(std::move(o)) {}

  VarType type() const;
  // The platform's name of the kind ("Empty", "Long", "String", ...).
  std::string typeName() const;
  bool isEmpty() const { return type() == VarType::Empty; }
  bool isNull() const { return type() == VarType::Null; }
  bool isString() const { return type() == VarType::String; }
  bool isObject() const { return type() == VarType::Object; }
  // Integer, Long, Single or Double.
  bool isNumber() const;

  template <class T>
  const T* getIf() const {
    return std::get_if<T>(&v_);
  }
  const std::shared_ptr<Object>& object() const;  // 13 when the value is no object

  // Conversions: 94 for Null, 13 for a value of the wrong kind or a text that is no number, 6 when out of range.
  bool toBool() const;
  std::int16_t toInt16() const;
  std::int32_t toInt32() const;
  float toSingle() const;
  double toDouble() const;
  DateTime toDate() const;
  // Numbers in their shortest text with "."; Booleans "True"/"False"; dates "yyyy-mm-dd hh:nn:ss" (see fileText rules).
  std::string toString() const;

  // Same kind and same value (a Double 1 is not a Long 1).
  friend bool operator==(const Variant& a, const Variant& b) { return a.v_ == b.v_; }

 private:
  std::variant<std::monostate, NullValue, bool, std::int16_t, std::int32_t, float, double, DateTime, std::string,
               std::shared_ptr<Object>>
      v_;
};

// The platform's comparison of two variants: numbers (with Booleans, dates and Empty as numbers) by value,
// texts by their characters (folded when textCompare), a number below a text, Empty as 0 or "".
// No result (nullopt) when either side is Null; 13 for objects.
std::optional<int> compare(const Variant& a, const Variant& b, bool textCompare = false);

}  // namespace rt

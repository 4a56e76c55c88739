#pragma once
// One typed value of a registry key, holding its data as the platform stores it.

#include <cstdint>
#include <string>
#include <string_view>

namespace reg {

// The platform's value type numbers.
enum class ValueType : std::uint32_t { None = 0, String = 1, ExpandString = 2, Binary = 3, DWord = 4, MultiString = 7 };

struct Value {
  ValueType type = ValueType::None;
  // String types: the UTF-8 text; Binary: the raw bytes; DWord: four bytes, low byte first.
  std::string data;

  static Value string(std::string_view text) { return {ValueType::String, std::string(text)}; }
  static Value binary(std::string_view bytes) { return {ValueType::Binary, std::string(bytes)}; }
  static Value dword(std::uint32_t number);

  bool operator==(const Value&) const = default;
};

// "REG_SZ", "REG_BINARY", ... and back; an unknown name gives None.
std::string_view typeName(ValueType type);
ValueType typeFromName(std::string_view name);

}  // namespace reg

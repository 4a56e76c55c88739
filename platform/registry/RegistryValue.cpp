/*
 * Maps value types to the names stored in the hive files and back through one table, and builds
 * the bytes of a DWord.
 */
#include "RegistryValue.h"

#include <array>
#include <utility>

namespace reg {

namespace {
constexpr std::array<std::pair<ValueType, std::string_view>, 6> kTypeNames{{
    {ValueType::None, "REG_NONE"},
    {ValueType::String, "REG_SZ"},
    {ValueType::ExpandString, "REG_EXPAND_SZ"},
    {ValueType::Binary, "REG_BINARY"},
    {ValueType::DWord, "REG_DWORD"},
    {ValueType::MultiString, "REG_MULTI_SZ"},
}};
}  // namespace

// Shifts the bytes out one by one, so the order does not depend on the machine: 258 gives 02 01 00
// 00.
Value Value::dword(std::uint32_t number) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((number >> (8 * i)) & 0xFF);
  return {ValueType::DWord, bytes};
}

// A type outside the table is named like None.
std::string_view typeName(ValueType type) {
  for (const auto& [t, name] : kTypeNames)
    if (t == type) return name;
  return "REG_NONE";
}

ValueType typeFromName(std::string_view name) {
  for (const auto& [t, n] : kTypeNames)
    if (n == name) return t;
  return ValueType::None;
}

}  // namespace reg

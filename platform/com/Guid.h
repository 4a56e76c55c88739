#pragma once
// Globally unique identifiers of classes, interfaces and type libraries, in the binary layout of the object
// model and in the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace com {

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};

  friend constexpr bool operator==(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;

inline constexpr GUID IID_NULL{};

namespace detail {
constexpr int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
constexpr std::optional<std::uint32_t> hexField(std::string_view text, std::size_t at, std::size_t digits) {
  std::uint32_t v = 0;
  for (std::size_t i = 0; i < digits; ++i) {
    const int d = hexDigit(text[at + i]);
    if (d < 0) return std::nullopt;
    v = v << 4 | static_cast<std::uint32_t>(d);
  }
  return v;
}
}  // namespace detail

// The registry form with braces; hex digits in either case. None for any other text.
constexpr std::optional<GUID> parseGuid(std::string_view text) {
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  for (std::size_t dash : {9u, 14u, 19u, 24u})
    if (text[dash] != '-') return std::nullopt;
  const auto d1 = detail::hexField(text, 1, 8);
  const auto d2 = detail::hexField(text, 10, 4);
  const auto d3 = detail::hexField(text, 15, 4);
  if (!d1 || !d2 || !d3) return std::nullopt;
  GUID g{*d1, static_cast<std::uint16_t>(*d2), static_cast<std::uint16_t>(*d3), {}};
  constexpr std::size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (std::size_t i = 0; i < 8; ++i) {
    const auto b = detail::hexField(text, bytePos[i], 2);
    if (!b) return std::nullopt;
    g.Data4[i] = static_cast<std::uint8_t>(*b);
  }
  return g;
}

// For identifiers written in the source: a malformed text does not compile.
consteval GUID guid(std::string_view text) {
  const auto g = parseGuid(text);
  if (!g) throw "malformed GUID";
  return *g;
}

// The registry form, upper case.
inline std::string toString(const GUID& g) {
  constexpr char digits[] = "0123456789ABCDEF";
  std::string s = "{00000000-0000-0000-0000-000000000000}";
  auto put = [&](std::size_t at, std::uint32_t value, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) s[at + count - 1 - i] = digits[(value >> (4 * i)) & 0xF];
  };
  put(1, g.Data1, 8);
  put(10, g.Data2, 4);
  put(15, g.Data3, 4);
  constexpr std::size_t bytePos[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (std::size_t i = 0; i < 8; ++i) put(bytePos[i], g.Data4[i], 2);
  return s;
}

}  // namespace com

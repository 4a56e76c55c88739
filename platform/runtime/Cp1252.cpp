#include "Cp1252.h"

#include <array>
#include <unordered_map>

namespace rt {
namespace {

// Bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

constexpr char32_t kInvalid = 0xFFFFFFFF;

// Decodes one UTF-8 character at pos and advances pos; kInvalid (one byte consumed) when malformed.
char32_t nextCodePoint(std::string_view s, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos++]);
  if (b0 < 0x80) return b0;
  int extra = 0;
  char32_t c = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) extra = 1, c = b0 & 0x1F, min = 0x80;
  else if ((b0 & 0xF0) == 0xE0) extra = 2, c = b0 & 0x0F, min = 0x800;
  else if ((b0 & 0xF8) == 0xF0) extra = 3, c = b0 & 0x07, min = 0x10000;
  else return kInvalid;
  if (pos + extra > s.size()) return kInvalid;
  for (int k = 0; k < extra; ++k) {
    const auto b = static_cast<unsigned char>(s[pos + k]);
    if ((b & 0xC0) != 0x80) return kInvalid;
    c = (c << 6) | (b & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kInvalid;
  pos += extra;
  return c;
}

int unicodeToCp1252(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  static const std::unordered_map<char32_t, int> reverse = [] {
    std::unordered_map<char32_t, int> m;
    for (int i = 0; i < 32; ++i) m.emplace(kHigh[i], 0x80 + i);
    return m;
  }();
  const auto it = reverse.find(c);
  return it == reverse.end() ? -1 : it->second;
}

char32_t foldCodePoint(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  switch (c) {
    case 0x0160: return 0x0161;
    case 0x0152: return 0x0153;
    case 0x017D: return 0x017E;
    case 0x0178: return 0x00FF;
    default: return c;
  }
}

char32_t upperCodePoint(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  switch (c) {
    case 0x0161: return 0x0160;
    case 0x0153: return 0x0152;
    case 0x017E: return 0x017D;
    case 0x00FF: return 0x0178;
    default: return c;
  }
}

template <class Map>
std::string mapCodePoints(std::string_view utf8, Map map) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    const char32_t c = nextCodePoint(utf8, pos);
    if (c == kInvalid) out.append(utf8.substr(start, pos - start));
    else appendUtf8(out, map(c));
  }
  return out;
}

}  // namespace

char32_t cp1252ToUnicode(unsigned char byte) {
  return (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80] : byte;
}

std::string toCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t c = nextCodePoint(utf8, pos);
    const int b = c == kInvalid ? -1 : unicodeToCp1252(c);
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

std::vector<std::string> missingFromCp1252(std::string_view utf8) {
  std::vector<std::string> out;
  std::u32string seen;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = nextCodePoint(utf8, pos);
    if (c == kInvalid) c = 0xFFFD;
    else if (unicodeToCp1252(c) >= 0) continue;
    if (seen.find(c) != std::u32string::npos) continue;
    seen += c;
    appendUtf8(out.emplace_back(), c);
  }
  return out;
}

void appendFromCp1252(std::string& out, std::string_view bytes) {
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x80) out += ch;
    else appendUtf8(out, cp1252ToUnicode(b));
  }
}

std::string fromCp1252(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  appendFromCp1252(out, bytes);
  return out;
}

unsigned char foldCp1252(unsigned char byte) {
  const int b = unicodeToCp1252(foldCodePoint(cp1252ToUnicode(byte)));
  return static_cast<unsigned char>(b < 0 ? byte : b);
}

std::string foldCase(std::string_view utf8) {
  bool ascii = true;
  for (const char c : utf8) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii) {
    std::string out(utf8);
    for (char& c : out)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
  }
  return mapCodePoints(utf8, foldCodePoint);
}

bool equalsNoCase(std::string_view a, std::string_view b) { return foldCase(a) == foldCase(b); }

std::string upperCase(std::string_view utf8) { return mapCodePoints(utf8, upperCodePoint); }

}  // namespace rt

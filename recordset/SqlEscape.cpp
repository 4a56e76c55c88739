/*
 * Escapes in a single pass over the input, so a backslash added for a quote is not itself escaped
 * again.
 */
#include "SqlEscape.h"

namespace zol {

std::string EscapeSQLString(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      case '"': out += "\\\""; break;
      case '\0': out += "\\0"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace zol

/*
 * Checks EscapeSQLString row by row: quotes, backslashes and NUL gain a backslash, while line
 * breaks, percent, underscore and non-ASCII letters come through unchanged.
 */
#include <gtest/gtest.h>

#include <string>

#include "SqlEscape.h"

TEST(EscapeSQLString, BackslashesTheCharactersThatEndOrBreakALiteral) {
  using namespace std::string_literals;
  struct Row {
    const char* name;
    std::string text;
    std::string escaped;
  };
  // The NUL row needs the s suffix, since a string built from a plain literal would stop at the
  // NUL.
  const Row rows[] = {
      {"empty", "", ""},
      {"plain", "demo", "demo"},
      {"single quote", "O'Brien", "O\\'Brien"},
      {"double quote", "\"x\"", "\\\"x\\\""},
      {"backslash", "a\\b", "a\\\\b"},
      {"trailing backslash", "O'Brien\\", "O\\'Brien\\\\"},
      {"escaped quote stays escaped", "\\'", "\\\\\\'"},
      {"NUL", "x\0y"s, "x\\0y"},
      {"umlauts and euro untouched", "müller €", "müller €"},
      {"line breaks untouched", "a\r\nb", "a\r\nb"},
      {"percent and underscore untouched", "50%_", "50%_"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(zol::EscapeSQLString(row.text), row.escaped);
  }
}

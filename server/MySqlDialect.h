#pragma once
// The MySQL-flavoured SQL that the game's clients send, turned into SQLite SQL token by token.

#include <string>
#include <string_view>

namespace zolserver {

struct TranslatedSql {
  std::string text;       // the SQLite text
  std::string firstWord;  // its first word in upper case ("SELECT", "WITH", ...), empty when it starts otherwise
  bool balanced = true;   // parentheses outside literals pair up
};

// String literals in single or double quotes, with MySQL's backslash escapes and doubled quotes, become
// SQLite literals; comments ("-- ", "#", "/* */") become a blank; "--" not followed by a blank stays two minus
// signs; everything else, backquoted names included, passes unchanged. Raises a Refusal for an unterminated
// literal, name or comment, and for a NUL character anywhere.
TranslatedSql translateMySql(std::string_view mysql);

// A text as an SQLite string literal ('it''s').
std::string sqliteLiteral(std::string_view text);
// A name as an SQLite quoted identifier ("Team").
std::string sqliteIdentifier(std::string_view name);

}  // namespace zolserver

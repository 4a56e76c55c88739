/*
 * Parses a search text of one column, an equals sign and one value, and tests column values
 * against it. parse drives a Scanner that moves a single position forward through the text, and
 * whatever does not fit raises ExpressionSyntax. The type of the parsed value, text or number,
 * then decides how matches compares.
 */
#include "FindCriteria.h"

#include <cctype>

#include "DaoError.h"
#include "runtime/Convert.h"
#include "runtime/Cp1252.h"

namespace dao {
namespace {

constexpr const char* kSource = "DAO.Recordset";

[[noreturn]] void syntaxError() { raise(err::ExpressionSyntax, kSource); }

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  void skipBlanks() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
  }
  bool atEnd() const { return pos_ >= text_.size(); }
  // The zero character at the end fits no name start or expected sign, so a text that stops early
  // ends in a syntax error.
  char peek() const { return atEnd() ? '\0' : text_[pos_]; }

  // Brackets allow names with blanks, as in [Unit Price]. The name ends at the first closing
  // bracket, and an empty or unclosed pair is an error.
  std::string column() {
    if (peek() == '[') {
      const auto close = text_.find(']', pos_ + 1);
      if (close == std::string_view::npos || close == pos_ + 1) syntaxError();
      std::string name(text_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
      return name;
    }
    if (!isNameStart(peek())) syntaxError();
    const std::size_t start = pos_;
    while (!atEnd() && isNameChar(peek())) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

  void expect(char c) {
    if (peek() != c) syntaxError();
    ++pos_;
  }

  // An unquoted value runs to the next blank and must be a number as a whole, so 12abc is refused.
  rt::Variant value() {
    if (peek() == '\'') return quoted();
    const std::size_t start = pos_;
    while (!atEnd() && peek() != ' ' && peek() != '\t') ++pos_;
    const std::string_view number = text_.substr(start, pos_ - start);
    if (!rt::isNumberText(number)) syntaxError();
    return rt::parseDouble(number);
  }

 private:
  // A doubled quote stands for one, so 'it''s' yields it's. Running out of text before a closing
  // quote is an error.
  rt::Variant quoted() {
    std::string out;
    ++pos_;
    while (!atEnd()) {
      const char c = text_[pos_++];
      if (c != '\'') {
        out += c;
      } else if (peek() == '\'') {
        out += '\'';
        ++pos_;
      } else {
        return out;
      }
    }
    syntaxError();
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

}  // namespace

FindCriteria FindCriteria::parse(std::string_view text) {
  Scanner s(text);
  FindCriteria c;
  s.skipBlanks();
  c.column = s.column();
  s.skipBlanks();
  s.expect('=');
  s.skipBlanks();
  c.value = s.value();
  s.skipBlanks();
  // Leftover text is refused, so "a = 1 AND b = 2" fails instead of being searched by its first
  // half.
  if (!s.atEnd()) syntaxError();
  return c;
}

// A text criteria matches text columns alone. A numeric one also accepts a text column that reads
// as a number, so 12.5 matches the text "12.50"; other text is skipped instead of failing in the
// conversion.
bool FindCriteria::matches(const rt::Variant& columnValue) const {
  if (columnValue.isNull() || columnValue.isEmpty()) return false;
  if (value.isString()) {
    if (!columnValue.isString()) return false;
    return rt::equalsNoCase(*columnValue.getIf<std::string>(), *value.getIf<std::string>());
  }
  if (const auto* text = columnValue.getIf<std::string>()) {
    if (!rt::isNumberText(*text)) return false;
  }
  return columnValue.toDouble() == value.toDouble();
}

}  // namespace dao

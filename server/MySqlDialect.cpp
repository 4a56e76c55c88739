/*
 * Rewrites SQL text in one pass from left to right: step looks at one or two characters, hands
 * literals, quoted names and comments to a method that consumes them whole, and copies the rest.
 * These methods share pos_ and must move it forward, or the loop in run would not end. Because
 * quoted text is consumed whole, a parenthesis or comment sign inside it has no effect. Output
 * goes through emit and emitRaw, which also end the search for the first word.
 */
#include "MySqlDialect.h"

#include "Refusal.h"
#include "runtime/Cp1252.h"

namespace zolserver {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isWordChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The character a backslash escape stands for; "\%" and "\_" keep their backslash, as in MySQL.
std::string unescape(char c) {
  switch (c) {
    // The check in run sees only real NUL bytes; here the text holds a backslash and the digit 0.
    case '0': throw Refusal("NUL characters are not supported in SQL text.");
    case 'b': return "\b";
    case 'n': return "\n";
    case 'r': return "\r";
    case 't': return "\t";
    case 'Z': return "\x1A";
    case '%': return "\\%";
    case '_': return "\\_";
    default: return std::string(1, c);
  }
}

// Serves one text only, since run moves the result out. It keeps a view, so the text must outlive
// it.
class Translator {
 public:
  explicit Translator(std::string_view in) : in_(in) {}

  TranslatedSql run() {
    if (in_.find('\0') != std::string_view::npos) throw Refusal("NUL characters are not supported in SQL text.");
    while (pos_ < in_.size()) step();
    result_.balanced = result_.balanced && depth_ == 0;
    return std::move(result_);
  }

 private:
  void step() {
    const char c = in_[pos_];
    // The NUL that stands for "no next character" cannot be mistaken for input, as run has refused
    // such text.
    const char next = pos_ + 1 < in_.size() ? in_[pos_ + 1] : '\0';
    if (c == '\'' || c == '"') {
      stringLiteral(c);
    } else if (c == '`') {
      quotedName();
    } else if (c == '#') {
      lineComment();
    } else if (c == '-' && next == '-') {
      if (pos_ + 2 >= in_.size() || isBlank(in_[pos_ + 2])) {
        lineComment();
      } else {
        // SQLite starts a comment at any "--", so "5--2" must become "5- -2" to stay a
        // subtraction.
        emit("- -");  // two minus signs, as MySQL reads them
        pos_ += 2;
      }
    } else if (c == '/' && next == '*') {
      blockComment();
    } else {
      if (c == '(') ++depth_;
      // The flag is cleared as soon as the depth falls below zero, so ")(" counts as unbalanced
      // although its depth ends at 0.
      if (c == ')' && --depth_ < 0) result_.balanced = false;
      if (isWordChar(c) && !firstWordDone_) {
        std::size_t end = pos_;
        while (end < in_.size() && isWordChar(in_[end])) ++end;
        result_.firstWord = rt::upperCase(in_.substr(pos_, end - pos_));
        firstWordDone_ = true;
        emit(in_.substr(pos_, end - pos_));
        pos_ = end;
        return;
      }
      emitRaw(c);
      ++pos_;
    }
  }

  void stringLiteral(char quote) {
    std::string value;
    ++pos_;
    for (;;) {
      if (pos_ >= in_.size()) throw Refusal("Unterminated string literal in SQL text.");
      const char c = in_[pos_];
      if (c == '\\') {
        if (pos_ + 1 >= in_.size()) throw Refusal("Unterminated string literal in SQL text.");
        value += unescape(in_[pos_ + 1]);
        pos_ += 2;
      } else if (c == quote) {
        ++pos_;
        if (pos_ < in_.size() && in_[pos_] == quote) {
          value += quote;
          ++pos_;
        } else {
          break;
        }
      } else {
        value += c;
        ++pos_;
      }
    }
    // The value is decoded first and quoted anew, so 'it\'s' and "it's" both come out as 'it''s'.
    emit(sqliteLiteral(value));
  }

  void quotedName() {
    const std::size_t start = pos_;
    ++pos_;
    for (;;) {
      const std::size_t close = in_.find('`', pos_);
      if (close == std::string_view::npos) throw Refusal("Unterminated quoted name in SQL text.");
      pos_ = close + 1;
      // A doubled backquote belongs to the name, so the search goes on behind it.
      if (pos_ < in_.size() && in_[pos_] == '`') {
        ++pos_;
        continue;
      }
      break;
    }
    emit(in_.substr(start, pos_ - start));
  }

  void lineComment() {
    const std::size_t end = in_.find('\n', pos_);
    // The line break itself stays in the input and is copied by the next step.
    pos_ = end == std::string_view::npos ? in_.size() : end;
    emitRaw(' ');
  }

  void blockComment() {
    const std::size_t end = in_.find("*/", pos_ + 2);
    if (end == std::string_view::npos) throw Refusal("Unterminated comment in SQL text.");
    pos_ = end + 2;
    emitRaw(' ');
  }

  // Anything but a blank or a comment ends the search for the first word.
  void emit(std::string_view text) {
    firstWordDone_ = true;
    result_.text += text;
  }
  void emitRaw(char c) {
    if (!isBlank(c)) firstWordDone_ = true;
    result_.text += c;
  }

  std::string_view in_;
  std::size_t pos_ = 0;
  int depth_ = 0;
  bool firstWordDone_ = false;
  TranslatedSql result_;
};

// Doubling the quote is enough, since a backslash has no special meaning in SQLite literals and
// names.
std::string quoted(std::string_view text, char quote) {
  std::string out(1, quote);
  for (const char c : text) {
    out += c;
    if (c == quote) out += quote;
  }
  out += quote;
  return out;
}

}  // namespace

TranslatedSql translateMySql(std::string_view mysql) { return Translator(mysql).run(); }

std::string sqliteLiteral(std::string_view text) { return quoted(text, '\''); }

std::string sqliteIdentifier(std::string_view name) { return quoted(name, '"'); }

}  // namespace zolserver

#pragma once
// Reading the server's answers: the HTTP check, the ACK/ERR framing, tagged elements and the column list.

#include <memory>
#include <string>
#include <string_view>

class clsFields;

// The answer text of a whole answer (every byte received until the server closed): from its first "<ACK>"
// on, else from its first "<ERR>" on; without either, +2090 (no HTTP status line), +2091 (status 404) or
// +2092 (any other status, quoting the status line and the text from "fatal error" on).
std::string_view CheckHTTPResponse(std::string_view answer);

struct ResultTag {
  bool isError = false;
  std::string_view message;
  std::string_view payload;
};
// "<ACK>" message "</ACK>" payload, or "<ERR>" message "</ERR>"; +2007 when the text is neither.
ResultTag SplitResultTag(std::string_view answerText);

// The content of the element `tag` (compared without regard to case; the opening tag may carry
// attributes); +2003 when it is missing, unclosed, closed before it opens or present twice.
std::string_view GetTagContent(std::string_view text, std::string_view tag);

// The value of attribute `name` of the FIELD tag that starts at tagStart and ends with the ">" at tagEnd;
// empty when absent; +2080 when its value is not quoted.
std::string GetFieldAttribute(std::string_view name, std::string_view text, std::size_t tagStart,
                              std::size_t tagEnd);

struct QueryStructure {
  std::shared_ptr<clsFields> fields;
  std::string table;  // the single source table of all columns, or ""
};
// The columns of a QUERYSTRUCTURE content. 5 for a FIELD without "</FIELD>", 457 for a repeated name.
QueryStructure ParseQueryStructure(std::string_view content);

namespace zol {
// Raises the server's error answer: +2011 when its text begins with "session timeout" (any case), else +2008.
[[noreturn]] void raiseErrorAnswer(std::string_view message);
}  // namespace zol

/*
 * Takes a raw server answer apart in stages. CheckHTTPResponse finds where the answer text begins
 * or raises an error from the HTTP status; SplitResultTag separates the ACK or ERR message from
 * the payload; GetTagContent cuts an element out of it, and ParseQueryStructure turns the column
 * list into clsFields. The first three return views into the caller's buffer, which must outlive
 * them. Texts that are kept or shown are converted from Windows-1252.
 */
#include "WireAnswer.h"

#include "TextSearch.h"
#include "WireRequest.h"
#include "ZolErrors.h"
#include "clsFields.h"
#include "runtime/Cp1252.h"

namespace {

using zol::text::npos;

[[noreturn]] void raiseNoHttp() {
  zol::raise(zol::err::NoHttp,
             "Server response is not a valid http response. There may be technical problems - please restart the "
             "application and try again.");
}

[[noreturn]] void raiseTag(std::string_view tag, std::string_view problem) {
  zol::raise(zol::err::TagContent,
             "Cannot interpret result as <" + rt::fromCp1252(tag) + ">: " + std::string(problem));
}

// Reads the code between the first two spaces: in "HTTP/1.1 404 Not Found" they are at 8 and 12,
// giving "404". A status line without a second space counts as no HTTP response. When there is no
// line end, the whole answer is taken as the status line.
[[noreturn]] void raiseStatus(std::string_view answer) {
  const auto lineEnd = answer.find("\r\n");
  const std::string_view statusLine = zol::trimSpaces(answer.substr(0, lineEnd));
  if (statusLine.substr(0, 5) != "HTTP/") raiseNoHttp();
  const auto p1 = statusLine.find(' ', 5);
  const auto p2 = p1 == npos ? npos : statusLine.find(' ', p1 + 1);
  if (p2 == npos) raiseNoHttp();
  if (statusLine.substr(p1 + 1, p2 - p1 - 1) == "404")
    zol::raise(zol::err::FilesNotFound,
               "The required files are not located on the specified location. Please check servername and "
               "address and the path to the files' directory.");
  std::string description = "HTTP Error occurred: " + zol::quoteAnswer(statusLine);
  const auto fatal = zol::text::findNoCase(answer, "fatal error");
  if (fatal != npos) description += "\n" + zol::quoteAnswer(answer.substr(fatal));
  zol::raise(zol::err::HttpError, std::move(description));
}

}  // namespace

// The status is looked at only when neither tag occurs, so an HTTP error page that carries <ERR>
// is still handled as a server message.
std::string_view CheckHTTPResponse(std::string_view answer) {
  auto start = answer.find("<ACK>");
  if (start == npos) start = answer.find("<ERR>");
  if (start == npos) raiseStatus(answer);
  return answer.substr(start);
}

ResultTag SplitResultTag(std::string_view text) {
  ResultTag r;
  // Follows the same preference as CheckHTTPResponse: an <ACK> anywhere decides, and the text must
  // then begin with it.
  r.isError = text.find("<ACK>") == npos;
  const std::string_view open = r.isError ? "<ERR>" : "<ACK>";
  const std::string_view close = r.isError ? "</ERR>" : "</ACK>";
  if (text.substr(0, open.size()) != open)
    zol::raise(zol::err::InvalidState, "Could not parse Tag, as string does not start with '<ACK>' or '<ERR>'.");
  const auto end = text.find(close, open.size());
  if (end == npos)
    zol::raise(zol::err::InvalidState, "Could not parse Tag, as string does not end with " + std::string(close) +
                                           ": " + zol::quoteAnswer(text));
  // For "<ACK>ok</ACK>rows" the closing tag is at 7, so the message is the 2 characters from 5 and
  // the payload starts at 13.
  r.message = text.substr(open.size(), end - open.size());
  r.payload = text.substr(end + close.size());
  return r;
}

std::string_view GetTagContent(std::string_view text, std::string_view tag) {
  using zol::text::findNoCase;
  const std::string t(tag);
  const std::string open = "<" + t + ">";
  const std::string close = "</" + t + ">";
  std::size_t contentStart = npos;
  if (const auto p = findNoCase(text, open); p != npos) {
    contentStart = p + open.size();
  } else if (const auto q = findNoCase(text, "<" + t + " "); q != npos) {
    const auto gt = text.find('>', q);
    if (gt != npos) contentStart = gt + 1;
  }
  if (contentStart == npos) raiseTag(tag, "Open tag not found.");
  // Searched from the start of the text and not from the content, so that a closing tag ahead of
  // the opening one is found and reported as such.
  const auto contentEnd = findNoCase(text, close);
  if (contentEnd == npos) raiseTag(tag, "Close tag not found.");
  if (contentEnd < contentStart) raiseTag(tag, "Close tag found before start tag.");
  if (findNoCase(text, close, contentEnd + 14) != npos || findNoCase(text, open, contentStart + 13) != npos)
    raiseTag(tag, "Multiple <" + rt::fromCp1252(tag) + "> tags.");
  return text.substr(contentStart, contentEnd - contentStart);
}

std::string GetFieldAttribute(std::string_view name, std::string_view text, std::size_t tagStart,
                              std::size_t tagEnd) {
  // The leading space and the "=" make the whole name match: TYPE is not found inside SUBTYPE="x".
  const std::string key = " " + std::string(name) + "=";
  const auto at = zol::text::findNoCase(text, key, tagStart);
  if (at == npos) return {};
  const std::size_t valuePos = at + key.size();
  // The search is not limited to this tag, so a hit in a later FIELD is recognised by its position
  // and treated as absent.
  if (valuePos >= tagEnd) return {};
  if (text[valuePos] != '"')
    zol::raise(zol::err::FieldAttributes, "Cannot parse field attributes: Value without quotation.");
  auto closing = text.find('"', valuePos + 1);
  // Without a closing quote inside the tag, the value runs up to the ">".
  if (closing == npos || closing > tagEnd) closing = tagEnd;
  return rt::fromCp1252(text.substr(valuePos + 1, closing - valuePos - 1));
}

QueryStructure ParseQueryStructure(std::string_view content) {
  using zol::text::findNoCase;
  QueryStructure result{std::make_shared<clsFields>(), {}};
  bool tableSet = false;
  bool single = true;
  for (auto start = findNoCase(content, "<FIELD"); start != npos; ) {
    const auto tagEnd = zol::text::find(content, ">", start + 7);
    if (tagEnd == npos) rt::raise(rt::err::InvalidArgument);
    const auto nameEnd = findNoCase(content, "</FIELD>", tagEnd + 1);
    const std::string type = GetFieldAttribute("TYPE", content, start, tagEnd);
    std::string table = GetFieldAttribute("TABLE", content, start, tagEnd);
    std::string flags = GetFieldAttribute("FLAGS", content, start, tagEnd);
    // Checked after the attributes are read, so an unquoted attribute value is reported ahead of
    // an absent "</FIELD>".
    if (nameEnd == npos) rt::raise(rt::err::InvalidArgument);
    auto field = std::make_shared<clsField>();
    field->InitField(rt::fromCp1252(content.substr(tagEnd + 1, nameEnd - tagEnd - 1)), type, table, std::move(flags));
    result.fields->Add(std::move(field));
    // The first non-empty table name becomes the candidate. From then on a column with another
    // name, or with none, means there is no single table; columns without a table before it do not
    // count.
    if (!tableSet && !table.empty()) {
      result.table = std::move(table);
      tableSet = true;
    } else if (tableSet && table != result.table) {
      single = false;
    }
    // 8 is the length of "</FIELD>", so the search resumes right behind this element.
    start = findNoCase(content, "<FIELD", nameEnd + 8);
  }
  // Cleared only at the end, because the loop still compares later columns with the candidate.
  if (!single) result.table.clear();
  return result;
}

namespace zol {

void raiseErrorAnswer(std::string_view message) {
  const bool timeout = text::startsWithNoCase(message, "session timeout");
  raise(timeout ? err::SessionTimeout : err::ServerError, quoteAnswer(message));
}

}  // namespace zol

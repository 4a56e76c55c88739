/*
 * Turns the bytes received so far into a status and, once all of them are there, a request. The
 * blank line that ends the head is looked for first; then the request line and the header lines
 * are split off in turn, and the body is cut from the rest by its Content-Length. Nothing is kept
 * between calls, so the caller passes the whole text from its first byte each time. With a status
 * other than Complete the request may be partly filled.
 */
#include "HttpRequest.h"

#include <charconv>

#include "runtime/Cp1252.h"

namespace zolserver {
namespace {

constexpr std::string_view Crlf = "\r\n";

bool isToken(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 32 || u >= 127 || std::string_view("()<>@,;:\\\"/[]?={}").find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::string_view trimOws(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool parseRequestLine(std::string_view line, HttpRequest& request) {
  const std::size_t sp1 = line.find(' ');
  if (sp1 == std::string_view::npos) return false;
  const std::size_t sp2 = line.find(' ', sp1 + 1);
  // Exactly two blanks are allowed: "GET /a b HTTP/1.1" has three and is refused.
  if (sp2 == std::string_view::npos || line.find(' ', sp2 + 1) != std::string_view::npos) return false;
  const std::string_view method = line.substr(0, sp1);
  const std::string_view target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string_view version = line.substr(sp2 + 1);
  if (!isToken(method) || (version != "HTTP/1.1" && version != "HTTP/1.0")) return false;
  if (target.empty() || target.front() != '/') return false;
  for (const char c : target)
    if (static_cast<unsigned char>(c) <= 32 || static_cast<unsigned char>(c) == 127) return false;
  const std::size_t question = target.find('?');
  request.method = method;
  // "/a.php?x=1" gives the path "/a.php" and the query "x=1". Without a "?" the count is npos, so
  // substr takes the whole target.
  request.path = target.substr(0, question);
  if (question != std::string_view::npos) request.query = target.substr(question + 1);
  return true;
}

bool parseHeaderLine(std::string_view line, HttpRequest& request) {
  // Only the first colon separates, so "Host: a:80" keeps the value "a:80". A blank before the
  // colon makes the name fail isToken.
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos || !isToken(line.substr(0, colon))) return false;
  request.headers.push_back({std::string(line.substr(0, colon)), std::string(trimOws(line.substr(colon + 1)))});
  return true;
}

// The body length: 0 without the header, -1 for a malformed or contradictory one.
long long contentLength(const HttpRequest& request) {
  long long length = 0;
  bool seen = false;
  for (const HttpHeader& header : request.headers) {
    if (!rt::equalsNoCase(header.name, "Content-Length")) continue;
    long long value = 0;
    const char* end = header.value.data() + header.value.size();
    const auto result = std::from_chars(header.value.data(), end, value);
    // from_chars stops at the first character that is no digit, so "12x" is caught by comparing
    // the end pointer. It does accept a minus sign, hence the test for negative values.
    if (header.value.empty() || result.ec != std::errc{} || result.ptr != end || value < 0) return -1;
    // A repeated header is accepted when the numbers agree: 5 and 5 give 5, 5 and 6 give -1.
    if (seen && value != length) return -1;
    length = value;
    seen = true;
  }
  return length;
}

}  // namespace

const std::string* HttpRequest::header(std::string_view name) const {
  for (const HttpHeader& h : headers)
    if (rt::equalsNoCase(h.name, name)) return &h.value;
  return nullptr;
}

ParsedRequest parseHttpRequest(std::string_view bytes) {
  ParsedRequest parsed;
  const std::size_t headEnd = bytes.find("\r\n\r\n");
  if (headEnd == std::string_view::npos) {
    // Without this limit a head that never ends would be reported as Incomplete for ever.
    parsed.status = bytes.size() > MaxRequestHead ? RequestStatus::TooLarge : RequestStatus::Incomplete;
    return parsed;
  }
  if (headEnd > MaxRequestHead) {
    parsed.status = RequestStatus::TooLarge;
    return parsed;
  }
  std::string_view head = bytes.substr(0, headEnd);
  HttpRequest& request = parsed.request;
  // Set in advance, so that the plain early returns below report a malformed request.
  parsed.status = RequestStatus::Malformed;
  // The head was cut before its closing CRLF pair, so its last line has no CRLF; npos then means
  // "up to the end".
  const std::size_t lineEnd = head.find(Crlf);
  if (!parseRequestLine(head.substr(0, lineEnd), request)) return parsed;
  head = lineEnd == std::string_view::npos ? std::string_view{} : head.substr(lineEnd + Crlf.size());
  while (!head.empty()) {
    const std::size_t end = head.find(Crlf);
    if (!parseHeaderLine(head.substr(0, end), request)) return parsed;
    head = end == std::string_view::npos ? std::string_view{} : head.substr(end + Crlf.size());
  }
  if (request.header("Transfer-Encoding")) {
    parsed.status = RequestStatus::Unsupported;
    return parsed;
  }
  const long long length = contentLength(request);
  if (length < 0) return parsed;
  // Negative lengths are gone by now, so the cast to unsigned keeps the value.
  if (static_cast<unsigned long long>(length) > MaxRequestBody) {
    parsed.status = RequestStatus::TooLarge;
    return parsed;
  }
  // With the blank line found at 40 the body starts at 44; a length of 10 then needs 54 bytes, and
  // 50 are still Incomplete.
  const std::string_view rest = bytes.substr(headEnd + 4);
  if (rest.size() < static_cast<std::size_t>(length)) {
    parsed.status = RequestStatus::Incomplete;
    return parsed;
  }
  request.body = rest.substr(0, static_cast<std::size_t>(length));
  parsed.status = RequestStatus::Complete;
  return parsed;
}

}  // namespace zolserver

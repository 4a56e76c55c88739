/*
 * Builds the server's answers as plain byte strings, without any state. The script payloads are
 * put together from tags, with the rows of queries and inserts going through the same helper.
 * httpAnswer sets a head with the body's length before such a text, while httpHead alone serves
 * answers whose length is left open. The remaining functions make the error pages and the
 * deliberately broken answers.
 */
#include "TaggedAnswer.h"

#include "runtime/Convert.h"

namespace zolserver {
namespace {

std::string_view reasonPhrase(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    // A status outside the list still gets a phrase, so the status line keeps its three parts.
    default: return "Error";
  }
}

std::string tagged(std::string_view tag, std::string_view content) {
  std::string out;
  // The 5 counts the brackets and the slash: "ok" in ACK takes 2 + 2 * 3 + 5 = 13 bytes,
  // "<ACK>ok</ACK>".
  out.reserve(content.size() + 2 * tag.size() + 5);
  out.append("<").append(tag).append(">").append(content).append("</").append(tag).append(">");
  return out;
}

void appendRows(std::string& out, const std::vector<ResultRow>& rows) {
  out += "<QUERYDATA>";
  for (const ResultRow& row : rows) {
    out += "<DATAROW>";
    // An absent value is written as an empty VALUE, so the reader cannot tell it from an empty
    // text. The element itself must stay, as values are matched to the columns by their position.
    for (const ResultValue& value : row) out.append("<VALUE>").append(value.value_or("")).append("</VALUE>");
    out += "</DATAROW>";
  }
  out += "</QUERYDATA>";
}

}  // namespace

std::string ackAnswer(std::string_view message) { return tagged("ACK", message); }

std::string errAnswer(std::string_view message) { return tagged("ERR", message); }

std::string queryResultPayload(const ResultSet& result) {
  std::string out = "<QUERYRESULT><QUERYSTRUCTURE>";
  for (const ResultColumn& column : result.columns) {
    out.append("<FIELD TYPE=\"").append(column.type).append("\" TABLE=\"").append(column.table);
    out.append("\" FLAGS=\"").append(column.flags).append("\">").append(column.name).append("</FIELD>");
  }
  out += "</QUERYSTRUCTURE>";
  appendRows(out, result.rows);
  out += "</QUERYRESULT>";
  return out;
}

std::string insertResultPayload(const std::vector<ResultRow>& rows) {
  std::string out = "<INSERTRESULT>";
  appendRows(out, rows);
  out += "</INSERTRESULT>";
  return out;
}

std::string httpHead(int status, std::optional<std::size_t> contentLength, Closing closing) {
  std::string out = "HTTP/1.1 " + rt::formatInt(status) + " ";
  out.append(reasonPhrase(status)).append("\r\n");
  out += "Content-Type: text/html; charset=windows-1252\r\n";
  // HTTP requires a 405 answer to name the methods that are allowed.
  if (status == 405) out += "Allow: GET, POST\r\n";
  // A length of 0 is still written; only an absent one leaves the header out.
  if (contentLength) out += "Content-Length: " + rt::formatInt(static_cast<std::int64_t>(*contentLength)) + "\r\n";
  out += closing == Closing::Close ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
  out += "\r\n";
  return out;
}

std::string httpAnswer(int status, std::string_view body, Closing closing) {
  // The length is counted in bytes, so the body must already be in its final encoding.
  return httpHead(status, body.size(), closing).append(body);
}

std::string errorPage(int status) {
  const std::string title = rt::formatInt(status) + " " + std::string(reasonPhrase(status));
  return "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1></body></html>\n";
}

std::string phpFatalErrorPage(std::string_view script) {
  return "<br />\n<b>Fatal error</b>:  Uncaught Error: Call to undefined function mysql_connect() in "
         "/var/www/zol/" +
         std::string(script) + ":12\nStack trace:\n#0 {main}\n  thrown in <b>/var/www/zol/" + std::string(script) +
         "</b> on line <b>12</b><br />\n";
}

std::string garbageAnswer() {
  using namespace std::string_view_literals;
  // The sv literal keeps its length. Built from a plain literal, the string would end at the first
  // zero byte, after 3 bytes.
  return std::string("\x16\x03\x01\x00\x2a\x02\x00\x00\x26\x03\x03 not a web server\r\n"sv);
}

std::size_t headLength(std::string_view answer) {
  const std::size_t end = answer.find("\r\n\r\n");
  // The 4 takes in the empty line: "HTTP/1.1 200 OK" followed by it is found at 15 and gives 19.
  return end == std::string_view::npos ? answer.size() : end + 4;
}

}  // namespace zolserver

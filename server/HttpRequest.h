#pragma once
// One HTTP/1.x request as it arrives on a connection, read from the raw bytes received so far.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zolserver {

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpRequest {
  std::string method;  // "GET", "POST", ...
  std::string path;    // the target up to "?"
  std::string query;   // the target after "?", without it
  std::vector<HttpHeader> headers;
  std::string body;

  // The value of the first header of that name (case ignored), or nothing.
  const std::string* header(std::string_view name) const;
};

enum class RequestStatus {
  Incomplete,   // more bytes are needed
  Complete,     // the request (with its body) is there
  Malformed,    // 400
  TooLarge,     // 413: the head or the body exceeds the limits below
  Unsupported,  // 501: a transfer coding
};

struct ParsedRequest {
  RequestStatus status = RequestStatus::Incomplete;
  HttpRequest request;  // filled when Complete
};

// Limits: the head (request line and headers) may hold a query text of 32,767 characters, each encoded in three.
inline constexpr std::size_t MaxRequestHead = 256 * 1024;
inline constexpr std::size_t MaxRequestBody = 8 * 1024 * 1024;

// Reads the bytes received so far; bytes after the body are ignored.
ParsedRequest parseHttpRequest(std::string_view bytes);

}  // namespace zolserver

#pragma once
// The texts the server answers with: the tagged answers of the scripts and their HTTP framing.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ResultSet.h"

namespace zolserver {

// "<ACK>" message "</ACK>" and "<ERR>" message "</ERR>"; nothing inside is escaped, as the clients unescape nothing.
std::string ackAnswer(std::string_view message);
std::string errAnswer(std::string_view message);
// "<QUERYRESULT><QUERYSTRUCTURE>" FIELDs "</QUERYSTRUCTURE><QUERYDATA>" DATAROWs "</QUERYDATA></QUERYRESULT>".
std::string queryResultPayload(const ResultSet& result);
// "<INSERTRESULT><QUERYDATA>" DATAROWs "</QUERYDATA></INSERTRESULT>".
std::string insertResultPayload(const std::vector<ResultRow>& rows);

enum class Closing { Close, KeepAlive };

// Status line, headers and body; the body is sent as the bytes given.
std::string httpAnswer(int status, std::string_view body, Closing closing = Closing::Close);
// Status line and headers with the empty line; without a length the body lasts until the connection closes.
std::string httpHead(int status, std::optional<std::size_t> contentLength, Closing closing);
// A short HTML page for an HTTP error status.
std::string errorPage(int status);
// What a PHP script prints when it dies of a fatal error.
std::string phpFatalErrorPage(std::string_view script);
// Bytes that no HTTP client can take for an answer.
std::string garbageAnswer();
// The length of the status line and headers, with the empty line; the whole text when it has no empty line.
std::size_t headLength(std::string_view answer);

}  // namespace zolserver

#pragma once
// The requests to the five server scripts: address split, URL encoding, WHERE text and the request bytes.

#include <cstdint>
#include <string>
#include <string_view>

class clsFields;

// The address without a leading "http://", up to its first "/" (all of it without one).
std::string ExtractHost(std::string_view address);
// The address without a leading "http://", from its first "/" on; "/" without one.
std::string ExtractPath(std::string_view address);
// Digits and ASCII letters stay, every other byte of the Windows-1252 text becomes "%XX".
// 6 for a text of more than 32,767 characters.
std::string URLEncode(std::string_view text);
// The key columns' original values as "Name=value AND ..." (non-key columns before the first key count too).
std::string BuildWhereCondition(const clsFields& fields);

namespace zol {

// Where the requests go. Decided once per session.
struct ServerAddress {
  std::string host;      // as the Host header carries it ("name" or "name:port")
  std::string hostName;  // what the socket resolves
  std::uint16_t port = 80;
  std::string path;      // always ends with "/"
};

// 5 when the address holds blanks or control characters or a bad port ("name:port", 1 to 65535).
ServerAddress parseServerAddress(std::string_view address);

// 5 when the identifier holds characters that would change a request (blank, controls, & # ? %).
void checkSessionId(std::string_view session);

// Request bytes (Windows-1252). Errors: the URL encoding limit (6), an unusable session identifier (5),
// a value holding one of the answer's own tags (5).
std::string sessionRequest(const ServerAddress& to, std::string_view dbName, std::string_view user,
                           std::string_view password);
// `encodedQuery` is URLEncode of the trimmed SQL text.
std::string queryRequest(const ServerAddress& to, std::string_view session, std::string_view encodedQuery);
std::string insertRequest(const ServerAddress& to, std::string_view session, std::string_view table,
                          const clsFields& fields);
std::string updateRequest(const ServerAddress& to, std::string_view session, std::string_view table,
                          const clsFields& fields);
std::string deleteRequest(const ServerAddress& to, std::string_view session, std::string_view table,
                          const clsFields& fields);

// Spaces removed from both ends (tabs stay, as the platform's trimming does).
std::string_view trimSpaces(std::string_view text);

}  // namespace zol

/*
 * Builds the complete HTTP/1.1 requests for the server's scripts, from address and session to the
 * encoded body. parseServerAddress prepares the target once; the request functions then join the
 * session parameter, table, column values and WHERE condition, and getRequest or postRequest puts
 * the headers around them. Queries travel in the URL of a GET, while logins and record changes go
 * in a POST body. Text is UTF-8 on the way in and Windows-1252 on the wire. Values that cannot be
 * sent raise an error before a request exists.
 */
#include "WireRequest.h"

#include <charconv>
#include <vector>

#include "TextSearch.h"
#include "ZolErrors.h"
#include "clsFields.h"
#include "runtime/Convert.h"
#include "runtime/Cp1252.h"

namespace {

// Counted in code page bytes before encoding; the encoded text can reach three times that, 98301
// characters.
constexpr std::size_t kMaxEncodedLength = 32767;

std::string_view withoutScheme(std::string_view address) {
  constexpr std::string_view scheme = "http://";
  return zol::text::startsWithNoCase(address, scheme) ? address.substr(scheme.size()) : address;
}

// Compares ASCII ranges directly, so the result does not depend on the locale and accented letters
// are encoded.
bool isAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool isPlainName(std::string_view name) {
  for (const char c : name)
    if (!isAlnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

// Column names go as they are when that cannot change the body; otherwise encoded.
std::string columnParameter(std::string_view name) { return isPlainName(name) ? std::string(name) : URLEncode(name); }

// The same three type names that fieldKind maps to Float.
bool isFloatType(const std::string& type) { return type == "double" || type == "single" || type == "real"; }

struct TagPattern {
  std::string text;
  bool exactCase;
};

// Every tag the answers' reader looks for: the framing and row tags in exact case, the element tags in any
// case and their opening tags also with attributes ("<QUERYDATA ").
const std::vector<TagPattern>& answerTags() {
  static const std::vector<TagPattern> patterns = [] {
    std::vector<TagPattern> out;
    for (const std::string name : {"ACK", "ERR", "DATAROW", "VALUE"}) {
      out.push_back({"<" + name + ">", true});
      out.push_back({"</" + name + ">", true});
    }
    for (const std::string name : {"QUERYRESULT", "QUERYSTRUCTURE", "QUERYDATA", "INSERTRESULT", "FIELD"}) {
      out.push_back({"<" + name + ">", false});
      out.push_back({"</" + name + ">", false});
      out.push_back({"<" + name + " ", false});
    }
    return out;
  }();
  return patterns;
}

// The first tag of the answers in a value, as the value writes it ("" when it holds none).
std::string_view answerTagIn(std::string_view value) {
  // npos is the largest value, so a tag that was not found never counts as earlier than the one
  // held.
  std::size_t first = zol::text::npos;
  std::size_t length = 0;
  for (const TagPattern& tag : answerTags()) {
    const auto at = tag.exactCase ? value.find(tag.text) : zol::text::findNoCase(value, tag.text);
    if (at < first) {
      first = at;
      // The attribute form is searched with its trailing space, which is left out of the result:
      // "a <field x" yields "<field".
      length = tag.text.back() == ' ' ? tag.text.size() - 1 : tag.text.size();
    }
  }
  return first == zol::text::npos ? std::string_view() : value.substr(first, length);
}

// A stored value holding such a tag would make every later answer that carries its row unreadable.
void checkSendable(const clsField& field, std::string_view value) {
  const std::string_view tag = answerTagIn(value);
  if (!tag.empty())
    rt::raise(rt::err::InvalidArgument, zol::Source,
              "The value of field " + field.Name() + " cannot be sent: it contains the tag " + std::string(tag) + ".");
}

std::string getRequest(const zol::ServerAddress& to, const std::string& target) {
  // The path is already in the code page from parseServerAddress, whereas the host is converted
  // here. "Connection: close" makes the server end the answer by closing, which is how the reader
  // knows it is complete.
  return "GET " + to.path + target + " HTTP/1.1\r\nHost: " + rt::toCp1252(to.host) +
         "\r\nAccept: */*\r\nConnection: close\r\n\r\n";
}

std::string postRequest(const zol::ServerAddress& to, std::string_view script, const std::string& body) {
  return "POST " + to.path + std::string(script) + " HTTP/1.1\r\nHost: " + rt::toCp1252(to.host) +
         "\r\nAccept: */*\r\nConnection: close\r\nContent-Type: application/x-www-form-urlencoded\r\n"
         "Content-Length: " +
         rt::formatInt(static_cast<std::int64_t>(body.size())) + "\r\n\r\n" + body;
}

std::string sessionParameter(std::string_view session) {
  // The identifier is sent without percent-encoding, so it must pass this check before it is
  // joined to the request.
  zol::checkSessionId(session);
  return "zol_sess=" + rt::toCp1252(session);
}

std::string columnValues(const clsFields& fields) {
  std::string body;
  for (const auto& field : fields) {
    const std::string value = field->GetValueText(false);
    checkSendable(*field, value);
    // Each pair begins with "&" because the callers put this text behind writeStart.
    body += "&" + columnParameter(field->Name()) + "=" + URLEncode(value);
  }
  return body;
}

std::string writeStart(std::string_view session, std::string_view table) {
  return sessionParameter(session) + "&table=" + URLEncode(table);
}

bool hasUnsafeAddressCharacter(std::string_view text) {
  // A space or line break would end the request line or the Host header early. The cast keeps
  // bytes above 0x7F from comparing as negative.
  for (const char c : text)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

std::string ExtractHost(std::string_view address) {
  const std::string_view a = withoutScheme(address);
  return std::string(a.substr(0, a.find('/')));
}

std::string ExtractPath(std::string_view address) {
  const std::string_view a = withoutScheme(address);
  const auto slash = a.find('/');
  return slash == std::string_view::npos ? std::string("/") : std::string(a.substr(slash));
}

// Everything but ASCII letters and digits is encoded, "_" included: "a b_" becomes "a%20b%5F", and
// é, a single code page byte, becomes "%E9".
std::string URLEncode(std::string_view text) {
  const std::string bytes = rt::toCp1252(text);
  if (bytes.size() > kMaxEncodedLength) rt::raise(rt::err::Overflow);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 3);
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (isAlnum(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string BuildWhereCondition(const clsFields& fields) {
  std::string where;
  bool keySeen = false;
  for (const auto& field : fields) {
    // Once a key column has been seen, only key columns are added. With the key id in front, the
    // condition is just "id=7"; in a table without a key, all columns are joined with AND.
    if (!field->IsPrimaryKey() && keySeen) continue;
    keySeen = keySeen || field->IsPrimaryKey();
    if (!where.empty()) where += " AND ";
    // CONCAT of a single column gives its text form, so a floating-point column is not matched by
    // its raw binary value.
    const std::string column = isFloatType(field->FieldType()) ? "CONCAT(" + field->Name() + ")" : field->Name();
    where += column + "=" + field->GetSQLValue(true);
  }
  return where;
}

namespace zol {

// Removes spaces only; tabs and line breaks stay.
std::string_view trimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

ServerAddress parseServerAddress(std::string_view address) {
  ServerAddress a;
  a.host = ExtractHost(address);
  a.path = ExtractPath(address);
  // ExtractPath returns at least "/", so back() is valid. The closing slash is needed because
  // script names are appended directly.
  if (a.path.back() != '/') a.path += '/';
  a.path = rt::toCp1252(a.path);
  a.hostName = a.host;
  const auto colon = a.host.rfind(':');
  bool valid = !a.host.empty() && !hasUnsafeAddressCharacter(a.host) && !hasUnsafeAddressCharacter(a.path);
  // Without a colon, port keeps the default of ServerAddress.
  if (valid && colon != std::string::npos) {
    const std::string_view digits = std::string_view(a.host).substr(colon + 1);
    unsigned port = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // The end check refuses trailing characters as in "80x", and ec refuses an empty or
    // overflowing number. The narrowing cast below may cut an invalid port, but the function
    // raises before returning it.
    valid = ec == std::errc() && end == digits.data() + digits.size() && port >= 1 && port <= 65535;
    a.port = static_cast<std::uint16_t>(port);
    a.hostName = a.host.substr(0, colon);
    valid = valid && !a.hostName.empty();
  }
  if (!valid) rt::raise(rt::err::InvalidArgument, Source, "Invalid server address: " + std::string(address));
  return a;
}

// "&" would start another parameter, "#" would cut off the URL and "%" would read as an encoded
// byte. An empty identifier passes.
void checkSessionId(std::string_view session) {
  for (const char ch : session) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F || ch == '&' || ch == '#' || ch == '?' || ch == '%')
      rt::raise(rt::err::InvalidArgument, Source,
                "The session identifier of the server contains characters that are not allowed in a request.");
  }
}

std::string sessionRequest(const ServerAddress& to, std::string_view dbName, std::string_view user,
                           std::string_view password) {
  return postRequest(to, "SetSession.php",
                     "db_name=" + URLEncode(dbName) + "&user=" + URLEncode(user) + "&pass=" + URLEncode(password));
}

// The query must already be encoded by the caller; it is put into the URL unchanged.
std::string queryRequest(const ServerAddress& to, std::string_view session, std::string_view encodedQuery) {
  return getRequest(to, "ExecuteQuery.php?" + sessionParameter(session) + "&query=" + std::string(encodedQuery));
}

std::string insertRequest(const ServerAddress& to, std::string_view session, std::string_view table,
                          const clsFields& fields) {
  return postRequest(to, "InsertRecord.php", writeStart(session, table) + columnValues(fields));
}

std::string updateRequest(const ServerAddress& to, std::string_view session, std::string_view table,
                          const clsFields& fields) {
  // New values and condition come from the same fields. The condition is encoded as a whole, since
  // its "=" and spaces would otherwise break up the body, and it falls under the length limit of
  // URLEncode.
  return postRequest(to, "UpdateRecord.php",
                     writeStart(session, table) + columnValues(fields) +
                         "&SQL_WHERE_CONDITION=" + URLEncode(BuildWhereCondition(fields)));
}

// Sends no column values, so the check for answer tags in values does not run here.
std::string deleteRequest(const ServerAddress& to, std::string_view session, std::string_view table,
                          const clsFields& fields) {
  return postRequest(to, "DeleteRecord.php",
                     writeStart(session, table) + "&SQL_WHERE_CONDITION=" + URLEncode(BuildWhereCondition(fields)));
}

}  // namespace zol

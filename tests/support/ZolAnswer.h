#pragma once
// Builds the server's tagged answer texts for tests and benchmarks of the record-set component.

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct AnswerColumn {
  AnswerColumn(std::string n, std::string ty = "string", std::string ta = "T", std::string f = "")
      : name(std::move(n)), type(std::move(ty)), table(std::move(ta)), flags(std::move(f)) {}
  std::string name;
  std::string type;
  std::string table;
  std::string flags;
};

inline std::string fieldTag(const AnswerColumn& c) {
  return "<FIELD TYPE=\"" + c.type + "\" TABLE=\"" + c.table + "\" FLAGS=\"" + c.flags + "\">" + c.name + "</FIELD>";
}

inline std::string dataRow(const std::vector<std::string>& values) {
  std::string row = "<DATAROW>";
  for (const auto& v : values) row += "<VALUE>" + v + "</VALUE>";
  return row + "</DATAROW>";
}

inline std::string queryData(const std::vector<std::vector<std::string>>& rows) {
  std::string data = "<QUERYDATA>";
  for (const auto& r : rows) data += dataRow(r);
  return data + "</QUERYDATA>";
}

// The QUERYRESULT element of a query answer (what follows "</ACK>").
inline std::string queryResult(const std::vector<AnswerColumn>& columns,
                               const std::vector<std::vector<std::string>>& rows) {
  std::string s = "<QUERYRESULT><QUERYSTRUCTURE>";
  for (const auto& c : columns) s += fieldTag(c);
  return s + "</QUERYSTRUCTURE>" + queryData(rows) + "</QUERYRESULT>";
}

// A whole HTTP answer as the server sends it, from the status line to the last byte.
inline std::string httpAnswer(const std::string& body, const std::string& status = "HTTP/1.1 200 OK") {
  return status + "\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace testing_support

#pragma once
// The columns and rows of a query as the answer describes them.

#include <optional>
#include <string>
#include <vector>

namespace zolserver {

struct ResultColumn {
  std::string name;
  std::string type;   // "long", "int", "double", "string", "datetime", ...
  std::string table;  // the source table, empty for a computed column
  std::string flags;  // "not_null primary_key", ...
};

// A value's wire text; nothing for NULL.
using ResultValue = std::optional<std::string>;
using ResultRow = std::vector<ResultValue>;

struct ResultSet {
  std::vector<ResultColumn> columns;
  std::vector<ResultRow> rows;
};

}  // namespace zolserver

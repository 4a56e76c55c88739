#pragma once
// The game's remote tables in an SQLite file, reached only as the five scripts allow: one SELECT per query,
// writes of single rows with bound values, and the login data kept where no query can read it.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FormFields.h"
#include "PasswordHash.h"
#include "ResultSet.h"
#include "Sqlite.h"

namespace zolserver {

enum class ColumnKind { Integer, Real, Text };

struct ColumnInfo {
  std::string name;
  std::string wireType;  // the answer's TYPE; empty when the declared type says nothing
  ColumnKind kind = ColumnKind::Text;
  bool notNull = false;
  bool primaryKey = false;
};

struct TableInfo {
  std::string name;
  std::vector<ColumnInfo> columns;
  // The column of that name (case ignored), or nothing.
  const ColumnInfo* column(std::string_view name) const;
};

class Database {
 public:
  // Opens an existing database file made by createDatabase: 53 when it is missing, 75 when it cannot be opened
  // or lacks the server's login table.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // A statement that runs longer is stopped and refused.
  void setStatementTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }

  // Runs one SELECT statement in the client's dialect. Refusal for anything else, or when the engine fails.
  ResultSet query(std::string_view sql);
  // Inserts one row and returns it as stored, its values in the order of the given columns.
  ResultRow insert(std::string_view table, const std::vector<FormField>& values);
  // Changes or deletes the one row that the condition (client dialect) matches; Refusal when it matches
  // none or more than one, and then nothing changes.
  void update(std::string_view table, const std::vector<FormField>& values, std::string_view condition);
  void remove(std::string_view table, std::string_view condition);

  std::optional<PasswordHash> passwordHash(std::string_view user);
  void setPasswordHash(std::string_view user, const PasswordHash& hash);

  // The tables that queries and writes may reach.
  const std::vector<TableInfo>& tables() const { return tables_; }

  enum class Mode { Internal, Query, Write };

 private:
  struct Access {
    Mode mode = Mode::Internal;
    std::string table;  // Write: the one table it may change
    int action = 0;     // Write: the one kind of change
  };
  class AccessScope;

  static int authorize(void* self, int action, const char* a, const char* b, const char* db, const char* trigger);
  static int progress(void* self);

  void loadSchema();
  bool isGameTable(std::string_view name) const;
  const TableInfo& table(std::string_view name) const;
  void bindValue(Statement& statement, int index, const ColumnInfo& column, const std::string& value);
  void changeOneRow(const TableInfo& table, int action, const std::string& sql,
                    const std::vector<std::pair<const ColumnInfo*, const std::string*>>& values);

  SqliteConnection connection_;
  std::vector<TableInfo> tables_;
  Access access_;
  std::chrono::milliseconds timeLimit_{10000};
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
};

}  // namespace zolserver

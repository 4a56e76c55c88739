#pragma once
// Small owners of an SQLite connection and of a prepared statement.

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zolserver {

class SqliteConnection {
 public:
  // Opens the file (creating it only when asked); raises rt::Error 53 for a missing file, 75 otherwise.
  SqliteConnection(const std::string& path, bool create);
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  sqlite3* get() const { return db_; }
  // Runs SQL text of any number of statements; raises rt::Error 75 with the engine's message.
  void execScript(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

// One prepared statement; failures of the engine raise a Refusal with its message.
class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  sqlite3_stmt* get() const { return stmt_; }
  // What follows the first statement of the text.
  std::string_view tail() const { return tail_; }
  // True while it yields a row.
  bool step();

  void bindNull(int index);
  void bindText(int index, std::string_view text);
  void bindInt64(int index, std::int64_t value);
  void bindDouble(int index, double value);

 private:
  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
  std::string_view tail_;
};

// A write transaction that is rolled back unless committed.
class Transaction {
 public:
  explicit Transaction(sqlite3* db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit();

 private:
  sqlite3* db_;
  bool open_ = true;
};

}  // namespace zolserver

#pragma once
// A local database: a SQLite file (in place of the original's database file) or an ODBC data source, with
// record sets, statements and nested transactions. Values always travel as bound parameters.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Variant.h"

namespace dao {

class Recordset;

// Record-set types and options, numbered as the original engine numbers them.
inline constexpr int dbOpenTable = 1;
inline constexpr int dbOpenDynaset = 2;  // searchable and updatable: the default
inline constexpr int dbOpenSnapshot = 4;  // searchable, read-only
inline constexpr int dbOpenForwardOnly = 8;  // read-only, MoveNext only
inline constexpr int dbReadOnly = 4;
inline constexpr int dbForwardOnly = 256;

// Values for the `?` placeholders of a statement, in order.
using Params = std::vector<rt::Variant>;

// The rows of one query, as the record sets hold them.
struct ResultRows {
  std::vector<std::string> columns;
  std::vector<std::vector<rt::Variant>> rows;
};

class Database : public std::enable_shared_from_this<Database> {
  struct PassKey {};

 public:
  // 3024 when the file does not exist, 3343 when it is no database.
  static std::shared_ptr<Database> openFile(const std::string& path);
  // A new, empty database file; 3204 when the file exists already.
  static std::shared_ptr<Database> createFile(const std::string& path);
  // An ODBC data source: the connect text as given ("DSN=Name;...", a leading "ODBC;" dropped), or "DSN=" + name
  // when it is empty. 3146 with the driver's message when the connection fails.
  static std::shared_ptr<Database> openOdbc(const std::string& name, const std::string& connect = {});

  Database(PassKey, std::string name, bool odbc);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  const std::string& Name() const { return name_; }
  bool isOdbc() const { return odbc_; }

  // Runs the query and holds its rows. `type` is one of the dbOpen constants, `options` dbReadOnly and/or
  // dbForwardOnly.
  std::unique_ptr<Recordset> OpenRecordset(const std::string& sql, const Params& params = {},
                                           int type = dbOpenDynaset, int options = 0);
  // Runs a statement that returns no rows; it either succeeds whole or fails whole.
  void Execute(const std::string& sql, const Params& params = {});

  // Transactions nest; an inner roll-back undoes only its own work. Every commit of the outermost level is
  // written through to the disk before it returns. 3034 for a commit or roll-back outside a transaction.
  void BeginTrans();
  void CommitTrans();
  void Rollback();
  int transactionLevel() const { return level_; }

  // Rolls back an open transaction. Record sets opened before keep their rows but can no longer change any.
  void Close();

  // Used by the record sets.
  ResultRows query(const std::string& sql, const Params& params);
  // The number of rows the statement changed.
  int change(const std::string& sql, const Params& params);
  // The engine's own number of the row the last insert added, when it has one.
  std::optional<std::int64_t> lastInsertId() const;
  std::string quoteName(const std::string& name) const;
  // The columns of the table's primary key; empty when it has none.
  const std::vector<std::string>& primaryKey(const std::string& table);

 private:
  struct Connection;
  void checkOpen() const;
  void run(const std::string& sql);

  std::string name_;
  bool odbc_;
  int level_ = 0;
  std::unique_ptr<Connection> conn_;
};

}  // namespace dao

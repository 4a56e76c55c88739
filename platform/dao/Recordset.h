#pragma once
// The rows of one query held in memory, with a current row, finding, and changes written back to the table the
// query reads (rows identified by the table's primary key).

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Database.h"
#include "Field.h"
#include "runtime/Variant.h"

namespace dao {

class Recordset {
 public:
  Recordset(std::shared_ptr<Database> db, const std::string& sql, ResultRows result, int type, int options);
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  // The query text (its first 256 characters), as the engine names a record set opened from SQL.
  const std::string& Name() const { return name_; }
  bool Updatable() const { return !table_.empty(); }

  bool Eof() const;
  bool Bof() const;
  // 3021 past either end; MovePrevious, MoveFirst and MoveLast are refused (3251) on a forward-only record set.
  void MoveNext();
  void MovePrevious();
  void MoveFirst();
  void MoveLast();

  int FieldCount() const { return static_cast<int>(fields_.size()); }
  // By name without regard to case, or by number from 0; 3265 for a column the record set lacks.
  Field& Fields(std::string_view name);
  Field& Fields(int index);

  // Moves to the first row that meets a criteria text `column = value`; NoMatch tells when there is none, and the
  // current row then stays where it was. 3251 on a forward-only record set.
  void FindFirst(std::string_view criteria);
  bool NoMatch() const { return noMatch_; }

  // The edit cycle: 3027 on a read-only record set (or one whose rows the table's key cannot identify). A row
  // added joins the end of the record set as the table holds it, unless its key is one the engine numbered and
  // the data source does not tell (ODBC): then it is only in the table.
  void AddNew();
  void Edit();
  void Update();
  void Delete();
  void Close();

 private:
  friend class Field;
  enum class Mode { Browse, Editing, Adding };
  struct Row {
    std::vector<rt::Variant> values;
    bool deleted = false;
  };

  void checkOpen() const;
  void checkScrollable() const;
  void checkUpdatable() const;
  const Row& currentRow() const;
  std::ptrdiff_t nextLive(std::ptrdiff_t from, int step) const;
  void moveTo(std::ptrdiff_t pos);
  const std::vector<int>& keyColumns();
  Params keyValues(const Row& row);
  std::string keyCondition();
  void updateRow();
  void insertRow();
  std::optional<Row> reread(const Params& key);

  const rt::Variant& value(int index) const;
  void assign(int index, const rt::Variant& value);

  std::shared_ptr<Database> db_;
  std::string name_;
  std::string table_;  // empty when the record set is read-only
  bool forwardOnly_;
  bool closed_ = false;
  bool noMatch_ = false;
  std::vector<Field> fields_;
  std::unordered_map<std::string, int> byName_;  // folded name -> number
  std::vector<Row> rows_;
  std::ptrdiff_t pos_ = 0;  // -1 before the first row, rows_.size() after the last
  Mode mode_ = Mode::Browse;
  std::vector<rt::Variant> buffer_;
  std::vector<bool> assigned_;
  bool keysKnown_ = false;
  std::vector<int> keyColumns_;  // empty when the key is not among the columns
};

}  // namespace dao

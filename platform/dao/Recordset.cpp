/*
 * Holds a query's rows in memory, moves a position over them and writes edits back as SQL
 * statements. Edit or AddNew fills buffer_, field assignments change it and mark the column in
 * assigned_, and Update sends the marked columns to the table before touching the rows in memory.
 * Rows are found in the table by primary key, so the key columns must be among those the query
 * returns. Deleted rows stay in rows_ with a mark, and the moves step over them.
 */
#include "Recordset.h"

#include <cstdint>
#include <regex>

#include "DaoError.h"
#include "FindCriteria.h"
#include "runtime/Cp1252.h"

namespace dao {
namespace {

constexpr const char* kSource = "DAO.Recordset";
constexpr std::size_t kNameLength = 256;

// The table a plain single-table query reads, or "" for anything else (joins, several tables, no FROM).
std::string singleTable(const std::string& sql) {
  // After the table name only a semicolon, the end or one of the listed clauses may follow.
  // "SELECT * FROM Orders WHERE Id = 1" gives Orders, while "SELECT * FROM Orders, Items" gives an
  // empty name.
  static const std::regex pattern(
      R"(^\s*SELECT\s[\s\S]*?\sFROM\s+(\[[^\]]+\]|"[^"]+"|[A-Za-z_][A-Za-z0-9_]*)\s*(;\s*$|$|(WHERE|ORDER|GROUP|HAVING|LIMIT)\b))",
      std::regex::icase);
  std::smatch m;
  if (!std::regex_search(sql, m, pattern)) return {};
  std::string table = m[1].str();
  // The delimiters come off because quoteName adds the driver's own when statements are built.
  if (table.front() == '[' || table.front() == '"') table = table.substr(1, table.size() - 2);
  return table;
}

bool isForwardOnly(int type, int options) { return type == dbOpenForwardOnly || (options & dbForwardOnly) != 0; }

bool isReadOnly(int type, int options) {
  return type == dbOpenSnapshot || isForwardOnly(type, options) || (options & dbReadOnly) != 0;
}

}  // namespace

rt::Variant Field::Value() const { return owner_->value(index_); }

void Field::Value(const rt::Variant& value) { owner_->assign(index_, value); }

Recordset::Recordset(std::shared_ptr<Database> db, const std::string& sql, ResultRows result, int type,
                     int options)
    : db_(std::move(db)), name_(sql.substr(0, kNameLength)), forwardOnly_(isForwardOnly(type, options)) {
  if (type != dbOpenTable && type != dbOpenDynaset && type != dbOpenSnapshot && type != dbOpenForwardOnly)
    raise(err::InvalidArgument, kSource);
  // An empty table_ is what marks a record set as read-only, so a join ends up read-only even when
  // a dynaset was asked for.
  if (!isReadOnly(type, options)) table_ = singleTable(sql);
  fields_.reserve(result.columns.size());
  for (std::size_t i = 0; i < result.columns.size(); ++i) {
    // Each field keeps a pointer to this record set, which is why the class cannot be copied.
    fields_.emplace_back(*this, static_cast<int>(i), result.columns[i]);
    // If two columns share a name, the first keeps it; the later one can be reached by number.
    byName_.try_emplace(rt::foldCase(result.columns[i]), static_cast<int>(i));
  }
  rows_.reserve(result.rows.size());
  for (auto& values : result.rows) rows_.push_back(Row{std::move(values)});
}

void Recordset::checkOpen() const {
  if (closed_) raise(err::ObjectClosed, kSource);
}

void Recordset::checkScrollable() const {
  checkOpen();
  if (forwardOnly_) raise(err::NotSupported, kSource);
}

void Recordset::checkUpdatable() const {
  checkOpen();
  if (table_.empty()) raise(err::ReadOnly, kSource);
}

// Finds the nearest row not deleted in the direction of step, or -1 or the row count when there is
// none. With four rows and row 1 deleted, going forward from 0 gives 2 and going back from 2 gives
// 0.
std::ptrdiff_t Recordset::nextLive(std::ptrdiff_t from, int step) const {
  const auto n = static_cast<std::ptrdiff_t>(rows_.size());
  std::ptrdiff_t p = from + step;
  while (p >= 0 && p < n && rows_[static_cast<std::size_t>(p)].deleted) p += step;
  return p < 0 ? -1 : (p > n ? n : p);
}

// With no live rows left, both Eof and Bof are true wherever the position is. If other rows
// remain, a row just deleted is still the current position and neither turns true because of it.
bool Recordset::Eof() const {
  checkOpen();
  return pos_ >= static_cast<std::ptrdiff_t>(rows_.size()) || nextLive(-1, 1) >= static_cast<std::ptrdiff_t>(rows_.size());
}

bool Recordset::Bof() const {
  checkOpen();
  return pos_ < 0 || nextLive(-1, 1) >= static_cast<std::ptrdiff_t>(rows_.size());
}

void Recordset::moveTo(std::ptrdiff_t pos) {
  mode_ = Mode::Browse;  // a move abandons an unfinished edit, as the engine does
  pos_ = pos;
}

// No scroll check here, since this is the one move a forward-only record set allows; Eof checks
// that it is open. From before the first row it goes to the first live one.
void Recordset::MoveNext() {
  if (Eof()) raise(err::NoCurrentRecord, kSource);
  moveTo(nextLive(pos_, 1));
}

void Recordset::MovePrevious() {
  checkScrollable();
  if (Bof()) raise(err::NoCurrentRecord, kSource);
  moveTo(nextLive(pos_, -1));
}

void Recordset::MoveFirst() {
  checkScrollable();
  const std::ptrdiff_t first = nextLive(-1, 1);
  if (first >= static_cast<std::ptrdiff_t>(rows_.size())) raise(err::NoCurrentRecord, kSource);
  moveTo(first);
}

void Recordset::MoveLast() {
  checkScrollable();
  const std::ptrdiff_t last = nextLive(static_cast<std::ptrdiff_t>(rows_.size()), -1);
  if (last < 0) raise(err::NoCurrentRecord, kSource);
  moveTo(last);
}

Field& Recordset::Fields(std::string_view name) {
  checkOpen();
  const auto it = byName_.find(rt::foldCase(name));
  if (it == byName_.end()) raise(err::ItemNotFound, "DAO.Fields");
  return fields_[static_cast<std::size_t>(it->second)];
}

Field& Recordset::Fields(int index) {
  checkOpen();
  if (index < 0 || index >= FieldCount()) raise(err::ItemNotFound, "DAO.Fields");
  return fields_[static_cast<std::size_t>(index)];
}

const Recordset::Row& Recordset::currentRow() const {
  if (Eof() || Bof()) raise(err::NoCurrentRecord, kSource);
  const Row& row = rows_[static_cast<std::size_t>(pos_)];
  if (row.deleted) raise(err::RecordDeleted, kSource);
  return row;
}

// During an edit the buffer is read, so assigned values show at once and a row being added needs
// no current row.
const rt::Variant& Recordset::value(int index) const {
  checkOpen();
  if (mode_ != Mode::Browse) return buffer_[static_cast<std::size_t>(index)];
  return currentRow().values[static_cast<std::size_t>(index)];
}

void Recordset::assign(int index, const rt::Variant& value) {
  checkOpen();
  if (mode_ == Mode::Browse) raise(err::UpdateWithoutEdit, kSource);
  buffer_[static_cast<std::size_t>(index)] = value.isEmpty() ? rt::Variant(rt::Null) : value;
  assigned_[static_cast<std::size_t>(index)] = true;
}

// The search starts at the first row, wherever the position is. A match abandons an unfinished
// edit through moveTo; without a match both the position and the edit stay as they are.
void Recordset::FindFirst(std::string_view criteria) {
  checkScrollable();
  const FindCriteria c = FindCriteria::parse(criteria);
  const auto it = byName_.find(rt::foldCase(c.column));
  if (it == byName_.end()) raise(err::UnknownFieldName, kSource, c.column);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].deleted && c.matches(rows_[i].values[static_cast<std::size_t>(it->second)])) {
      moveTo(static_cast<std::ptrdiff_t>(i));
      noMatch_ = false;
      return;
    }
  }
  noMatch_ = true;
}

// The key counts as a whole or not at all: if it is OrderId and Line but the query returns just
// OrderId, the list is empty, because half a key could match several rows. The result is worked
// out on first use and kept.
const std::vector<int>& Recordset::keyColumns() {
  if (!keysKnown_) {
    for (const std::string& key : db_->primaryKey(table_)) {
      const auto it = byName_.find(rt::foldCase(key));
      if (it == byName_.end()) {
        keyColumns_.clear();
        break;
      }
      keyColumns_.push_back(it->second);
    }
    keysKnown_ = true;
  }
  return keyColumns_;
}

Params Recordset::keyValues(const Row& row) {
  Params values;
  for (int k : keyColumns()) values.push_back(row.values[static_cast<std::size_t>(k)]);
  return values;
}

// Walks the key columns in the same order as keyValues, so placeholders and values line up. With
// no key it returns an empty text, which would make a statement hit the whole table; callers must
// rule that out first.
std::string Recordset::keyCondition() {
  std::string where;
  for (int k : keyColumns()) {
    where += where.empty() ? " WHERE " : " AND ";
    where += db_->quoteName(fields_[static_cast<std::size_t>(k)].Name()) + " = ?";
  }
  return where;
}

void Recordset::Edit() {
  checkUpdatable();
  const Row& row = currentRow();
  // Without a key the row could not be found again in the table, so the edit is refused before it
  // starts.
  if (keyColumns().empty()) raise(err::ReadOnly, kSource);
  buffer_ = row.values;
  assigned_.assign(fields_.size(), false);
  mode_ = Mode::Editing;
}

// The position does not change, and neither a current row nor a known key is needed.
void Recordset::AddNew() {
  checkUpdatable();
  buffer_.assign(fields_.size(), rt::Variant(rt::Null));
  assigned_.assign(fields_.size(), false);
  mode_ = Mode::Adding;
}

void Recordset::Update() {
  checkOpen();
  if (mode_ == Mode::Browse) raise(err::UpdateWithoutEdit, kSource);
  if (mode_ == Mode::Editing)
    updateRow();
  else
    insertRow();
  // Reached when the write went through. If it raised, the mode and the buffer remain, so the
  // caller can correct a value and call Update again.
  mode_ = Mode::Browse;
}

void Recordset::updateRow() {
  // pos_ is still the row Edit copied, because a move would have ended the edit.
  Row& row = rows_[static_cast<std::size_t>(pos_)];
  std::string set;
  Params params;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (!assigned_[i]) continue;
    set += set.empty() ? "" : ", ";
    set += db_->quoteName(fields_[i].Name()) + " = ?";
    params.push_back(buffer_[i]);
  }
  // Nothing was assigned, so there is nothing to write and the update counts as done.
  if (set.empty()) return;
  // The key values come from the stored row and not from the buffer, so a row is still found when
  // the edit changes its key. They go after the SET values because the WHERE placeholders come
  // last.
  for (auto& key : keyValues(row)) params.push_back(std::move(key));
  // No row changed means the key is no longer in the table; the row in memory is then left as it
  // was.
  if (db_->change("UPDATE " + db_->quoteName(table_) + " SET " + set + keyCondition(), params) == 0)
    raise(err::RecordDeleted, kSource);
  row.values = buffer_;
}

void Recordset::insertRow() {
  std::string columns;
  std::string marks;
  Params params;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    // Leaving unassigned columns out of the statement lets the table's defaults apply, where
    // naming them would store Null.
    if (!assigned_[i]) continue;
    columns += columns.empty() ? "" : ", ";
    columns += db_->quoteName(fields_[i].Name());
    marks += marks.empty() ? "?" : ", ?";
    params.push_back(buffer_[i]);
  }
  const std::string table = db_->quoteName(table_);
  db_->change(columns.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                              : "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")",
              params);
  // Read the new row back, so that defaults and numbers the engine gave it show; the current row stays.
  Params key;
  const std::vector<int>& keys = keyColumns();
  for (int k : keys) {
    if (assigned_[static_cast<std::size_t>(k)]) key.push_back(buffer_[static_cast<std::size_t>(k)]);
  }
  // A single key column that was not assigned may have been numbered by the engine, so that number
  // stands in for it. With several key columns one number cannot fill the gap, and the row is left
  // out below.
  if (key.size() != keys.size() && keys.size() == 1) {
    if (const auto id = db_->lastInsertId(); id && *id >= INT32_MIN && *id <= INT32_MAX)
      key.assign(1, rt::Variant(static_cast<std::int32_t>(*id)));
  }
  // A row that cannot be read back (its key numbered by a data source that does not tell the number) stays
  // out of the record set rather than show values it may not hold.
  if (keys.empty() || key.size() != keys.size()) return;
  const bool atEnd = pos_ >= static_cast<std::ptrdiff_t>(rows_.size());
  if (auto row = reread(key)) rows_.push_back(std::move(*row));
  // Appending would turn a position past the end into the new row. With three rows and position 3,
  // the count becomes 4 and the position moves to 4, so Eof stays true.
  if (atEnd) pos_ = static_cast<std::ptrdiff_t>(rows_.size());
}

std::optional<Recordset::Row> Recordset::reread(const Params& key) {
  const ResultRows fresh = db_->query("SELECT * FROM " + db_->quoteName(table_) + keyCondition(), key);
  if (fresh.rows.empty()) return std::nullopt;
  // Starts from the buffer, so a query column that the table does not have under that name keeps
  // its buffered value; table columns outside the query are ignored.
  Row row{buffer_};
  for (std::size_t c = 0; c < fresh.columns.size(); ++c) {
    const auto it = byName_.find(rt::foldCase(fresh.columns[c]));
    if (it != byName_.end()) row.values[static_cast<std::size_t>(it->second)] = fresh.rows.front()[c];
  }
  return row;
}

void Recordset::Delete() {
  checkUpdatable();
  const Row& row = currentRow();
  if (keyColumns().empty()) raise(err::ReadOnly, kSource);
  // Set before the statement runs, so a pending edit is dropped even if the delete then fails.
  mode_ = Mode::Browse;
  if (db_->change("DELETE FROM " + db_->quoteName(table_) + keyCondition(), keyValues(row)) == 0)
    raise(err::RecordDeleted, kSource);
  // The row is marked and not erased, so the positions of the others hold. Until the next move,
  // reading the current row raises RecordDeleted.
  rows_[static_cast<std::size_t>(pos_)].deleted = true;
}

void Recordset::Close() {
  checkOpen();
  // The rows are freed here, but the database is held until the record set itself is destroyed.
  closed_ = true;
  rows_.clear();
  buffer_.clear();
}

}  // namespace dao

#include "Database.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>

#include "MySqlDialect.h"
#include "Refusal.h"
#include "runtime/Convert.h"
#include "runtime/Cp1252.h"
#include "runtime/Error.h"

namespace zolserver {
namespace {

constexpr const char* LoginTable = "zolserver_login";
constexpr std::size_t MaxAnswerBytes = 64 * 1024 * 1024;

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string wireTypeOf(std::string_view declared) {
  const std::string type = rt::upperCase(declared);
  if (contains(type, "SMALLINT") || contains(type, "TINYINT")) return "int";
  if (contains(type, "INT")) return "long";
  if (contains(type, "DOUB") || contains(type, "REAL") || contains(type, "FLOA")) return "double";
  if (contains(type, "DATETIME") || contains(type, "TIMESTAMP")) return "datetime";
  if (contains(type, "DATE")) return "date";
  if (contains(type, "TIME")) return "time";
  if (contains(type, "CHAR") || contains(type, "TEXT") || contains(type, "CLOB")) return "string";
  return {};
}

ColumnKind kindOf(std::string_view wireType) {
  if (wireType == "int" || wireType == "long") return ColumnKind::Integer;
  if (wireType == "double") return ColumnKind::Real;
  return ColumnKind::Text;
}

// The type a computed column gets from its first value that is not NULL.
std::string wireTypeOfStorage(int storageClass) {
  if (storageClass == SQLITE_INTEGER) return "long";
  if (storageClass == SQLITE_FLOAT) return "double";
  return "string";
}

std::string flagsOf(const ColumnInfo& column) {
  std::string flags;
  if (column.notNull || column.primaryKey) flags = "not_null";
  if (column.primaryKey) flags += flags.empty() ? "primary_key" : " primary_key";
  return flags;
}

// Plain decimal form, no exponent, the fewest digits that read back to the same double.
std::string plainDecimal(double value) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return result.ec == std::errc{} ? std::string(buffer, result.ptr) : rt::formatDouble(value);
}

// The value as the client writes its numbers: 15 significant digits.
std::string fifteenDigits(double value) {
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

ResultValue wireValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER: return rt::formatInt(sqlite3_column_int64(stmt, column));
    case SQLITE_FLOAT: return plainDecimal(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
      return rt::fromCp1252(
          std::string_view(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))));
    }
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
    }
  }
}

// MySQL's CONCAT. Compared with a number, MySQL reads its text as a number again; a single numeric argument
// therefore stays a number here, rounded to the 15 digits the clients write, so that "CONCAT(Rate)=1.5" finds
// the row whose Rate the client read as 1.5.
void concatFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(context);
  if (argc == 1 && sqlite3_value_type(argv[0]) == SQLITE_INTEGER)
    return sqlite3_result_int64(context, sqlite3_value_int64(argv[0]));
  if (argc == 1 && sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
    const std::string text = fifteenDigits(sqlite3_value_double(argv[0]));
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return sqlite3_result_double(context, rounded);
  }
  std::string text;
  for (int i = 0; i < argc; ++i) {
    const int type = sqlite3_value_type(argv[i]);
    if (type == SQLITE_INTEGER) {
      text += rt::formatInt(sqlite3_value_int64(argv[i]));
    } else if (type == SQLITE_FLOAT) {
      text += fifteenDigits(sqlite3_value_double(argv[i]));
    } else {
      const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(argv[i]));
      text.append(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_value_bytes(argv[i])));
    }
  }
  sqlite3_result_text64(context, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void requireSingleStatement(std::string_view tail) {
  for (const char c : tail)
    if (c != ';' && c != ' ' && c != '\t' && c != '\r' && c != '\n') throw Refusal("Only one statement is allowed.");
}

std::optional<std::int64_t> integerValue(std::string_view text) {
  text = rt::trimBlanks(text);
  std::int64_t value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc{} && result.ptr == text.data() + text.size()) return value;
  try {
    const double number = rt::parseDouble(text);
    if (number == std::floor(number)) return rt::toInt64(number);
  } catch (const rt::Error&) {
  }
  return std::nullopt;
}

std::string changeCountRefusal(int rows) {
  return "SQL_WHERE_CONDITION matches " + rt::formatInt(rows) + (rows == 1 ? " row" : " rows") +
         "; exactly one row must match.";
}

}  // namespace

const ColumnInfo* TableInfo::column(std::string_view wanted) const {
  for (const ColumnInfo& c : columns)
    if (rt::equalsNoCase(c.name, wanted)) return &c;
  return nullptr;
}

// Sets what the statements prepared and run meanwhile may do, and their deadline.
class Database::AccessScope {
 public:
  AccessScope(Database& db, Access access) : db_(db) {
    db_.access_ = std::move(access);
    db_.deadline_ = std::chrono::steady_clock::now() + db_.timeLimit_;
  }
  ~AccessScope() {
    db_.access_ = Access{};
    db_.deadline_ = std::chrono::steady_clock::time_point::max();
  }
  AccessScope(const AccessScope&) = delete;
  AccessScope& operator=(const AccessScope&) = delete;

 private:
  Database& db_;
};

Database::Database(const std::string& path) : connection_(path, false) {
  sqlite3* db = connection_.get();
  sqlite3_create_function_v2(db, "CONCAT", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                             concatFunction, nullptr, nullptr, nullptr);
  sqlite3_set_authorizer(db, &Database::authorize, this);
  sqlite3_progress_handler(db, 1000, &Database::progress, this);
  // No text or blob a query builds may outgrow an answer.
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(MaxAnswerBytes));
  try {
    loadSchema();
  } catch (const Refusal& refusal) {
    rt::raise(rt::err::PathFileAccess, "zolserver", path + ": " + refusal.what());
  }
}

Database::~Database() = default;

void Database::loadSchema() {
  bool hasLogin = false;
  std::vector<std::string> names;
  {
    Statement list(connection_.get(), "SELECT name FROM sqlite_master WHERE type='table' ORDER BY rowid");
    while (list.step()) names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list.get(), 0)));
  }
  for (const std::string& name : names) {
    const std::string folded = rt::foldCase(name);
    if (folded == LoginTable) hasLogin = true;
    if (folded.starts_with("sqlite_") || folded.starts_with("zolserver_")) continue;
    TableInfo info{name, {}};
    Statement columns(connection_.get(), "PRAGMA table_info(" + sqliteIdentifier(name) + ")");
    while (columns.step()) {
      ColumnInfo column;
      column.name = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 1));
      const auto* declared = reinterpret_cast<const char*>(sqlite3_column_text(columns.get(), 2));
      column.wireType = wireTypeOf(declared ? declared : "");
      column.kind = kindOf(column.wireType);
      column.notNull = sqlite3_column_int(columns.get(), 3) != 0;
      column.primaryKey = sqlite3_column_int(columns.get(), 5) != 0;
      info.columns.push_back(std::move(column));
    }
    tables_.push_back(std::move(info));
  }
  if (!hasLogin) throw Refusal("not a zolserver database (make one with --init-demo or --init-schema)");
}

bool Database::isGameTable(std::string_view name) const {
  for (const TableInfo& t : tables_)
    if (t.name == name) return true;
  return false;
}

const TableInfo& Database::table(std::string_view name) const {
  for (const TableInfo& t : tables_)
    if (rt::equalsNoCase(t.name, name)) return t;
  throw Refusal("Unknown table '" + std::string(name) + "'.");
}

int Database::authorize(void* self, int action, const char* a, const char*, const char* db, const char*) {
  const Access& access = static_cast<Database*>(self)->access_;
  if (access.mode == Mode::Internal) return SQLITE_OK;
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE: return SQLITE_OK;
    case SQLITE_READ:
      // The engine names no database when it reads no column of the table (COUNT(*), a key-only scan).
      return a && (!db || std::string_view(db) == "main") && static_cast<Database*>(self)->isGameTable(a) ? SQLITE_OK
                                                                                                          : SQLITE_DENY;
    default:
      return access.mode == Mode::Write && action == access.action && a && access.table == a ? SQLITE_OK : SQLITE_DENY;
  }
}

int Database::progress(void* self) {
  return std::chrono::steady_clock::now() > static_cast<Database*>(self)->deadline_ ? 1 : 0;
}

ResultSet Database::query(std::string_view sql) {
  const TranslatedSql translated = translateMySql(sql);
  if (translated.firstWord != "SELECT" && translated.firstWord != "WITH")
    throw Refusal("Only SELECT statements are allowed in a query.");
  AccessScope scope(*this, {Mode::Query, {}, 0});
  Statement statement(connection_.get(), translated.text);
  requireSingleStatement(statement.tail());
  sqlite3_stmt* stmt = statement.get();
  if (!sqlite3_stmt_readonly(stmt)) throw Refusal("Only SELECT statements are allowed in a query.");
  if (sqlite3_bind_parameter_count(stmt) > 0) throw Refusal("Parameters are not allowed in a query.");

  ResultSet result;
  const int count = sqlite3_column_count(stmt);
  std::vector<const ColumnInfo*> sources(static_cast<std::size_t>(count), nullptr);
  for (int i = 0; i < count; ++i) {
    ResultColumn column;
    column.name = sqlite3_column_name(stmt, i);
    const char* table = sqlite3_column_table_name(stmt, i);
    const char* origin = sqlite3_column_origin_name(stmt, i);
    if (table && origin && isGameTable(table)) {
      sources[static_cast<std::size_t>(i)] = this->table(table).column(origin);
      column.table = table;
    }
    if (const ColumnInfo* source = sources[static_cast<std::size_t>(i)]) {
      column.type = source->wireType;
      column.flags = flagsOf(*source);
    }
    result.columns.push_back(std::move(column));
  }
  std::size_t bytes = 0;
  while (statement.step()) {
    ResultRow row;
    row.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      row.push_back(wireValue(stmt, i));
      ResultColumn& column = result.columns[static_cast<std::size_t>(i)];
      if (column.type.empty() && row.back()) column.type = wireTypeOfStorage(sqlite3_column_type(stmt, i));
      bytes += row.back() ? row.back()->size() + 16 : 16;
    }
    if (bytes > MaxAnswerBytes) throw Refusal("The result of the query is too large.");
    result.rows.push_back(std::move(row));
  }
  for (ResultColumn& column : result.columns)
    if (column.type.empty()) column.type = "string";
  return result;
}

void Database::bindValue(Statement& statement, int index, const ColumnInfo& column, const std::string& value) {
  if (column.kind == ColumnKind::Text) return statement.bindText(index, value);
  if (value.empty()) return statement.bindNull(index);
  if (column.kind == ColumnKind::Integer) {
    const auto number = integerValue(value);
    if (!number) throw Refusal("Incorrect integer value '" + value + "' for column '" + column.name + "'.");
    return statement.bindInt64(index, *number);
  }
  try {
    statement.bindDouble(index, rt::parseDouble(value));
  } catch (const rt::Error&) {
    throw Refusal("Incorrect number '" + value + "' for column '" + column.name + "'.");
  }
}

namespace {

using BoundValues = std::vector<std::pair<const ColumnInfo*, const std::string*>>;

BoundValues columnsOf(const TableInfo& table, const std::vector<FormField>& values) {
  BoundValues bound;
  for (const FormField& field : values) {
    const ColumnInfo* column = table.column(field.name);
    if (!column) throw Refusal("Unknown column '" + field.name + "' in table '" + table.name + "'.");
    for (const auto& [seen, value] : bound)
      if (seen == column) throw Refusal("Column '" + column->name + "' is given twice.");
    bound.emplace_back(column, &field.value);
  }
  return bound;
}

std::string columnList(const BoundValues& values) {
  std::string list;
  for (const auto& [column, value] : values) list += (list.empty() ? "" : ", ") + sqliteIdentifier(column->name);
  return list;
}

std::string whereClause(std::string_view condition) {
  if (rt::trimBlanks(condition).empty()) throw Refusal("SQL_WHERE_CONDITION is missing.");
  const TranslatedSql translated = translateMySql(condition);
  if (!translated.balanced) throw Refusal("Unbalanced parentheses in SQL_WHERE_CONDITION.");
  return " WHERE (" + translated.text + ")";
}

}  // namespace

ResultRow Database::insert(std::string_view tableName, const std::vector<FormField>& values) {
  const TableInfo& info = table(tableName);
  const BoundValues bound = columnsOf(info, values);
  if (bound.empty()) throw Refusal("No columns to insert.");
  std::string placeholders;
  for (std::size_t i = 0; i < bound.size(); ++i) placeholders += i == 0 ? "?" : ", ?";
  {
    AccessScope scope(*this, {Mode::Write, info.name, SQLITE_INSERT});
    Statement insert(connection_.get(), "INSERT INTO " + sqliteIdentifier(info.name) + " (" + columnList(bound) +
                                            ") VALUES (" + placeholders + ")");
    for (std::size_t i = 0; i < bound.size(); ++i)
      bindValue(insert, static_cast<int>(i + 1), *bound[i].first, *bound[i].second);
    insert.step();
  }
  Statement stored(connection_.get(),
                   "SELECT " + columnList(bound) + " FROM " + sqliteIdentifier(info.name) + " WHERE rowid=?");
  stored.bindInt64(1, sqlite3_last_insert_rowid(connection_.get()));
  ResultRow row;
  if (stored.step())
    for (int i = 0; i < static_cast<int>(bound.size()); ++i) row.push_back(wireValue(stored.get(), i));
  return row;
}

void Database::changeOneRow(const TableInfo& info, int action, const std::string& sql, const BoundValues& values) {
  Transaction transaction(connection_.get());
  int changes = 0;
  {
    AccessScope scope(*this, {Mode::Write, info.name, action});
    Statement statement(connection_.get(), sql);
    requireSingleStatement(statement.tail());
    if (sqlite3_bind_parameter_count(statement.get()) != static_cast<int>(values.size()))
      throw Refusal("Parameters are not allowed in SQL_WHERE_CONDITION.");
    for (std::size_t i = 0; i < values.size(); ++i)
      bindValue(statement, static_cast<int>(i + 1), *values[i].first, *values[i].second);
    statement.step();
    changes = sqlite3_changes(connection_.get());
  }
  if (changes != 1) throw Refusal(changeCountRefusal(changes));
  transaction.commit();
}

void Database::update(std::string_view tableName, const std::vector<FormField>& values, std::string_view condition) {
  const TableInfo& info = table(tableName);
  const BoundValues bound = columnsOf(info, values);
  if (bound.empty()) throw Refusal("No columns to update.");
  std::string assignments;
  for (const auto& [column, value] : bound)
    assignments += (assignments.empty() ? "" : ", ") + sqliteIdentifier(column->name) + "=?";
  changeOneRow(info, SQLITE_UPDATE,
               "UPDATE " + sqliteIdentifier(info.name) + " SET " + assignments + whereClause(condition), bound);
}

void Database::remove(std::string_view tableName, std::string_view condition) {
  const TableInfo& info = table(tableName);
  changeOneRow(info, SQLITE_DELETE, "DELETE FROM " + sqliteIdentifier(info.name) + whereClause(condition), {});
}

std::optional<PasswordHash> Database::passwordHash(std::string_view user) {
  Statement select(connection_.get(), "SELECT Salt, Hash, Iterations FROM zolserver_login WHERE UserID=?");
  select.bindText(1, user);
  if (!select.step()) return std::nullopt;
  auto blob = [&](int i) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select.get(), i));
    return std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(select.get(), i)));
  };
  return PasswordHash{blob(0), blob(1), sqlite3_column_int(select.get(), 2)};
}

void Database::setPasswordHash(std::string_view user, const PasswordHash& hash) {
  Statement store(connection_.get(),
                  "INSERT OR REPLACE INTO zolserver_login (UserID, Salt, Hash, Iterations) VALUES (?, ?, ?, ?)");
  store.bindText(1, user);
  sqlite3_bind_blob64(store.get(), 2, hash.salt.data(), hash.salt.size(), SQLITE_TRANSIENT);
  sqlite3_bind_blob64(store.get(), 3, hash.hash.data(), hash.hash.size(), SQLITE_TRANSIENT);
  store.bindInt64(4, hash.iterations);
  store.step();
}

}  // namespace zolserver

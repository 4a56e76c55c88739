/*
 * Opens a SQLite file or an ODBC source through Qt's SQL classes and runs statements on it.
 * Parameters pass through toQt on the way in and result values through fromQt on the way out, so
 * callers deal in runtime variants. The Connection object holds the Qt handle and the cached
 * primary keys; when Close drops it, methods that need it raise ObjectClosed. level_ counts open
 * transactions: the outermost is a real one, the inner ones are savepoints named after their
 * level.
 */
#include "Database.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <atomic>
#include <filesystem>
#include <map>

#include "DaoError.h"
#include "Recordset.h"
#include "runtime/Cp1252.h"
#include "runtime/Error.h"

namespace dao {
namespace {

constexpr const char* kSource = "DAO.Database";

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Qt's registry is keyed by name, and adding a name already in use replaces the earlier
// connection. The atomic counter keeps names distinct across threads: fv-dao-1, fv-dao-2 and so
// on.
QString newConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("fv-dao-%1").arg(++counter);
}

// Empty and Null both bind as SQL NULL. A Date is bound as its text form, and an Object leaves the
// switch and raises TypeMismatch.
QVariant toQt(const rt::Variant& v) {
  switch (v.type()) {
    case rt::VarType::Empty:
    case rt::VarType::Null: return QVariant();
    case rt::VarType::Boolean: return QVariant(v.toBool());
    case rt::VarType::Integer:
    case rt::VarType::Long: return QVariant(v.toInt32());
    case rt::VarType::Single:
    case rt::VarType::Double: return QVariant(v.toDouble());
    case rt::VarType::String: return QVariant(qs(*v.getIf<std::string>()));
    case rt::VarType::Date: return QVariant(qs(v.toString()));
    case rt::VarType::Object: break;
  }
  rt::raise(rt::err::TypeMismatch, kSource);
}

rt::Variant fromQt(const QVariant& v) {
  if (v.isNull()) return rt::Null;
  switch (v.metaType().id()) {
    case QMetaType::Bool: return v.toBool();
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
      bool ok = false;
      const qlonglong n = v.toLongLong(&ok);
      // A whole number that fits 32 bits stays an integer; a larger one, such as 3000000000, comes
      // back as a Double, which is exact up to 2 to the power 53.
      if (ok && n >= INT32_MIN && n <= INT32_MAX) return static_cast<std::int32_t>(n);
      return v.toDouble();
    }
    case QMetaType::Float:
    case QMetaType::Double: return v.toDouble();
    // Binary data becomes a string of the same bytes, zero bytes included.
    case QMetaType::QByteArray: return v.toByteArray().toStdString();
    default: return v.toString().toStdString();
  }
}

}  // namespace

// The Qt connection behind one database; removed from Qt's registry with the object.
struct Database::Connection {
  QString qtName;
  QSqlDatabase db;
  std::map<std::string, std::vector<std::string>> keys;  // by folded table name

  // Members are initialised in the order they are declared, so qtName must stay declared before
  // db, which registers under it.
  Connection(const QString& driver) : qtName(newConnectionName()), db(QSqlDatabase::addDatabase(driver, qtName)) {}
  ~Connection() {
    if (db.isOpen()) {
      // The result is ignored, because there may be no transaction to undo.
      if (db.driver()->hasFeature(QSqlDriver::Transactions)) db.rollback();
      db.close();
    }
    // Qt wants no live handle on a connection when it is removed, so the member is replaced by an
    // empty one first.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(qtName);
  }
};

Database::Database(PassKey, std::string name, bool odbc) : name_(std::move(name)), odbc_(odbc) {}

Database::~Database() = default;

std::shared_ptr<Database> Database::openFile(const std::string& path) {
  std::error_code ec;
  // This has to come before the open, since SQLite would create a missing file. With the error
  // code argument a path that cannot be examined counts as not found instead of throwing a
  // filesystem error.
  if (!std::filesystem::is_regular_file(path, ec)) raise(err::FileNotFound, kSource, path);
  auto db = std::make_shared<Database>(PassKey{}, path, false);
  db->conn_ = std::make_unique<Connection>(QStringLiteral("QSQLITE"));
  db->conn_->db.setDatabaseName(qs(path));
  // SQLite reads the file lazily, so a successful open says nothing yet about its contents.
  if (!db->conn_->db.open()) raise(err::UnrecognizedFormat, kSource, path);
  try {
    // Reading the schema proves the file is a database; FULL makes every commit reach the disk before it returns.
    db->run("SELECT COUNT(*) FROM sqlite_master");
    db->run("PRAGMA synchronous = FULL");
  } catch (const rt::Error&) {
    raise(err::UnrecognizedFormat, kSource, path);
  }
  return db;
}

std::shared_ptr<Database> Database::createFile(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec)) raise(err::AlreadyExists, kSource);
  {
    // The inner block ends the query first and the connection after it, so both are gone before
    // openFile opens the same path.
    auto conn = std::make_unique<Connection>(QStringLiteral("QSQLITE"));
    conn->db.setDatabaseName(qs(path));
    if (!conn->db.open()) raise(err::EngineFailure, kSource, conn->db.lastError().text().toStdString());
    QSqlQuery q(conn->db);
    if (!q.exec(QStringLiteral("VACUUM")))  // writes the header, so the new file is a database
      raise(err::EngineFailure, kSource, q.lastError().text().toStdString());
  }
  return openFile(path);
}

// With name Sales and no connect text, the text is built as "DSN=Sales;", cut to "Sales;", and Qt
// puts the prefix back. "ODBC;DSN=Sales;UID=u" ends as "Sales;UID=u", while a text that also holds
// "SERVER=" keeps its "DSN=".
std::shared_ptr<Database> Database::openOdbc(const std::string& name, const std::string& connect) {
  std::string text = connect.empty() ? "DSN=" + name + ";" : connect;
  if (rt::foldCase(text.substr(0, 5)) == "odbc;") text.erase(0, 5);
  // Qt puts "DSN=" before every connect text that names no DRIVER or SERVER of its own.
  const std::string folded = rt::foldCase(text);
  if (folded.starts_with("dsn=") && folded.find("driver=") == std::string::npos &&
      folded.find("server=") == std::string::npos)
    text.erase(0, 4);
  auto db = std::make_shared<Database>(PassKey{}, name, true);
  db->conn_ = std::make_unique<Connection>(QStringLiteral("QODBC"));
  db->conn_->db.setDatabaseName(qs(text));
  if (!db->conn_->db.open()) raise(err::OdbcCallFailed, kSource, db->conn_->db.lastError().text().toStdString());
  return db;
}

void Database::checkOpen() const {
  if (!conn_) raise(err::ObjectClosed, kSource);
}

namespace {

[[noreturn]] void failed(bool odbc, const QSqlError& e) {
  raise(odbc ? err::OdbcCallFailed : err::EngineFailure, kSource, e.text().toStdString());
}

// Placeholders are filled by position, so params must follow the order of the question marks.
// Forward-only has to be set before the statement runs; it spares Qt from caching rows that are
// read once.
QSqlQuery prepared(QSqlDatabase& db, bool odbc, const std::string& sql, const Params& params) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.prepare(qs(sql))) failed(odbc, q.lastError());
  for (const rt::Variant& p : params) q.addBindValue(toQt(p));
  if (!q.exec()) failed(odbc, q.lastError());
  return q;
}

}  // namespace

void Database::run(const std::string& sql) {
  checkOpen();
  QSqlQuery q(conn_->db);
  if (!q.exec(qs(sql))) failed(odbc_, q.lastError());
}

ResultRows Database::query(const std::string& sql, const Params& params) {
  checkOpen();
  QSqlQuery q = prepared(conn_->db, odbc_, sql, params);
  ResultRows result;
  // The column names come from the executed statement and not from a row, so an empty result still
  // has its columns.
  const QSqlRecord rec = q.record();
  for (int i = 0; i < rec.count(); ++i) result.columns.push_back(rec.fieldName(i).toStdString());
  while (q.next()) {
    std::vector<rt::Variant> row;
    row.reserve(result.columns.size());
    for (int i = 0; i < rec.count(); ++i) row.push_back(fromQt(q.value(i)));
    result.rows.push_back(std::move(row));
  }
  // next() returns false at the end of the rows and also on a failure; without this check a broken
  // read would pass for a short result.
  if (q.lastError().isValid()) failed(odbc_, q.lastError());
  return result;
}

// Qt reports -1 when the driver cannot tell the count, so a caller looking for a missing row
// should test for 0, as the record set does.
int Database::change(const std::string& sql, const Params& params) {
  checkOpen();
  return prepared(conn_->db, odbc_, sql, params).numRowsAffected();
}

// SQLite keeps this number per connection, so ask right after the insert, before another one
// replaces it. An ODBC source gives nullopt without running a query.
std::optional<std::int64_t> Database::lastInsertId() const {
  checkOpen();
  QSqlQuery q(conn_->db);
  if (odbc_ || !q.exec(QStringLiteral("SELECT last_insert_rowid()")) || !q.next()) return std::nullopt;
  return q.value(0).toLongLong();
}

std::string Database::quoteName(const std::string& name) const {
  checkOpen();
  return conn_->db.driver()->escapeIdentifier(qs(name), QSqlDriver::FieldName).toStdString();
}

// The key is looked up once per table and kept, an empty one too, so a later change to the table's
// key goes unseen on this connection. The reference stays valid while other tables are added,
// because map nodes do not move, but it ends with Close.
const std::vector<std::string>& Database::primaryKey(const std::string& table) {
  checkOpen();
  auto [it, added] = conn_->keys.try_emplace(rt::foldCase(table));
  if (added) {
    const QSqlIndex index = conn_->db.primaryIndex(qs(table));
    for (int i = 0; i < index.count(); ++i) it->second.push_back(index.fieldName(i).toStdString());
  }
  return it->second;
}

std::unique_ptr<Recordset> Database::OpenRecordset(const std::string& sql, const Params& params, int type,
                                                   int options) {
  // The query runs before the record set exists, so a failing statement leaves none behind. The
  // shared pointer keeps this object alive as long as the record set.
  return std::make_unique<Recordset>(shared_from_this(), sql, query(sql, params), type, options);
}

void Database::Execute(const std::string& sql, const Params& params) { change(sql, params); }

// From level 0 the first call starts the real transaction and the second, at level 1, sets
// savepoint fv_level1. The level rises after the statement has succeeded.
void Database::BeginTrans() {
  checkOpen();
  if (level_ == 0) {
    if (!conn_->db.transaction()) failed(odbc_, conn_->db.lastError());
  } else {
    run("SAVEPOINT fv_level" + std::to_string(level_));
  }
  ++level_;
}

void Database::CommitTrans() {
  checkOpen();
  if (level_ == 0) raise(err::NoTransaction, kSource);
  // A failure leaves level_ as it was, so the caller can still call Rollback for the same level.
  if (level_ == 1) {
    if (!conn_->db.commit()) failed(odbc_, conn_->db.lastError());
  } else {
    // At level 2 this releases fv_level1. The work joins the enclosing level, which can still undo
    // it.
    run("RELEASE SAVEPOINT fv_level" + std::to_string(level_ - 1));
  }
  --level_;
}

void Database::Rollback() {
  checkOpen();
  if (level_ == 0) raise(err::NoTransaction, kSource);
  // The level drops before the statement runs, so it stays lowered even if the roll-back fails;
  // the new value is also the number in the savepoint's name.
  --level_;
  if (level_ == 0) {
    if (!conn_->db.rollback()) failed(odbc_, conn_->db.lastError());
  } else {
    const std::string name = "fv_level" + std::to_string(level_);
    run("ROLLBACK TO SAVEPOINT " + name);
    // Rolling back to a savepoint leaves it in place, so it has to be released as well before the
    // level is really closed.
    run("RELEASE SAVEPOINT " + name);
  }
}

void Database::Close() {
  checkOpen();
  // Destroying the connection does the roll-back, and a second Close raises ObjectClosed.
  conn_.reset();
  level_ = 0;
}

}  // namespace dao

/*
 * Wraps the SQLite calls so that handles are released by destructors and error codes become
 * exceptions. Opening the file and running whole scripts raise rt::Error, while statements and
 * transactions throw a Refusal with the engine's message. Statements and transactions only borrow
 * the connection's handle, so they must end before it does.
 */
#include "Sqlite.h"

#include <sqlite3.h>

#include <filesystem>

#include "Refusal.h"
#include "runtime/Error.h"

namespace zolserver {
namespace {

constexpr const char* Source = "zolserver";

[[noreturn]] void refuse(sqlite3* db) { throw Refusal(std::string("SQL error: ") + sqlite3_errmsg(db)); }

}  // namespace

SqliteConnection::SqliteConnection(const std::string& path, bool create) {
  if (!create && !std::filesystem::exists(path))
    rt::raise(rt::err::FileNotFound, Source, "No such database file: " + path);
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. It holds the message and must
    // still be closed, and as the constructor throws, the destructor will not do it.
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    rt::raise(rt::err::PathFileAccess, Source, "Cannot open " + path + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, 2000);
}

SqliteConnection::~SqliteConnection() { sqlite3_close(db_); }

void SqliteConnection::execScript(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // Copied before sqlite3_free releases the engine's buffer.
    const std::string text = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    rt::raise(rt::err::PathFileAccess, Source, "SQL error: " + text);
  }
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail) != SQLITE_OK) refuse(db);
  // Blank text or a lone comment prepares without error but yields no statement.
  if (!stmt_) throw Refusal("SQL error: the text holds no statement.");
  // The tail is a view into the caller's text, which must outlive its use. For "A;B" it is "B".
  tail_ = tail ? sql.substr(static_cast<std::size_t>(tail - sql.data())) : std::string_view{};
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  if (rc == SQLITE_INTERRUPT) throw Refusal("The statement took too long and was stopped.");
  refuse(db_);
}

void Statement::bindNull(int index) {
  if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) refuse(db_);
}

void Statement::bindText(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go before step() runs.
  if (sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
    refuse(db_);
}

void Statement::bindInt64(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) refuse(db_);
}

void Statement::bindDouble(int index, double value) {
  if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) refuse(db_);
}

Transaction::Transaction(sqlite3* db) : db_(db) {
  // IMMEDIATE takes the write lock now, so a competing writer shows up here and not halfway
  // through the changes.
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) refuse(db_);
}

Transaction::~Transaction() {
  if (open_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
  if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) refuse(db_);
  // Reached only after a successful COMMIT; when it fails, open_ stays true and the destructor
  // rolls back.
  open_ = false;
}

}  // namespace zolserver

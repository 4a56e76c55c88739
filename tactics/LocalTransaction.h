#pragma once
// A transaction of the local database that rolls back unless it was committed, so that every way out of a
// failing save leaves the database as it was.

#include "dao/Database.h"

namespace tactics {

class LocalTransaction {
 public:
  explicit LocalTransaction(dao::Database& db) : db_(db) { db_.BeginTrans(); }
  ~LocalTransaction() {
    if (open_) {
      try {
        db_.Rollback();
      } catch (...) {  // the error that ended the save is the one the caller hears of
      }
    }
  }
  LocalTransaction(const LocalTransaction&) = delete;
  LocalTransaction& operator=(const LocalTransaction&) = delete;

  void commit() {
    db_.CommitTrans();
    open_ = false;
  }

 private:
  dao::Database& db_;
  bool open_ = true;
};

}  // namespace tactics

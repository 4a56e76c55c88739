#pragma once
// A fresh local database with every local table, in a temporary folder, for one test.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "LocalSchema.h"
#include "TempDir.h"
#include "dao/Database.h"
#include "dao/Recordset.h"

namespace tactics_test {

class LocalDbTest : public ::testing::Test {
 protected:
  LocalDbTest() : db(copyOfEmptyDatabase(file)) {}

  // Copies of one empty database built once per test program: building it anew costs several flushes to disk.
  static std::shared_ptr<dao::Database> copyOfEmptyDatabase(const std::string& path) {
    static const testing_support::TempDir templateDir;
    static const std::string templateFile = [] {
      const std::string f = templateDir.file("empty.db");
      tactics::createLocalDatabase(f)->Close();
      return f;
    }();
    std::filesystem::copy_file(templateFile, path);
    return dao::Database::openFile(path);
  }

  // Starts again on a new empty database in the same folder.
  void freshDatabase(const std::string& name) { db = copyOfEmptyDatabase(dir.file(name)); }

  // The number of rows a query returns.
  int count(const std::string& sql, const dao::Params& params = {}) {
    auto rs = db->OpenRecordset(sql, params, dao::dbOpenSnapshot);
    int n = 0;
    for (; !rs->Eof(); rs->MoveNext()) ++n;
    return n;
  }

  testing_support::TempDir dir;
  std::string file = dir.file("local.db");
  std::shared_ptr<dao::Database> db;
};

}  // namespace tactics_test

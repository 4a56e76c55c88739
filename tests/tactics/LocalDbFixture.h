#pragma once
// A fresh local database with every local table, in a temporary folder, for one test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LocalSchema.h"
#include "TempDir.h"
#include "dao/Database.h"
#include "dao/Recordset.h"

namespace tactics_test {

class LocalDbTest : public ::testing::Test {
 protected:
  LocalDbTest() : db(tactics::createLocalDatabase(file)) {}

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

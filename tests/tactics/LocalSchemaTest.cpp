#include <gtest/gtest.h>

#include <regex>

#include "CellColumns.h"
#include "ErrorOf.h"
#include "LocalDbFixture.h"
#include "LocalSchema.h"
#include "dao/DaoError.h"

namespace {

using testing_support::errorOf;

TEST(LocalSchema, CellColumnsRunFromZeroZeroToSixFourWithoutLeadingZeros) {
  EXPECT_EQ(tactics::posXColumn(0, 0), "PosX_0_0");
  EXPECT_EQ(tactics::posYColumn(6, 4), "PosY_6_4");
  const std::string sql = tactics::localSchemaSql();
  const std::regex cell("PosX_([0-9]+)_([0-9]+) DOUBLE");
  int cells = 0;
  for (auto it = std::sregex_iterator(sql.begin(), sql.end(), cell); it != std::sregex_iterator(); ++it) {
    EXPECT_LE(std::stoi((*it)[1]), 6);
    EXPECT_LE(std::stoi((*it)[2]), 4);
    EXPECT_EQ((*it)[1].length() + (*it)[2].length(), 2u);
    ++cells;
  }
  EXPECT_EQ(cells, 4 * 35);  // four tables of positions
}

class LocalSchemaDb : public tactics_test::LocalDbTest {};

TEST_F(LocalSchemaDb, HoldsEveryTableWithItsKey) {
  struct Row {
    const char* table;
    int keyColumns;
  };
  const Row rows[] = {{"Team", 1},          {"Player", 1},           {"TeamSetup", 2},
                      {"SetupOffPosition", 3}, {"SetupDefPosition", 3}, {"TeamDefaultTactics", 1},
                      {"DefaultTeamSetup", 2}, {"DefaultTeamDefensiveSetup", 2}, {"Squad", 2},
                      {"Arena", 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.table);
    EXPECT_EQ(count(std::string("SELECT * FROM ") + row.table), 0);
    EXPECT_EQ(static_cast<int>(db->primaryKey(row.table).size()), row.keyColumns);
  }
  auto rs = db->OpenRecordset("SELECT * FROM DefaultTeamSetup");
  EXPECT_EQ(rs->FieldCount(), 5 + 70);
}

TEST_F(LocalSchemaDb, AnExistingFileIsNeverOverwritten) {
  db->Execute("INSERT INTO Team (TeamID, Name) VALUES (1, 'Bleibt')");
  db->Close();
  EXPECT_EQ(errorOf([&] { tactics::createLocalDatabase(file); }), dao::err::AlreadyExists);
  EXPECT_EQ(dao::Database::openFile(file)->OpenRecordset("SELECT Name FROM Team")->Fields(0).Value().toString(),
            "Bleibt");
}

}  // namespace

// The demo database holds what the tools and their tests need, in plausible shape.

#include <gtest/gtest.h>

#include <set>

#include "TempDir.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "server/Database.h"
#include "server/DemoDatabase.h"

namespace {

using namespace zolserver;

class DemoDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    createDatabase(dir_.file("demo.sqlite"));
    db_ = std::make_unique<Database>(dir_.file("demo.sqlite"));
  }

  std::vector<ResultRow> rows(const std::string& sql) { return db_->query(sql).rows; }
  std::string value(const std::string& sql) { return rows(sql).at(0).at(0).value_or("NULL"); }
  double number(const std::string& sql) { return rt::parseDouble(value(sql)); }

  testing_support::TempDir dir_;
  std::unique_ptr<Database> db_;
};

TEST_F(DemoDataTest, TheDemoUsersTeam) {
  EXPECT_EQ(value("SELECT Name FROM Team WHERE UserID='demo'"), "FC Beispiel");
  EXPECT_EQ(value("SELECT TeamID FROM Team WHERE UserID='demo'"), "7");
  EXPECT_EQ(value("SELECT COUNT(*) FROM Player WHERE TeamID=7"), "16");
  EXPECT_EQ(value("SELECT COUNT(DISTINCT ShirtNumber) FROM Player WHERE TeamID=7"), "16");
  EXPECT_EQ(value("SELECT COUNT(*) FROM Player WHERE TeamID=7 AND LastName='Müller'"), "1");
  EXPECT_GT(number("SELECT MAX(GoalShotSkill) - MIN(GoalShotSkill) FROM Player WHERE TeamID=7"), 0.5) << "skills vary";
  const char* skills[] = {"BodyControl",       "LegStrength",   "ArmStrength",    "PhysCondition", "BallControlSkill",
                          "PassingSkill",      "GoalShotSkill", "DribblingSkill", "TacklingSkill", "HeaderSkill",
                          "BallCatchingSkill", "ReflexSkill",   "Freshness",      "PositionSkill", "CombinationSkill"};
  for (const char* skill : skills) {
    SCOPED_TRACE(skill);
    EXPECT_EQ(value(std::string("SELECT COUNT(*) FROM Player WHERE NOT (") + skill + " BETWEEN 0 AND 1)"), "0");
  }
  EXPECT_EQ(value("SELECT COUNT(*) FROM Arena WHERE TeamID=7"), "1");
}

TEST_F(DemoDataTest, StoredSetupsHaveElevenPositionsOnEitherSide) {
  EXPECT_EQ(value("SELECT GROUP_CONCAT(SetupNo) FROM (SELECT SetupNo FROM TeamSetup WHERE TeamID=7 ORDER BY SetupNo)"),
            "1,2,4");
  EXPECT_EQ(value("SELECT COUNT(*) FROM TeamSetup WHERE TeamID=7 AND Description IS NULL"), "1");
  EXPECT_EQ(value("SELECT Name FROM TeamSetup WHERE TeamID=0 AND SetupNo=11"), "Standard 4-4-2");
  for (const char* table : {"SetupOffPosition", "SetupDefPosition"}) {
    SCOPED_TRACE(table);
    const auto counts = rows(std::string("SELECT s.TeamID, s.SetupNo, COUNT(p.PosNo), MIN(p.PosNo), MAX(p.PosNo) ") +
                             "FROM TeamSetup s LEFT JOIN " + table +
                             " p ON p.TeamID = s.TeamID AND p.SetupNo = s.SetupNo GROUP BY s.TeamID, s.SetupNo");
    ASSERT_EQ(counts.size(), 4u);
    for (const ResultRow& row : counts) {
      SCOPED_TRACE(*row[0] + "/" + *row[1]);
      EXPECT_EQ(row[2], "11");
      EXPECT_EQ(row[3], "1");
      EXPECT_EQ(row[4], "11");
    }
  }
}

TEST_F(DemoDataTest, PositionTablesHaveTheSeventyCellColumns) {
  for (const char* table : {"SetupOffPosition", "SetupDefPosition"}) {
    SCOPED_TRACE(table);
    const auto& tables = db_->tables();
    const auto it = std::find_if(tables.begin(), tables.end(), [&](const TableInfo& t) { return t.name == table; });
    ASSERT_NE(it, tables.end());
    std::vector<std::string> expected = {"TeamID", "SetupNo", "PosNo"};
    for (int x = 0; x < 7; ++x)
      for (int y = 0; y < 5; ++y) {
        expected.push_back("PosX_" + std::to_string(x) + "_" + std::to_string(y));
        expected.push_back("PosY_" + std::to_string(x) + "_" + std::to_string(y));
      }
    if (std::string(table) == "SetupOffPosition") expected.push_back("PlayerID");
    std::vector<std::string> names;
    for (const ColumnInfo& column : it->columns) names.push_back(column.name);
    EXPECT_EQ(names, expected);
  }
}

TEST_F(DemoDataTest, FormationsArePlausible) {
  for (const char* table : {"SetupOffPosition", "SetupDefPosition"}) {
    SCOPED_TRACE(table);
    const ResultSet all = db_->query(std::string("SELECT * FROM ") + table);
    for (const ResultRow& row : all.rows) {
      const std::string where = *row[0] + "/" + *row[1] + "/" + *row[2];
      for (std::size_t i = 3; i < 73; ++i) {
        ASSERT_TRUE(row[i]) << where << " " << all.columns[i].name << " is NULL";
        const double v = rt::parseDouble(*row[i]);
        EXPECT_TRUE(v > 0 && v < 1) << where << " " << all.columns[i].name << " = " << v;
      }
    }
    EXPECT_LT(number(std::string("SELECT MAX(PosX_6_2) FROM ") + table + " WHERE PosNo=1"), 0.1)
        << "the goalkeeper stays in his area";
    EXPECT_GT(number(std::string("SELECT MIN(PosX_6_2 - PosX_0_2) FROM ") + table + " WHERE PosNo>1"), 0.15)
        << "the field players follow the ball up the pitch";
    EXPECT_GT(number(std::string("SELECT MIN(PosY_3_4 - PosY_3_0) FROM ") + table + " WHERE PosNo>1"), 0.05)
        << "and across it";
  }
  EXPECT_GT(number("SELECT AVG(o.PosX_3_2 - d.PosX_3_2) FROM SetupOffPosition o JOIN SetupDefPosition d "
                   "USING (TeamID, SetupNo, PosNo) WHERE PosNo>1"),
            0.03)
      << "defending, the team stands deeper";
}

TEST_F(DemoDataTest, PlayersOnPositions) {
  EXPECT_EQ(value("SELECT COUNT(*) FROM SetupOffPosition o JOIN Player p ON p.PlayerID = o.PlayerID "
                  "WHERE o.TeamID=7 AND o.SetupNo=1 AND p.TeamID=7"),
            "11");
  EXPECT_EQ(value("SELECT COUNT(*) FROM SetupOffPosition WHERE TeamID=7 AND SetupNo=2 AND "
                  "(PlayerID IS NULL OR PlayerID <= 0)"),
            "2");
  EXPECT_EQ(value("SELECT COUNT(*) FROM SetupOffPosition WHERE SetupNo IN (4, 11) AND PlayerID IS NOT NULL"), "0");
}

TEST_F(DemoDataTest, TheOtherUsers) {
  EXPECT_EQ(value("SELECT COUNT(*) FROM _ApplicationUser WHERE UserID='arbeitslos'"), "1");
  EXPECT_EQ(value("SELECT COUNT(*) FROM Team WHERE UserID='arbeitslos'"), "0");
  EXPECT_EQ(value("SELECT TeamID FROM Team WHERE UserID='O\\'Brien\\\\'"), "9");
  EXPECT_EQ(value("SELECT Name FROM Team WHERE UserID='müller'"), "SV Grün-Weiß Übersee");
  EXPECT_EQ(value("SELECT COUNT(*) FROM TeamSetup WHERE TeamID=8"), "0");
  for (const char* user : {"demo", "müller", "arbeitslos", "O'Brien\\"}) {
    SCOPED_TRACE(user);
    EXPECT_TRUE(db_->passwordHash(user));
  }
  EXPECT_TRUE(verifyPassword("a&b=c%d e", *db_->passwordHash("O'Brien\\")));
  EXPECT_TRUE(verifyPassword("grün", *db_->passwordHash("müller")));
}

TEST_F(DemoDataTest, AnEmptyDatabaseHasTheTablesOnly) {
  createDatabase(dir_.file("empty.sqlite"), DatabaseContent::Schema);
  Database empty(dir_.file("empty.sqlite"));
  EXPECT_EQ(empty.tables().size(), db_->tables().size());
  EXPECT_EQ(empty.query("SELECT COUNT(*) FROM Team").rows.at(0).at(0), "0");
  EXPECT_FALSE(empty.passwordHash("demo"));
}

TEST_F(DemoDataTest, ANewFileReplacesTheOldOneOnlyWhenComplete) {
  const std::string path = dir_.file("demo.sqlite");
  db_->update("Team", {{"Name", "Umbenannt"}}, "TeamID=7");
  db_.reset();
  createDatabase(path);
  EXPECT_EQ(Database(path).query("SELECT Name FROM Team WHERE TeamID=7").rows.at(0).at(0), "FC Beispiel");
  try {
    createDatabase(dir_.file("no/such/folder.sqlite"));
    ADD_FAILURE() << "created";
  } catch (const rt::Error& error) {
    EXPECT_EQ(error.number(), rt::err::PathFileAccess);
  }
}

TEST_F(DemoDataTest, OpeningChecksTheFile) {
  const std::pair<std::string, std::int32_t> rows[] = {
      {dir_.file("missing.sqlite"), rt::err::FileNotFound},
      {dir_.file("plain.sqlite"), rt::err::PathFileAccess},
  };
  testing_support::writeBytes(dir_.file("plain.sqlite"), "not a database at all, just some text of a file");
  for (const auto& [path, number] : rows) {
    SCOPED_TRACE(path);
    try {
      Database db(path);
      ADD_FAILURE() << "opened";
    } catch (const rt::Error& error) {
      EXPECT_EQ(error.number(), number);
    }
  }
}

}  // namespace

/*
 * Builds the demo database in a fresh temporary folder and checks it from two sides: by counting
 * stored rows per team with SQL, and by loading each team through ClassSquadSetup. Both tests go
 * through the same three teams in a table, so a change to the demo data has to be carried into
 * both tables.
 */
#include <gtest/gtest.h>

#include "ClassSquadSetup.h"
#include "ErrorOf.h"
#include "LocalDemo.h"
#include "TempDir.h"
#include "dao/DaoError.h"
#include "dao/Database.h"
#include "dao/Recordset.h"

namespace {

// Steps through the snapshot and counts the moves; an empty result is at its end at once and gives
// 0.
int count(dao::Database& db, const std::string& sql, const dao::Params& params) {
  auto rs = db.OpenRecordset(sql, params, dao::dbOpenSnapshot);
  int n = 0;
  for (; !rs->Eof(); rs->MoveNext()) ++n;
  return n;
}

TEST(LocalDemo, HoldsTheThreeKindsOfTeam) {
  testing_support::TempDir dir;
  auto db = demo::createLocalDemoDatabase(dir.file("demo.db"));
  struct Row {
    const char* name;
    int team, players, setups, standard, lineUp, arenas;
  };
  const Row rows[] = {{"with setups", demo::kTeamWithSetups, 16, 2, 1, 11, 1},
                      {"without setups", demo::kTeamWithoutSetups, 13, 0, 0, 0, 1},
                      {"small", demo::kSmallTeam, 8, 1, 0, 0, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(count(*db, "SELECT * FROM Player WHERE TeamID = ?", {row.team}), row.players);
    EXPECT_EQ(count(*db, "SELECT * FROM TeamSetup WHERE TeamID = ?", {row.team}), row.setups);
    // A setup has one row per position on either side of the ball: two setups give 11 * 2 = 22
    // rows here, no setup gives 0.
    EXPECT_EQ(count(*db, "SELECT * FROM SetupOffPosition WHERE TeamID = ?", {row.team}), 11 * row.setups);
    EXPECT_EQ(count(*db, "SELECT * FROM SetupDefPosition WHERE TeamID = ?", {row.team}), 11 * row.setups);
    EXPECT_EQ(count(*db, "SELECT * FROM TeamDefaultTactics WHERE TeamID = ?", {row.team}), row.standard);
    EXPECT_EQ(count(*db, "SELECT * FROM DefaultTeamSetup WHERE TeamID = ?", {row.team}), row.lineUp);
    EXPECT_EQ(count(*db, "SELECT * FROM Arena WHERE TeamID = ?", {row.team}), row.arenas);
  }
  // The file made above still exists, so a second creation must raise an error instead of
  // replacing it.
  EXPECT_EQ(testing_support::errorOf([&] { demo::createLocalDemoDatabase(dir.file("demo.db")); }),
            dao::err::AlreadyExists);
}

TEST(LocalDemo, EveryTeamLoadsItsStandardSetup) {
  testing_support::TempDir dir;
  auto db = demo::createLocalDemoDatabase(dir.file("demo.db"));
  struct Row {
    const char* name;
    int team;
    int setupNo;
    const char* setupName;
    int seated, bench;
  };
  // Seated and bench add up to the players counted in the test above: 11 + 5 = 16, 11 + 2 = 13 and
  // 0 + 8 = 8. The team without setups still gets a setup number, a name and a full line-up.
  const Row rows[] = {{"with setups", demo::kTeamWithSetups, 2, "4-4-2 offensiv", 11, 5},
                      {"without setups", demo::kTeamWithoutSetups, 1, "Standardaufstellung", 11, 2},
                      {"small", demo::kSmallTeam, 3, "Notelf", 0, 8}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClassSquadSetup squad;
    squad.LoadMatchSetupFromDB(*db, 1, row.team);
    EXPECT_EQ(squad.TacticalSetup()->SetupNo(), row.setupNo);
    EXPECT_EQ(squad.TacticalSetup()->Name(), row.setupName);
    EXPECT_EQ(squad.Players().count(), row.seated);
    EXPECT_EQ(squad.Substitutes().count(), row.bench);
    // Seating players while loading must not count as a change.
    EXPECT_FALSE(squad.Changed());
  }
  ClassSquadSetup first;
  first.LoadMatchSetupFromDB(*db, 1, demo::kTeamWithSetups);
  EXPECT_EQ(first.GetPositionPlayer(1)->PlayerID(), "104");
  EXPECT_EQ(first.TeamName(), "FC Vastrel 04");
}

}  // namespace

#include <gtest/gtest.h>

#include "ClassSquadSetup.h"
#include "ErrorOf.h"
#include "OdbcDataSource.h"
#include "StandardDbFixture.h"
#include "TacticsTestSupport.h"
#include "runtime/Error.h"

namespace {

using testing_support::errorFrom;
using testing_support::errorOf;
using tactics_test::lineUp;
using tactics_test::pointOf;
using Strings = std::vector<std::string>;

class StandardSetup : public tactics_test::StandardDbTest {
 protected:
  // A team of `players` players 1 + 100 * team ..., every one scoring 0 in goal but the one named.
  void addTeamWithPlayers(int team, int players) {
    Batch batch(*db);
    addTeam(team);
    for (int i = 0; i < players; ++i) addPlayer(team * 100 + i + 1, team);
  }
};

TEST_F(StandardSetup, TheNamedSetupElseTheLowestElseAGeneratedOneLoads) {
  struct Row {
    const char* name;
    std::vector<int> stored;
    int standard;  // 0: no TeamDefaultTactics row
    int loads;
    const char* setupName;
  };
  const Row rows[] = {{"named by TeamDefaultTactics", {1, 2, 3}, 2, 2, "Setup 2"},
                      {"lowest number", {4, 2, 7}, 0, 2, "Setup 2"},
                      {"generated", {}, 0, 1, "Standardaufstellung"}};
  int team = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    addTeamWithPlayers(++team, 11);
    for (int s : row.stored) addSetup(team, s);
    if (row.standard) setStandard(team, row.standard);
    ClassTacticalSetup setup;
    setup.LoadStandardSetup(team, *db);
    EXPECT_EQ(setup.SetupNo(), row.loads);
    EXPECT_EQ(setup.Name(), row.setupName);
    EXPECT_FALSE(setup.Changed());
    EXPECT_EQ(setup.OffCoords()->count(), 11);
    if (!row.stored.empty()) {
      EXPECT_DOUBLE_EQ(pointOf(setup, true, 7, "3#2").x(), cell(row.loads, 7, 3, 2, false, false));
    }
  }
}

TEST_F(StandardSetup, LoadReadsTheSetupRowAndBothSides) {
  addTeamWithPlayers(7, 11);
  addSetup(7, 1, 11, true, rt::Null);
  db->Execute("DELETE FROM SetupDefPosition WHERE TeamID = 7 AND PosNo = 5");
  insertCells("SetupDefPosition", "TeamID, SetupNo, PosNo", {7, 1, 12}, 1, 12, true);  // no offensive row
  ClassTacticalSetup setup;
  setup.LoadStandardSetup(7, *db);
  EXPECT_EQ(setup.Description(), "");
  EXPECT_EQ(setup.KickOffPlayerIndex(0), 6);
  EXPECT_EQ(setup.KickOffPlayerIndex(1), 9);
  EXPECT_EQ(setup.CornerPlayerIndex(0), 3);
  EXPECT_EQ(setup.CornerPlayerIndex(1), 4);
  EXPECT_EQ(setup.MaxShootingDistance(), 21);
  EXPECT_EQ(setup.MaxPassLength(), 31);
  EXPECT_EQ(setup.AllowedPlayers(), 11);
  EXPECT_EQ(setup.DefCoords()->count(), 11);  // position 12's defensive row is ignored
  for (const char* key : {"0#0", "6#4", "4#3"}) {
    SCOPED_TRACE(key);
    const int x = key[0] - '0';
    const int y = key[2] - '0';
    EXPECT_DOUBLE_EQ(pointOf(setup, true, 3, key).y(), cell(1, 3, x, y, false, true));
    EXPECT_DOUBLE_EQ(pointOf(setup, false, 3, key).x(), cell(1, 3, x, y, true, false));
    EXPECT_DOUBLE_EQ(pointOf(setup, false, 5, key).x(), cell(1, 5, x, y, false, false));  // copied from offence
  }
}

TEST_F(StandardSetup, LoadFailuresNameWhatIsMissing) {
  addTeamWithPlayers(7, 11);
  addSetup(7, 1);
  {
    setStandard(7, 5);  // names a setup that does not exist
    ClassTacticalSetup setup;
    EXPECT_EQ(errorOf([&] { setup.LoadStandardSetup(7, *db); }), 3021);
    db->Execute("DELETE FROM TeamDefaultTactics");
  }
  db->Execute("ALTER TABLE SetupOffPosition DROP COLUMN PosY_6_4");
  ClassTacticalSetup setup;
  const rt::Error e = errorFrom([&] { setup.LoadStandardSetup(7, *db); });
  EXPECT_EQ(e.number(), 2009);
  EXPECT_EQ(e.source(), "SetCoordFromRec");
  EXPECT_EQ(e.description(),
            "Field 'PosX_6_4' or 'PosY_6_4' does not exist in table SELECT * FROM SetupOffPosition WHERE "
            "TeamID=? AND SetupNo=?; - maybe wrong database version?");
}

// Generation: which player goes where, for teams of every shape.
TEST_F(StandardSetup, GenerationSeatsTheKeeperAndFillsTheFormation) {
  struct Row {
    const char* name;
    int players;
    std::vector<std::pair<int, double>> scores;  // player index -> goalkeeping value
    std::map<int, std::string> lineUp;
  };
  auto seq = [](int team, std::initializer_list<int> indexes) {
    std::map<int, std::string> out;
    int pos = 1;
    for (int i : indexes) out[pos++] = i < 0 ? (i == -1 ? "Null" : "0") : std::to_string(team * 100 + i + 1);
    return out;
  };
  const Row rows[] = {
      {"eleven, keeper fourth", 11, {{3, 0.5}}, seq(1, {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10})},
      {"a tie keeps the earlier", 11, {{5, 0.5}, {2, 0.5}, {8, 0.4}}, seq(2, {2, 0, 1, 3, 4, 5, 6, 7, 8, 9, 10})},
      {"nobody scores", 11, {}, seq(3, {-2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9})},
      {"thirteen: the last left out", 13, {{0, 0.9}}, seq(4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})},
      {"eight: the rest get nobody", 8, {{7, 0.9}}, seq(5, {7, 0, 1, 2, 3, 4, 5, 6, -1, -1, -1})},
      {"one", 1, {}, seq(6, {-2, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1})},
  };
  int team = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Batch batch(*db);
    addTeam(++team);
    if (team == 1) setStandard(team, 4);  // an old row naming a setup that is gone: set to 1
    for (int i = 0; i < row.players; ++i) {
      double score = 0;
      for (auto [index, value] : row.scores)
        if (index == i) score = value;
      addPlayer(team * 100 + i + 1, team, score);
    }
    batch.commit();
    ClassTacticalSetup setup;
    setup.GenerateDefaultSetup(team, *db, 7, 5, 3.0);
    EXPECT_TRUE(setup.Changed());
    EXPECT_EQ(lineUpRows(team), row.lineUp);
    EXPECT_EQ(count("SELECT * FROM TeamSetup WHERE TeamID = ? AND SetupNo = 1", {team}), 1);
    EXPECT_EQ(count("SELECT * FROM SetupOffPosition WHERE TeamID = ? AND SetupNo = 1", {team}), 11);
    EXPECT_EQ(count("SELECT * FROM SetupDefPosition WHERE TeamID = ? AND SetupNo = 1", {team}), 11);
    EXPECT_EQ(count("SELECT * FROM DefaultTeamDefensiveSetup WHERE TeamID = ?", {team}), 11);
    auto standard = db->OpenRecordset("SELECT * FROM TeamDefaultTactics WHERE TeamID = ?", {team});
    EXPECT_EQ(standard->Fields("SetupNo").Value().toInt32(), 1);
  }
}

TEST_F(StandardSetup, GeneratedPointsAreSnappedAndTheSameInEveryCell) {
  addTeamWithPlayers(7, 11);
  ClassTacticalSetup setup;
  setup.LoadStandardSetup(7, *db);  // generates, then loads what it wrote
  EXPECT_EQ(setup.SetupNo(), 1);
  struct Row {
    int pos;
    double x, y;
  };
  const Row rows[] = {{1, 0.01, 0.5},           {2, 4.5 / 21, 3.5 / 15},  {3, 4.5 / 21, 7.5 / 15},
                      {4, 4.5 / 21, 12.5 / 15}, {5, 8.5 / 21, 4.5 / 15},  {6, 8.5 / 21, 10.5 / 15},
                      {7, 12.5 / 21, 1.5 / 15}, {8, 0.5, 0.5},            {9, 12.5 / 21, 13.5 / 15},
                      {10, 16.5 / 21, 6.5 / 15}, {11, 16.5 / 21, 9.5 / 15}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.pos);
    for (bool own : {true, false})
      for (const char* key : {"0#0", "3#2", "6#4"}) {
        EXPECT_DOUBLE_EQ(pointOf(setup, own, row.pos, key).x(), row.x);
        EXPECT_DOUBLE_EQ(pointOf(setup, own, row.pos, key).y(), row.y);
      }
  }
  EXPECT_EQ(setup.MaxShootingDistance(), 25);  // the team's defaults
  EXPECT_EQ(setup.MaxPassLength(), 30);
  EXPECT_EQ(setup.KickOffPlayerIndex(0), 5);
  EXPECT_FALSE(setup.Changed());
  auto standard = db->OpenRecordset("SELECT * FROM TeamDefaultTactics WHERE TeamID = 7");
  EXPECT_EQ(standard->Fields("SetupNo").Value().toInt32(), 1);
}

TEST_F(StandardSetup, GenerationRefusesBeforeWritingAnything) {
  addTeamWithPlayers(7, 11);
  addSetup(7, 3);
  addTeam(8);
  addTeamWithPlayers(9, 11);
  db->Execute("UPDATE Player SET ReflexSkill = NULL WHERE PlayerID = 905");
  struct Row {
    const char* name;
    int team, number;
    const char* description;
  };
  const Row rows[] = {{"has a setup", 7, 2003, "TeamID 7 already has a setup!"},
                      {"no players", 8, 2002, "TeamID 8 doesn't have any players!"},
                      {"a Null in a score column", 9, rt::err::InvalidUseOfNull, "Invalid use of Null"}};
  const std::string before = dump("DefaultTeamSetup") + dump("TeamSetup") + dump("SetupOffPosition");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClassTacticalSetup setup;
    const rt::Error e = errorFrom([&] { setup.GenerateDefaultSetup(row.team, *db, 7, 5, 3.0); });
    EXPECT_EQ(e.number(), row.number);
    EXPECT_EQ(e.description(), row.description);
    if (row.number != rt::err::InvalidUseOfNull) {
      EXPECT_EQ(e.source(), "method ClassTacticalSetup.GenerateDefaultSetup");
    }
    EXPECT_EQ(dump("DefaultTeamSetup") + dump("TeamSetup") + dump("SetupOffPosition"), before);
    EXPECT_EQ(count("SELECT * FROM TeamDefaultTactics"), 0);
  }
  ClassTacticalSetup setup;  // the load passes the generation's refusal on unchanged
  EXPECT_EQ(errorOf([&] { setup.LoadStandardSetup(8, *db); }), 2002);
}

// Saving: the standard rows, the team's distances and the players, all or nothing.
class StandardSave : public StandardSetup {
 protected:
  void SetUp() override { prepare(); }
  // Team 7 with fourteen players (701 ..), setups 1 and 2, setup 2 its standard, players 701 .. 711 seated.
  void prepare() {
    Batch batch(*db);
    addTeamWithPlayers(7, 14);
    addSetup(7, 1);
    addSetup(7, 2);
    setStandard(7, 2);
    for (int pos = 1; pos <= 11; ++pos) addLineUpRow(7, pos, 700 + pos);
    batch.commit();
    squad = std::make_unique<ClassSquadSetup>();
    squad->LoadMatchSetupFromDB(*db, 1, 7);  // sets the team and loads its standard setup
  }
  std::string standardTables() {
    return dump("DefaultTeamSetup") + dump("DefaultTeamDefensiveSetup") + dump("Team");
  }
  ClassTacticalSetup& tactical() { return *squad->TacticalSetup(); }
  std::unique_ptr<ClassSquadSetup> squad;
};

TEST_F(StandardSave, TacticalSaveWritesThePositionsAndTheTeamsDistances) {
  tactical().MaxShootingDistance(44);
  tactical().MaxPassLength(55);
  tactical().SaveAsStandardSetup(*db, 7);
  EXPECT_FALSE(tactical().Changed());
  std::map<int, std::string> nobody;
  for (int pos = 1; pos <= 11; ++pos) nobody[pos] = "Null";
  EXPECT_EQ(lineUpRows(7), nobody);
  auto off = db->OpenRecordset("SELECT * FROM DefaultTeamSetup WHERE TeamID = 7 AND PosNo = 6");
  EXPECT_DOUBLE_EQ(off->Fields("PosX").Value().toDouble(), cell(2, 6, 4, 3, false, false));
  EXPECT_DOUBLE_EQ(off->Fields("PosY").Value().toDouble(), cell(2, 6, 4, 3, false, true));
  EXPECT_DOUBLE_EQ(off->Fields("PosY_6_4").Value().toDouble(), cell(2, 6, 6, 4, false, true));
  auto def = db->OpenRecordset("SELECT * FROM DefaultTeamDefensiveSetup WHERE TeamID = 7 AND PosNo = 6");
  EXPECT_DOUBLE_EQ(def->Fields("PosX_1_2").Value().toDouble(), cell(2, 6, 1, 2, true, false));
  auto team = db->OpenRecordset("SELECT * FROM Team WHERE TeamID = 7");
  EXPECT_EQ(team->Fields("TacticsDefaultMaxShotDist").Value().toInt32(), 44);
  EXPECT_EQ(team->Fields("TacticsDefaultPassLength").Value().toInt32(), 55);
}

TEST_F(StandardSave, AFailureLeavesEveryTableAsItWas) {
  struct Row {
    const char* name;
    std::function<void()> inject;
    int number;
    bool squadSave;
  };
  const auto refuse = [this](const char* table, const char* when) {
    return [=, this] {
      db->Execute(std::string("CREATE TRIGGER refuse BEFORE ") + when + " ON " + table + " WHEN NEW.PosNo = 6 " +
                  "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    };
  };
  const Row rows[] = {
      {"the engine refuses a defensive row", refuse("DefaultTeamDefensiveSetup", "INSERT"), 3000, false},
      {"a position missing in memory", [this] { tactical().OffCoords()->remove("9"); }, rt::err::InvalidArgument,
       false},
      {"no Team row", [this] { db->Execute("DELETE FROM Team WHERE TeamID = 7"); }, 3021, false},
      {"squad: the engine refuses a player", refuse("DefaultTeamSetup", "UPDATE"), 3000, true},
      {"squad: a player ID that is no number", [this] { squad->GetPositionPlayer(4)->PlayerID("x"); },
       rt::err::TypeMismatch, true},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    freshDatabase("save" + std::to_string(++n) + ".db");
    prepare();
    row.inject();
    tactical().MaxPassLength(99);  // changed, and stays so
    const std::string before = standardTables();
    EXPECT_EQ(errorOf([&] {
                if (row.squadSave)
                  squad->SaveAsStandardSetup(*db);
                else
                  tactical().SaveAsStandardSetup(*db, 7);
              }),
              row.number);
    EXPECT_EQ(standardTables(), before);
    EXPECT_TRUE(tactical().Changed());
    EXPECT_EQ(db->transactionLevel(), 0);
  }
}

TEST_F(StandardSave, SquadSaveStoresThePlayersOfTheTeam) {
  squad->MovePlayerToSubstitute(2);              // an empty position
  squad->MoveSubstituteToPlayer(712, 3);         // 703 goes to the bench
  squad->GetPositionPlayer(5)->PlayerID("999");  // not one of the team's players
  for (bool foreign : {false, true}) {
    SCOPED_TRACE(foreign ? "foreign players allowed" : "team players only");
    squad->SaveAsStandardSetup(*db, foreign);
    EXPECT_FALSE(squad->Changed());
    const std::map<int, std::string> expected = {{1, "701"}, {2, "Null"},  {3, "712"},  {4, "704"},
                                                 {5, foreign ? "999" : "Null"}, {6, "706"}, {7, "707"},
                                                 {8, "708"}, {9, "709"}, {10, "710"}, {11, "711"}};
    EXPECT_EQ(lineUpRows(7), expected);
  }
}

TEST_F(StandardSave, ASquadWithoutATeamIsSavedForTheTeamNamed) {
  ClassSquadSetup alone;
  alone.LoadStandardSetupFromDB(*db, 7);
  ASSERT_EQ(alone.TeamID(), 0);
  alone.MoveSubstituteToPlayer(712, 3);
  alone.MaxPassLength(66);
  alone.SaveAsStandardSetup(*db, false, 7);
  EXPECT_FALSE(alone.Changed());
  EXPECT_EQ(lineUpRows(7).at(3), "712") << "a player of team 7, so not stored as none";
  EXPECT_EQ(db->OpenRecordset("SELECT * FROM Team WHERE TeamID = 7")->Fields("TacticsDefaultPassLength").Value().toInt32(),
            66);
  EXPECT_EQ(alone.TeamID(), 0) << "the squad keeps its own";
}

TEST_F(StandardSave, LoadingAgainTakesTheNamedSetupsPositionsAndTheSavedPlayers) {
  squad->MoveSubstituteToPlayer(713, 1);
  squad->MovePlayerToSubstitute(11);
  ClassCoordinates moved(0.9, 0.1, 0);
  double bx = 0.5;
  double by = 0.5;
  squad->MovePosition(4, moved, bx, by, true);
  squad->SaveAsStandardSetup(*db);

  ClassSquadSetup again;
  again.LoadMatchSetupFromDB(*db, 1, 7);
  EXPECT_EQ(again.TeamName(), "Team 7");
  EXPECT_FALSE(again.Changed());
  EXPECT_EQ(lineUp(again), (Strings{"1:713", "2:702", "3:703", "4:704", "5:705", "6:706", "7:707", "8:708", "9:709",
                                    "10:710"}));
  EXPECT_EQ(tactics_test::ids(again.Substitutes()), (Strings{"701", "711", "712", "714"}));
  // The positions are those of setup 2, which TeamDefaultTactics names, not the rows just written.
  EXPECT_DOUBLE_EQ(pointOf(*again.TacticalSetup(), true, 4, "3#2").x(), cell(2, 4, 3, 2, false, false));
  EXPECT_EQ(again.GetPositionPlayer(1)->PlayerName(), "Vor Nach713");
}

TEST_F(StandardSave, SquadLoadSeatsTheLineUpAndBenchesTheRest) {
  db->Execute("DELETE FROM DefaultTeamSetup");
  addLineUpRow(7, 1, 705);
  addLineUpRow(7, 2, 0);
  addLineUpRow(7, 3, -4);
  addLineUpRow(7, 4, rt::Null);
  addLineUpRow(7, 9, 702);
  ClassSquadSetup s;
  s.LoadStandardSetupFromDB(*db, 7);
  EXPECT_EQ(lineUp(s), (Strings{"1:705", "9:702"}));
  EXPECT_EQ(s.Substitutes().count(), 12);
  EXPECT_EQ(s.TeamID(), 0);  // the load leaves the team number alone
  EXPECT_FALSE(s.Changed());

  addLineUpRow(7, 20, 703);  // no such position
  EXPECT_EQ(errorOf([&] { s.LoadStandardSetupFromDB(*db, 7); }), 2009);
  db->Execute("DELETE FROM DefaultTeamSetup WHERE PosNo = 20");
  db->Execute("UPDATE DefaultTeamSetup SET PlayerID = 4711 WHERE PosNo = 9");  // no such player
  EXPECT_EQ(errorOf([&] { s.LoadStandardSetupFromDB(*db, 7); }), 2001);
}

TEST_F(StandardSave, AMatchLineUpKeepsTheSquadAsItIs) {
  db->Execute("INSERT INTO Squad (MatchID, TeamID) VALUES (42, 8)");
  addTeam(8);
  squad->LoadMatchSetupFromDB(*db, 42, 8);
  EXPECT_EQ(squad->TeamID(), 8);
  EXPECT_EQ(squad->TeamName(), "Team 8");
  EXPECT_EQ(lineUp(*squad).size(), 11u);  // team 7's, still
  EXPECT_EQ(errorOf([&] { squad->LoadMatchSetupFromDB(*db, 42, 9); }), 2002);  // no row, no players: generation
}

TEST_F(StandardSave, PlayerNumbersGoIntoThePlayersRows) {
  squad->GetPositionPlayer(3)->PlayerNumber(77);
  squad->SavePlayerNumbers(*db);
  auto rs = db->OpenRecordset("SELECT ShirtNumber, ShotStrength FROM Player WHERE PlayerID = 703");
  EXPECT_EQ(rs->Fields(0).Value().toInt32(), 77);
  EXPECT_NEAR(rs->Fields(1).Value().toDouble(), squad->GetPositionPlayer(3)->ShotStrength(), 1e-6);

  squad->GetPositionPlayer(1)->PlayerNumber(55);
  squad->GetPositionPlayer(6)->PlayerID("9999");
  const rt::Error e = errorFrom([&] { squad->SavePlayerNumbers(*db); });
  EXPECT_EQ(e.number(), 2009);
  EXPECT_EQ(e.source(), "ClassSquadSetup.SavePlayerNumbers()");
  EXPECT_EQ(e.description(), "PlayerID=9999 does not exist in the database!");
  auto first = db->OpenRecordset("SELECT ShirtNumber FROM Player WHERE PlayerID = 701");
  EXPECT_EQ(first->Fields(0).Value().toInt32(), 55);  // written before the failure; no transaction
}

TEST_F(StandardSetup, PlayerLoadsAndSavesHisOwnRow) {
  addTeamWithPlayers(7, 2);
  const tactics::DatabaseKind local = db;
  ClassPlayerFile p;
  p.LoadFromDB(local, 702);
  EXPECT_EQ(p.PlayerID(), "702");
  EXPECT_EQ(p.PlayerName(), "Vor Nach702");
  EXPECT_EQ(p.TeamID(), 7);
  p.PlayerNumber(10);
  p.SaveToDB(local);
  auto rs = db->OpenRecordset("SELECT ShirtNumber FROM Player WHERE PlayerID = 702");
  EXPECT_EQ(rs->Fields(0).Value().toInt32(), 10);

  struct Row {
    const char* name;
    std::function<void()> call;
    int number;
    const char* source;
    const char* description;
  };
  ClassPlayerFile missing;
  missing.PlayerID("705");
  ClassPlayerFile notANumber;
  notANumber.PlayerID("zehn");
  const Row rows[] = {
      {"load a missing player", [&] { ClassPlayerFile().LoadFromDB(local, 705); }, 2001,
       "classPlayer Method LoadFromDB", "A player with the ID 705 does not exist."},
      {"load from another kind", [&] { ClassPlayerFile().LoadFromDB(tactics::OtherDatabase{}, 702); }, 2009,
       "ClassPlayerFile.LoadFromDB()", "The type of the specified database is not supported!"},
      {"load from no database", [&] { ClassPlayerFile().LoadFromDB(std::shared_ptr<dao::Database>(), 702); }, 2009,
       "ClassPlayerFile.LoadFromDB()", "The type of the specified database is not supported!"},
      {"save a missing player", [&] { missing.SaveToDB(local); }, 2009, "ClassPlayerFile.SaveToDB()",
       "PlayerID=705 does not exist in the database!"},
      {"save an ID that is no number", [&] { notANumber.SaveToDB(local); }, rt::err::TypeMismatch, "", nullptr},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const rt::Error e = errorFrom(row.call);
    EXPECT_EQ(e.number(), row.number);
    if (row.description) {
      EXPECT_EQ(e.source(), row.source);
      EXPECT_EQ(e.description(), row.description);
    }
  }
  EXPECT_EQ(errorOf([&] { missing.SaveToDB(tactics::OtherDatabase{}); }), 0);  // nothing happens
}

TEST_F(StandardSetup, AShirtNumberChangeWritesOnlyTheNumbersIntoTheLocalRows) {
  addTeamWithPlayers(7, 3);  // numbers 1, 2, 3
  const tactics::DatabaseKind local = db;
  ClassSquadSetup squad;
  for (int id : {701, 702, 703}) {
    auto player = std::make_shared<ClassPlayerFile>();
    player->LoadFromDB(local, id);
    squad.AddToSubstitutes(player);
  }
  const auto& bench = squad.Substitutes();
  db->Execute("UPDATE Player SET Freshness = 0.125, TeamID = 8 WHERE PlayerID = 701");  // the game, after the load
  const std::string table = dump("Player");

  squad.changePlayerNumber(bench.item("701"), 3, tactics::OtherDatabase{}, local);
  EXPECT_EQ(bench.item("701")->PlayerNumber(), 3);
  EXPECT_EQ(bench.item("703")->PlayerNumber(), 1);
  const std::string written = dump("Player");
  db->Execute("UPDATE Player SET ShirtNumber = PlayerID - 700");
  EXPECT_EQ(dump("Player"), table) << "only the two numbers were written:\n" << written;

  db->Execute("DELETE FROM Player WHERE PlayerID = 702");
  const rt::Error e = errorFrom([&] { squad.changePlayerNumber(bench.item("703"), 2, {}, local); });
  EXPECT_EQ(e.description(), "PlayerID=702 does not exist in the database!");
  EXPECT_EQ(bench.item("703")->PlayerNumber(), 1);
  EXPECT_EQ(bench.item("702")->PlayerNumber(), 2);
  auto rs = db->OpenRecordset("SELECT ShirtNumber FROM Player WHERE PlayerID = 703");
  EXPECT_EQ(rs->Fields(0).Value().toInt32(), 1) << "the player's write undone with the number he keeps";
}

// The same load and save through an ODBC data source over the same file.
TEST_F(StandardSave, LoadAndSaveThroughAnOdbcDataSource) {
  if (testing_support::OdbcDataSource::driverPath().empty()) GTEST_SKIP() << "the SQLite ODBC driver is missing";
  addTeamWithPlayers(8, 12);
  testing_support::OdbcDataSource source(dir.path(), "FvStandard", file);
  auto odbc = dao::Database::openOdbc(source.name());

  ClassSquadSetup viaOdbc;
  viaOdbc.LoadMatchSetupFromDB(*odbc, 1, 7);
  EXPECT_EQ(lineUp(viaOdbc), lineUp(*squad));
  EXPECT_DOUBLE_EQ(pointOf(*viaOdbc.TacticalSetup(), false, 9, "5#1").y(), cell(2, 9, 5, 1, true, true));
  viaOdbc.MoveSubstituteToPlayer(714, 2);
  viaOdbc.TacticalSetup()->MaxShootingDistance(17);
  viaOdbc.SaveAsStandardSetup(*odbc);
  EXPECT_FALSE(viaOdbc.Changed());
  EXPECT_EQ(lineUpRows(7)[2], "714");
  auto team = db->OpenRecordset("SELECT * FROM Team WHERE TeamID = 7");
  EXPECT_EQ(team->Fields("TacticsDefaultMaxShotDist").Value().toInt32(), 17);

  ClassSquadSetup generated;  // team 8 has no setup: generated through the data source
  generated.LoadMatchSetupFromDB(*odbc, 1, 8);
  EXPECT_EQ(generated.TacticalSetup()->Name(), "Standardaufstellung");
  EXPECT_EQ(lineUp(generated).size(), 10u);  // nobody scores in goal: position 1 holds player 0
  EXPECT_EQ(generated.Substitutes().count(), 2);
}

}  // namespace

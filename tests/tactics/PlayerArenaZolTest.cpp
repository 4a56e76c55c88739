// A player's row and an arena in the remote database, against zolserver with its demo data.

#include <cmath>

#include "ClassPlayerFile.h"
#include "ClassSoccerField.h"
#include "TacticsTestSupport.h"
#include "ZolFixture.h"

namespace {

using tactics_test::errorText;

using PlayerZol = testing_support::ZolFixture;
using ArenaZol = testing_support::ZolFixture;

TEST_F(PlayerZol, LoadsHisRowAndDerivesTheRest) {
  ClassPlayerFile player;
  player.LoadFromDB(db, 715);
  EXPECT_EQ(player.PlayerID(), "715");
  EXPECT_EQ(player.PlayerName(), "Marco D'Angelo");
  EXPECT_EQ(player.TeamID(), 7);
  EXPECT_EQ(player.PlayerNumber(), 17);
  EXPECT_FLOAT_EQ(player.BodyHeight(), 1.82f);
  EXPECT_DOUBLE_EQ(player.BallControlSkill(), 0.74);
  EXPECT_FLOAT_EQ(player.GoalShotSkill(), 0.82f);
  // Derived from the row, not read from its ShotStrength (0.6992).
  EXPECT_FLOAT_EQ(player.ShotStrength(), static_cast<float>(std::sqrt((0.74 + 0.2) / 1.2) * (0.58f + 1) / 2));
  EXPECT_FLOAT_EQ(static_cast<float>(player.ScoringSkill()), 0.8f);

  EXPECT_EQ(errorText([&] { player.LoadFromDB(db, 999); }),
            "2001 ClassPlayerFile.LoadFromZolRec(): PlayerID=999 does not exist in the database!");
  EXPECT_EQ(errorText([&] { player.LoadFromDB(zol::clsZolConnection{}, 701); }),
            "2009 ClassPlayerFile.LoadFromDB(): The type of the specified database is not supported!");
}

TEST_F(PlayerZol, SavesHisColumnsIntoHisRow) {
  ClassPlayerFile player;
  player.LoadFromDB(db, 702);
  player.PlayerNumber(23);
  server().clearReceivedRequests();
  player.SaveToDB(db);
  EXPECT_EQ(scripts(), (std::vector<std::string>{"ExecuteQuery.php", "UpdateRecord.php"}));
  EXPECT_EQ(value("SELECT * FROM Player WHERE PlayerID=702", "ShirtNumber"), "23");
  EXPECT_EQ(value("SELECT * FROM Player WHERE PlayerID=702", "LastName"), "Müller");
  EXPECT_EQ(rt::toSingle(rt::parseDouble(value("SELECT * FROM Player WHERE PlayerID=702", "ShotStrength"))),
            player.ShotStrength())
      << "the derived value replaces the stored one";

  ClassPlayerFile gone;
  gone.PlayerID("999");
  EXPECT_EQ(errorText([&] { gone.SaveToDB(db); }),
            "2009 ClassPlayerFile.SaveToDB(): PlayerID=999 does not exist in the database!");
  ClassPlayerFile noNumber;
  noNumber.PlayerID("-1x");
  server().clearReceivedRequests();
  EXPECT_EQ(tactics_test::errorOf([&] { noNumber.SaveToDB(db); }), rt::err::TypeMismatch);
  EXPECT_EQ(requests(), 0u);
  player.SaveToDB(tactics::OtherDatabase{});  // any other kind: nothing happens
  EXPECT_EQ(requests(), 0u);
}

TEST_F(ArenaZol, LoadsByTeamOrByNumber) {
  struct Row {
    const char* name;
    std::int32_t arenaID, teamID;
    const char* arenaName;
    std::int16_t width, length;
    float energyLoss;
  };
  const Row rows[] = {{"by team", -1, 7, "Beispiel-Arena am Mühlbach", 68, 105, 0.7f},
                      {"the team wins over the number", 1, 8, "Grün-Weiß-Stadion", 65, 100, 0.68f},
                      {"by number", 3, -1, "O'Brien's Park", 70, 90, 0.7f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClassSoccerField arena;
    arena.LoadFromZolDB(db, r.arenaID, r.teamID);
    EXPECT_EQ(arena.Name(), r.arenaName);
    EXPECT_EQ(arena.FieldWidth(), r.width);
    EXPECT_EQ(arena.FieldLength(), r.length);
    EXPECT_EQ(arena.EnergyLossOnBounce(), r.energyLoss);
    EXPECT_EQ(arena.GoalCoord(1).x(), r.length);
    EXPECT_EQ(arena.GoalCoord(1).y(), r.width / 2.0);
  }
  ClassSoccerField arena;
  EXPECT_EQ(errorText([&] { arena.LoadFromZolDB(db, -1, 0); }),
            "2009 method ClassSoccerField.LoadFromZolDB: No arena exists for TeamID=0.");
  EXPECT_EQ(errorText([&] { arena.LoadFromZolDB(db); }),
            "2009 method ClassSoccerField.LoadFromZolDB: The ArenaID -1 could not be loaded from the database.");
}

TEST_F(ArenaZol, AnArenaCreatedThroughTheComponentLoadsWithItsNameUnchanged) {
  const std::string name = "D'Angelo-Park \"Süd\" \\ 1; DROP TABLE Arena";
  const auto rs = query("SELECT * FROM Arena WHERE TeamID = 0;");
  ASSERT_TRUE(rs.Eof());
  rs.AddNew();
  rs.Fields().Item("ArenaID").Value(4);
  rs.Fields().Item("TeamID").Value(0);
  rs.Fields().Item("Name").Value(name);
  rs.Fields().Item("Width").Value(70);
  rs.Fields().Item("Length").Value(90);
  rs.Fields().Item("Shape").Value(1);
  rs.Fields().Item("GroundType").Value(0);
  rs.Fields().Item("EnergyLossOnBounce").Value(0.7);
  rs.Update();

  ClassSoccerField arena;
  arena.LoadFromZolDB(db, -1, 0);
  EXPECT_EQ(arena.Name(), name);
  EXPECT_EQ(arena.ArenaID(), 4);
  EXPECT_EQ(arena.GoalCoord(0).y(), 35);
  EXPECT_EQ(value("SELECT COUNT(*) AS n FROM Arena", "n"), "4");
}

}  // namespace

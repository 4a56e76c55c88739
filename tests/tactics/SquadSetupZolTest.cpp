// The squad setup's stored setups and their players in the remote database, against zolserver with its demo
// data: team 7 "FC Beispiel" with players 701..716, setup 1 seating 701..711 on positions 1..11, setup 2 with
// position 5 Null and 9 at 0, setup 4 without players; team 0 without players holds template 11; team 9 has two
// players and no setups.

#include <algorithm>
#include <functional>
#include <iostream>

#include "ClassSquadSetup.h"
#include "ErrorOf.h"
#include "TacticsTestSupport.h"
#include "ZolFixture.h"

namespace {

using tactics_test::describe;
using tactics_test::errorText;
using tactics_test::ids;
using tactics_test::lineUp;
using Strings = std::vector<std::string>;

constexpr std::int32_t kServerError = rt::ObjectErrorBase + 2008;

class SquadSetupZol : public testing_support::ZolFixture {
 public:
  void load(ClassSquadSetup& squad, std::int32_t setupNo, std::int32_t team = 7) {
    squad.LoadFromZolRec(db, team, setupNo);
  }
  static Strings sorted(Strings s) {
    std::sort(s.begin(), s.end());
    return s;
  }
  // The stored PlayerID of each offensive row of the setup, in position order.
  Strings storedLineUp(std::int32_t setupNo, std::int32_t team = 7) {
    Strings out;
    const auto rs = query("SELECT * FROM SetupOffPosition WHERE TeamID=" + std::to_string(team) +
                          " AND SetupNo=" + std::to_string(setupNo) + " ORDER BY PosNo");
    for (bool on = !rs.Eof(); on; on = rs.MoveNext())
      out.push_back(rs.Fields().Item("PosNo").Value().toString() + ":" +
                    rs.Fields().Item("PlayerID").Value().toString());
    return out;
  }
  // Everything a load gives, as text.
  static std::string everything(const ClassSquadSetup& s) {
    std::string out = s.TeamName() + "|" + std::to_string(s.TeamID()) + "|" +
                      std::to_string(s.TacticalSetup()->SetupNo()) + "|" + describe(*s.TacticalSetup());
    for (const auto& p : lineUp(s)) out += "|" + p;
    for (const auto& id : sorted(ids(s.Substitutes()))) out += "|bench " + id;
    return out;
  }
};

TEST_F(SquadSetupZol, LoadsTheStoredLineUpAndTheRestOnTheBench) {
  drawFrom({});
  ClassSquadSetup squad;
  load(squad, 1);
  const std::size_t loadRequests = requests();
  EXPECT_EQ(loadRequests, 6u) << "Team, TeamSetup, both position tables, the line-up rows, the players";
  std::cout << "[ requests ] one load of a stored setup: " << loadRequests << "\n";

  EXPECT_EQ(squad.TeamName(), "FC Beispiel");
  EXPECT_EQ(squad.TeamID(), 7);
  EXPECT_EQ(squad.AllowedPlayers(), 11);
  EXPECT_EQ(squad.TacticalSetup()->Name(), "4-4-2 Grundordnung");
  Strings expected;
  for (int i = 1; i <= 11; ++i) expected.push_back(std::to_string(i) + ":" + std::to_string(700 + i));
  EXPECT_EQ(lineUp(squad), expected);
  EXPECT_EQ(ids(squad.Substitutes()), (Strings{"712", "713", "714", "715", "716"})) << "in the order of the rows";
  EXPECT_EQ(draws, 0) << "no position was empty";
  EXPECT_FALSE(squad.Changed());

  const ClassPlayerFile& keeper = *squad.GetPositionPlayer(1);
  EXPECT_EQ(keeper.PlayerName(), "Tobias Kröger");
  EXPECT_EQ(keeper.PlayerNumber(), 1);
  EXPECT_FLOAT_EQ(keeper.CatchingSkill(), 0.92f);
  EXPECT_FLOAT_EQ(static_cast<float>(keeper.ReasonSkill()), 0.8f);
}

// One way of seating the players, each on a fresh demo database.
struct Seating {
  const char* name;
  std::function<void(SquadSetupZol&)> before;
  std::function<void(SquadSetupZol&, ClassSquadSetup&)> load;
  std::vector<double> numbers;
  Strings lineUp;
  Strings bench;
  int draws;
};

void PrintTo(const Seating& s, std::ostream* os) { *os << s.name; }

// Positions 1..11 as setup 1 stores them, with one position seated otherwise.
Strings setupOneWith(int position, const std::string& player) {
  Strings out;
  for (int i = 1; i <= 11; ++i)
    out.push_back(std::to_string(i) + ":" + (i == position ? player : std::to_string(700 + i)));
  return out;
}

class PlayerSeating : public SquadSetupZol, public ::testing::WithParamInterface<Seating> {};

TEST_P(PlayerSeating, PlayersAreSeatedAsStoredAndEmptyPositionsFilledAtRandom) {
  const Seating& r = GetParam();
  r.before(*this);
  drawFrom(r.numbers);
  ClassSquadSetup squad;
  r.load(*this, squad);
  EXPECT_EQ(lineUp(squad), r.lineUp);
  EXPECT_EQ(ids(squad.Substitutes()), r.bench);
  EXPECT_EQ(draws, r.draws);
}

const auto nothing = [](SquadSetupZol&) {};
const auto setupOne = [](SquadSetupZol& t, ClassSquadSetup& s) { t.load(s, 1); };

INSTANTIATE_TEST_SUITE_P(
    Remote, PlayerSeating,
    ::testing::Values(
        Seating{"NullAndZeroAreEmptyEachDrawPicksAmongTheBenchThen",
                nothing,
                [](SquadSetupZol& t, ClassSquadSetup& s) { t.load(s, 2); },
                {0.99, 0.5},
                {"1:712", "2:703", "3:704", "4:713", "5:711", "6:714", "7:707", "8:716", "9:706", "10:715", "11:710"},
                {"701", "702", "705", "708", "709"},
                2},
        Seating{"AStoredPlayerWhoLeftTheTeam",
                [](SquadSetupZol& t) { t.setColumn("SELECT * FROM Player WHERE PlayerID=703", "TeamID", 8); },
                setupOne,
                {0},
                setupOneWith(3, "712"),
                {"713", "714", "715", "716"},
                1},
        Seating{"APlayerTwoRowsNameSitsOnTheFirst",
                [](SquadSetupZol& t) {
                  t.setColumn("SELECT * FROM SetupOffPosition WHERE TeamID=7 AND SetupNo=1 AND PosNo=11", "PlayerID",
                              701);
                },
                setupOne,
                {0},
                setupOneWith(0, ""),
                {"712", "713", "714", "715", "716"},
                1},
        Seating{"ATeamWithoutPlayers",
                nothing,
                [](SquadSetupZol& t, ClassSquadSetup& s) { t.load(s, 11, 0); },
                {},
                {},
                {},
                0},
        Seating{"TheLastBenchPlayerStaysOnTheBench",
                nothing,
                [](SquadSetupZol& t, ClassSquadSetup& s) {
                  t.load(s, 1);
                  s.SetTeamID(9, t.db);
                },
                {0},
                {"1:901"},
                {"902"},
                1}),
    [](const ::testing::TestParamInfo<Seating>& info) { return std::string(info.param.name); });

TEST_F(SquadSetupZol, AStoredPositionBeyondTheSetupFailsTheLoad) {
  setColumn("SELECT * FROM SetupOffPosition WHERE TeamID=7 AND SetupNo=1 AND PosNo=11", "PosNo", 12);
  ClassSquadSetup squad;
  EXPECT_EQ(errorText([&] { load(squad, 1); }),
            "2009 ClassSquadSetup.AssignPlayerToPosition(): Invalid position number!");
}

TEST_F(SquadSetupZol, ASavedSetupLoadsEqual) {
  ClassSquadSetup squad;
  load(squad, 1);
  double x = 0.5, y = 0.5;
  squad.MovePosition(3, ClassCoordinates(0.3, 0.2, 0), x, y, true);
  x = 0.1, y = 0.9;
  squad.MovePosition(9, ClassCoordinates(0.15, 0.85, 0), x, y, false);
  squad.TacticalSetup()->KickOffPlayerIndex(0, 2);
  squad.TacticalSetup()->CornerPlayerIndex(1, 3);
  squad.TacticalSetup()->Name("4-4-2 mit Libero");
  squad.TacticalSetup()->Description("O'Neill's \"Idee\"\\");
  squad.MaxShootingDistance(30);
  squad.MaxPassLength(45);
  squad.MoveSubstituteToPlayer(712, 1);  // 701 to the bench
  squad.MoveSubstituteToPlayer(701, 4);  // 704 to the bench
  ASSERT_TRUE(squad.Changed());

  server().clearReceivedRequests();
  squad.SaveToZolDB(db);
  const std::size_t saveRequests = requests();
  EXPECT_EQ(saveRequests, 29u) << "the setup row, 22 position rows and their three queries, the line-up query, "
                                  "the two changed positions";
  std::cout << "[ requests ] one save of a stored setup with two positions changed: " << saveRequests << "\n";
  EXPECT_FALSE(squad.Changed());
  EXPECT_EQ(squad.TacticalSetup()->SetupNo(), 1);
  EXPECT_EQ(storedLineUp(1), (Strings{"1:712", "2:702", "3:703", "4:701", "5:705", "6:706", "7:707", "8:708", "9:709",
                                      "10:710", "11:711"}));

  drawFrom({});
  ClassSquadSetup loaded;
  load(loaded, 1);
  EXPECT_EQ(everything(loaded), everything(squad));
  EXPECT_EQ(draws, 0);
  EXPECT_FALSE(loaded.Changed());

  server().clearReceivedRequests();
  loaded.SaveToZolDB(db);
  EXPECT_EQ(requests(), 27u) << "nothing moved: no line-up update";
  std::cout << "[ requests ] one save of a stored setup with no player moved: " << requests() << "\n";
}

TEST_F(SquadSetupZol, AnEmptiedPositionDoesNotBringItsPlayerBack) {
  ClassSquadSetup squad;
  load(squad, 1);
  squad.MovePlayerToSubstitute(3);
  squad.SaveToZolDB(db);
  EXPECT_EQ(storedLineUp(1)[2], "3:0");

  drawFrom({0.99});  // the last of the bench 703, 712..716
  ClassSquadSetup loaded;
  load(loaded, 1);
  EXPECT_EQ(loaded.GetPositionPlayer(3)->PlayerID(), "716");
  EXPECT_EQ(ids(loaded.Substitutes()), (Strings{"703", "712", "713", "714", "715"}));
}

TEST_F(SquadSetupZol, ASaveFailingPartWayStaysChangedAndASecondSaveCompletesIt) {
  struct Row {
    const char* name;
    std::int32_t setupNo;
    bool edit;
    int failAfter;  // requests that went through before the failing one
  };
  // The tactical save of a stored setup makes 26 requests, the line-up query is the 27th. Setup 2's load seats
  // players at random on its empty positions 5 and 9 and counts as unchanged, but their rows still say none.
  for (const Row& r : {Row{"among the position rows", 1, true, 14},
                       Row{"at the first line-up update, nothing edited", 2, false, 27}}) {
    SCOPED_TRACE(r.name);
    ClassSquadSetup squad;
    load(squad, r.setupNo);
    if (r.edit) {
      double x = 0.5, y = 0.5;
      squad.MovePosition(2, ClassCoordinates(0.25, 0.15, 0), x, y, true);
      squad.MoveSubstituteToPlayer(713, 6);
    }
    EXPECT_EQ(squad.Changed(), r.edit);

    afterRequest([&](int n) {
      if (n == r.failAfter) failNextRequest();
    });
    const rt::Error failed = testing_support::errorFrom([&] { squad.SaveToZolDB(db); });
    EXPECT_EQ(failed.number(), kServerError);
    EXPECT_EQ(failed.description(), "Lost connection to MySQL server during query");
    EXPECT_TRUE(squad.Changed());

    afterRequest({});
    squad.SaveToZolDB(db);
    EXPECT_FALSE(squad.Changed());
    drawFrom({});
    ClassSquadSetup loaded;
    load(loaded, r.setupNo);
    EXPECT_EQ(everything(loaded), everything(squad));
    EXPECT_EQ(draws, 0) << "every position stored";
  }
}

TEST_F(SquadSetupZol, APositionRowGoneBeforeTheLineUpIsWrittenIsRefused) {
  ClassSquadSetup squad;
  load(squad, 1);
  squad.MoveSubstituteToPlayer(712, 3);
  afterRequest([&](int n) {
    if (n == 26) deleteRows("SELECT * FROM SetupOffPosition WHERE TeamID=7 AND SetupNo=1 AND PosNo=3");
  });
  EXPECT_EQ(errorText([&] { squad.SaveToZolDB(db); }),
            "2009 ClassSquadSetup.SaveToZolRec: No row of position 3 maintained for TeamID = 7, SetupNo=1");
  EXPECT_TRUE(squad.Changed());
  const Strings stored = storedLineUp(1);
  EXPECT_EQ(stored[1], "2:702") << "not written into the row another position left current";
  EXPECT_EQ(stored[2], "4:704");
}

TEST_F(SquadSetupZol, ANewSetupHasTheTeamOnTheBenchUntilItIsUploaded) {
  ClassSquadSetup squad;
  squad.CreateNew(db, 7);
  EXPECT_EQ(squad.TeamName(), "FC Beispiel");
  const ClassTacticalSetup& tactics = *squad.TacticalSetup();
  EXPECT_EQ(tactics.Name(), "Neue Aufstellung");
  EXPECT_EQ(tactics.Description().rfind("Aufstellung angelegt am ", 0), 0u);
  EXPECT_GT(tactics.Description().size(), std::string("Aufstellung angelegt am ").size());
  EXPECT_EQ(tactics.SetupNo(), -1);
  EXPECT_EQ(tactics.MaxShootingDistance(), 25);
  EXPECT_EQ(tactics.MaxPassLength(), 35);
  EXPECT_EQ(squad.AllowedPlayers(), 11);
  EXPECT_TRUE(lineUp(squad).empty());
  EXPECT_EQ(squad.Substitutes().count(), 16);
  EXPECT_TRUE(squad.Changed());

  squad.MoveSubstituteToPlayer(716, 1);
  server().clearReceivedRequests();
  squad.SaveToZolDB(db);
  EXPECT_EQ(tactics.SetupNo(), 3) << "the gap in 1, 2, 4";
  EXPECT_EQ(count(scripts(), "UpdateRecord.php"), 1u) << "only the occupied position's player";
  EXPECT_EQ(storedLineUp(3)[0], "1:716");
  EXPECT_EQ(storedLineUp(3)[1], "2:0");
  EXPECT_FALSE(squad.Changed());

  EXPECT_EQ(errorText([&] { squad.CreateNew(db, 99); }),
            "2009 ClassSquadSetup.CreateNew(): TeamID=99 does not exist on the database!");
}

TEST_F(SquadSetupZol, ATemplateSeatsTheTeamAtRandom) {
  drawFrom({});  // every draw takes the first of the pool
  ClassSquadSetup squad;
  squad.LoadFromZolRec(db, 7, -1, 11);
  EXPECT_EQ(squad.TacticalSetup()->Name(), "Standard 4-4-2");
  EXPECT_EQ(squad.TacticalSetup()->SetupNo(), 11);
  Strings expected;
  for (int i = 1; i <= 11; ++i) expected.push_back(std::to_string(i) + ":" + std::to_string(700 + i));
  EXPECT_EQ(lineUp(squad), expected);
  EXPECT_EQ(ids(squad.Substitutes()), (Strings{"712", "713", "714", "715", "716"}));
  EXPECT_EQ(draws, 11);
  EXPECT_FALSE(squad.Changed());

  EXPECT_EQ(errorText([&] { squad.LoadFromZolRec(db, 7, -1); }),
            "2001 ClassTacticalSetup.LoadFromZolRec(): TeamID=0, SetupNo=0 does not exist in the database!");
}

TEST_F(SquadSetupZol, DeletingASetupRemovesOnlyItsSetupRow) {
  ClassSquadSetup squad;
  server().clearReceivedRequests();
  squad.DeleteViaZol(7, 2, db);
  EXPECT_EQ(scripts(), (Strings{"ExecuteQuery.php", "DeleteRecord.php"}));
  EXPECT_TRUE(squad.Changed());
  EXPECT_EQ(value("SELECT COUNT(*) AS n FROM TeamSetup WHERE TeamID=7", "n"), "2");
  EXPECT_EQ(value("SELECT COUNT(*) AS n FROM SetupOffPosition WHERE TeamID=7 AND SetupNo=2", "n"), "11");
  ClassSquadSetup loaded;
  EXPECT_EQ(errorText([&] { load(loaded, 2); }),
            "2001 ClassTacticalSetup.LoadFromZolRec(): TeamID=7, SetupNo=2 does not exist in the database!");
  EXPECT_EQ(errorText([&] { squad.DeleteViaZol(7, 2, db); }),
            "2009 ClassSquadSetup.DeleteViaZol(): TeamID=7, SetupNo=2 does not exist in the database!");
}

TEST_F(SquadSetupZol, AMissingTeamIsRefused) {
  ClassSquadSetup squad;
  EXPECT_EQ(errorText([&] { load(squad, 1, 99); }),
            "2009 ClassSquadSetup.LoadFromZolRec: Error reading TeamID = 99 from database!");
  load(squad, 1);
  EXPECT_EQ(errorText([&] { squad.SetTeamID(99, db); }),
            "2009 ClassSquadSetup.SetTeamID(): TeamID=99 does not exist in the database!");
  EXPECT_EQ(squad.TeamID(), 99);
  EXPECT_EQ(squad.TeamName(), "FC Beispiel");
}

}  // namespace

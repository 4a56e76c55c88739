/*
 * Checks the line-up of a squad in memory: moves between positions and bench, lookups, edits
 * passed on to the tactical setup, and going back to a snapshot. A player is seated from the
 * bench, and whoever held the position goes to the bench's end. Two changed flags are kept apart,
 * the squad's own and that of its tactical setup, and the tests watch which of them an action
 * sets. Refused or failed actions have to leave players, bench, points and flags as they were.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ClassSquadSetup.h"
#include "TacticsTestSupport.h"

using tactics_test::errorOf;
using tactics_test::errorText;
using tactics_test::ids;
using tactics_test::initSquad;
using tactics_test::lineUp;
using tactics_test::makePlayer;
using tactics_test::pointOf;
using Strings = std::vector<std::string>;

namespace {

// One run of moves and the state expected after it. players and bench are in the order of the
// collections, lineUp in the order of positions as "position:ID", so seating 101, 102, 103 on 3,
// 2, 1 gives different orders.
struct Moves {
  const char* name;
  std::function<void(ClassSquadSetup&)> moves;
  Strings players, bench, lineUp;
};

TEST(ClassSquadSetup, NewObject) {
  ClassSquadSetup squad;
  EXPECT_EQ(squad.AllowedPlayers(), 11);
  EXPECT_EQ(squad.TeamID(), 0);
  EXPECT_FALSE(squad.Changed());
  EXPECT_FALSE(squad.TacticalSetup()->OffCoords());
  // 0 and 12 lie outside the positions 1 to 11; asking for them gives null like an empty position,
  // not an error.
  for (std::int16_t position : {0, 1, 12}) EXPECT_FALSE(squad.GetPositionPlayer(position));
}

TEST(ClassSquadSetup, MovesBetweenPositionsAndBench) {
  const Moves rows[] = {
      {"seat onto 3, 2, 1",
       [](auto& s) {
         s.MoveSubstituteToPlayer(101, 3);
         s.MoveSubstituteToPlayer(102, 2);
         s.MoveSubstituteToPlayer(103, 1);
       },
       {"101", "102", "103"}, {"104", "105"}, {"1:103", "2:102", "3:101"}},
      {"onto an occupied position",
       [](auto& s) {
         // 103 takes position 3 from 101, who joins the bench behind 104 and 105. In players 101
         // drops out and 103 comes after 102.
         s.MoveSubstituteToPlayer(101, 3);
         s.MoveSubstituteToPlayer(102, 4);
         s.MoveSubstituteToPlayer(103, 3);
       },
       {"102", "103"}, {"104", "105", "101"}, {"3:103", "4:102"}},
      {"to the bench",
       [](auto& s) {
         // 101 was first on the bench at the start but returns at its end, behind 105.
         s.MoveSubstituteToPlayer(101, 1);
         s.MoveSubstituteToPlayer(102, 2);
         s.MovePlayerToSubstitute(1);
       },
       {"102"}, {"103", "104", "105", "101"}, {"2:102"}},
      {"an empty position to the bench", [](auto& s) { s.MovePlayerToSubstitute(7); },
       {}, {"101", "102", "103", "104", "105"}, {}},
  };
  for (const Moves& row : rows) {
    SCOPED_TRACE(row.name);
    ClassSquadSetup squad;
    initSquad(squad, 5);
    ASSERT_FALSE(squad.Changed());
    row.moves(squad);
    EXPECT_EQ(ids(squad.Players()), row.players);
    EXPECT_EQ(ids(squad.Substitutes()), row.bench);
    EXPECT_EQ(lineUp(squad), row.lineUp);
    // Holds for the empty position too: the flag is set although no player moved. The tactical
    // setup's flag stays down, since moves do not touch the points.
    EXPECT_TRUE(squad.Changed());
    EXPECT_FALSE(squad.TacticalSetup()->Changed());
  }
}

TEST(ClassSquadSetup, RefusedMovesChangeNothing) {
  struct Row {
    const char* name;
    std::int32_t player;
    std::int16_t position;
    std::int32_t error;
  };
  const Row rows[] = {
      {"position 0", 102, 0, 2009},
      {"position 12", 102, 12, 2009},
      {"player not on the bench", 999, 1, rt::err::InvalidArgument},
      {"player already seated", 101, 2, rt::err::InvalidArgument},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClassSquadSetup squad;
    initSquad(squad, 3);
    squad.MoveSubstituteToPlayer(101, 1);
    // Seating 101 has set the changed flag. Restoring the snapshot just taken clears it and leaves
    // the line-up alone, so a flag found set at the end could only come from the refused move.
    const auto backup = squad.GetSetupBackup();
    squad.RestoreSetup(backup);
    EXPECT_EQ(errorOf([&] { squad.MoveSubstituteToPlayer(row.player, row.position); }), row.error);
    EXPECT_EQ(ids(squad.Players()), Strings{"101"});
    EXPECT_EQ(ids(squad.Substitutes()), (Strings{"102", "103"}));
    EXPECT_EQ(lineUp(squad), Strings{"1:101"});
    EXPECT_FALSE(squad.Changed());
  }
}

TEST(ClassSquadSetup, AssignPlayerToPosition) {
  ClassSquadSetup squad;
  initSquad(squad, 0);
  squad.AssignPlayerToPosition(makePlayer("7"), 3);
  const auto refusal = [&](std::shared_ptr<ClassPlayerFile> player, std::int16_t position) {
    return errorText([&] { squad.AssignPlayerToPosition(std::move(player), position); });
  };
  EXPECT_EQ(refusal(makePlayer("8"), 3), "2009 ClassSquadSetup.AssignPlayerToPosition(): Position is already occupied!");
  EXPECT_EQ(refusal(makePlayer("8"), 12), "2009 ClassSquadSetup.AssignPlayerToPosition(): Invalid position number!");
  // "07" and "7" are the same number and so the same key: position 4 is free, but the player is
  // refused as a duplicate with error 457.
  EXPECT_EQ(refusal(makePlayer("07"), 4).substr(0, 4), "457 ");
  // Three refusals have left no trace: neither 8 nor the second 7 has stayed behind among the
  // players.
  EXPECT_EQ(ids(squad.Players()), Strings{"7"});
  EXPECT_EQ(lineUp(squad), Strings{"3:7"});
  EXPECT_FALSE(squad.Changed());  // the line-up's flag is the moves' business
}

TEST(ClassSquadSetup, IDsWithBlanksAndZerosAreFoundUnderTheirNumber) {
  ClassSquadSetup squad;
  initSquad(squad, 0);
  // The player is filed under the number in its ID, so blanks and leading zeros do not hinder the
  // moves, which look for 42.
  squad.AddToSubstitutes(makePlayer(" 0042 "));
  EXPECT_TRUE(squad.Substitutes().contains("42"));
  squad.MoveSubstituteToPlayer(42, 5);
  EXPECT_TRUE(squad.Players().contains("42"));
  squad.MovePlayerToSubstitute(5);
  EXPECT_EQ(ids(squad.Substitutes()), Strings{"42"});
}

TEST(ClassSquadSetup, GetPlayerByNumber) {
  ClassSquadSetup squad;
  initSquad(squad, 0);
  // Players 1 and 2 share shirt number 9 on purpose, so the order of the search decides who is
  // found.
  squad.AddToSubstitutes(makePlayer("1", 9));
  squad.AddToSubstitutes(makePlayer("2", 9));
  squad.AddToSubstitutes(makePlayer("3", 4));
  EXPECT_EQ(squad.GetPlayerByNumber(9)->PlayerID(), "1");  // bench order
  squad.MoveSubstituteToPlayer(2, 6);
  EXPECT_EQ(squad.GetPlayerByNumber(9)->PlayerID(), "2");  // a position player before the bench
  EXPECT_FALSE(squad.GetPlayerByNumber(10));
}

TEST(ClassSquadSetup, ForwardingMarksTheLineUpChanged) {
  const std::pair<const char*, std::function<void(ClassSquadSetup&)>> rows[] = {
      {"mirror on the middle row",
       [](auto& s) { s.MirrorBallPosSetup(true, 0.5, 0.5, tactics::MirrorSettings()); }},
      {"copy off to def", [](auto& s) { s.CopyOffToDef(); }},
      {"copy def to off", [](auto& s) { s.CopyDefToOff(); }},
      {"move to the same place",
       [](auto& s) {
         // 0.5, 0.5 is the middle of the 7 x 5 grid and lies in cell 3#2, whose present point is
         // handed in as the new one. The squad is marked although the point stays the same.
         double x = 0.5, y = 0.5;
         s.MovePosition(1, pointOf(*s.TacticalSetup(), true, 1, "3#2"), x, y, true);
       }},
  };
  for (const auto& [name, edit] : rows) {
    SCOPED_TRACE(name);
    ClassSquadSetup squad;
    initSquad(squad, 0);
    edit(squad);
    EXPECT_TRUE(squad.Changed());
  }
}

// A failure stops a mirror or a side copy before its first write: every point and both change flags stay.
TEST(ClassSquadSetup, FailedMirrorsAndSideCopiesChangeNothing) {
  struct Row {
    const char* name;
    bool missingOwnSide;  // the cell taken away for the run: position 11, "3#4"
    std::function<void(ClassSquadSetup&)> edit;
  };
  // The pair for position 11 is added last, so its missing cell must be found before the pairs for
  // 5 and 2 are written.
  const auto pairs = [] {
    tactics::MirrorSettings settings;
    settings.add(5, "2");
    settings.add(2, "5");
    settings.add(11, "10");
    return settings;
  };
  // With the ball at 0.5, 0.1 the cell is 3#0, and its mirror image across the middle row is 3#4,
  // the one taken away.
  const Row rows[] = {
      {"mirror onto a missing cell of the last pair", true,
       [&](auto& s) { s.MirrorBallPosSetup(true, 0.5, 0.1, pairs()); }},
      {"mirror with the ball beyond the pitch", false,
       [&](auto& s) { s.MirrorBallPosSetup(true, 1.0, 0.1, pairs()); }},
      {"own onto opponent with a missing target cell", false, [](auto& s) { s.CopyOffToDef(); }},
      {"opponent onto own with a missing source cell", false, [](auto& s) { s.CopyDefToOff(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClassSquadSetup squad;
    initSquad(squad, 0);
    // Taken while the grid is still whole, to be compared once the removed cell is back.
    const std::string before = tactics_test::describe(*squad.TacticalSetup());
    auto& cells = (row.missingOwnSide ? squad.TacticalSetup()->OffCoords() : squad.TacticalSetup()->DefCoords())
                      ->item("11");
    const auto removed = cells.item("3#4");
    cells.remove("3#4");
    EXPECT_EQ(errorOf([&] { row.edit(squad); }), rt::err::InvalidArgument);
    // The cell has to return before the comparison, or its absence would count as a change made by
    // the edit.
    cells.add(removed, "3#4");
    EXPECT_EQ(tactics_test::describe(*squad.TacticalSetup()), before);
    EXPECT_FALSE(squad.Changed());
  }
}

TEST(ClassSquadSetup, DistancesGoToTheTacticalSetup) {
  ClassSquadSetup squad;
  initSquad(squad, 0);
  // Setting 35 leaves the squad's flag down. The 60 is then read from the tactical setup itself,
  // whose own flag goes up.
  squad.MaxPassLength(35);
  EXPECT_FALSE(squad.Changed());
  squad.MaxPassLength(60);
  EXPECT_EQ(squad.TacticalSetup()->MaxPassLength(), 60);
  EXPECT_TRUE(squad.TacticalSetup()->Changed());
  squad.MaxShootingDistance(12);
  EXPECT_EQ(squad.MaxShootingDistance(), 12);
}

TEST(ClassSquadSetup, GetPlayerPosInterpolatesAndClamps) {
  ClassSquadSetup squad;
  initSquad(squad, 0);
  // x and y are passed by reference and come back clamped. The first of 7 columns has its centre
  // at 1 / 14, and a ball at x = 0 is moved there; y = 0.5 is already the centre of row 2. The
  // result is then exactly the point of cell 0#2.
  double x = 0, y = 0.5;
  const auto p = squad.GetPlayerPos(4, x, y, false);
  EXPECT_DOUBLE_EQ(x, 1.0 / 14);
  EXPECT_TRUE(p->Equals(pointOf(*squad.TacticalSetup(), false, 4, "0#2")));
  // The centres of columns 3 and 4 lie at 0.5 and 0.5 + 1 / 7. (0.55 - 0.5) x 7 = 0.35, so the
  // point of column 4 counts for 0.35 and that of column 3 for 0.65.
  x = 0.55;
  const auto q = squad.GetPlayerPos(4, x, y, true);
  const auto& a = pointOf(*squad.TacticalSetup(), true, 4, "3#2");
  const auto& b = pointOf(*squad.TacticalSetup(), true, 4, "4#2");
  EXPECT_NEAR(q->x(), 0.65 * a.x() + 0.35 * b.x(), 1e-12);
  EXPECT_EQ(errorOf([&] { squad.GetPlayerPos(12, x, y, true); }), rt::err::InvalidArgument);
}

TEST(ClassSquadSetup, RestoreTheSnapshotsLineUp) {
  const std::pair<const char*, std::function<void(ClassSquadSetup&)>> rows[] = {
      {"after a swap",
       [](auto& s) {
         // Both players are benched first and then seated crosswise, which leaves 102 on 1 and 101
         // on 2.
         s.MovePlayerToSubstitute(1);
         s.MovePlayerToSubstitute(2);
         s.MoveSubstituteToPlayer(102, 1);
         s.MoveSubstituteToPlayer(101, 2);
       }},
      {"after benching", [](auto& s) { s.MovePlayerToSubstitute(2); }},
      {"after filling the empty position", [](auto& s) { s.MoveSubstituteToPlayer(105, 3); }},
      {"after a rotation over three positions",
       [](auto& s) {
         // Ends with 104 on 1, 103 on 3 and 101 on 5. Putting 101 back on 1 means taking it off 5,
         // where 103 belongs.
         s.MoveSubstituteToPlayer(104, 1);  // 101 to the bench
         s.MoveSubstituteToPlayer(101, 5);  // 103 to the bench
         s.MoveSubstituteToPlayer(103, 3);
       }},
  };
  for (const auto& [name, moves] : rows) {
    SCOPED_TRACE(name);
    ClassSquadSetup squad;
    initSquad(squad, 6);
    squad.MoveSubstituteToPlayer(101, 1);
    squad.MoveSubstituteToPlayer(102, 2);
    squad.MoveSubstituteToPlayer(103, 5);  // position 3 stays empty
    const auto backup = squad.GetSetupBackup();
    // An empty position has no entry in the snapshot, so restoring has to clear position 3 where
    // the moves filled it.
    EXPECT_FALSE(backup.PosPlayers.contains("3"));
    moves(squad);
    EXPECT_EQ(squad.RestoreSetup(backup), 0);
    EXPECT_EQ(lineUp(squad), (Strings{"1:101", "2:102", "5:103"}));
    // The order of the bench comes back as well: after the rotation it held 105 and 106, and 104
    // has to stand before them again.
    EXPECT_EQ(ids(squad.Substitutes()), (Strings{"104", "105", "106"}));
    EXPECT_EQ(squad.Players().count(), 3);
    EXPECT_FALSE(squad.Changed());
  }
}

TEST(ClassSquadSetup, RestoreKeepsThePlayersOwnValues) {
  ClassSquadSetup squad;
  initSquad(squad, 2);
  squad.MoveSubstituteToPlayer(101, 1);
  const auto backup = squad.GetSetupBackup();
  // Three changes after the snapshot, one to a player and two to the tactical setup. The shirt
  // number stays, while the kick-off player and the setup's name return to their old values.
  squad.GetPositionPlayer(1)->PlayerNumber(99);
  squad.TacticalSetup()->KickOffPlayerIndex(0, 2);
  squad.TacticalSetup()->Name("Anders");
  squad.RestoreSetup(backup);
  EXPECT_EQ(squad.GetPositionPlayer(1)->PlayerNumber(), 99);  // the snapshot shares the player objects
  EXPECT_EQ(squad.TacticalSetup()->KickOffPlayerIndex(0), 5);
  EXPECT_EQ(squad.TacticalSetup()->Name(), "Test");
}

}  // namespace

/*
 * Tests scenes and ticks in memory, without a file. SetPlayers replaces the list of one squad in a
 * tick, and the views for position, vector and prone state read it back by number or key. Ticks
 * made by the same scene keep their players in shared storage, so several tests refill ticks in an
 * awkward order and check that the neighbours are untouched. Lookups and errors are tested through
 * the views, since callers work with those.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ClassMatchScene.h"
#include "ClassReplayTick.h"
#include "RecordingFixtures.h"
#include "runtime/Error.h"

using fixtures::errorOf;

namespace {

// Each player starts 10 higher than the one before and is prone above 50: with a base of 50 the
// first stands and the second, at 60, is prone. The vector (3, 4, 0) has length 5.
std::vector<TickPlayer> players(std::initializer_list<const char*> ids, double base = 0) {
  std::vector<TickPlayer> out;
  for (const char* id : ids) {
    out.push_back({id, {base, base + 1, base + 2, 3, 4, 0}, base > 50});
    base += 10;
  }
  return out;
}

TEST(ClassMatchScene, TickRange) {
  ClassMatchScene scene;
  // -1 stands for a scene without ticks, because 0 is a valid tick number.
  EXPECT_EQ(scene.MaxAbsTickNo(), -1);
  EXPECT_EQ(scene.MinAbsTickNo(), -1);
  for (int t : {17, 18, 19}) {
    auto tick = scene.NewReplayTick();
    tick->tick(t);
    scene.ReplayTicks()->add(tick);
  }
  EXPECT_EQ(scene.MaxAbsTickNo(), 19);
  EXPECT_EQ(scene.MinAbsTickNo(), 17);
  // A scene may lose its tick list altogether; the range and the count must then answer as for an
  // empty list.
  scene.ReplayTicks(nullptr);
  EXPECT_EQ(scene.MaxAbsTickNo(), -1);
  EXPECT_EQ(scene.MinAbsTickNo(), -1);
  EXPECT_EQ(scene.TickCount(), 0);
}

TEST(ClassMatchScene, SquadIndexes) {
  ClassMatchScene scene;
  ClassReplayTick tick;
  EXPECT_EQ(errorOf([&] { scene.Goals(2); }), rt::err::SubscriptOutOfRange);
  // The writing form checks the index as well, not just the reading one.
  EXPECT_EQ(errorOf([&] { scene.Goals(-1, 1); }), rt::err::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([&] { scene.ActivePlayerIDs(2); }), rt::err::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([&] { tick.PlayerCoord(-1); }), rt::err::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([&] { tick.PlayerProne(2); }), rt::err::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([&] { tick.Goals(2, 1); }), rt::err::SubscriptOutOfRange);
  EXPECT_EQ(errorOf([&] { tick.SetPlayers(2, players({"1"})); }), rt::err::SubscriptOutOfRange);
  scene.Goals(1, 3);
  EXPECT_EQ(scene.Goals(1), 3);
  EXPECT_EQ(scene.Goals(0), 0);
}

TEST(ClassReplayTick, BallIsTheTicksOwnPoint) {
  ClassReplayTick tick;
  EXPECT_EQ(&tick.BallCoord(), &tick.BallCoord());
  // Changes the point in place through the reference, so a getter that returned a copy would lose
  // the coordinates.
  tick.BallCoord().SetCoordinates(1, 2, 3);
  EXPECT_EQ(tick.BallCoord().ToString(), "(1 /2 /3 )");
}

TEST(ClassReplayTick, MinuteOverflowKeepsTheMinute) {
  ClassReplayTick tick;
  tick.minute(89);
  // 40000 does not fit into 16 bits. The range is checked before storing, so the 89 stays.
  EXPECT_EQ(errorOf([&] { tick.minute(40000); }), rt::err::Overflow);
  EXPECT_EQ(tick.minute(), 89);
  tick.minute(-32768);
  EXPECT_EQ(tick.minute(), -32768);
}

TEST(ClassReplayTick, PlayerViewsShareTrimmedCaseFreeKeys) {
  ClassReplayTick tick;
  tick.SetPlayers(0, players({"  4711 ", "Ab"}));
  tick.SetPlayers(1, players({"Ab"}, 60));  // the same identifier in the other squad is another player
  EXPECT_EQ(tick.PlayerID(0).count(), 2);
  EXPECT_EQ(tick.PlayerID(0).item(1), "4711");
  EXPECT_EQ(tick.PlayerID(0).item("AB"), "Ab");
  const auto coord = tick.PlayerCoord(0);
  const auto vector = tick.PlayerVector(0);
  const auto prone = tick.PlayerProne(1);
  EXPECT_EQ(coord.item("4711").ToString(), "(0 /1 /2 )");
  EXPECT_EQ(coord.item("aB").x(), 10);
  // Numbers start at 1, and the key is the trimmed identifier.
  EXPECT_EQ(coord.keyAt(1), "4711");
  EXPECT_EQ(coord.indexOf("ab"), 2);
  EXPECT_EQ(vector.item(1).l(), 5);  // (3, 4, 0)
  EXPECT_EQ(vector.item(1).x(), 3);
  EXPECT_TRUE(prone.item("ab"));
  EXPECT_FALSE(tick.PlayerProne(0).item(1));
  EXPECT_EQ(tick.PlayerCoord(1).item(1).x(), 60);
  struct Row {
    const char* name;
    std::function<void()> f;
    int error;
  };
  // Keys are trimmed when stored but not when looked up, so " 4711" is unknown. A missing key and
  // a number out of range give different errors; squad 1 has one player, so number 2 is past its
  // end.
  const Row rows[] = {
      {"key with blanks is not a key", [&] { coord.item(" 4711"); }, rt::err::InvalidArgument},
      {"missing key", [&] { vector.item("0815"); }, rt::err::InvalidArgument},
      {"missing key, index", [&] { coord.index("0815"); }, rt::err::InvalidArgument},
      {"number 0", [&] { coord.item(0); }, rt::err::SubscriptOutOfRange},
      {"number past the end", [&] { prone.item(2); }, rt::err::SubscriptOutOfRange},
      {"table past the end", [&] { tick.PlayerID(1).item(2); }, rt::err::SubscriptOutOfRange},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(errorOf(r.f), r.error);
  }
  std::vector<double> xs;
  for (const ClassCoordinates& c : coord) xs.push_back(c.x());
  EXPECT_EQ(xs, (std::vector<double>{0, 10}));
}

TEST(ClassReplayTick, DuplicateIdentifierLeavesTheTickUnchanged) {
  ClassReplayTick tick;
  tick.SetPlayers(0, players({"1", "2"}));
  struct Row {
    const char* name;
    std::vector<TickPlayer> list;
  };
  // Identifiers clash after trimming and without regard to case, and the second row shows that
  // this holds for letters beyond ASCII too.
  const Row rows[] = {
      {"same text", players({"7", "7"})},
      {"differs in case", players({"Jörg", "JÖRG"})},
      {"differs in blanks", players({"7", " 7 "})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(errorOf([&] { tick.SetPlayers(0, r.list); }), rt::err::DuplicateKey);
    // The old list of two players is still complete, so the duplicate is found before anything is
    // replaced.
    EXPECT_EQ(tick.PlayerID(0).count(), 2);
    EXPECT_EQ(tick.PlayerCoord(0).item("2").x(), 10);
  }
}

TEST(ClassReplayTick, TicksOfASceneShareTablesAndArrays) {
  ClassMatchScene scene;
  std::vector<std::shared_ptr<ClassReplayTick>> ticks;
  for (int i = 0; i < 3; ++i) {
    auto tick = scene.NewReplayTick();
    // Tick i places squad 0 from i * 100 and squad 1 from i * 100 + 50, so each value names its
    // tick and squad.
    tick->SetPlayers(0, players({"1", "2"}, i * 100));
    tick->SetPlayers(1, players({"3"}, i * 100 + 50));
    ticks.push_back(tick);
  }
  // The same address means that ticks with equal player lists use one table instead of a copy
  // each.
  EXPECT_EQ(&ticks[0]->PlayerID(0), &ticks[2]->PlayerID(0));
  // Three ticks with three players each: 9 slots, with no gaps and nothing stored twice.
  EXPECT_EQ(scene.PlayerData()->slots(), 9u);
  EXPECT_EQ(ticks[1]->PlayerCoord(1).item("3").x(), 150);
  EXPECT_EQ(ticks[2]->PlayerCoord(0).item("2").x(), 210);
}

TEST(ClassReplayTick, RefillingAnEarlierTickKeepsEveryTickRight) {
  ClassMatchScene scene;
  auto a = scene.NewReplayTick();
  auto b = scene.NewReplayTick();
  // From here the two ticks are filled alternately, so the players of one tick do not lie next to
  // each other in the shared storage. Each base names its owner, and a wrong offset would show a
  // foreign number.
  a->SetPlayers(1, players({"9"}, 900));
  b->SetPlayers(0, players({"1"}, 100));
  a->SetPlayers(0, players({"2", "3"}, 200));  // squad 0 after squad 1, and not the last block any more
  b->SetPlayers(1, players({"8"}, 800));
  a->SetPlayers(1, players({"7", "6"}, 700));
  EXPECT_EQ(a->PlayerID(0).item(2), "3");
  EXPECT_EQ(a->PlayerCoord(0).item("3").x(), 210);
  EXPECT_EQ(a->PlayerCoord(1).item("6").x(), 710);
  EXPECT_EQ(b->PlayerCoord(0).item("1").x(), 100);
  EXPECT_EQ(b->PlayerCoord(1).item("8").x(), 800);
  // An empty list clears one squad and must leave the other squad of the tick readable.
  a->SetPlayers(0, {});
  EXPECT_EQ(a->PlayerID(0).count(), 0);
  EXPECT_EQ(a->PlayerCoord(1).item(1).x(), 700);
}

TEST(ClassReplayTick, ViewOutlivesItsTick) {
  // The tick is destroyed when the lambda returns, so the view itself has to keep the player data
  // alive.
  PlayerCoordView view = [] {
    ClassReplayTick tick;
    tick.SetPlayers(0, players({"5"}, 42));
    return tick.PlayerCoord(0);
  }();
  EXPECT_EQ(view.item("5").x(), 42);
}

}  // namespace

/*
 * Checks that an event starts empty, that its Set builders fill it, and that its writers take
 * values unchecked. A builder stamps type, name, tick and text, but touches player and squad just
 * where the event has them, so a reused event otherwise keeps the old ones. IsGoal follows the
 * type alone.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ClassMatchEvent.h"

TEST(ClassMatchEvent, NewEventIsEmpty) {
  ClassMatchEvent e;
  // 0 is also the type SetKickOff gives, so the type alone can't tell an empty event from a
  // kick-off; the name can.
  EXPECT_EQ(e.EventType(), 0);
  EXPECT_EQ(e.EventName(), "");
  EXPECT_EQ(e.EventText(), "");
  EXPECT_EQ(e.PlayerID(), "");
  EXPECT_EQ(e.minute(), 0);
  EXPECT_EQ(e.tick(), 0);
  EXPECT_EQ(e.Squad(), 0);
  EXPECT_FALSE(e.IsGoal());
}

TEST(ClassMatchEvent, Builders) {
  struct Row {
    const char* name;
    std::function<void(ClassMatchEvent&)> build;
    std::int16_t type;
    const char* playerID;  // the player and squad the event keeps: "P"/3 were there before
    std::int16_t squad;
    bool goal;
  };
  // A kick-off belongs to a squad but to no player, so SetKickOff overwrites the player with "-1"
  // rather than leaving "P".
  const Row rows[] = {
      {"KickOff", [](auto& e) { e.SetKickOff(1, 100, 0, "t"); }, 0, "-1", 1, false},
      {"ThrowIn", [](auto& e) { e.SetThrowIn("4711", 1, 100, 0, "t"); }, 1, "4711", 1, false},
      {"CornerKick", [](auto& e) { e.SetCornerKick("4711", 0, 100, 0, "t"); }, 2, "4711", 0, false},
      {"StartMatch", [](auto& e) { e.SetStartMatch(100, 0, "t"); }, 6, "P", 3, false},
      {"FirstHalfOver", [](auto& e) { e.SetFirstHalfOver(100, 0, "t"); }, 7, "P", 3, false},
      {"MatchOver", [](auto& e) { e.SetMatchOver(100, 0, "t"); }, 11, "P", 3, false},
      {"Goal", [](auto& e) { e.SetGoal("9", 1, 100, 0, "t"); }, 12, "9", 1, true},
      {"BallOutOfField", [](auto& e) { e.SetBallOutOfField(100, 0, "t"); }, 14, "P", 3, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClassMatchEvent e;
    e.PlayerID("P");
    e.Squad(3);
    r.build(e);
    EXPECT_EQ(e.EventType(), r.type);
    EXPECT_EQ(e.EventName(), r.name);
    EXPECT_EQ(e.tick(), 100);
    EXPECT_EQ(e.EventText(), "t");
    EXPECT_EQ(e.PlayerID(), r.playerID);
    EXPECT_EQ(e.Squad(), r.squad);
    EXPECT_EQ(e.IsGoal(), r.goal);
  }
}

TEST(ClassMatchEvent, WritersStoreAnyValue) {
  ClassMatchEvent e;
  e.EventName("Tor");
  e.EventType(12);
  EXPECT_TRUE(e.IsGoal());
  EXPECT_EQ(e.EventName(), "Tor");
  e.EventType(3);  // the old goal code is raised as a goal, but is none for IsGoal
  EXPECT_FALSE(e.IsGoal());
  // Neither the type 99 nor a negative minute is refused, so range checks are up to the caller.
  e.EventType(99);
  e.minute(-5);
  e.tick(2000000000);
  EXPECT_EQ(e.EventType(), 99);
  EXPECT_EQ(e.minute(), -5);
  EXPECT_EQ(e.tick(), 2000000000);
}

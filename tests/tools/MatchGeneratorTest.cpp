/*
 * Generates matches and, for most checks, writes them to temporary files and reads them back, so
 * that the generator, the files and the recording classes are tested together. The fixture's tests
 * share one match of 90 minutes and check its rules: which event opens which scene, ticks without
 * gaps, scores, squads and commentary. The tests after it make short matches of their own to
 * compare options: equal ones must give equal bytes, rounding must leave the commentary alone, and
 * the tick rate must scale the length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "MatchGenerator.h"
#include "Rosters.h"
#include "TempDir.h"

using testing_support::readBytes;
using testing_support::TempDir;

namespace {

// The whole demo match, sampled at two ticks a second to keep the test quick, written and read back.
class GeneratedMatchTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, because generating, writing and reading a whole match
  // for every test would be slow.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    const auto match = matchgen::generateMatch({90, 2, 1});
    // This writes the commentary as well, under the same name ending in .fvl, which the log reads
    // below.
    matchgen::writeMatch(*match, dir_->file("demo.fvr"));
    rec_ = new ClassMatchRecording;
    rec_->LoadFromFile(dir_->file("demo.fvr"));
    log_ = new ClassMatchLog;
    log_->LoadLogFromFile(dir_->file("demo.fvl"));
  }
  static void TearDownTestSuite() {
    delete log_;
    delete rec_;
    delete dir_;
  }
  // The scenes opened by events of this type.
  static std::vector<int> scenesAfter(std::int16_t type) {
    std::vector<int> out;
    // Event k opens scene k, so one index serves both collections. The loop ends at the last scene
    // because the final event, the end of the match, opens none.
    for (int k = 1; k <= rec_->LastSceneNo(); ++k)
      if (rec_->Events().item(k)->EventType() == type) out.push_back(k);
    return out;
  }
  // Shared by the suite's tests, which just read them: a change made in one test would be seen by
  // those that run later.
  static TempDir* dir_;
  static ClassMatchRecording* rec_;
  static ClassMatchLog* log_;
};
TempDir* GeneratedMatchTest::dir_ = nullptr;
ClassMatchRecording* GeneratedMatchTest::rec_ = nullptr;
ClassMatchLog* GeneratedMatchTest::log_ = nullptr;

TEST_F(GeneratedMatchTest, TeamsPitchAndPlayers) {
  EXPECT_EQ(rec_->FieldLength(), 105);
  EXPECT_EQ(rec_->FieldWidth(), 68);
  EXPECT_EQ(rec_->TeamName(0), "FC Grün-Weiß Überlingen");
  EXPECT_EQ(rec_->TeamName(1), "Sportfreunde Ölbach-Süd");
  for (std::int16_t s = 0; s < 2; ++s) {
    ASSERT_EQ(rec_->PlayerStats(s).count(), 16);  // eleven starters and five substitutes
    EXPECT_EQ(rec_->PlayerStats(s).item(1)->PositionNumber(), 1);
    EXPECT_EQ(rec_->Scenes().item(1)->ActivePlayerIDs(s).count(), 11);
  }
  int passes = 0;
  for (const auto& p : rec_->PlayerStats(0)) passes += p->GoodPasses();
  EXPECT_GT(passes, 100);
}

TEST_F(GeneratedMatchTest, EventsAndScenes) {
  const auto& events = rec_->Events();
  EXPECT_EQ(events.item(1)->EventType(), MatchEventType::StartMatch);
  EXPECT_EQ(events.item(events.count())->EventType(), MatchEventType::MatchOver);
  // One event more than scenes: the closing event has no scene after it.
  EXPECT_EQ(events.count(), rec_->LastSceneNo() + 1);
  for (std::int16_t type : {MatchEventType::KickOff, MatchEventType::ThrowIn, MatchEventType::CornerKick,
                            MatchEventType::Goal, MatchEventType::BallOutOfField})
    EXPECT_FALSE(scenesAfter(type).empty()) << type;
  // The cast matters because isdigit is undefined for a negative char, which a byte of UTF-8 text
  // can be.
  for (int k : scenesAfter(MatchEventType::Goal))
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(events.item(k)->EventText()[0]))) << "score first";
  // Half time: a scene without ticks, then the squads swap ends.
  const auto half = scenesAfter(MatchEventType::FirstHalfOver);
  ASSERT_EQ(half.size(), 1u);
  EXPECT_EQ(rec_->Scenes().item(half[0])->TickCount(), 0);
  EXPECT_EQ(events.item(half[0] + 1)->EventType(), MatchEventType::KickOff);
  // Scenes before the half-time scene must not be inverted and those after it must be; the
  // half-time scene itself is left out.
  for (int k = 1; k <= rec_->LastSceneNo(); ++k) {
    if (k == half[0]) continue;
    EXPECT_EQ(rec_->Scenes().item(k)->InvertedSides(), k > half[0]) << k;
  }
  EXPECT_EQ(rec_->MinTick(), 0);
  // 90 minutes * 60 seconds * 2 ticks = 10800 ticks, numbered 0 to 10799.
  EXPECT_EQ(rec_->MaxTick(), 10799);
}

TEST_F(GeneratedMatchTest, TicksFollowTheScenes) {
  // Starting at -1 makes the first expected tick 0. The value is carried from scene to scene, so a
  // gap or a repeated tick at a scene boundary fails too.
  std::int32_t previous = -1;
  int lofted = 0, prone = 0;
  for (const auto& scene : rec_->Scenes()) {
    for (const auto& tick : *scene->ReplayTicks()) {
      EXPECT_EQ(tick->tick(), previous + 1);
      previous = tick->tick();
      if (tick->BallCoord().Z() > 1) ++lofted;
      for (std::int16_t s = 0; s < 2; ++s) {
        // An assertion, since the loop below reads both lists by the same index.
        ASSERT_EQ(tick->PlayerID(s).count(), scene->ActivePlayerIDs(s).count());
        for (int i = 1; i <= tick->PlayerID(s).count(); ++i) {
          EXPECT_EQ(tick->PlayerID(s).item(i), scene->ActivePlayerIDs(s).item(i));
          if (tick->PlayerProne(s).item(i)) ++prone;
        }
      }
    }
  }
  EXPECT_GT(lofted, 50);
  EXPECT_GT(prone, 50);
}

TEST_F(GeneratedMatchTest, SetPiecesStartStopped) {
  for (std::int16_t type : {MatchEventType::ThrowIn, MatchEventType::CornerKick, MatchEventType::KickOff})
    for (int k : scenesAfter(type)) EXPECT_TRUE(rec_->Scenes().item(k)->ReplayTicks()->item(1)->MatchStopped()) << k;
}

TEST_F(GeneratedMatchTest, BallBehindTheGoalLineAfterGoals) {
  for (int k : scenesAfter(MatchEventType::Goal)) {
    // A goal event opens scene k, so the scene it ended is k - 1. The first event starts the
    // match, which keeps k - 1 at 1 or more.
    const auto& ended = *rec_->Scenes().item(k - 1);
    const double x = ended.ReplayTicks()->item(ended.TickCount())->BallCoord().x();
    EXPECT_TRUE(x < 0 || x > 105) << k;
    // The sum of both scores must rise by exactly one, whichever side scored.
    EXPECT_EQ(rec_->Scenes().item(k)->Goals(0) + rec_->Scenes().item(k)->Goals(1),
              ended.Goals(0) + ended.Goals(1) + 1);
  }
}

TEST_F(GeneratedMatchTest, SubstitutionAndSendingOff) {
  const auto& last = *rec_->Scenes().item(rec_->LastSceneNo());
  // The roster array counts from 0: entry 11 is the twelfth player, who must have replaced entry
  // 10, the eleventh.
  EXPECT_TRUE(last.ActivePlayerIDs(0).contains(matchgen::kRosters[0].players[11].id));  // the first substitute
  EXPECT_FALSE(last.ActivePlayerIDs(0).contains(matchgen::kRosters[0].players[10].id));
  EXPECT_EQ(last.ActivePlayerIDs(1).count(), 10);
}

TEST_F(GeneratedMatchTest, Commentary) {
  const int n = log_->Entries().count();
  EXPECT_GT(n, 200);
  EXPECT_LT(n, 400);
  std::int32_t previous = 0;
  std::set<std::string> prefixes;
  for (const auto& e : log_->Entries()) {
    EXPECT_GE(e->tick(), previous);
    previous = e->tick();
    // Keeps the text up to and including the first colon, such as "UND:". Without a colon, npos +
    // 1 wraps round to 0 and the empty string goes into the set.
    prefixes.insert(e->sentence().substr(0, e->sentence().find(':') + 1));
  }
  EXPECT_TRUE(prefixes.count("UND:") || prefixes.count("ABER:"));  // sentences joined by the log
}

TEST(MatchGenerator, SameOptionsSameFiles) {
  TempDir dir;
  const matchgen::Options options{6, 5, 42};
  matchgen::writeMatch(*matchgen::generateMatch(options), dir.file("a.fvr"));
  matchgen::writeMatch(*matchgen::generateMatch(options), dir.file("b.fvr"));
  // Differs from the options above in the third value alone, which must be enough to change the
  // recording.
  matchgen::writeMatch(*matchgen::generateMatch({6, 5, 43}), dir.file("c.fvr"));
  EXPECT_EQ(readBytes(dir.file("a.fvr")), readBytes(dir.file("b.fvr")));
  EXPECT_EQ(readBytes(dir.file("a.fvl")), readBytes(dir.file("b.fvl")));
  EXPECT_NE(readBytes(dir.file("a.fvr")), readBytes(dir.file("c.fvr")));
  // The last extension alone is exchanged; the dot in the folder name stays.
  EXPECT_EQ(matchgen::commentaryPathFor("/x/y.z/m.fvr"), "/x/y.z/m.fvl");
}

// Rounding only what is written: the same match, with every coordinate at most two decimals long.
TEST(MatchGenerator, RoundedCoordinates) {
  TempDir dir;
  matchgen::writeMatch(*matchgen::generateMatch({4, 5, 7}), dir.file("full.fvr"));
  matchgen::writeMatch(*matchgen::generateMatch({4, 5, 7, 2}), dir.file("short.fvr"));
  EXPECT_EQ(readBytes(dir.file("full.fvl")), readBytes(dir.file("short.fvl")));
  ClassMatchRecording full, rounded;
  full.LoadFromFile(dir.file("full.fvr"));
  rounded.LoadFromFile(dir.file("short.fvr"));
  ASSERT_EQ(rounded.LastSceneNo(), full.LastSceneNo());
  const auto& a = *full.Scenes().item(2)->ReplayTicks()->item(3);
  const auto& b = *rounded.Scenes().item(2)->ReplayTicks()->item(3);
  // A coordinate of 12.3456 becomes 1234.56, rounds to 1235 and gives 12.35. Dividing the whole
  // number by 100 gives the double nearest to that decimal, so an exact comparison is possible.
  EXPECT_EQ(b.PlayerCoord(0).item(2).x(), std::round(a.PlayerCoord(0).item(2).x() * 100) / 100);
  EXPECT_EQ(b.BallCoord().y(), std::round(a.BallCoord().y() * 100) / 100);
  EXPECT_LT(readBytes(dir.file("short.fvr")).size() * 2, readBytes(dir.file("full.fvr")).size());
}

TEST(MatchGenerator, TickRates) {
  for (int tps : {1, 3, 25}) {
    SCOPED_TRACE(tps);
    const auto match = matchgen::generateMatch({4, tps, 9});
    const auto& last = *match->recording.Scenes().item(match->recording.LastSceneNo());
    // At 3 ticks a second, four minutes have 4 * 60 * 3 = 720 ticks, the last numbered 719 or
    // higher.
    EXPECT_GE(last.MaxAbsTickNo(), 4 * 60 * tps - 1);
  }
}

}  // namespace

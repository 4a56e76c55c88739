/*
 * Checks the playback cursor of ClassMatchRecording, its class events, the ball grid and
 * unloading. The recordings are built with the fixtures and mostly passed through reload, which
 * leaves the cursor on the first tick. ShowNextTick moves it one step and raises a scene's event
 * on entering it, while FindTickScene jumps without raising any. Ticks belong to scenes, so a
 * position is a scene number, a place in that scene counted from 1, and the tick itself. Unload
 * drops the scenes; the cursor's tick, the events and a ball grid computed before survive it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClassMatchRecording.h"
#include "RecordingFixtures.h"
#include "runtime/Error.h"

using fixtures::addFinalEvent;
using fixtures::addScene;
using fixtures::errorOf;
using fixtures::reload;
using fixtures::ticksFrom;

namespace {

// Scenes 1: 10-12 (0:0), 2: 12-14 (1:0), 3: no ticks, 4: 20-22 (1:1), 5: 30-32 (2:1).
std::unique_ptr<ClassMatchRecording> fiveScenes() {
  ClassMatchRecording rec;
  addScene(rec, MatchEventType::StartMatch, ticksFrom(10, 12));
  addScene(rec, MatchEventType::ThrowIn, ticksFrom(12, 14), 1, 0);
  addScene(rec, MatchEventType::FirstHalfOver, {}, 1, 0);
  addScene(rec, MatchEventType::KickOff, ticksFrom(20, 22), 1, 1, true);
  addScene(rec, MatchEventType::Goal, ticksFrom(30, 32), 2, 1, true);
  addFinalEvent(rec);
  // Without this round trip the cursor would not be placed, and the tests that step at once would
  // have no current tick.
  return reload(rec);
}

// Logs every class event with the cursor state its handler sees.
struct EventLog {
  // The callbacks keep this and use the recording by reference, so the log must stay where it was
  // built and the recording must outlive it.
  explicit EventLog(ClassMatchRecording& rec) : rec_(rec) {
    const auto on = [this](const char* name) {
      return [this, name] { add(name); };
    };
    for (auto* event : {&rec.KickOff, &rec.ThrowIn, &rec.CornerKick, &rec.FirstHalfOver, &rec.MatchOver,
                        &rec.GoalKick, &rec.MatchStart}) {
      const char* name = event == &rec.KickOff         ? "KickOff"
                         : event == &rec.ThrowIn       ? "ThrowIn"
                         : event == &rec.CornerKick    ? "CornerKick"
                         : event == &rec.FirstHalfOver ? "FirstHalfOver"
                         : event == &rec.MatchOver     ? "MatchOver"
                         : event == &rec.GoalKick      ? "GoalKick"
                                                       : "MatchStart";
      connections_.emplace_back(event->connect(on(name)));
    }
    connections_.emplace_back(rec.Goal.connect([this](std::string& standings) {
      add("Goal " + standings);
      standings = "changed";
    }));
  }
  // The scene is given by number and by its first tick, because a handler runs between the two
  // changes: "scene 2 of 10 tick 12" means the number is already 2, while CurrentScene() is still
  // scene 1, which starts at tick 10. Tick and goals are the old ones too.
  void add(const std::string& name) {
    entries.push_back(name + " scene " + std::to_string(rec_.CurrentSceneNo()) + " of " +
                      std::to_string(rec_.CurrentScene()->MinAbsTickNo()) + " tick " +
                      std::to_string(rec_.CurrentAbsTickNo()) + " goals " + std::to_string(rec_.CurrentGoals(0)) +
                      ":" + std::to_string(rec_.CurrentGoals(1)));
  }
  ClassMatchRecording& rec_;
  std::vector<rt::ScopedConnection> connections_;
  std::vector<std::string> entries;
};

TEST(Playback, NewRecording) {
  ClassMatchRecording rec;
  EXPECT_EQ(rec.LastSceneNo(), 0);
  EXPECT_EQ(rec.MinTick(), 0);
  EXPECT_EQ(rec.MaxTick(), 0);
  EXPECT_EQ(rec.CurrentTick(), nullptr);
  EXPECT_EQ(rec.BallCoord(), nullptr);
  EXPECT_EQ(errorOf([&] { rec.TeamName(2); }), rt::err::SubscriptOutOfRange);
  rec.ShowNextTick();  // nothing to play, nothing fails
  rec.ShowTickNo(-1);
  EXPECT_EQ(rec.CurrentTick(), nullptr);
  try {
    rec.FindTickScene(5);
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), rt::err::SubscriptOutOfRange);
    EXPECT_EQ(e.description(), "The recording holds no replay tick.");
  }
}

TEST(Playback, TwoScenesStepByStep) {
  ClassMatchRecording rec;
  addScene(rec, MatchEventType::KickOff, ticksFrom(10, 12));
  addScene(rec, MatchEventType::ThrowIn, ticksFrom(12, 14), 1, 0);
  addFinalEvent(rec);
  auto back = reload(rec);
  EventLog log(*back);
  const auto scene1 = back->Scenes().item(1);
  EXPECT_EQ(back->CurrentScene(), scene1);
  EXPECT_EQ(back->CurrentAbsTickNo(), 10);
  EXPECT_EQ(back->CurrentSceneNo(), 1);
  std::vector<std::string> seen;
  for (int i = 0; i < 8; ++i) {
    back->ShowNextTick();
    seen.push_back(std::to_string(back->CurrentSceneNo()) + "/" + std::to_string(back->CurrentTickNo()) + "/" +
                   std::to_string(back->CurrentTick()->tick()) + "/" + std::to_string(back->CurrentAbsTickNo()));
  }
  // Tick 12 is shown twice, as the end of scene 1 and the start of scene 2. The sixth step finds
  // no scene after the second, so just the number goes on to 3; further steps change nothing and
  // raise no second MatchOver.
  EXPECT_EQ(seen, (std::vector<std::string>{"1/2/11/11", "1/3/12/12", "2/1/12/12", "2/2/13/13", "2/3/14/14",
                                            "3/3/14/14", "3/3/14/14", "3/3/14/14"}));
  EXPECT_EQ(log.entries, (std::vector<std::string>{"ThrowIn scene 2 of 10 tick 12 goals 0:0",
                                                   "MatchOver scene 3 of 12 tick 14 goals 1:0"}));
  EXPECT_EQ(back->CurrentScene(), back->Scenes().item(2));  // the ended state keeps the last scene
}

TEST(Playback, WholeMatchWithEmptySceneAndGoal) {
  auto rec = fiveScenes();
  EventLog log(*rec);
  const auto cursor = [&] {
    return std::to_string(rec->CurrentSceneNo()) + "/" + std::to_string(rec->CurrentAbsTickNo());
  };
  std::vector<std::string> seen{cursor()};
  for (int i = 0; i < 14; ++i) {
    rec->ShowNextTick();
    seen.push_back(cursor());
  }
  // The scene without ticks takes a step of its own: 3/14 still shows the last tick of scene 2,
  // and the next step goes on to 4/20.
  EXPECT_EQ(seen, (std::vector<std::string>{"1/10", "1/11", "1/12", "2/12", "2/13", "2/14", "3/14", "4/20", "4/21",
                                            "4/22", "5/30", "5/31", "5/32", "6/32", "6/32"}));
  EXPECT_EQ(log.entries, (std::vector<std::string>{
                             "ThrowIn scene 2 of 10 tick 12 goals 0:0",
                             "FirstHalfOver scene 3 of 12 tick 14 goals 1:0",
                             "KickOff scene 4 of -1 tick 14 goals 1:0",  // leaving the scene without ticks
                             "Goal E5 scene 5 of 20 tick 22 goals 1:1",
                             "MatchOver scene 6 of 30 tick 32 goals 2:1",
                         }));
  EXPECT_EQ(rec->Events().item(5)->EventText(), "E5");  // the handler changed only its copy
}

TEST(Playback, Seeks) {
  struct Row {
    const char* name;
    std::int32_t from, target;
    std::int32_t scene, tick, position;
    std::int16_t goals0, goals1;
  };
  // Ticks that exist are found as they are; 17 and 25 lie in gaps and give the next tick, 20 and
  // 30, from either side; a target outside gives the nearest end, 10 or 32. Tick 12 is in scenes 1
  // and 2, and a seek from 10 stops at the first of them.
  const Row rows[] = {
      {"at the first tick", 13, 10, 1, 10, 1, 0, 0},
      {"before the first tick", 13, 0, 1, 10, 1, 0, 0},
      {"negative", 31, -5, 1, 10, 1, 0, 0},
      {"forward within a scene", 10, 11, 1, 11, 2, 0, 0},
      {"repeated tick number stays in its scene", 10, 12, 1, 12, 3, 0, 0},
      {"forward into the next scene", 10, 13, 2, 13, 2, 1, 0},
      {"backward into the previous scene", 13, 11, 1, 11, 2, 0, 0},
      {"backward within a scene", 14, 13, 2, 13, 2, 1, 0},
      {"gap forward, past the scene without ticks", 13, 17, 4, 20, 1, 1, 1},
      {"gap backward", 31, 17, 4, 20, 1, 1, 1},
      {"gap backward, next to the target", 31, 25, 5, 30, 1, 2, 1},
      {"gap forward across two scenes", 10, 25, 5, 30, 1, 2, 1},
      {"after the last tick", 10, 99, 5, 32, 3, 2, 1},
      {"after the last tick, from the last scene", 31, 99, 5, 32, 3, 2, 1},
      {"backward to the first scene", 31, 11, 1, 11, 2, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto rec = fiveScenes();
    // The first seek sets the starting point, so that the rows reach targets from both sides;
    // goals and ball must follow the cursor whichever way it came.
    rec->FindTickScene(r.from);
    rec->FindTickScene(r.target);
    EXPECT_EQ(rec->CurrentSceneNo(), r.scene);
    EXPECT_EQ(rec->CurrentScene(), rec->Scenes().item(r.scene));
    EXPECT_EQ(rec->CurrentTick()->tick(), r.tick);
    EXPECT_EQ(rec->CurrentAbsTickNo(), r.tick);
    EXPECT_EQ(rec->CurrentTickNo(), r.position);
    EXPECT_EQ(rec->CurrentTick(), rec->CurrentScene()->ReplayTicks()->item(r.position));
    EXPECT_EQ(rec->CurrentGoals(0), r.goals0);
    EXPECT_EQ(rec->CurrentGoals(1), r.goals1);
    EXPECT_TRUE(rec->BallCoord()->Equals(rec->CurrentTick()->BallCoord()));
  }
}

TEST(Playback, SeekFromTheSceneWithoutTicks) {
  auto rec = fiveScenes();
  rec->FindTickScene(14);
  rec->ShowNextTick();  // into scene 3, which has no ticks
  ASSERT_EQ(rec->CurrentSceneNo(), 3);
  EXPECT_EQ(rec->CurrentTick()->tick(), 14);
  rec->FindTickScene(11);  // searched from the first tick of the recording
  EXPECT_EQ(rec->CurrentSceneNo(), 1);
  EXPECT_EQ(rec->CurrentTick()->tick(), 11);
}

TEST(Playback, SeekAfterTheFinalWhistleResumes) {
  auto rec = fiveScenes();
  EventLog log(*rec);
  rec->FindTickScene(32);
  rec->ShowNextTick();
  ASSERT_EQ(rec->CurrentSceneNo(), 6);
  rec->ShowNextTick();
  EXPECT_EQ(rec->CurrentAbsTickNo(), 32);
  rec->FindTickScene(31);  // back into the last scene: playback resumes there
  EXPECT_EQ(rec->CurrentSceneNo(), 5);
  rec->ShowNextTick();
  EXPECT_EQ(rec->CurrentAbsTickNo(), 32);
  rec->ShowNextTick();
  // Two whistles and nothing else: the seek from 10 to 32 passed the starts of scenes 2 to 5
  // without raising their events.
  EXPECT_EQ(log.entries.size(), 2u);  // the final whistle again
  rec->FindTickScene(13);
  rec->ShowNextTick();
  EXPECT_EQ(rec->CurrentAbsTickNo(), 14);
  EXPECT_EQ(rec->CurrentSceneNo(), 2);
}

TEST(Playback, CursorNeverPlacedIsPlacedFromTheStart) {
  ClassMatchRecording rec;  // built in memory: no load placed the cursor
  // The start of the recording isn't the start of its ticks: scene 1 is empty, so the search must
  // pass it to reach tick 5.
  addScene(rec, MatchEventType::StartMatch, {});
  addScene(rec, MatchEventType::KickOff, ticksFrom(5, 7), 0, 0);
  addScene(rec, MatchEventType::ThrowIn, ticksFrom(8, 9), 0, 1);
  addFinalEvent(rec);
  rec.FindTickScene(8);
  EXPECT_EQ(rec.CurrentSceneNo(), 3);
  EXPECT_EQ(rec.CurrentTick()->tick(), 8);
  EXPECT_EQ(rec.CurrentGoals(1), 1);
}

TEST(Playback, SingleTickScenesAreShown) {
  ClassMatchRecording rec;
  addScene(rec, MatchEventType::StartMatch, ticksFrom(10, 11));
  // The first tick of this scene is also its last, so entering it must show 12 before the next
  // step leaves; each of the four steps shows one new tick.
  addScene(rec, MatchEventType::ThrowIn, ticksFrom(12, 12));
  addScene(rec, MatchEventType::ThrowIn, ticksFrom(13, 14));
  addFinalEvent(rec);
  auto back = reload(rec);
  std::vector<std::int32_t> shown{back->CurrentTick()->tick()};
  for (int i = 0; i < 4; ++i) {
    back->ShowNextTick();
    shown.push_back(back->CurrentTick()->tick());
  }
  EXPECT_EQ(shown, (std::vector<std::int32_t>{10, 11, 12, 13, 14}));
}

TEST(Playback, ShowTickNoRestarts) {
  auto rec = fiveScenes();
  rec->FindTickScene(31);
  // 0 leaves the cursor where it is; -1 goes back to the first tick and steps on from there, so it
  // ends at position 2, tick 11.
  rec->ShowTickNo(0);
  EXPECT_EQ(rec->CurrentAbsTickNo(), 31);
  rec->ShowTickNo(-1);
  EXPECT_EQ(rec->CurrentSceneNo(), 1);
  EXPECT_EQ(rec->CurrentTickNo(), 2);
  EXPECT_EQ(rec->CurrentAbsTickNo(), rec->MinTick() + 1);
  EXPECT_EQ(rec->CurrentGoals(0), 0);
}

TEST(Playback, EventsThatRaiseNothing) {
  // SetStartMatch gives type 6 and SetBallOutOfField 14. The scene is entered all the same, at
  // tick 2, but no handler is called.
  for (std::int16_t type : {std::int16_t(6), std::int16_t(14), std::int16_t(4), std::int16_t(99), std::int16_t(-1)}) {
    SCOPED_TRACE(type);
    ClassMatchRecording rec;
    addScene(rec, MatchEventType::StartMatch, ticksFrom(1, 1));
    addScene(rec, type, ticksFrom(2, 3));
    addFinalEvent(rec, MatchEventType::OldGoal);
    auto back = reload(rec);
    EventLog log(*back);
    back->ShowNextTick();
    EXPECT_TRUE(log.entries.empty());
    EXPECT_EQ(back->CurrentAbsTickNo(), 2);
    back->ShowNextTick();
    back->ShowNextTick();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Goal final scene 3 of 2 tick 3 goals 0:0"}));  // code 3
  }
}

TEST(Playback, TickNumbersBeyondSixteenBits) {
  ClassMatchRecording rec;
  addScene(rec, MatchEventType::StartMatch, ticksFrom(40000, 40002));
  addScene(rec, MatchEventType::ThrowIn, ticksFrom(40003, 40000 + 32800));  // more positions than 16 bits hold
  addFinalEvent(rec);
  auto back = reload(rec);
  EXPECT_EQ(back->CurrentAbsTickNo(), 40000);
  EXPECT_EQ(back->MaxTick(), 72800);
  back->FindTickScene(72799);
  // Tick 72799 is number 72799 - 40003 + 1 = 32797 in its scene, above the 32767 a signed 16-bit
  // number holds.
  EXPECT_EQ(back->CurrentTickNo(), 32797);
  back->ShowNextTick();
  back->ShowNextTick();
  EXPECT_EQ(back->CurrentSceneNo(), 3);
  back->FindTickScene(40001);
  EXPECT_EQ(back->CurrentTickNo(), 2);
}

TEST(Playback, BallPositions) {
  struct Row {
    const char* name;
    double x, y;
    bool inverted;
    int column, row;
  };
  // The grid has columns 0 to 20 and rows 0 to 14, and positions off the pitch count in the
  // nearest edge cell. An inverted scene is mirrored in both directions: -3, 70 falls in 0, 14 as
  // it is and in 20, 0 inverted. 1e300 must be limited before it becomes an integer, as that
  // conversion is undefined for a value out of range.
  const Row rows[] = {
      {"corner", 0, 0, false, 0, 0},
      {"centre", 52.5, 34, false, 10, 7},
      {"far corner, clamped", 105, 68, false, 20, 14},
      {"outside, clamped", -3, 70, false, 0, 14},
      {"inverted corner", 0, 0, true, 20, 14},
      {"inverted outside", -3, 70, true, 20, 0},
      {"beyond 16 bits", 1e300, -1e300, false, 20, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClassMatchRecording rec;
    addScene(rec, MatchEventType::StartMatch, {{1, 0, 0, 0, true}, {2, r.x, r.y}, {3, 1, 1, 0, true}}, 0, 0,
             r.inverted);
    addFinalEvent(rec);
    auto back = reload(rec);
    const auto grid = back->BallPos();
    int total = 0;
    for (const auto& column : grid)
      for (std::int32_t n : column) total += n;
    EXPECT_EQ(total, 1);  // stopped ticks are left out
    EXPECT_EQ(grid[r.column][r.row], 1);
  }
}

TEST(Playback, BallPositionsAreKept) {
  auto rec = fiveScenes();
  // The grid must be computed while the ticks are there: the first call keeps its result, and the
  // call after Unload returns that.
  const auto first = rec->BallPos();
  rec->Unload();
  EXPECT_EQ(rec->BallPos(), first);
  EXPECT_EQ(first[10][7], 12);  // every tick at the centre, which mirrors onto itself
}

TEST(Playback, BallPositionsNeedAPitchSize) {
  for (std::int16_t length : {std::int16_t(0), std::int16_t(-105)}) {
    SCOPED_TRACE(length);
    ClassMatchRecording rec;
    addScene(rec, MatchEventType::StartMatch, ticksFrom(1, 2));
    addFinalEvent(rec);
    fixtures::StubMatch match;
    match.arena_.length_ = length;
    auto back = reload(rec, match);
    // The number is plain 2009, without the rt::ObjectErrorBase the match log adds to its own. A
    // failed call must fail again and not hand out an empty grid.
    EXPECT_EQ(errorOf([&] { back->BallPos(); }), 2009);
    EXPECT_EQ(errorOf([&] { back->BallPos(); }), 2009);  // not marked as computed
  }
}

TEST(Playback, UnloadReportsProgress) {
  ClassMatchRecording rec;
  addScene(rec, MatchEventType::StartMatch, ticksFrom(100, 149));
  addScene(rec, MatchEventType::ThrowIn, ticksFrom(150, 199));
  addFinalEvent(rec);
  auto back = reload(rec);
  std::vector<double> progress;
  auto c = back->FreeMem.connect([&](double& p) { progress.push_back(p); });
  back->Unload();
  ASSERT_EQ(progress.size(), 2u);
  // Progress is raised once per scene as ticks freed times 100 over the tick span: 50 over 199 -
  // 100 = 99 gives 50.5, all 100 give 101.0. A handler must thus accept a little more than 100.
  EXPECT_NEAR(progress[0], 50.5, 0.01);
  EXPECT_NEAR(progress[1], 101.0, 0.02);
  EXPECT_EQ(back->LastSceneNo(), 0);
  EXPECT_EQ(back->Events().count(), 3);
  EXPECT_EQ(back->CurrentTick()->tick(), 100);  // the cursor keeps its tick alive
  back->ShowNextTick();                         // after the scenes are gone, stepping does nothing
  EXPECT_EQ(back->CurrentTick()->tick(), 100);
  // Stepping is ignored after Unload, but seeking raises an error, as in a new recording.
  EXPECT_EQ(errorOf([&] { back->FindTickScene(120); }), rt::err::SubscriptOutOfRange);
}

TEST(Playback, UnloadWithoutTickSpanDoesNothing) {
  ClassMatchRecording rec;
  // One tick gives a span of 7 - 7 = 0, which can't serve as the divisor for the progress, so
  // Unload returns with the scene still there.
  addScene(rec, MatchEventType::StartMatch, ticksFrom(7, 7));
  addFinalEvent(rec);
  auto back = reload(rec);
  int raised = 0;
  auto c = back->FreeMem.connect([&](double&) { ++raised; });
  back->Unload();
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(back->LastSceneNo(), 1);
}

TEST(Playback, NoLiveObjectsAfterRelease) {
  const std::size_t before = LiveObjectCount();
  std::shared_ptr<ClassReplayTick> held;
  {
    auto rec = fiveScenes();
    EXPECT_GT(LiveObjectCount(), before + 15);  // recording, 5 scenes, 12 ticks, 6 events
    rec->Unload();
    // The held tick outlives the recording, and a count of before + 1 shows that it keeps no
    // scene, event or other tick alive.
    held = rec->CurrentTick();
  }
  EXPECT_EQ(LiveObjectCount(), before + 1);
  EXPECT_EQ(held->PlayerCoord(0).item("12").x(), 12);  // its players stay with it
  held.reset();
  EXPECT_EQ(LiveObjectCount(), before);
}

}  // namespace

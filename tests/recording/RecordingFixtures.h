/*
 * The stubs implement the engine interfaces with fixed, recognisable values that the tests can
 * predict. A recording is built by calling addScene for each scene and addFinalEvent at the end,
 * which gives the one extra event that saving needs. reload then passes it through a file. Scenes
 * use fixed player identifiers, and positions are derived from identifier and tick number, so a
 * mixed-up value can be traced to its origin.
 */
#pragma once
// Recordings for tests: a stand-in for the match engine's objects, scenes built from tick numbers, and a
// round trip through the recording file so that the loaded recording is placed as the viewer gets it.

#include <dirent.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ClassMatchRecording.h"
#include "MatchEngine.h"
#include "ErrorOf.h"
#include "TempDir.h"
#include "runtime/Error.h"

namespace fixtures {

using testing_support::errorOf;

// Open file descriptors of the process, to see that a reader closed its file.
inline int openFiles() {
  // The count includes the entries "." and ".." and the descriptor of the listing itself, so it is
  // meant for comparing two calls and not as an exact number. Where the folder cannot be opened
  // the result is 0 both times.
  int n = 0;
  if (DIR* d = ::opendir("/proc/self/fd")) {
    while (::readdir(d)) ++n;
    ::closedir(d);
  }
  return n;
}

struct StubTeam : engine::Team {
  StubTeam(std::int32_t id, std::string name) : id_(id), name_(std::move(name)) {}
  std::int32_t TeamID() const override { return id_; }
  std::string TeamName() const override { return name_; }
  std::int32_t id_;
  std::string name_;
};

struct StubArena : engine::Arena {
  std::int32_t ArenaID() const override { return 5; }
  std::int16_t FieldLength() const override { return length_; }
  std::int16_t FieldWidth() const override { return width_; }
  // Public and changeable, so a test can give the match another pitch before saving.
  std::int16_t length_ = 105;
  std::int16_t width_ = 68;
};

// A player whose counters are its position number plus the counter's place in the line.
struct StubPlayer : engine::Player {
  StubPlayer(std::int16_t index, std::string id, std::string name) : index_(index), id_(std::move(id)), name_(name) {}
  std::int16_t Index() const override { return index_; }
  std::string PlayerID() const override { return id_; }
  // Differs from the position, so that the two cannot be confused: position 1 wears 21.
  std::int16_t PlayerNumber() const override { return static_cast<std::int16_t>(index_ + 20); }
  std::string PlayerName() const override { return name_; }
  std::int32_t BallsWon() const override { return index_ + 1; }
  std::int32_t BallsNotWon() const override { return index_ + 2; }
  std::int32_t BallsKept() const override { return index_ + 3; }
  std::int32_t BallsLost() const override { return index_ + 4; }
  std::int32_t BallsStopped() const override { return index_ + 5; }
  std::int32_t BallsNotStopped() const override { return index_ + 6; }
  std::int32_t GoodPasses() const override { return index_ + 7; }
  std::int32_t BadPasses() const override { return index_ + 8; }
  // Stands ninth in the line but leaves the pattern with a fraction, which shows that it is not
  // cut to an integer. A quarter is exact in binary, so tests can compare it directly. The next
  // counter goes on with 10.
  double ConditionUsed() const override { return index_ + 0.25; }
  std::int32_t ShotsOnGoal() const override { return index_ + 10; }
  std::int32_t GoalsScored() const override { return index_ + 11; }
  std::int16_t index_;
  std::string id_;
  std::string name_;
};

struct StubMatch : engine::Match {
  const engine::Team& Squad(std::int16_t Index) const override {
    // Other indexes raise the same error as the squad access of scenes and ticks.
    if (Index != 0 && Index != 1) rt::raise(rt::err::SubscriptOutOfRange);
    return Index == 0 ? home_ : away_;
  }
  std::int32_t LeagueID() const override { return 77; }
  rt::DateTime ScheduledDate() const override { return rt::DateTime::fromParts(2024, 3, 2, 15, 30, 0); }
  const engine::Arena& SoccerField() const override { return arena_; }
  StubTeam home_{100, "FC Grün-Weiß Überlingen"};
  StubTeam away_{200, "SV Mönchsbräu"};
  StubArena arena_;
};

// The defaults put the ball in the centre of the 105 by 68 pitch with play running, so a tick
// number alone is enough for a row.
struct TickRow {
  std::int32_t tick;
  double ballX = 52.5, ballY = 34, ballZ = 0;
  bool stopped = false;
};

// Every tick lists the scene's active players: "11" and "12" in squad 0, "21" in squad 1.
inline std::shared_ptr<ClassMatchScene> addScene(ClassMatchRecording& rec, std::int16_t eventType,
                                                 const std::vector<TickRow>& ticks, std::int16_t goals0 = 0,
                                                 std::int16_t goals1 = 0, bool inverted = false) {
  auto event = std::make_shared<ClassMatchEvent>();
  event->EventType(eventType);
  // The event is not in the list yet, hence the plus one: the first scene gets "E1".
  event->EventText("E" + std::to_string(rec.Events().count() + 1));
  rec.Events().add(event);
  auto scene = std::make_shared<ClassMatchScene>();
  scene->Goals(0, goals0);
  scene->Goals(1, goals1);
  scene->InvertedSides(inverted);
  const std::vector<std::string> squads[2] = {{"11", "12"}, {"21"}};
  for (std::int16_t s = 0; s < 2; ++s)
    for (const auto& id : squads[s]) scene->ActivePlayerIDs(s).add(id, id);
  for (const TickRow& t : ticks) {
    // Created through the scene and not on its own, so that the ticks of a scene share their
    // player tables and arrays.
    auto tick = scene->NewReplayTick();
    tick->tick(t.tick);
    tick->BallCoord().SetCoordinates(t.ballX, t.ballY, t.ballZ);
    tick->MatchStopped(t.stopped);
    // Set by hand to the scene's goals, the same state that loading produces.
    tick->Goals(0, goals0);
    tick->Goals(1, goals1);
    for (std::int16_t s = 0; s < 2; ++s) {
      std::vector<TickPlayer> players;
      for (const auto& id : squads[s]) {
        const double base = std::stod(id);
        // x is the identifier as a number, y is half the tick number, and the vector's y is the
        // squad. Player "21" at tick 10 stands at (21, 5, 0) with the vector (1, 1, 0).
        players.push_back({id, {base, t.tick * 0.5, 0, 1, static_cast<double>(s), 0}, false});
      }
      tick->SetPlayers(s, players);
    }
    scene->ReplayTicks()->add(tick);
  }
  rec.Scenes().add(scene);
  return scene;
}

// Both ends are included: ticksFrom(0, 3) gives four rows. A last tick below the first gives none.
inline std::vector<TickRow> ticksFrom(std::int32_t first, std::int32_t last) {
  std::vector<TickRow> out;
  for (std::int32_t t = first; t <= last; ++t) out.push_back({t});
  return out;
}

// Has to come after the scenes in normal use, since each event is matched with the scene of the
// same number and this one has none.
inline void addFinalEvent(ClassMatchRecording& rec, std::int16_t eventType = MatchEventType::MatchOver) {
  auto event = std::make_shared<ClassMatchEvent>();
  event->EventType(eventType);
  event->EventText("final");
  rec.Events().add(event);
}

// The recording written to a file and loaded into a new recording.
inline std::unique_ptr<ClassMatchRecording> reload(const ClassMatchRecording& rec, const StubMatch& match = {}) {
  testing_support::TempDir dir;
  // The recording needs its final event for saving and at least one tick for loading; otherwise
  // SubscriptOutOfRange is raised here.
  rec.SaveToFile(dir.file("m.fvr"), match);
  auto back = std::make_unique<ClassMatchRecording>();
  back->LoadFromFile(dir.file("m.fvr"));
  return back;
}

}  // namespace fixtures

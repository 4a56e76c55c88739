#pragma once
// Match files for the viewer's tests, written with the system's own writers: a short match with two goals,
// its commentary, and spoilt copies of both.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ClassMatchLog.h"
#include "RecordingFixtures.h"

namespace viewer_fixtures {

// Scenes opened by: 1 kick-off, 2 throw-in, 3 goal "1:0 Müller", 4 kick-off, 5 goal "1:1 Schmidt"; then the
// final whistle. Ticks 1 to 50, ten per scene. Players "11", "12" and "21" as in the recording fixtures.
inline void writeMatch(const std::string& recordingPath, bool withGoals = true) {
  ClassMatchRecording rec;
  const std::int16_t types[] = {MatchEventType::KickOff, MatchEventType::ThrowIn,
                                withGoals ? MatchEventType::Goal : MatchEventType::ThrowIn, MatchEventType::KickOff,
                                withGoals ? MatchEventType::Goal : MatchEventType::CornerKick};
  const std::int16_t goals[][2] = {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}};
  for (int s = 0; s < 5; ++s)
    fixtures::addScene(rec, types[s], fixtures::ticksFrom(10 * s + 1, 10 * s + 10), goals[s][0], goals[s][1]);
  rec.Events().item(3)->EventText("1:0 Müller");
  rec.Events().item(5)->EventText("1:1 Schmidt");
  fixtures::addFinalEvent(rec);
  rec.AllPlayers(0).add(std::make_shared<fixtures::StubPlayer>(1, "11", "Jörg Müller"));
  rec.AllPlayers(0).add(std::make_shared<fixtures::StubPlayer>(2, "12", "Änne Wirbel"));
  rec.AllPlayers(1).add(std::make_shared<fixtures::StubPlayer>(1, "21", "Ümit Schmidt"));
  rec.SaveToFile(recordingPath, fixtures::StubMatch());
}

inline void writeCommentary(const std::string& path) {
  ClassMatchLog log;
  log.AddEntry("Anstoß!", 1, 0);
  log.AddEntry("Tor durch Müller.", 25, 12);
  log.SaveLogToFile(path);
}

// A player of a planned scene: where he is and how he moves in both of its ticks. An unlisted player is on the
// pitch but missing from the recording's player list.
struct PlayerAt {
  std::string id;
  double x = 52.5, y = 34;
  double vx = 0, vy = 0;
  bool prone = false;
  bool listed = true;
};

// A scene of two ticks with its players (in list order) and the ball, opened by an event of the given type
// (-1: kick-off for the first scene, throw-in for the others), with the score at its start.
struct ScenePlan {
  std::vector<PlayerAt> squads[2];
  double ballX = 52.5, ballY = 34, ballZ = 0;
  std::int16_t opening = -1;
  std::int16_t goals0 = 0, goals1 = 0;
  std::int16_t minute = 0;
};

struct NumberedPlayer : fixtures::StubPlayer {
  NumberedPlayer(std::int16_t index, std::string id, std::int16_t number)
      : StubPlayer(index, id, "Spieler " + id), number_(number) {}
  std::int16_t PlayerNumber() const override { return number_; }
  std::int16_t number_;
};

// A recording of the planned scenes on a pitch of the given size, ended by the final event, its ticks numbered
// from firstTick; shirt numbers by list place (the first of a squad wears 1).
inline void writePlan(const std::string& path, const std::vector<ScenePlan>& scenes, std::int16_t length = 105,
                      std::int16_t width = 68, std::int16_t finalEvent = MatchEventType::MatchOver,
                      std::int32_t firstTick = 1) {
  ClassMatchRecording rec;
  std::set<std::string> known[2];
  std::int32_t tick = firstTick;
  for (const ScenePlan& plan : scenes) {
    auto event = std::make_shared<ClassMatchEvent>();
    const std::int16_t type = plan.opening >= 0           ? plan.opening
                              : rec.Events().count() == 0 ? MatchEventType::KickOff
                                                          : MatchEventType::ThrowIn;
    event->EventType(type);
    event->EventText(type == MatchEventType::Goal
                         ? "Tor zum " + std::to_string(plan.goals0) + ":" + std::to_string(plan.goals1)
                         : "E");
    rec.Events().add(event);
    auto scene = std::make_shared<ClassMatchScene>();
    scene->Goals(0, plan.goals0);
    scene->Goals(1, plan.goals1);
    for (std::int16_t s = 0; s < 2; ++s)
      for (const PlayerAt& p : plan.squads[s]) {
        scene->ActivePlayerIDs(s).add(p.id, p.id);
        if (!p.listed || !known[s].insert(p.id).second) continue;
        const auto number = static_cast<std::int16_t>(known[s].size());
        rec.AllPlayers(s).add(std::make_shared<NumberedPlayer>(number, p.id, number));
      }
    for (int t = 0; t < 2; ++t, ++tick) {
      auto replay = scene->NewReplayTick();
      replay->tick(tick);
      replay->minute(plan.minute);
      replay->Goals(0, plan.goals0);
      replay->Goals(1, plan.goals1);
      replay->BallCoord().SetCoordinates(plan.ballX, plan.ballY, plan.ballZ);
      for (std::int16_t s = 0; s < 2; ++s) {
        std::vector<TickPlayer> players;
        for (const PlayerAt& p : plan.squads[s]) players.push_back({p.id, {p.x, p.y, 0, p.vx, p.vy, 0}, p.prone});
        replay->SetPlayers(s, players);
      }
      scene->ReplayTicks()->add(replay);
    }
    rec.Scenes().add(scene);
  }
  fixtures::addFinalEvent(rec, finalEvent);
  fixtures::StubMatch match;
  match.arena_.length_ = length;
  match.arena_.width_ = width;
  rec.SaveToFile(path, match);
}

// The file with its first occurrence of `from` replaced by `to`.
inline void replaceIn(const std::string& path, const std::string& from, const std::string& to) {
  std::string bytes = testing_support::readBytes(path);
  bytes.replace(bytes.find(from), from.size(), to);
  testing_support::writeBytes(path, bytes);
}

}  // namespace viewer_fixtures

#pragma once
// Match files for the viewer's tests, written with the system's own writers: a short match with two goals,
// its commentary, and spoilt copies of both.

#include <string>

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

// The file with its first occurrence of `from` replaced by `to`.
inline void replaceIn(const std::string& path, const std::string& from, const std::string& to) {
  std::string bytes = testing_support::readBytes(path);
  bytes.replace(bytes.find(from), from.size(), to);
  testing_support::writeBytes(path, bytes);
}

}  // namespace viewer_fixtures

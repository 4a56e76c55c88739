/*
 * Turns a recording and the engine's match into a sequential text file, line by line, in the order
 * RecordingReader expects. Head and player statistics come mostly from the engine, events and
 * scenes from the recording. Counts are written ahead of the lines they announce, so each loop
 * must write just as many lines as its count said. Writing goes through diskfull::retry one line
 * at a time, which keeps a repeated attempt small.
 */
#include "RecordingWriter.h"

#include <optional>

#include "ClassMatchRecording.h"
#include "DiskFull.h"
#include "SeqWriter.h"

namespace {

// The values live until the caller's statement ends, so a repeated attempt still finds the whole
// line.
void writeLine(seq::Writer& file, std::initializer_list<seq::Field> values) {
  diskfull::retry([&] { file.write(values); });
}

void writeEvent(seq::Writer& file, const ClassMatchEvent& e) {
  writeLine(file, {e.tick(), e.minute(), e.EventType(), e.EventName(), e.EventText(), e.PlayerID(), e.Squad()});
}

ClassPlayerMatchStats statsOf(const engine::Player& p) {
  ClassPlayerMatchStats s;
  s.PositionNumber(p.Index());
  s.PlayerID(p.PlayerID());
  s.PlayerNumber(p.PlayerNumber());
  s.PlayerName(p.PlayerName());
  s.BallsWon(p.BallsWon());
  s.BallsNotWon(p.BallsNotWon());
  s.BallsKept(p.BallsKept());
  s.BallsLost(p.BallsLost());
  s.BallsStopped(p.BallsStopped());
  s.BallsNotStopped(p.BallsNotStopped());
  s.GoodPasses(p.GoodPasses());
  s.BadPasses(p.BadPasses());
  s.ConditionUsed(p.ConditionUsed());
  s.ShotsOnGoal(p.ShotsOnGoal());
  s.GoalsScored(p.GoalsScored());
  return s;
}

}  // namespace

RecordingWriter::RecordingWriter(const ClassMatchRecording& recording, const engine::Match& match)
    : recording_(recording), match_(match) {}

void RecordingWriter::write(const std::string& path) {
  // Optional, so that the opening itself can be repeated inside the retry.
  std::optional<seq::Writer> file;
  diskfull::retry([&] { file.emplace(path); });
  writeHead(*file);
  for (std::int16_t s = 0; s < 2; ++s) writePlayers(*file, s);
  const auto& events = recording_.Events();
  int k = 0;
  for (const auto& scene : recording_.Scenes()) {
    // Event items count from 1, so scene 1 follows event 1. After 4 scenes k is 4 and item 5
    // closes the file; the recording must hold one event more than scenes.
    writeEvent(*file, *events.item(++k));
    writeScene(*file, *scene);
  }
  writeEvent(*file, *events.item(k + 1));
  diskfull::retry([&] { file->close(); });
}

void RecordingWriter::writeHead(seq::Writer& file) const {
  // The reader derives the number of scenes from this event count, less one.
  writeLine(file, {"V0.1.1", recording_.Events().count()});
  writeLine(file, {match_.LeagueID(), match_.ScheduledDate()});
  const engine::Arena& arena = match_.SoccerField();
  writeLine(file, {arena.ArenaID(), arena.FieldLength(), arena.FieldWidth()});
  for (std::int16_t s = 0; s < 2; ++s) {
    const engine::Team& team = match_.Squad(s);
    writeLine(file, {team.TeamID(), team.TeamName(), recording_.AllPlayers(s).count()});
  }
}

void RecordingWriter::writePlayers(seq::Writer& file, std::int16_t squad) const {
  for (const auto& player : recording_.AllPlayers(squad)) {
    // The head has already announced this player, so a missing one stops the save; skipping it
    // would leave the count too high.
    if (!player) rt::raise(rt::err::ObjectNotSet, "method ClassMatch.RecordingSaveToFile");
    const ClassPlayerMatchStats line = statsOf(*player);
    diskfull::retry([&] { line.WriteToFile(file); });
  }
}

void RecordingWriter::writeScene(seq::Writer& file, const ClassMatchScene& scene) const {
  const auto& active0 = scene.ActivePlayerIDs(0);
  const auto& active1 = scene.ActivePlayerIDs(1);
  // Both identifier counts stand here because the identifiers follow one per line, squad 0 first,
  // with nothing marking where squad 1 begins.
  writeLine(file, {scene.Goals(0), scene.Goals(1), active0.count(), active1.count(), scene.TickCount(),
                   scene.InvertedSides()});
  for (const auto* active : {&active0, &active1})
    for (const std::string& id : *active) writeLine(file, {id});
  if (!scene.ReplayTicks()) return;
  for (const auto& tick : *scene.ReplayTicks()) writeTick(file, *tick);
}

void RecordingWriter::writeTick(seq::Writer& file, const ClassReplayTick& tick) const {
  const ClassCoordinates& ball = tick.BallCoord();
  // The tick's goals are not written, as the reader restores them from the scene line.
  writeLine(file, {tick.tick(), tick.minute(), ball.x(), ball.y(), ball.Z(), tick.MatchStopped(),
                   tick.PlayerID(0).count(), tick.PlayerID(1).count()});
  for (std::int16_t s = 0; s < 2; ++s) {
    const auto coords = tick.PlayerCoord(s);
    const auto prone = tick.PlayerProne(s);
    // Positions count from 1, and the same i picks identifier, sample and prone flag of one
    // player. The number of coordinates has to match the identifier count written in the tick line
    // above.
    for (int i = 1; i <= coords.count(); ++i) {
      const PlayerSample p = coords.sample(i);
      writeLine(file, {coords.keyAt(i), p.x, p.y, p.Z, p.vx, p.vy, p.vZ, prone.item(i)});
    }
  }
}

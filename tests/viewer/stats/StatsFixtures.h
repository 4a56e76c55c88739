/*
 * Builds the recordings that the statistics tests open. Plain rows of counters are wrapped as
 * engine players, ball cells are turned into ticks at matching pitch coordinates, and recording()
 * puts both into a ClassMatchRecording, adds the kick-off scene and the final event, and returns
 * the reloaded copy. Two ready-made squads supply the numbers that the tests' expected tables are
 * worked out from.
 */
#pragma once
// Recordings for the statistics window: players with chosen counters and balls in chosen cells, written to a
// recording file and loaded back, as the viewer gets them.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "RecordingFixtures.h"

namespace statsfixtures {

// Rows are filled by position, and the eight counters share one type. Reordering the fields would
// compile and quietly swap values in the squads below.
struct PlayerRow {
  std::string name;
  std::int16_t number = 0;
  std::int32_t won = 0, notWon = 0, kept = 0, lost = 0, stopped = 0, notStopped = 0, good = 0, bad = 0;
  double condition = 0;
  std::int32_t shots = 0, goals = 0;
};

struct TablePlayer : engine::Player {
  TablePlayer(std::int16_t index, PlayerRow row) : index_(index), row_(std::move(row)) {}
  // Indexes start at 1 for the first squad and at 101 for the second, so the identifiers run from
  // 1001 and 1101. They stay distinct as long as a squad has no more than 100 players.
  std::int16_t Index() const override { return index_; }
  std::string PlayerID() const override { return std::to_string(1000 + index_); }
  std::int16_t PlayerNumber() const override { return row_.number; }
  std::string PlayerName() const override { return row_.name; }
  std::int32_t BallsWon() const override { return row_.won; }
  std::int32_t BallsNotWon() const override { return row_.notWon; }
  std::int32_t BallsKept() const override { return row_.kept; }
  std::int32_t BallsLost() const override { return row_.lost; }
  std::int32_t BallsStopped() const override { return row_.stopped; }
  std::int32_t BallsNotStopped() const override { return row_.notStopped; }
  std::int32_t GoodPasses() const override { return row_.good; }
  std::int32_t BadPasses() const override { return row_.bad; }
  double ConditionUsed() const override { return row_.condition; }
  std::int32_t ShotsOnGoal() const override { return row_.shots; }
  std::int32_t GoalsScored() const override { return row_.goals; }
  std::int16_t index_;
  PlayerRow row_;
};

// n ticks of play with the ball in cell (i along the pitch, j across).
struct BallCell {
  int i;
  int j;
  int n;
};

struct Pitch {
  std::int16_t length = 105;
  std::int16_t width = 68;
};

inline std::shared_ptr<ClassMatchRecording> recording(const std::vector<PlayerRow> squads[2],
                                                      const std::vector<BallCell>& cells, Pitch pitch = {}) {
  ClassMatchRecording rec;
  for (std::int16_t s = 0; s < 2; ++s)
    for (std::size_t k = 0; k < squads[s].size(); ++k)
      rec.AllPlayers(s).add(std::make_shared<TablePlayer>(static_cast<std::int16_t>(100 * s + k + 1), squads[s][k]));
  std::vector<fixtures::TickRow> ticks;
  std::int32_t tick = 1;
  // Each visit is one tick at the centre of its cell. On the 105 by 68 pitch, cell (2, 1) becomes
  // 2.5 * 5 = 12.5 along and 1.5 * 68 / 15 = 6.8 across, well away from the borders where rounding
  // could pick a neighbour.
  for (const BallCell& c : cells)
    for (int k = 0; k < c.n; ++k)
      ticks.push_back({tick++, (c.i + 0.5) * pitch.length / 21.0, (c.j + 0.5) * pitch.width / 15.0});
  ticks.push_back({tick, 1, 1, 0, true});  // stopped play counts nowhere
  fixtures::addScene(rec, MatchEventType::KickOff, ticks);
  fixtures::addFinalEvent(rec);
  fixtures::StubMatch match;
  // The arena has to have the size used for the tick coordinates, or the balls would fall into
  // other cells.
  match.arena_.length_ = pitch.length;
  match.arena_.width_ = pitch.width;
  return fixtures::reload(rec, match);
}

// Eleven players of the first team, nine of the second; the rows of the tests' tables.
inline std::vector<PlayerRow> homeTeam() {
  std::vector<PlayerRow> team = {
      {"Jörg Keeper", 1, 0, 0, 2, 1, 7, 2, 20, 5, 12.25, 0, 0},
      {"Ümit Abwehr", 4, 29, 71, 1, 1, 0, 0, 3, 0, 0.1 + 0.2, 1, 0},
  };
  // Shirt numbers are k + 10, so name and number cannot be mixed up unnoticed: player 11 wears 21.
  // His 11 balls won against 1 not won give 91 %.
  for (std::int16_t k = 3; k <= 11; ++k)
    team.push_back({"Spieler " + std::to_string(k), static_cast<std::int16_t>(k + 10), k, 1, k, 2, 1, 1, 10, k, 5.5, k, k % 3});
  return team;
}

// Nine players, two fewer than the home team, so that the table has rows to hide.
inline std::vector<PlayerRow> awayTeam() {
  std::vector<PlayerRow> team;
  for (std::int16_t k = 1; k <= 9; ++k)
    team.push_back({"Gast " + std::to_string(k), k, 1, 1, 3, 0, 0, 1, 2, 2, 8, 2, 1});
  return team;
}

}  // namespace statsfixtures

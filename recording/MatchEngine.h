#pragma once
// What the recording writer reads of the match engine's objects: the engine is outside this system, so these
// interfaces stand for its match, team, arena and player objects with the members the writer uses.

#include <cstdint>
#include <string>

#include "runtime/DateTime.h"

namespace engine {

class Team {
 public:
  virtual ~Team() = default;
  virtual std::int32_t TeamID() const = 0;
  virtual std::string TeamName() const = 0;
};

class Arena {
 public:
  virtual ~Arena() = default;
  virtual std::int32_t ArenaID() const = 0;
  virtual std::int16_t FieldLength() const = 0;
  virtual std::int16_t FieldWidth() const = 0;
};

// A player with the counters the engine keeps during the match.
class Player {
 public:
  virtual ~Player() = default;
  virtual std::int16_t Index() const = 0;  // position number in the line-up
  virtual std::string PlayerID() const = 0;
  virtual std::int16_t PlayerNumber() const = 0;
  virtual std::string PlayerName() const = 0;
  virtual std::int32_t BallsWon() const = 0;
  virtual std::int32_t BallsNotWon() const = 0;
  virtual std::int32_t BallsKept() const = 0;
  virtual std::int32_t BallsLost() const = 0;
  virtual std::int32_t BallsStopped() const = 0;
  virtual std::int32_t BallsNotStopped() const = 0;
  virtual std::int32_t GoodPasses() const = 0;
  virtual std::int32_t BadPasses() const = 0;
  virtual double ConditionUsed() const = 0;
  virtual std::int32_t ShotsOnGoal() const = 0;
  virtual std::int32_t GoalsScored() const = 0;
};

class Match {
 public:
  virtual ~Match() = default;
  // Squad 0 is the first team of the recording, 1 the second.
  virtual const Team& Squad(std::int16_t Index) const = 0;
  virtual std::int32_t LeagueID() const = 0;
  virtual rt::DateTime ScheduledDate() const = 0;
  virtual const Arena& SoccerField() const = 0;
};

}  // namespace engine

/*
 * Carries the data of a generated match behind the engine's interfaces. The simulation raises the
 * public counters of SimPlayer directly, and the overrides hand the current values to whoever
 * reads the match through engine types. SimMatch holds its teams by shared pointer, so the
 * commentary can be given the same objects.
 */
#pragma once
// The generator's stand-ins for the match engine's objects: the teams, the arena, the players with the counters
// the simulation keeps, and the match that the recording writer reads them from.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "MatchEngine.h"

namespace matchgen {

class SimPlayer : public engine::Player {
 public:
  SimPlayer(std::int16_t index, std::string id, std::int16_t number, std::string name)
      : index_(index), id_(std::move(id)), number_(number), name_(std::move(name)) {}
  std::int16_t Index() const override { return index_; }
  std::string PlayerID() const override { return id_; }
  std::int16_t PlayerNumber() const override { return number_; }
  std::string PlayerName() const override { return name_; }
  std::int32_t BallsWon() const override { return ballsWon; }
  std::int32_t BallsNotWon() const override { return ballsNotWon; }
  std::int32_t BallsKept() const override { return ballsKept; }
  std::int32_t BallsLost() const override { return ballsLost; }
  std::int32_t BallsStopped() const override { return ballsStopped; }
  std::int32_t BallsNotStopped() const override { return ballsNotStopped; }
  std::int32_t GoodPasses() const override { return goodPasses; }
  std::int32_t BadPasses() const override { return badPasses; }
  double ConditionUsed() const override { return conditionUsed; }
  std::int32_t ShotsOnGoal() const override { return shotsOnGoal; }
  std::int32_t GoalsScored() const override { return goalsScored; }

  // Gives a reference that is valid as long as the player lives, where PlayerID() returns a copy.
  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }

  // Counted by the simulation as the match goes on.
  std::int32_t ballsWon = 0, ballsNotWon = 0, ballsKept = 0, ballsLost = 0, ballsStopped = 0, ballsNotStopped = 0,
               goodPasses = 0, badPasses = 0, shotsOnGoal = 0, goalsScored = 0;
  // MatchSimulator::move adds 0.0008 for each metre covered, so 1000 m come to 0.8.
  double conditionUsed = 0;

 private:
  // createPlayers() counts from 1 within each squad, so the first man of either squad has index 1.
  std::int16_t index_;
  std::string id_;
  std::int16_t number_;
  std::string name_;
};

class SimTeam : public engine::Team {
 public:
  SimTeam(std::int32_t id, std::string name) : id_(id), name_(std::move(name)) {}
  std::int32_t TeamID() const override { return id_; }
  std::string TeamName() const override { return name_; }
  const std::string& name() const { return name_; }

 private:
  std::int32_t id_;
  std::string name_;
};

// The field size has to agree with kLength and kWidth in MatchSimulator.cpp, which the simulation
// plays with.
class SimArena : public engine::Arena {
 public:
  std::int32_t ArenaID() const override { return 4711; }
  std::int16_t FieldLength() const override { return 105; }
  std::int16_t FieldWidth() const override { return 68; }
};

class SimMatch : public engine::Match {
 public:
  SimMatch(std::shared_ptr<SimTeam> home, std::shared_ptr<SimTeam> away) : teams_{std::move(home), std::move(away)} {}
  // The reference points into a team the match shares ownership of; a bad squad number raises in
  // team() before the dereference.
  const engine::Team& Squad(std::int16_t Index) const override { return *team(Index); }
  std::int32_t LeagueID() const override { return 3; }
  rt::DateTime ScheduledDate() const override { return rt::DateTime::fromParts(2024, 5, 18, 15, 30, 0); }
  const engine::Arena& SoccerField() const override { return arena_; }
  // 9 for a squad other than 0 and 1.
  const std::shared_ptr<SimTeam>& team(std::int16_t squad) const;

 private:
  std::shared_ptr<SimTeam> teams_[2];
  SimArena arena_;
};

}  // namespace matchgen

/*
 * Holds one player's identity and match counters as independent plain values, without range
 * checks. An object is filled either through its setters or from one recording line by
 * ReadFromFile, and WriteToFile turns it back into such a line. A new counter that should be saved
 * needs a place in both of these methods, at the same position.
 */
#pragma once
// What a recording tells about one player: identity, shirt and position number, and the match counters.

#include <cstdint>
#include <string>

namespace seq {
// Declared only, since references in the signatures need no full type; this keeps the sequence
// file headers out of every includer.
class Reader;
class Writer;
}  // namespace seq

class ClassPlayerMatchStats {
 public:
  // The reference follows this object: a later set or read changes the text behind it, and it must
  // not outlive the object.
  const std::string& PlayerID() const { return PlayerID_; }
  void PlayerID(const std::string& iPlayerID) { PlayerID_ = iPlayerID; }
  std::int16_t PlayerNumber() const { return PlayerNumber_; }
  void PlayerNumber(std::int16_t iPlayerNumber) { PlayerNumber_ = iPlayerNumber; }
  std::int16_t PositionNumber() const { return PositionNumber_; }
  void PositionNumber(std::int16_t iPositionNumber) { PositionNumber_ = iPositionNumber; }
  const std::string& PlayerName() const { return PlayerName_; }
  void PlayerName(const std::string& iPlayerName) { PlayerName_ = iPlayerName; }
  std::int32_t BallsWon() const { return BallsWon_; }
  // Replaces the stored number, as the other counter setters do; a caller that counts up has to
  // read, add and set.
  void BallsWon(std::int32_t iBallsWon) { BallsWon_ = iBallsWon; }
  std::int32_t BallsNotWon() const { return BallsNotWon_; }
  void BallsNotWon(std::int32_t iBallsNotWon) { BallsNotWon_ = iBallsNotWon; }
  std::int32_t BallsKept() const { return BallsKept_; }
  void BallsKept(std::int32_t iBallsKept) { BallsKept_ = iBallsKept; }
  std::int32_t BallsLost() const { return BallsLost_; }
  void BallsLost(std::int32_t iBallsLost) { BallsLost_ = iBallsLost; }
  std::int32_t BallsStopped() const { return BallsStopped_; }
  void BallsStopped(std::int32_t iBallsStopped) { BallsStopped_ = iBallsStopped; }
  std::int32_t BallsNotStopped() const { return BallsNotStopped_; }
  void BallsNotStopped(std::int32_t iBallsNotStopped) { BallsNotStopped_ = iBallsNotStopped; }
  std::int32_t BallsCaught() const { return BallsCaught_; }
  void BallsCaught(std::int32_t iBallsCaught) { BallsCaught_ = iBallsCaught; }
  std::int32_t GoodPasses() const { return GoodPasses_; }
  void GoodPasses(std::int32_t iGoodPasses) { GoodPasses_ = iGoodPasses; }
  std::int32_t BadPasses() const { return BadPasses_; }
  void BadPasses(std::int32_t iBadPasses) { BadPasses_ = iBadPasses; }
  double ConditionUsed() const { return ConditionUsed_; }
  void ConditionUsed(double iConditionUsed) { ConditionUsed_ = iConditionUsed; }
  std::int32_t ShotsOnGoal() const { return ShotsOnGoal_; }
  void ShotsOnGoal(std::int32_t iShotsOnGoal) { ShotsOnGoal_ = iShotsOnGoal; }
  std::int32_t GoalsScored() const { return GoalsScored_; }
  void GoalsScored(std::int32_t iGoalsScored) { GoalsScored_ = iGoalsScored; }

  // One player line of a recording file: the four identity fields for version V0.1, all fifteen otherwise.
  void ReadFromFile(seq::Reader& iFileNo, const std::string& iSaveVersion);
  // One player line of fifteen fields (BallsCaught is never in a file).
  void WriteToFile(seq::Writer& iFileNo) const;

 private:
  std::string PlayerID_;
  // Sixteen bits wide to match readInt16 in ReadFromFile, as is the position number.
  std::int16_t PlayerNumber_ = 0;
  std::int16_t PositionNumber_ = 0;
  std::string PlayerName_;
  // The counters start at zero, so a new object filled from a V0.1 line, which has none, shows
  // zeros.
  std::int32_t BallsWon_ = 0;
  std::int32_t BallsNotWon_ = 0;
  std::int32_t BallsKept_ = 0;
  std::int32_t BallsLost_ = 0;
  std::int32_t BallsStopped_ = 0;
  std::int32_t BallsNotStopped_ = 0;
  // ReadFromFile leaves it alone, so reading into a used object keeps the earlier count.
  std::int32_t BallsCaught_ = 0;
  std::int32_t GoodPasses_ = 0;
  std::int32_t BadPasses_ = 0;
  // The one counter with a fraction, read with readDouble.
  double ConditionUsed_ = 0;
  std::int32_t ShotsOnGoal_ = 0;
  std::int32_t GoalsScored_ = 0;
};

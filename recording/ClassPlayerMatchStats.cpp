/*
 * Moves one player's line between a recording file and the object; reading and writing must keep
 * the same field order.
 */
#include "ClassPlayerMatchStats.h"

#include "ModelSupport.h"
#include "SeqReader.h"
#include "SeqWriter.h"

void ClassPlayerMatchStats::ReadFromFile(seq::Reader& iFileNo, const std::string& iSaveVersion) {
  // Major, minor and build are compared separately, so V0.1 (build 0) matches, while V0.1.1 has
  // build 1 and goes on to the counters.
  const bool identityOnly = VersionInRange(iSaveVersion, "V0.1", "V0.1");
  PositionNumber_ = iFileNo.readInt16();
  PlayerID_ = iFileNo.readText();
  PlayerNumber_ = iFileNo.readInt16();
  PlayerName_ = iFileNo.readText();
  // The counters keep their earlier values here, which are zeros in a new object.
  if (identityOnly) return;
  BallsWon_ = iFileNo.readInt32();
  BallsNotWon_ = iFileNo.readInt32();
  BallsKept_ = iFileNo.readInt32();
  BallsLost_ = iFileNo.readInt32();
  BallsStopped_ = iFileNo.readInt32();
  BallsNotStopped_ = iFileNo.readInt32();
  GoodPasses_ = iFileNo.readInt32();
  BadPasses_ = iFileNo.readInt32();
  ConditionUsed_ = iFileNo.readDouble();
  ShotsOnGoal_ = iFileNo.readInt32();
  GoalsScored_ = iFileNo.readInt32();
}

void ClassPlayerMatchStats::WriteToFile(seq::Writer& iFileNo) const {
  iFileNo.write({PositionNumber_, PlayerID_, PlayerNumber_, PlayerName_, BallsWon_, BallsNotWon_, BallsKept_,
                 BallsLost_, BallsStopped_, BallsNotStopped_, GoodPasses_, BadPasses_, ConditionUsed_, ShotsOnGoal_,
                 GoalsScored_});
}

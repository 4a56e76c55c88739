#pragma once
// One club's squad setup: which player stands on which position, who sits on the bench, and the tactical
// setup that goes with them. The object the tactics editor edits.

#include <cstdint>
#include <memory>
#include <string>

#include "ClassCoordinates.h"
#include "ClassPlayerFile.h"
#include "ClassTacticalSetup.h"
#include "SetupBackup.h"
#include "SetupCollections.h"

namespace dao {
class Database;
}  // namespace dao

class ClassSquadSetup {
 public:
  ClassSquadSetup();
  ClassSquadSetup(const ClassSquadSetup&) = delete;
  ClassSquadSetup& operator=(const ClassSquadSetup&) = delete;

  const std::string& TeamName() const { return teamName_; }
  std::int32_t TeamID() const { return teamID_; }
  // The tactical setup's flag or the line-up's own.
  bool Changed() const { return playersChanged_ || tacticalSetup_->Changed(); }
  const std::shared_ptr<ClassTacticalSetup>& TacticalSetup() const { return tacticalSetup_; }
  // Metres, passed on to the tactical setup; the line-up's flag is not touched.
  std::int32_t MaxShootingDistance() const { return tacticalSetup_->MaxShootingDistance(); }
  void MaxShootingDistance(std::int32_t iValue) { tacticalSetup_->MaxShootingDistance(iValue); }
  std::int32_t MaxPassLength() const { return tacticalSetup_->MaxPassLength(); }
  void MaxPassLength(std::int32_t iValue) { tacticalSetup_->MaxPassLength(iValue); }
  std::int16_t AllowedPlayers() const { return allowedPlayers_; }
  // The position players keyed by PlayerID, in the order they were put on their positions.
  const tactics::PlayerCollection& Players() const { return players_; }
  // The bench keyed by the trimmed PlayerID, in the order the players came to it.
  const tactics::PlayerCollection& Substitutes() const { return substitutes_; }

  // None for an empty position and for a number that is no position.
  std::shared_ptr<ClassPlayerFile> GetPositionPlayer(std::int16_t iPositionNumber) const;
  // The first player with that shirt number, position players before the bench; none when nobody wears it.
  std::shared_ptr<ClassPlayerFile> GetPlayerByNumber(std::int16_t iPlayerNumber) const;
  // Where the position's player stands for the ball position, interpolated over the ball grid; the ball
  // position comes back clamped onto the outermost cell centres.
  std::shared_ptr<ClassCoordinates> GetPlayerPos(std::int16_t iPosNumber, double& iRelBallPosX, double& iRelBallPosY,
                                                 bool iOwnPossession) const;

  tactics::SetupBackup GetSetupBackup() const;
  // Puts the snapshot back: points, texts, distances, set-piece takers, line-up and bench. Returns 0.
  std::int32_t RestoreSetup(const tactics::SetupBackup& iSetupBackup);

  // Writes the setup file, version "V1.0.2"; the file that was there stays when saving fails (2009).
  void SaveSetupToFile(const std::string& iFileName);
  // Reads a setup file into a new setup that replaces this one only when the whole file was read and
  // found sound; with a team ID the file's players are read over. An empty file name does nothing.
  void LoadSetupFromFile(const std::string& iFileName, std::int32_t iTeamID = -1, const std::string& iTeamName = {},
                         std::int32_t iSetupNo = -1);

  // The stored setups of the remote database.

  // Replaces the whole setup with the team's stored setup and players: those its rows name on their positions,
  // the team's others on the bench, then the empty positions filled from the bench at random while it holds two
  // or more. A negative setup number loads team 0's template for iAllowedPlayers positions instead and seats the
  // team's players on it at random. Unchanged afterwards; a failed load leaves the setup partly filled.
  void LoadFromZolRec(const zol::clsZolConnection& iDB, std::int32_t iTeamID, std::int32_t iSetupNo,
                      std::int16_t iAllowedPlayers = 0);
  // Stores the tactical setup (under the team's smallest free number when it has none) and the player of every
  // position; an empty position stores no player. A save that fails part-way leaves the setup changed.
  void SaveToZolDB(const zol::clsZolConnection& iDB);
  // A new, unsaved setup of the team ("Neue Aufstellung", SetupNo -1) with all its players on the bench.
  void CreateNew(const zol::clsZolConnection& iZolDB, std::int32_t iTeamID);
  // Moves the squad to the team and seats its players as LoadFromZolRec does for the current setup number; the
  // team ID changes even when the team does not exist (2009). The tactical setup stays as it is.
  void SetTeamID(std::int32_t iTeamID, const zol::clsZolConnection& iDB);
  // Deletes the stored setup's TeamSetup row; its position rows stay. Needs nothing of this object.
  void DeleteViaZol(std::int32_t iTeamID, std::int32_t iSetupNo, const zol::clsZolConnection& iDB);

  // The local database's standard setup of the team (the squad's TeamID stays as it is).
  void LoadStandardSetupFromDB(dao::Database& iDB, std::int32_t iTeamID);
  // Saves the tactical setup as the team's standard setup and the player of each position, all in one
  // transaction; a player who is not in the team's rows is stored as none unless foreign players are allowed.
  // iTeamID -1 is the squad's own team (a squad loaded by LoadStandardSetupFromDB alone has none).
  void SaveAsStandardSetup(dao::Database& DB, bool iAllowForeignPlayers = false, std::int32_t iTeamID = -1);
  // Sets the team and loads its standard setup unless the team has a line-up for the match.
  void LoadMatchSetupFromDB(dao::Database& DB, std::int32_t MatchID, std::int32_t TeamID);
  // Writes every position player's values into his row of table Player (2009 for one who has none).
  void SavePlayerNumbers(dao::Database& iDB);

  // Gives the player the shirt number and the number's holder (GetPlayerByNumber, taken first) the player's old
  // one, and writes just these numbers into their rows of table Player: the player's, then the holder's, each
  // first to iZolDB, then to iDB (a database of another kind is passed over). When a write fails, the numbers
  // written are written back and both players keep their old numbers, so memory and databases agree; then the
  // error passes on. The line-up's change flag is not touched.
  void changePlayerNumber(const std::shared_ptr<ClassPlayerFile>& iPlayer, std::int16_t iNumber,
                          const tactics::DatabaseKind& iZolDB, const tactics::DatabaseKind& iDB);

  // Moves of the line-up; each marks it changed.
  void MovePosition(std::int16_t iPosNumber, const ClassCoordinates& NewCoord, double& RelBallX, double& RelBallY,
                    bool OwnPossession);
  // Puts a bench player on a position, sending its former player to the end of the bench. Checks the
  // position and the bench first and changes nothing when it refuses (2009 or 5).
  void MoveSubstituteToPlayer(std::int32_t PlayerID, std::int16_t PosNumber);
  void MovePlayerToSubstitute(std::int16_t PosNumber);
  void MirrorBallPosSetup(bool iOwnPossession, double iRelBallPosX, double iRelBallPosY,
                          const tactics::MirrorSettings& iMirrorSettings);
  void CopyOffToDef();
  void CopyDefToOff();

  // For the tactics model only.

  // Seats a player on a free position 1..AllowedPlayers (2009 otherwise; 457 for a PlayerID already seated).
  void AssignPlayerToPosition(const std::shared_ptr<ClassPlayerFile>& iPlayer, std::int16_t iPosition);
  // Frees the position and removes the player from Players; both must be there (5).
  void ReleasePosition(const std::string& iPlayerID, std::int16_t iPosition);
  // Seats the team's players by the stored setup of the tactical setup's number, the rest on the bench, then
  // fills the empty positions at random.
  void LoadPlayersViaZol(const zol::clsZolConnection& iDB);
  // Seats the team's players at random on positions 1..iPositions, the rest on the bench.
  void LoadRandomLineUpViaZol(const zol::clsZolConnection& iDB, std::int16_t iPositions);
  void AddToSubstitutes(const std::shared_ptr<ClassPlayerFile>& iPlayer);
  void RemoveFromSubstitutes(const ClassPlayerFile& iPlayer);

 private:
  // Fills each empty position with a bench player drawn at random while the bench holds two or more.
  void fillEmptyPositionsAtRandom();
  // Empties the position players, the positions and the bench.
  void clearPlayers();

  // A file load replaces the whole state at once.
  ClassSquadSetup& operator=(ClassSquadSetup&&) = default;

  std::string teamName_;
  std::int32_t teamID_ = 0;
  std::int16_t allowedPlayers_ = 0;
  tactics::PlayerCollection players_;
  tactics::PlayerCollection posPlayers_;
  tactics::PlayerCollection substitutes_;
  std::shared_ptr<ClassTacticalSetup> tacticalSetup_;
  bool playersChanged_ = false;
};

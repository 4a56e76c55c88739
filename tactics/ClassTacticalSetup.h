#pragma once
// One tactic of a team: every position's place for every ball-grid cell, in own and in opponent possession,
// with the set-piece takers, the pass and shot distances and the setup's name and number.

#include <cstdint>
#include <memory>
#include <string>

#include "ClassBallGridHandler.h"
#include "ClassCoordinates.h"
#include "DatabaseKind.h"
#include "SetupBackup.h"
#include "SetupCollections.h"

namespace dao {
class Database;
class Recordset;
}  // namespace dao
namespace seq {
class Reader;
class Writer;
}  // namespace seq

class ClassTacticalSetup {
 public:
  ClassTacticalSetup() = default;
  ClassTacticalSetup(const ClassTacticalSetup&) = delete;
  ClassTacticalSetup& operator=(const ClassTacticalSetup&) = delete;

  // Index 0 kicks off, 1 receives; 9 for any other index. The write marks the setup changed only when it differs.
  std::int16_t KickOffPlayerIndex(std::int16_t Index) const;
  void KickOffPlayerIndex(std::int16_t Index, std::int16_t iPosNo);
  // Index 0 from the left, 1 from the right; as KickOffPlayerIndex.
  std::int16_t CornerPlayerIndex(std::int16_t Index) const;
  void CornerPlayerIndex(std::int16_t Index, std::int16_t iPosNo);

  const std::string& Name() const { return name_; }
  void Name(const std::string& iName);
  const std::string& Description() const { return description_; }
  void Description(const std::string& iDescription);
  bool Changed() const { return changed_; }
  std::int32_t SetupNo() const { return setupNo_; }
  std::int16_t AllowedPlayers() const { return allowedPlayers_; }

  // Metres. The writes, for the tactics model only, mark the setup changed only when the value differs.
  std::int32_t MaxShootingDistance() const { return maxShootingDistance_; }
  void MaxShootingDistance(std::int32_t iValue);
  std::int32_t MaxPassLength() const { return maxPassLength_; }
  void MaxPassLength(std::int32_t iValue);

  // The live collections; none before the setup is initialised or loaded.
  const std::shared_ptr<tactics::PositionCollection>& OffCoords() const { return offCoords_; }
  const std::shared_ptr<tactics::PositionCollection>& DefCoords() const { return defCoords_; }
  const std::shared_ptr<ClassBallGridHandler>& BallGridHandler() const { return ballGridHandler_; }

  tactics::TacticalSetupBackup GetSetupBackup() const;
  // Copies the snapshot into the setup's own points; every key is looked up before anything changes. Returns 0.
  std::int32_t RestoreSetup(const tactics::TacticalSetupBackup& iSetupBackup);

  // Copies of the points of the ball's cell (the ball position is clamped in place), keyed by position text.
  tactics::PosCollection GetPlayerPositionsByBallPos(double& iRelBallX, double& iRelBallY, bool iOwnPossession) const;
  // Pastes the i-th point onto position i in the ball's cell, for the selected positions (all without a selection).
  void SetPlayerPositionsForBallPos(double& iRelBallX, double& iRelBallY, bool iOwnPossession,
                                    const tactics::PosCollection& iPosCollection,
                                    const tactics::PosToCopyCollection* iPosToCopyCollection = nullptr);
  // The same for all 35 cells.
  void SetAllPlayerPositions(bool iOwnPossession, const tactics::PosCollection& iPosCollection,
                             const tactics::PosToCopyCollection* iPosToCopyCollection = nullptr);

  // Reads the tactical section of an open setup file into this setup, which changes only when the section is
  // sound: 7 x 5 cells per section, every cell once, both sides. A refused section gives 2009.
  void ReadSetupFromFile(seq::Reader& iFileNo, std::int16_t iAllowedPlayers, const std::string& iVersionString,
                         std::int32_t iSetupNo);

  // For the tactics model only.

  // A new setup (SetupNo -1) on the given collections, or on the default formation when both are none.
  void InitSetup(std::shared_ptr<tactics::PositionCollection> iOffCoords,
                 std::shared_ptr<tactics::PositionCollection> iDefCoords,
                 std::shared_ptr<ClassBallGridHandler> iBallGrid, const std::string& iName,
                 const std::string& iDescription, std::int32_t iAllowedPlayers);
  void InitDefaultPositions();
  // Stores the point's x and y for the ball's cell (the ball position is clamped in place).
  void SetPlayerPosition(std::int16_t iPosNo, const ClassCoordinates& iPoint, double& iRelBallX, double& iRelBallY,
                         bool iOwnPossession);
  // Stores x, y and Z 0 in the cell, adding the cell when missing; leaves the change flag alone.
  void SetCellPosition(std::int16_t iPosNo, std::int32_t iColumn, std::int32_t iRow, bool iOwnPossession, double x,
                       double y);
  // Mirrors the ball's cell onto the cell across the pitch's long axis for the partnered positions.
  void MirrorCellPositions(bool iOwnPossession, double iRelBallX, double iRelBallY,
                           const tactics::MirrorSettings& iMirrorSettings);
  // true: every offensive point onto the defensive one; false: the other way.
  void CopyPositions(bool iOffToDef);
  // Writes the pass and shot line and both sections; the caller clears the change flag once the file is complete.
  void WriteSetupToFile(seq::Writer& iFile) const;

  // The stored setups of the remote database. The team comes from the caller: a setup does not store it.

  // Loads the stored setup from a remote connection; a local database is not read. Both clear the change flag;
  // any other kind of database is refused with 2009 and changes nothing.
  void LoadFromDB(std::int32_t iTeamID, std::int32_t iSetupNo, const tactics::DatabaseKind& iDB);
  // Saves the setup through a remote connection; a local database is not written to and the change flag stays.
  void SaveToDB(std::int32_t iTeamID, const tactics::DatabaseKind& iDB);
  // The TeamSetup row and both position tables' rows (2001 when the row or either table's rows are missing).
  void LoadFromZolRec(std::int32_t iTeamID, std::int32_t iSetupNo, const zol::clsZolConnection& iDB);
  // Updates the stored rows and inserts the missing ones, positions 1..AllowedPlayers; a setup numbered below 1
  // first takes the team's smallest free number. A save that fails part-way leaves the setup changed.
  void SaveViaZol(std::int32_t iTeamID, const zol::clsZolConnection& iDB);

  // The local database's standard setup (TeamDefaultTactics names the stored setup it loads).

  // Loads the setup TeamDefaultTactics names, else the team's lowest-numbered one, else a generated first one.
  void LoadStandardSetup(std::int32_t iTeamID, dao::Database& iDB);
  // Rewrites the team's standard positions and default distances in one transaction; nothing changes on failure.
  void SaveAsStandardSetup(dao::Database& DB, std::int32_t iTeamID);
  // Writes a complete first setup of a team without any (2003 otherwise) from its players (2002 without),
  // in one transaction: setup 1, its positions, the standard line-up and TeamDefaultTactics.
  void GenerateDefaultSetup(std::int32_t iTeamID, dao::Database& iDB, std::int32_t iCellsAlong,
                            std::int32_t iCellsAcross, double iFactor);

 private:
  friend class ClassSquadSetup;  // clears the flag after a complete save

  tactics::PositionCollection& side(bool ownPossession) const;
  const ClassBallGridHandler& grid() const;
  ClassCoordinates& point(bool ownPossession, std::int16_t posNo, const std::string& key) const;
  // The two steps of SaveViaZol: the TeamSetup row (choosing the number), then one side's position rows.
  void saveSetupRowViaZol(std::int32_t iTeamID, const zol::clsZolConnection& iDB);
  void savePositionRowsViaZol(std::int32_t iTeamID, bool iOwnPossession, const zol::clsZolConnection& iDB);
  // One position row's 35 cells into DefCoords (iDefensive) or OffCoords.
  void SetCoordFromRec(dao::Recordset& iRec, bool iDefensive);

  std::int32_t setupNo_ = 0;
  std::string name_;
  std::string description_;
  std::int16_t allowedPlayers_ = 11;
  std::int16_t kickOffPlayers_[2] = {5, 8};
  std::int16_t cornerPlayers_[2] = {5, 8};
  std::shared_ptr<tactics::PositionCollection> offCoords_;
  std::shared_ptr<tactics::PositionCollection> defCoords_;
  std::shared_ptr<ClassBallGridHandler> ballGridHandler_;
  std::int32_t maxShootingDistance_ = 0;
  std::int32_t maxPassLength_ = 0;
  float efficiency_ = 0;  // read with a stored setup and written back with it; no property
  bool changed_ = false;
};

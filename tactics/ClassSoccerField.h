#pragma once
// A team's arena: its number, team and name, the size of its pitch in metres, the ball's energy loss on a bounce,
// and the centres of the two goals, which follow from the size.

#include <cstdint>
#include <string>

#include "ClassCoordinates.h"
#include "DatabaseKind.h"

namespace dao {
class Database;
}  // namespace dao
namespace tactics {
class Record;
}  // namespace tactics

class ClassSoccerField {
 public:
  ClassSoccerField();
  ClassSoccerField(const ClassSoccerField&) = delete;
  ClassSoccerField& operator=(const ClassSoccerField&) = delete;

  std::int32_t ArenaID() const { return arenaID_; }
  const std::string& Name() const { return name_; }
  float EnergyLossOnBounce() const { return energyLossOnBounce_; }
  void EnergyLossOnBounce(float vData) { energyLossOnBounce_ = vData; }
  // Length of the field (90-120m); 6 when the stored length does not fit. A write places the goals anew.
  std::int16_t FieldLength() const;
  void FieldLength(std::int16_t vData);
  // Width of the field (45-90m); as FieldLength.
  std::int16_t FieldWidth() const;
  void FieldWidth(std::int16_t vData);
  // The goal itself (0 on the own goal line, 1 on the other); 2009 for any other index.
  ClassCoordinates& GoalCoord(std::int16_t Index);

  // The arena of the team when TeamID is given, else the arena of that number; 2009 when there is none.
  void LoadFromDB(dao::Database& DB, std::int32_t ArenaID = -1, std::int32_t TeamID = -1);
  // The same from the remote database.
  void LoadFromZolDB(const zol::clsZolConnection& iZolDB, std::int32_t ArenaID = -1, std::int32_t TeamID = -1);
  // Adds a default arena of that name for the team and loads the team's arena.
  void CreateOnDB(dao::Database& DB, std::int32_t TeamID, const std::string& ArenaName);

 private:
  void UpdateGoalCoords();
  void ReadArenaFromRec(const tactics::Record& rec);
  // 2009 for a load that found no row: the team's arena when TeamID is given, else the arena of that number.
  [[noreturn]] static void raiseNoArena(const char* source, std::int32_t ArenaID, std::int32_t TeamID);

  std::int32_t arenaID_ = -1;
  std::int32_t teamID_ = -1;
  std::string name_ = "Standard";
  std::int32_t fieldWidth_ = 0;
  std::int32_t fieldLength_ = 0;
  float energyLossOnBounce_ = 0;
  ClassCoordinates goals_[2];
};

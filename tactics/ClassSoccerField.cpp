/*
 * Keeps an arena's pitch size and derives the two goal centres from it. Each way of changing the
 * size, by setter or by loading a row, ends in UpdateGoalCoords, so the goals follow the size.
 * Local and remote loads share ReadArenaFromRec and the error for a missing arena.
 */
#include "ClassSoccerField.h"

#include "DaoRecord.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace {
constexpr std::int32_t kRefused = 2009;
}  // namespace

// Uses the setters so that the goals are placed too; after the first call the width is still 0,
// and the second call corrects the goals.
ClassSoccerField::ClassSoccerField() {
  FieldLength(90);
  FieldWidth(70);
  EnergyLossOnBounce(0.7f);
}

// The size is held in 32 bits because a row may contain more than 16 bits can hold; the range is
// checked only on reading.
std::int16_t ClassSoccerField::FieldLength() const { return rt::toInt16(std::int64_t{fieldLength_}); }

void ClassSoccerField::FieldLength(std::int16_t vData) {
  fieldLength_ = vData;
  UpdateGoalCoords();
}

std::int16_t ClassSoccerField::FieldWidth() const { return rt::toInt16(std::int64_t{fieldWidth_}); }

void ClassSoccerField::FieldWidth(std::int16_t vData) {
  fieldWidth_ = vData;
  UpdateGoalCoords();
}

ClassCoordinates& ClassSoccerField::GoalCoord(std::int16_t Index) {
  if (Index != 0 && Index != 1) rt::raise(kRefused, "property GoalCoord", "Invalid index (must be 0 or 1)");
  return goals_[Index];
}

// The goals lie midway across the width at either end of the length: a 90 by 70 pitch gives (0,
// 35, 0) and (90, 35, 0).
void ClassSoccerField::UpdateGoalCoords() {
  const double halfWidth = fieldWidth_ / 2.0;
  goals_[0].SetCoordinates(0, halfWidth, 0);
  goals_[1].SetCoordinates(fieldLength_, halfWidth, 0);
}

void ClassSoccerField::ReadArenaFromRec(const tactics::Record& rec) {
  arenaID_ = rec.value("ArenaID").toInt32();
  teamID_ = rec.value("TeamID").toInt32();
  name_ = rec.value("Name").toString();
  fieldWidth_ = rec.value("Width").toInt32();
  fieldLength_ = rec.value("Length").toInt32();
  energyLossOnBounce_ = rec.value("EnergyLossOnBounce").toSingle();
  // The fields were set directly, past the setters, so the goals have to be placed here.
  UpdateGoalCoords();
}

void ClassSoccerField::raiseNoArena(const char* source, std::int32_t ArenaID, std::int32_t TeamID) {
  rt::raise(kRefused, source,
            TeamID != -1 ? "No arena exists for TeamID=" + rt::formatInt(TeamID) + "."
                         : "The ArenaID " + rt::formatInt(ArenaID) + " could not be loaded from the database.");
}

void ClassSoccerField::LoadFromDB(dao::Database& DB, std::int32_t ArenaID, std::int32_t TeamID) {
  // -1 stands for "not given", and a given team takes precedence over an arena number.
  const bool byTeam = TeamID != -1;
  auto rs = byTeam ? DB.OpenRecordset("SELECT * FROM Arena WHERE TeamID = ?;", {TeamID})
                   : DB.OpenRecordset("SELECT * FROM Arena WHERE ArenaID = ?;", {ArenaID});
  if (rs->Eof()) {
    // Closed first, because raiseNoArena does not return.
    rs->Close();
    raiseNoArena("method ClassSoccerField.LoadFromDB", ArenaID, TeamID);
  }
  ReadArenaFromRec(tactics::DaoRecord(*rs));
  rs->Close();
}

void ClassSoccerField::CreateOnDB(dao::Database& DB, std::int32_t TeamID, const std::string& ArenaName) {
  try {
    DB.Execute(
        "INSERT INTO Arena (TeamID, Name, Width, Length, Shape, GroundType, EnergyLossOnBounce) "
        "VALUES (?, ?, 70, 90, 1, 0, 0.7)",
        {TeamID, ArenaName});
    // Reads the arena back by team, as its new number is not known here.
    LoadFromDB(DB, -1, TeamID);
  } catch (const rt::Error& e) {
    // Passes on the number and description under this method's name.
    rt::raise(e.number(), "method ClassSoccerField.CreateOnDB", e.description());
  }
}

// The arena from the remote database.

#include "ClassSoccerField.h"
#include "ZolRecord.h"
#include "runtime/Convert.h"

void ClassSoccerField::LoadFromZolDB(const zol::clsZolConnection& iZolDB, std::int32_t ArenaID, std::int32_t TeamID) {
  // The team takes precedence here as well, with -1 meaning "not given".
  const std::string sql = TeamID != -1 ? "SELECT * FROM Arena WHERE TeamID = " + rt::formatInt(TeamID) + ";"
                                       : "SELECT * FROM Arena WHERE ArenaID = " + rt::formatInt(ArenaID) + ";";
  const auto rs = tactics::executeQuery(iZolDB, sql);
  // raiseNoArena does not return, so the line below always has a row to read; team and arena
  // number go along to choose the message.
  if (rs.Eof()) raiseNoArena("method ClassSoccerField.LoadFromZolDB", ArenaID, TeamID);
  ReadArenaFromRec(tactics::ZolRecord(rs));
}

#include "ZolFunctions.h"

#include "ZolRecord.h"

std::int32_t UserTeamID(const zol::clsZolConnection& db, const std::string& userName, std::string& teamName) {
  const zol::clsZolRecordSet rs =
      tactics::executeQuery(db, "SELECT * FROM Team WHERE UserID='" + zol::EscapeSQLString(userName) + "'");
  if (rs.Eof()) {
    teamName.clear();
    return -1;
  }
  const std::int32_t teamID = rs.Fields().Item("TeamID").Value().toInt32();
  teamName = rs.Fields().Item("Name").Value().toString();
  return teamID;
}

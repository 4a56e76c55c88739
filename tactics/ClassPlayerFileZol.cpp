// The player's row in the remote database.

#include "ClassPlayerFile.h"
#include "ZolRecord.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

void ClassPlayerFile::LoadFromZolRec(const zol::clsZolConnection& iDB, std::int32_t iPlayerID) {
  const auto rs = tactics::executeQuery(iDB, "SELECT * FROM Player WHERE PlayerID = " + rt::formatInt(iPlayerID) + ";");
  if (rs.Eof())
    rt::raise(2001, "ClassPlayerFile.LoadFromZolRec()",
              "PlayerID=" + rt::formatInt(iPlayerID) + " does not exist in the database!");
  ReadFromRec(tactics::ZolRecord(rs));
}

void ClassPlayerFile::SaveToZolDB(const zol::clsZolConnection& iDB, std::int32_t iPlayerID) const {
  const auto rs = tactics::executeQuery(iDB, "SELECT * FROM Player WHERE PlayerID=" + rt::formatInt(iPlayerID));
  if (rs.Eof())
    rt::raise(2009, "ClassPlayerFile.SaveToDB()",
              "PlayerID=" + rt::formatInt(iPlayerID) + " does not exist in the database!");
  rs.Edit();
  tactics::ZolRecord record(rs);
  WriteToRec(record);
  rs.Update();
}

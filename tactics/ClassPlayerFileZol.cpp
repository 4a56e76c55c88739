// The player's row in the remote database.

#include "ClassPlayerFile.h"
#include "ZolRecord.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

void ClassPlayerFile::LoadFromZolRec(const zol::clsZolConnection& iDB, std::int32_t iPlayerID) {
  // The ID goes into the SQL text as a formatted integer, where the local branch passes a
  // parameter.
  const auto rs = tactics::executeQuery(iDB, "SELECT * FROM Player WHERE PlayerID = " + rt::formatInt(iPlayerID) + ";");
  if (rs.Eof())
    rt::raise(2001, "ClassPlayerFile.LoadFromZolRec()",
              "PlayerID=" + rt::formatInt(iPlayerID) + " does not exist in the database!");
  ReadFromRec(tactics::ZolRecord(rs));
}

void ClassPlayerFile::saveZolRow(const zol::clsZolConnection& iDB, std::int32_t iPlayerID, const char* columns,
                                 RowWriter write, const char* source) const {
  const auto rs = tactics::executeQuery(
      iDB, std::string("SELECT ") + columns + " FROM Player WHERE PlayerID=" + rt::formatInt(iPlayerID));
  // Checked before Edit, so the writer runs only when there is a row; the error names the public
  // method that started the save.
  if (rs.Eof()) rt::raise(2009, source, "PlayerID=" + rt::formatInt(iPlayerID) + " does not exist in the database!");
  // The same sequence as for a local row: open for editing, let the writer fill the columns, then
  // update.
  rs.Edit();
  tactics::ZolRecord record(rs);
  (this->*write)(record);
  rs.Update();
}

// The player's row in the database: choosing the database, and loading and saving the local row.

#include "ClassPlayerFile.h"
#include "DaoRecord.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

// Tries the local database first and then the remote connection; each branch ends in ReadFromRec,
// so a player is derived the same way from either source.
void ClassPlayerFile::LoadFromDB(const tactics::DatabaseKind& iDB, std::int32_t iPlayerID) {
  if (dao::Database* local = tactics::localDatabase(iDB)) return LoadFromLocalDB(*local, iPlayerID);
  if (const zol::clsZolConnection* remote = tactics::remoteConnection(iDB)) return LoadFromZolRec(*remote, iPlayerID);
  rt::raise(2009, "ClassPlayerFile.LoadFromDB()", "The type of the specified database is not supported!");
}

void ClassPlayerFile::LoadFromLocalDB(dao::Database& iDB, std::int32_t iPlayerID) {
  // One forward pass is enough, since only the first row is read.
  auto rs = iDB.OpenRecordset("SELECT * FROM Player WHERE PlayerID = ?;", {iPlayerID}, dao::dbOpenForwardOnly);
  if (rs->Eof())
    rt::raise(2001, "classPlayer Method LoadFromDB",
              "A player with the ID " + rt::formatInt(iPlayerID) + " does not exist.");
  // The wrapper gives ReadFromRec the same view of a local row as of a remote one, and the
  // recordset must stay open until it has finished.
  ReadFromRec(tactics::DaoRecord(*rs));
  rs->Close();
}

void ClassPlayerFile::SaveToDB(const tactics::DatabaseKind& iDB) const {
  saveRow(iDB, "*", &ClassPlayerFile::WriteToRec, "ClassPlayerFile.SaveToDB()");
}

void ClassPlayerFile::saveShirtNumber(const tactics::DatabaseKind& iDB) const {
  saveRow(iDB, "PlayerID, ShirtNumber", &ClassPlayerFile::writeShirtNumber, "ClassPlayerFile.saveShirtNumber()");
}

void ClassPlayerFile::writeShirtNumber(tactics::Record& iRec) const { iRec.value("ShirtNumber", playerNumber_); }

void ClassPlayerFile::saveRow(const tactics::DatabaseKind& iDB, const char* columns, RowWriter write,
                              const char* source) const {
  dao::Database* local = tactics::localDatabase(iDB);
  const zol::clsZolConnection* remote = tactics::remoteConnection(iDB);
  if (!local && !remote) return;
  // Converted only after the database kind is known, so an unsupported kind returns quietly even
  // when the ID is not a number.
  const std::int32_t id = rt::Variant(playerID_).toInt32();
  if (remote) return saveZolRow(*remote, id, columns, write, source);
  auto rs = local->OpenRecordset(std::string("SELECT ") + columns + " FROM Player WHERE PlayerID=?", {id});
  if (rs->Eof()) rt::raise(2009, source, "PlayerID=" + rt::formatInt(id) + " does not exist in the database!");
  // Edit must come before the writer sets columns, and Update stores them; the writer may touch
  // only columns that the query selected.
  rs->Edit();
  tactics::DaoRecord record(*rs);
  (this->*write)(record);
  rs->Update();
  rs->Close();
}

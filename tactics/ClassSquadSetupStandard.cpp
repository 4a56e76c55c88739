// The squad setup's standard setup in the local database, its match line-up and its players' rows.

#include "ClassSquadSetup.h"
#include "DaoRecord.h"
#include "LocalTransaction.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

using tactics::text;

void ClassSquadSetup::LoadStandardSetupFromDB(dao::Database& iDB, std::int32_t iTeamID) {
  tacticalSetup_ = std::make_shared<ClassTacticalSetup>();
  clearPlayers();
  const tactics::DatabaseKind db = iDB.shared_from_this();
  tacticalSetup_->LoadStandardSetup(iTeamID, iDB);

  auto lineUp = iDB.OpenRecordset("SELECT * FROM DefaultTeamSetup WHERE TeamID = ?;", {iTeamID}, dao::dbOpenSnapshot);
  for (; !lineUp->Eof(); lineUp->MoveNext()) {
    const rt::Variant id = lineUp->Fields("PlayerID").Value();
    if (id.isNull() || id.toInt32() <= 0) continue;  // nobody on this position
    auto player = std::make_shared<ClassPlayerFile>();
    player->LoadFromDB(db, id.toInt32());
    AssignPlayerToPosition(player, lineUp->Fields("PosNo").Value().toInt16());
  }
  // Every other player of the team sits on the bench.
  auto team = iDB.OpenRecordset("SELECT * FROM Player WHERE TeamID = ?;", {iTeamID}, dao::dbOpenSnapshot,
                                dao::dbForwardOnly);
  for (; !team->Eof(); team->MoveNext()) {
    lineUp->FindFirst("PlayerID=" + rt::formatInt(team->Fields("PlayerID").Value().toInt32()));
    if (!lineUp->NoMatch()) continue;
    auto player = std::make_shared<ClassPlayerFile>();
    player->ReadFromRec(tactics::DaoRecord(*team));
    AddToSubstitutes(player);
  }
  playersChanged_ = false;
}

void ClassSquadSetup::SaveAsStandardSetup(dao::Database& DB, bool iAllowForeignPlayers, std::int32_t iTeamID) {
  const bool tacticsChanged = tacticalSetup_->Changed();
  const std::int32_t team = iTeamID == -1 ? teamID_ : iTeamID;
  try {
    tactics::LocalTransaction transaction(DB);
    tacticalSetup_->SaveAsStandardSetup(DB, team);
    std::unique_ptr<dao::Recordset> teamPlayers;
    if (!iAllowForeignPlayers)
      teamPlayers = DB.OpenRecordset("SELECT PlayerID, FirstName, LastName FROM Player WHERE TeamID=?", {team},
                                     dao::dbOpenSnapshot);
    auto lineUp = DB.OpenRecordset("SELECT * FROM DefaultTeamSetup WHERE TeamID=? ORDER BY PosNo;", {team});
    for (std::int16_t i = 1; i <= allowedPlayers_; ++i) {
      const std::shared_ptr<ClassPlayerFile> player = GetPositionPlayer(i);
      std::int32_t id = player ? rt::Variant(player->PlayerID()).toInt32() : -1;
      if (teamPlayers && id != -1) {
        teamPlayers->FindFirst("PlayerID=" + rt::formatInt(id));
        if (teamPlayers->NoMatch()) id = -1;  // not one of the team's players
      }
      lineUp->FindFirst("PosNo=" + text(i));
      if (lineUp->NoMatch()) rt::raise(2009, "Position missing!", "Position missing!");
      lineUp->Edit();
      lineUp->Fields("PlayerID").Value(id == -1 ? rt::Variant(rt::Null) : rt::Variant(id));
      lineUp->Update();
    }
    lineUp->Close();
    transaction.commit();
  } catch (...) {
    tacticalSetup_->changed_ = tacticsChanged;  // its rows went back with the rest
    throw;
  }
  playersChanged_ = false;
}

void ClassSquadSetup::LoadMatchSetupFromDB(dao::Database& DB, std::int32_t MatchID, std::int32_t TeamID) {
  teamID_ = TeamID;
  auto squad = DB.OpenRecordset("SELECT * FROM Squad WHERE MatchID = ? AND TeamID = ?;", {MatchID, TeamID},
                                dao::dbOpenForwardOnly, dao::dbReadOnly);
  if (squad->Eof()) LoadStandardSetupFromDB(DB, TeamID);
  auto team = DB.OpenRecordset("SELECT * FROM Team WHERE TeamID = ?;", {TeamID}, dao::dbOpenSnapshot,
                               dao::dbForwardOnly);
  teamName_ = team->Fields("Name").Value().toString();
  playersChanged_ = false;
}

void ClassSquadSetup::SavePlayerNumbers(dao::Database& iDB) {
  auto rs = iDB.OpenRecordset("SELECT * FROM Player WHERE TeamID=?", {teamID_});
  for (const auto& player : players_) {
    const std::int32_t id = rt::Variant(player->PlayerID()).toInt32();
    rs->FindFirst("PlayerID=" + rt::formatInt(id));
    if (rs->NoMatch())
      rt::raise(2009, "ClassSquadSetup.SavePlayerNumbers()",
                "PlayerID=" + rt::formatInt(id) + " does not exist in the database!");
    rs->Edit();
    tactics::DaoRecord record(*rs);
    player->WriteToRec(record);
    rs->Update();
  }
  rs->Close();
}

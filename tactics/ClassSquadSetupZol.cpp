// The squad setup's road to the remote database: a stored setup with its players, its upload, a new setup, a
// team switch and deleting a stored setup.

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <vector>

#include "ClassSquadSetup.h"
#include "ZolRecord.h"
#include "runtime/Error.h"
#include "runtime/Random.h"

using tactics::text;

namespace {

constexpr const char* kSaveSource = "ClassSquadSetup.SaveToZolRec";

// The ID a stored PlayerID names, 0 for none (Null, 0 or negative).
std::int32_t storedPlayer(const tactics::Record& row) {
  const rt::Variant id = row.value("PlayerID");
  return id.isNull() ? 0 : std::max(id.toInt32(), 0);
}

std::shared_ptr<ClassPlayerFile> readPlayer(const tactics::ZolRecord& row) {
  auto player = std::make_shared<ClassPlayerFile>();
  player->ReadFromRec(row);
  return player;
}

// The Team row of the team, or none (an empty set).
zol::clsZolRecordSet teamRow(const zol::clsZolConnection& db, std::int32_t team) {
  return tactics::executeQuery(db, "SELECT * FROM Team WHERE TeamID=" + text(team));
}

// 1..count from the program's generator: floor(r * count) + 1.
int drawIndex(int count) {
  const double r = rt::Random::instance().next();
  if (!(r > 0)) return 1;  // also a source that gives no number
  if (r >= 1) return count;
  return static_cast<int>(r * count) + 1;
}

// Now, in the user's regional date and time format.
std::string localNow() {
  const QLocale locale = QLocale::system();
  const QString format = locale.dateFormat(QLocale::ShortFormat) + ' ' + locale.timeFormat(QLocale::ShortFormat);
  return locale.toString(QDateTime::currentDateTime(), format).toStdString();
}

}  // namespace

void ClassSquadSetup::LoadFromZolRec(const zol::clsZolConnection& iDB, std::int32_t iTeamID, std::int32_t iSetupNo,
                                     std::int16_t iAllowedPlayers) {
  clearPlayers();
  const auto team = tactics::executeQuery(iDB, "SELECT * FROM Team WHERE TeamID = " + text(iTeamID) + ";");
  if (team.Eof())
    rt::raise(2009, "ClassSquadSetup.LoadFromZolRec", "Error reading TeamID = " + text(iTeamID) + " from database!");
  teamName_ = tactics::ZolRecord(team).value("Name").toString();
  teamID_ = iTeamID;
  tacticalSetup_ = std::make_shared<ClassTacticalSetup>();
  const tactics::DatabaseKind db = iDB;
  if (iSetupNo >= 0) {
    tacticalSetup_->LoadFromDB(teamID_, iSetupNo, db);
    allowedPlayers_ = tacticalSetup_->AllowedPlayers();
    LoadPlayersViaZol(iDB);
  } else {
    // A template: team 0's setup numbered by its count of positions.
    allowedPlayers_ = iAllowedPlayers;
    tacticalSetup_->LoadFromDB(0, allowedPlayers_, db);
    LoadRandomLineUpViaZol(iDB, allowedPlayers_);
  }
  playersChanged_ = false;
}

void ClassSquadSetup::LoadPlayersViaZol(const zol::clsZolConnection& iDB) {
  clearPlayers();
  const auto positions =
      tactics::executeQuery(iDB, "SELECT * FROM SetupOffPosition WHERE TeamID=" + text(teamID_) +
                                     " AND SetupNo=" + text(tacticalSetup_->SetupNo()) + " ORDER BY PosNo");
  const auto team = tactics::executeQuery(iDB, "SELECT * FROM Player WHERE TeamID = " + text(teamID_));
  if (team.Eof()) return;
  const tactics::ZolRecord player(team);
  const tactics::ZolRecord position(positions);
  for (bool onRow = !positions.Eof(); onRow; onRow = positions.MoveNext()) {
    const std::int32_t id = storedPlayer(position);
    // A player whom two rows name sits on the first of them; one who left the team on none.
    if (id == 0 || players_.contains(text(id)) || team.FindFirst("PlayerID=" + text(id)) == 0) continue;
    AssignPlayerToPosition(readPlayer(player), position.value("PosNo").toInt16());
  }
  team.MoveFirst();
  do {
    if (!players_.contains(text(player.value("PlayerID").toInt32()))) AddToSubstitutes(readPlayer(player));
  } while (team.MoveNext());
  fillEmptyPositionsAtRandom();
}

void ClassSquadSetup::fillEmptyPositionsAtRandom() {
  for (std::int16_t p = 1; p <= allowedPlayers_; ++p) {
    if (substitutes_.count() <= 1) return;  // the last bench player stays on the bench
    if (posPlayers_.contains(text(p))) continue;
    const ClassPlayerFile& drawn = *substitutes_.item(drawIndex(substitutes_.count()));
    MoveSubstituteToPlayer(rt::Variant(drawn.PlayerID()).toInt32(), p);
  }
}

void ClassSquadSetup::LoadRandomLineUpViaZol(const zol::clsZolConnection& iDB, std::int16_t iPositions) {
  const auto team = tactics::executeQuery(iDB, "SELECT * FROM Player WHERE TeamID = " + text(teamID_));
  const tactics::ZolRecord row(team);
  std::vector<std::shared_ptr<ClassPlayerFile>> pool;
  for (bool onRow = !team.Eof(); onRow; onRow = team.MoveNext()) pool.push_back(readPlayer(row));
  for (std::int16_t i = 1; i <= iPositions && !pool.empty(); ++i) {
    const auto drawn = pool.begin() + (drawIndex(static_cast<int>(pool.size())) - 1);
    AssignPlayerToPosition(*drawn, i);
    pool.erase(drawn);
  }
  for (const auto& player : pool) AddToSubstitutes(player);
}

void ClassSquadSetup::SaveToZolDB(const zol::clsZolConnection& iDB) {
  try {
    tacticalSetup_->SaveToDB(teamID_, iDB);
    const std::int32_t s = tacticalSetup_->SetupNo();
    const std::string setup = "TeamID = " + text(teamID_) + ", SetupNo=" + text(s);
    const auto rows = tactics::executeQuery(
        iDB, "SELECT * FROM SetupOffPosition WHERE TeamID = " + text(teamID_) + " AND SetupNo=" + text(s));
    if (rows.Eof()) rt::raise(2009, kSaveSource, "No positions maintained for " + setup);
    tactics::ZolRecord row(rows);
    for (std::int16_t p = 1; p <= allowedPlayers_; ++p) {
      // Never the row another position would leave current.
      if (rows.FindFirst("PosNo=" + text(p)) == 0)
        rt::raise(2009, kSaveSource, "No row of position " + text(p) + " maintained for " + setup);
      // An empty position stores no player, so that its former player cannot come back with the next load.
      const auto player = GetPositionPlayer(p);
      const std::int32_t id = player ? rt::Variant(player->PlayerID()).toInt32() : 0;
      if (storedPlayer(row) == id) continue;
      rows.Edit();
      row.value("PlayerID", id);
      rows.Update();
    }
  } catch (...) {
    playersChanged_ = true;  // some players may not have reached the server
    throw;
  }
  playersChanged_ = false;
}

void ClassSquadSetup::CreateNew(const zol::clsZolConnection& iZolDB, std::int32_t iTeamID) {
  const auto team = teamRow(iZolDB, iTeamID);
  if (team.Eof())
    rt::raise(2009, "ClassSquadSetup.CreateNew()", "TeamID=" + text(iTeamID) + " does not exist on the database!");
  teamID_ = iTeamID;
  teamName_ = tactics::ZolRecord(team).value("Name").toString();
  clearPlayers();
  tacticalSetup_ = std::make_shared<ClassTacticalSetup>();
  tacticalSetup_->InitSetup(nullptr, nullptr, std::make_shared<ClassBallGridHandler>(), "Neue Aufstellung",
                            "Aufstellung angelegt am " + localNow(), 11);
  allowedPlayers_ = tacticalSetup_->AllowedPlayers();
  const auto players = tactics::executeQuery(iZolDB, "SELECT * FROM Player WHERE TeamID=" + text(teamID_));
  const tactics::ZolRecord row(players);
  for (bool onRow = !players.Eof(); onRow; onRow = players.MoveNext()) AddToSubstitutes(readPlayer(row));
  playersChanged_ = true;
}

void ClassSquadSetup::SetTeamID(std::int32_t iTeamID, const zol::clsZolConnection& iDB) {
  teamID_ = iTeamID;
  const auto team = teamRow(iDB, iTeamID);
  if (team.Eof())
    rt::raise(2009, "ClassSquadSetup.SetTeamID()", "TeamID=" + text(iTeamID) + " does not exist in the database!");
  teamName_ = tactics::ZolRecord(team).value("Name").toString();
  LoadPlayersViaZol(iDB);
  playersChanged_ = true;
}

void ClassSquadSetup::DeleteViaZol(std::int32_t iTeamID, std::int32_t iSetupNo, const zol::clsZolConnection& iDB) {
  const auto row = tactics::executeQuery(
      iDB, "SELECT * FROM TeamSetup WHERE TeamID=" + text(iTeamID) + " AND SetupNo=" + text(iSetupNo));
  if (row.Eof())
    rt::raise(2009, "ClassSquadSetup.DeleteViaZol()",
              "TeamID=" + text(iTeamID) + ", SetupNo=" + text(iSetupNo) + " does not exist in the database!");
  row.Delete();
  playersChanged_ = true;
}

// The first standard setup of a team that has none, made from its players on a fixed formation.

#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "CellColumns.h"
#include "ClassTacticalSetup.h"
#include "LocalTransaction.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace {

constexpr const char* kSource = "method ClassTacticalSetup.GenerateDefaultSetup";
// The kick-off and corner takers of a new setup.
constexpr std::int16_t kFirstTaker = 5;
constexpr std::int16_t kSecondTaker = 8;

// Positions 2 to 11, along and across the pitch, before they are snapped to the placing grid.
constexpr std::array<std::array<float, 2>, 10> kFormation = {{{0.2f, 0.2f},
                                                               {0.2f, 0.5f},
                                                               {0.2f, 0.8f},
                                                               {0.4f, 0.3f},
                                                               {0.4f, 0.7f},
                                                               {0.6f, 0.1f},
                                                               {0.5f, 0.5f},
                                                               {0.6f, 0.9f},
                                                               {0.8f, 0.4f},
                                                               {0.8f, 0.6f}}};

// The centre of the cell of the grid `cells` x `factor` finer than the ball grid that holds the value.
double snapped(float base, std::int32_t cells, double factor) {
  return (std::floor(static_cast<double>(base) * cells * factor) + 0.5) / cells / factor;
}

// The goalkeeping values of a player row, weighted as the player's goalie skill before its division.
double keeperScore(dao::Recordset& r) {
  return r.Fields("Height").Value().toDouble() / 2.5 + r.Fields("LegStrength").Value().toDouble() +
         r.Fields("ArmStrength").Value().toDouble() + r.Fields("BodyControl").Value().toDouble() +
         4 * r.Fields("BallCatchingSkill").Value().toDouble() + 4 * r.Fields("ReflexSkill").Value().toDouble();
}

struct GeneratedPosition {
  std::int16_t posNo;
  rt::Variant playerID;  // Null when the players ran out
  double x;
  double y;
};

struct Grid {
  std::int32_t along;
  std::int32_t across;
};

// One row of a position table: its key columns, then every cell column at the position's point.
void insertPosition(dao::Database& db, const std::string& table, const std::string& keyColumns,
                    const dao::Params& key, Grid grid, double x, double y) {
  std::string columns = keyColumns;
  std::string marks;
  for (std::size_t i = 0; i < key.size(); ++i) marks += i ? ", ?" : "?";
  std::vector<double> cells;
  for (std::int32_t cx = 0; cx < grid.along; ++cx) {
    for (std::int32_t cy = 0; cy < grid.across; ++cy) {
      columns += ", " + tactics::posXColumn(cx, cy) + ", " + tactics::posYColumn(cx, cy);
      marks += ", ?, ?";
      cells.push_back(x);
      cells.push_back(y);
    }
  }
  dao::Params values(key);
  values.insert(values.end(), cells.begin(), cells.end());
  db.Execute("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")", values);
}

}  // namespace

void ClassTacticalSetup::GenerateDefaultSetup(std::int32_t iTeamID, dao::Database& iDB, std::int32_t iCellsAlong,
                                              std::int32_t iCellsAcross, double iFactor) {
  const std::string team = rt::formatInt(iTeamID);
  {
    auto highest = iDB.OpenRecordset("SELECT MAX(SetupNo) FROM TeamSetup WHERE TeamID=?", {iTeamID});
    if (!highest->Fields(0).Value().isNull()) rt::raise(2003, kSource, "TeamID " + team + " already has a setup!");
  }
  constexpr std::int32_t kSetupNo = 1;
  auto players = iDB.OpenRecordset("SELECT * FROM Player WHERE TeamID = ?;", {iTeamID}, dao::dbOpenSnapshot,
                                   dao::dbReadOnly);
  if (players->Eof()) rt::raise(2002, kSource, "TeamID " + team + " doesn't have any players!");

  // The best goalkeeping values keep the goal; a tie keeps the earlier player, and nobody above 0 leaves ID 0.
  double best = 0;
  std::int32_t keeper = 0;
  for (players->MoveFirst(); !players->Eof(); players->MoveNext()) {
    const double score = keeperScore(*players);
    if (score > best) {
      keeper = players->Fields("PlayerID").Value().toInt32();
      best = score;
    }
  }

  std::vector<GeneratedPosition> positions{{1, keeper, 0.01, 0.5}};
  players->MoveFirst();
  for (std::int16_t i = 2; i <= allowedPlayers_; ++i) {
    if (i > static_cast<std::int16_t>(kFormation.size()) + 1) rt::raise(rt::err::SubscriptOutOfRange, kSource);
    if (!players->Eof() && players->Fields("PlayerID").Value().toInt32() == keeper) players->MoveNext();
    const auto& base = kFormation[static_cast<std::size_t>(i - 2)];
    rt::Variant player = rt::Null;  // no player once they ran out
    if (!players->Eof()) {
      player = players->Fields("PlayerID").Value().toInt32();
      players->MoveNext();
    }
    positions.push_back({i, player, snapped(base[0], iCellsAlong, iFactor), snapped(base[1], iCellsAcross, iFactor)});
  }
  players->Close();

  // The whole first setup goes in at once, so that the load that follows finds it complete.
  tactics::LocalTransaction transaction(iDB);
  std::optional<std::int32_t> shot;
  std::optional<std::int32_t> pass;
  if (auto teamRow = iDB.OpenRecordset("SELECT * FROM Team WHERE TeamID=?", {iTeamID}, dao::dbOpenSnapshot);
      !teamRow->Eof()) {
    if (const rt::Variant v = teamRow->Fields("TacticsDefaultMaxShotDist").Value(); !v.isNull()) shot = v.toInt32();
    if (const rt::Variant v = teamRow->Fields("TacticsDefaultPassLength").Value(); !v.isNull()) pass = v.toInt32();
  }
  iDB.Execute(
      "INSERT INTO TeamSetup (TeamID, SetupNo, Name, Description, Efficiency, MaxShotDistance, MaxPassLength, "
      "KickOffPos1, KickOffPos2, CornerLeftPos, CornerRightPos, AllowedPlayers) "
      "VALUES (?, ?, ?, NULL, 0, ?, ?, ?, ?, ?, ?, ?)",
      {iTeamID, kSetupNo, "Standardaufstellung", shot.value_or(25), pass.value_or(35), kFirstTaker, kSecondTaker,
       kFirstTaker, kSecondTaker, allowedPlayers_});
  // Rows of an earlier standard setup, or of a setup 1 whose TeamSetup row was deleted, make way.
  iDB.Execute("DELETE FROM DefaultTeamSetup WHERE TeamID = ?", {iTeamID});
  iDB.Execute("DELETE FROM DefaultTeamDefensiveSetup WHERE TeamID = ?", {iTeamID});
  iDB.Execute("DELETE FROM SetupOffPosition WHERE TeamID = ? AND SetupNo = ?", {iTeamID, kSetupNo});
  iDB.Execute("DELETE FROM SetupDefPosition WHERE TeamID = ? AND SetupNo = ?", {iTeamID, kSetupNo});
  const Grid grid{iCellsAlong, iCellsAcross};
  for (const GeneratedPosition& p : positions) {
    insertPosition(iDB, "DefaultTeamSetup", "TeamID, PosNo, PlayerID, PosX, PosY",
                   {iTeamID, p.posNo, p.playerID, p.x, p.y}, grid, p.x, p.y);
    insertPosition(iDB, "DefaultTeamDefensiveSetup", "TeamID, PosNo", {iTeamID, p.posNo}, grid, p.x, p.y);
    for (const char* table : {"SetupOffPosition", "SetupDefPosition"})
      insertPosition(iDB, table, "TeamID, SetupNo, PosNo", {iTeamID, kSetupNo, p.posNo}, grid, p.x, p.y);
  }
  auto standard = iDB.OpenRecordset("SELECT * FROM TeamDefaultTactics WHERE TeamID = ?", {iTeamID});
  if (standard->Eof()) {
    standard->AddNew();
    standard->Fields("TeamID").Value(iTeamID);
  } else {
    standard->Edit();
  }
  standard->Fields("SetupNo").Value(kSetupNo);
  standard->Update();
  standard->Close();
  transaction.commit();
  changed_ = true;
}

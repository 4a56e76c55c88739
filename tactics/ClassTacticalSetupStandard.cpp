// The tactical setup's standard setup in the local database: its load, its row reader and its save.

#include <optional>

#include "ClassTacticalSetup.h"
#include "DaoRecord.h"
#include "LocalTransaction.h"
#include "PositionRows.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "runtime/Error.h"

using tactics::cellKey;
using tactics::text;

namespace {

// Moves a team's standard tactic between the local database and the setup's two position
// collections. Loading picks a setup number, reads that TeamSetup row, then turns each position
// row into a set of cells, one for own and one for opponent possession. Saving goes the other way
// but into different tables: it rewrites the DefaultTeam rows and the team's default distances,
// not the stored setup that loading reads. Both directions take the cell layout from the ball grid
// handler, so it must exist first.
constexpr const char* kStandardSql = "SELECT * FROM TeamDefaultTactics WHERE TeamID=?;";

}  // namespace

void ClassTacticalSetup::LoadStandardSetup(std::int32_t iTeamID, dao::Database& iDB) {
  // Fresh collections and a fresh grid come first: grid() serves the generation and the row reader
  // below, and positions of an earlier load must not mix with the new ones.
  offCoords_ = std::make_shared<tactics::PositionCollection>();
  defCoords_ = std::make_shared<tactics::PositionCollection>();
  ballGridHandler_ = std::make_shared<ClassBallGridHandler>();

  std::optional<std::int32_t> setupNo;
  if (auto named = iDB.OpenRecordset(kStandardSql, {iTeamID}, dao::dbOpenForwardOnly); !named->Eof()) {
    // Without a TeamDefaultTactics row the lowest number is taken. MIN over no rows still yields
    // one row holding Null, hence the test for Null rather than for Eof.
    setupNo = named->Fields("SetupNo").Value().toInt32();
  } else if (auto lowest = iDB.OpenRecordset("SELECT MIN(SetupNo) FROM TeamSetup WHERE TeamID=?;", {iTeamID},
                                             dao::dbOpenForwardOnly);
             !lowest->Fields(0).Value().isNull()) {
    setupNo = lowest->Fields(0).Value().toInt32();
  }
  if (!setupNo) {  // the team has no stored setup at all
    // The factor 3.0 splits each ball-grid cell in three per direction for placing: with 7 cells
    // along, 0.2 becomes (floor(4.2) + 0.5) / 21, about 0.214. The number of positions comes from
    // the current allowedPlayers_, as no row has been read yet.
    GenerateDefaultSetup(iTeamID, iDB, grid().GridSizeX(), grid().GridSizeY(), 3.0);
    auto named = iDB.OpenRecordset(kStandardSql, {iTeamID}, dao::dbOpenSnapshot, dao::dbForwardOnly);
    setupNo = named->Fields("SetupNo").Value().toInt32();
  }
  const dao::Params key{iTeamID, *setupNo};

  auto row = iDB.OpenRecordset("SELECT * FROM TeamSetup WHERE TeamID=? AND SetupNo=?;", key, dao::dbOpenForwardOnly);
  name_ = row->Fields("Name").Value().toString();
  setupNo_ = *setupNo;
  // GenerateDefaultSetup stores a Null description, which is held here as an empty text.
  const rt::Variant description = row->Fields("Description").Value();
  description_ = description.isNull() ? std::string() : description.toString();
  efficiency_ = row->Fields("Efficiency").Value().toSingle();
  maxShootingDistance_ = row->Fields("MaxShotDistance").Value().toInt32();
  maxPassLength_ = row->Fields("MaxPassLength").Value().toInt32();
  cornerPlayers_[0] = row->Fields("CornerLeftPos").Value().toInt16();
  cornerPlayers_[1] = row->Fields("CornerRightPos").Value().toInt16();
  kickOffPlayers_[0] = row->Fields("KickOffPos1").Value().toInt16();
  kickOffPlayers_[1] = row->Fields("KickOffPos2").Value().toInt16();
  allowedPlayers_ = row->Fields("AllowedPlayers").Value().toInt16();
  row->Close();

  // The defensive rows are searched by PosNo for every offensive row, which a forward-only
  // recordset does not allow; the offensive rows are walked just once. A defensive row without an
  // offensive partner is not loaded.
  auto def = iDB.OpenRecordset("SELECT * FROM SetupDefPosition WHERE TeamID=? AND SetupNo=?;", key,
                               dao::dbOpenSnapshot);
  auto off = iDB.OpenRecordset("SELECT * FROM SetupOffPosition WHERE TeamID=? AND SetupNo=?;", key,
                               dao::dbOpenForwardOnly);
  for (; !off->Eof(); off->MoveNext()) {
    def->FindFirst("PosNo = " + off->Fields("PosNo").Value().toString());
    SetCoordFromRec(*off, false);
    // A position without defensive row defends where it attacks.
    SetCoordFromRec(def->NoMatch() ? *off : *def, true);
  }
  // Cleared last, because generating a first setup sets the flag.
  changed_ = false;
}

void ClassTacticalSetup::SetCoordFromRec(dao::Recordset& iRec, bool iDefensive) {
  tactics::CellCollection cells = tactics::readCellColumns(tactics::DaoRecord(iRec), grid(), iRec.Name());
  // side() asks for own possession, the opposite of iDefensive, hence the negation.
  side(!iDefensive).add(std::move(cells), iRec.Fields("PosNo").Value().toString());
}

void ClassTacticalSetup::SaveAsStandardSetup(dao::Database& DB, std::int32_t iTeamID) {
  tactics::LocalTransaction transaction(DB);
  DB.Execute("DELETE FROM DefaultTeamSetup WHERE TeamID = ?;", {iTeamID});
  DB.Execute("DELETE FROM DefaultTeamDefensiveSetup WHERE TeamID = ?;", {iTeamID});
  // Opened after the deletes, so both recordsets start empty and only take new rows.
  auto off = DB.OpenRecordset("SELECT * FROM DefaultTeamSetup WHERE TeamID = ?;", {iTeamID});
  auto def = DB.OpenRecordset("SELECT * FROM DefaultTeamDefensiveSetup WHERE TeamID = ?;", {iTeamID});
  // The cast cuts off the fraction: 7 / 2.0 + 0.5 gives 4 and 5 / 2.0 + 0.5 gives 3.
  const ClassBallGridHandler& g = grid();
  // The cell "4#3" of the 7 x 5 grid, whose point the row's single pair repeats.
  const std::string centre = cellKey(static_cast<std::int32_t>(g.GridSizeX() / 2.0 + 0.5),
                                     static_cast<std::int32_t>(g.GridSizeY() / 2.0 + 0.5));
  for (std::int16_t i = 1; i <= allowedPlayers_; ++i) {
    const tactics::CellCollection& offCells = side(true).item(text(i));
    off->AddNew();
    off->Fields("TeamID").Value(iTeamID);
    off->Fields("PosNo").Value(i);
    off->Fields("PosX").Value(offCells.item(centre)->x());
    off->Fields("PosY").Value(offCells.item(centre)->y());
    tactics::DaoRecord offRow(*off);
    tactics::writeCellColumns(offRow, g, offCells);
    // The setup knows positions but no players, so the rewritten line-up rows name none.
    off->Fields("PlayerID").Value(rt::Null);
    off->Update();

    const tactics::CellCollection& defCells = side(false).item(text(i));
    def->AddNew();
    def->Fields("TeamID").Value(iTeamID);
    def->Fields("PosNo").Value(i);
    tactics::DaoRecord defRow(*def);
    tactics::writeCellColumns(defRow, g, defCells);
    def->Update();
  }
  off->Close();
  def->Close();

  // GenerateDefaultSetup reads these two team values for a first setup, with 25 and 35 in place of
  // Null.
  auto team = DB.OpenRecordset("SELECT * FROM Team WHERE TeamID=?", {iTeamID});
  team->Edit();
  team->Fields("TacticsDefaultMaxShotDist").Value(maxShootingDistance_);
  team->Fields("TacticsDefaultPassLength").Value(maxPassLength_);
  team->Update();
  team->Close();
  transaction.commit();
  // Only reached after the commit, so a save that throws earlier keeps the flag as it was.
  changed_ = false;
}

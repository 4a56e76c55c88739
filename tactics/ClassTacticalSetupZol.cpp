// The tactical setup's road to the remote database: its TeamSetup row and its rows in both position tables.

#include "ClassTacticalSetup.h"
#include "PositionRows.h"
#include "ZolRecord.h"
#include "runtime/Error.h"

using tactics::text;

namespace {

constexpr const char* kLoadSource = "ClassTacticalSetup.LoadFromZolRec()";
constexpr const char* kUnsupported = "The type of the specified database is not supported!";
constexpr std::int32_t kDefaultDistance = 20;  // metres, for a stored distance of 0

// Narrows a query to one setup: team 7 and setup 2 give "TeamID=7 AND SetupNo=2". The text serves
// TeamSetup and both position tables, which share these two column names. Only decimal numbers go
// in, so nothing needs quoting.
std::string setupKey(std::int32_t team, std::int32_t setupNo) {
  return "TeamID=" + text(team) + " AND SetupNo=" + text(setupNo);
}

// The same pair worded for error texts, with a comma in place of the AND.
std::string setupText(std::int32_t team, std::int32_t setupNo) {
  return "TeamID=" + text(team) + ", SetupNo=" + text(setupNo);
}

}  // namespace

// An empty handle of either kind counts as no database, so it ends in 2009 just like an unknown
// object.
void ClassTacticalSetup::LoadFromDB(std::int32_t iTeamID, std::int32_t iSetupNo, const tactics::DatabaseKind& iDB) {
  if (const zol::clsZolConnection* remote = tactics::remoteConnection(iDB)) {
    LoadFromZolRec(iTeamID, iSetupNo, *remote);
  } else if (!tactics::localDatabase(iDB)) {
    rt::raise(2009, "ClassTacticalSetup.LoadFromDB()", kUnsupported);
  }
  changed_ = false;
}

void ClassTacticalSetup::SaveToDB(std::int32_t iTeamID, const tactics::DatabaseKind& iDB) {
  // A local database is not written to, so the setup stays as changed as it was.
  if (const zol::clsZolConnection* remote = tactics::remoteConnection(iDB)) return SaveViaZol(iTeamID, *remote);
  if (!tactics::localDatabase(iDB)) rt::raise(2009, "ClassTacticalSetup.SaveToDB()", kUnsupported);
}

// Reads the TeamSetup row, then the offensive and the defensive position rows, each by its own
// query. A setup without a TeamSetup row raises 2001 before any member is assigned.
void ClassTacticalSetup::LoadFromZolRec(std::int32_t iTeamID, std::int32_t iSetupNo, const zol::clsZolConnection& iDB) {
  const std::string key = setupKey(iTeamID, iSetupNo);
  const zol::clsZolRecordSet row = tactics::executeQuery(iDB, "SELECT * FROM TeamSetup WHERE " + key);
  if (row.Eof()) rt::raise(2001, kLoadSource, setupText(iTeamID, iSetupNo) + " does not exist in the database!");
  const tactics::ZolRecord fields(row);
  setupNo_ = fields.value("SetupNo").toInt32();
  name_ = fields.value("Name").toString();
  description_ = fields.value("Description").toString();
  efficiency_ = fields.value("Efficiency").toSingle();
  maxShootingDistance_ = fields.value("MaxShotDist").toInt32();
  maxPassLength_ = fields.value("MaxPassLength").toInt32();
  kickOffPlayers_[0] = fields.value("KickOffPos1").toInt16();
  kickOffPlayers_[1] = fields.value("KickOffPos2").toInt16();
  cornerPlayers_[0] = fields.value("CornerLeftPos").toInt16();
  cornerPlayers_[1] = fields.value("CornerRightPos").toInt16();

  // New collections are in place before the loop fills them, so positions of an earlier load do
  // not mix with those read now.
  offCoords_ = std::make_shared<tactics::PositionCollection>();
  defCoords_ = std::make_shared<tactics::PositionCollection>();
  ballGridHandler_ = std::make_shared<ClassBallGridHandler>();
  for (const bool own : {true, false}) {
    const char* table = own ? "SetupOffPosition" : "SetupDefPosition";
    const zol::clsZolRecordSet rows =
        tactics::executeQuery(iDB, std::string("SELECT * FROM ") + table + " WHERE " + key + " ORDER BY PosNo");
    if (rows.Eof())
      rt::raise(2001, kLoadSource,
                setupText(iTeamID, iSetupNo) + " has no " + (own ? "offensive" : "defensive") +
                    " positions defined in the database!");
    const tactics::ZolRecord record(rows);
    // The Eof test above guarantees a current row, so the body may run before the first MoveNext.
    // The position number becomes the key as text, "1" for position 1, which is how
    // savePositionRowsViaZol looks it up.
    do side(own).add(tactics::readCellColumns(record, grid(), table), record.value("PosNo").toString());
    while (rows.MoveNext());
  }
  changed_ = false;
  // A stored 0 becomes 20 in memory, and the next save writes that 20 back. The flag stays clear
  // all the same.
  if (maxShootingDistance_ == 0) maxShootingDistance_ = kDefaultDistance;
  if (maxPassLength_ == 0) maxPassLength_ = kDefaultDistance;
}

// The setup row must go first: it may settle setupNo_, and the position rows are stored under that
// number.
void ClassTacticalSetup::SaveViaZol(std::int32_t iTeamID, const zol::clsZolConnection& iDB) {
  try {
    saveSetupRowViaZol(iTeamID, iDB);
    for (const bool own : {true, false}) savePositionRowsViaZol(iTeamID, own, iDB);
  } catch (...) {
    changed_ = true;  // part of the setup may not have reached the server
    throw;
  }
  // Reached only when the setup row and both position tables went through.
  changed_ = false;
}

// Edits the stored row or adds one. A setup numbered 1 or more that has no row yet keeps its
// number; a lower number is replaced by a free one.
void ClassTacticalSetup::saveSetupRowViaZol(std::int32_t iTeamID, const zol::clsZolConnection& iDB) {
  zol::clsZolRecordSet row = tactics::executeQuery(iDB, "SELECT * FROM TeamSetup WHERE " + setupKey(iTeamID, setupNo_));
  // Remembered here because row may be replaced below by the team's whole list, whose Eof says
  // nothing about this setup.
  const bool stored = !row.Eof();
  if (!stored && setupNo_ < 1) {
    // The smallest free number of 1 or more: the team's numbers are walked in ascending order.
    setupNo_ = 1;
    row = tactics::executeQuery(iDB, "SELECT * FROM TeamSetup WHERE TeamID=" + text(iTeamID) + " ORDER BY SetupNo");
    const tactics::ZolRecord taken(row);
    // With 1, 2 and 4 taken, setupNo_ goes from 1 to 2 to 3 and stops at the row holding 4, so 3
    // is used. Without a gap the walk ends one above the highest number; a team without setups
    // gets 1.
    for (bool onRow = !row.Eof(); onRow && setupNo_ >= taken.value("SetupNo").toInt32(); onRow = row.MoveNext())
      ++setupNo_;
  }
  // Made after the possible second query, so that it writes to the record set AddNew and Update
  // act on.
  tactics::ZolRecord fields(row);
  if (stored) {
    row.Edit();
  } else {
    row.AddNew();
    fields.value("TeamID", iTeamID);
    fields.value("SetupNo", setupNo_);
  }
  fields.value("Name", name_);
  fields.value("Description", description_);
  fields.value("Efficiency", efficiency_);
  fields.value("MaxShotDist", maxShootingDistance_);
  fields.value("MaxPassLength", maxPassLength_);
  fields.value("KickOffPos1", kickOffPlayers_[0]);
  fields.value("KickOffPos2", kickOffPlayers_[1]);
  fields.value("CornerLeftPos", cornerPlayers_[0]);
  fields.value("CornerRightPos", cornerPlayers_[1]);
  row.Update();
}

// Writes positions 1 to allowedPlayers_, editing rows that exist and adding those that do not.
// Stored rows with higher numbers are left alone.
void ClassTacticalSetup::savePositionRowsViaZol(std::int32_t iTeamID, bool iOwnPossession,
                                                const zol::clsZolConnection& iDB) {
  const std::string table = iOwnPossession ? "SetupOffPosition" : "SetupDefPosition";
  const zol::clsZolRecordSet rows =
      tactics::executeQuery(iDB, "SELECT * FROM " + table + " WHERE " + setupKey(iTeamID, setupNo_));
  tactics::ZolRecord fields(rows);
  for (std::int16_t i = 1; i <= allowedPlayers_; ++i) {
    const tactics::CellCollection& cells = side(iOwnPossession).item(text(i));
    // The query already narrowed the rows to this setup, so the position number alone is enough. A
    // hit also moves to the row that Edit then opens.
    if (rows.FindFirst("PosNo=" + text(i)) != 0) {
      rows.Edit();
    } else {
      rows.AddNew();
      fields.value("TeamID", iTeamID);
      fields.value("SetupNo", setupNo_);
      fields.value("PosNo", i);
    }
    tactics::writeCellColumns(fields, grid(), cells);
    rows.Update();
  }
}

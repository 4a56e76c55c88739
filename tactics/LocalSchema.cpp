/*
 * Keeps the local database's table definitions in one list and turns them either into SQL text or
 * into a new database file. The cell columns are generated once per list and put into the four
 * tables that store a point for each ball-grid cell. Building a file runs the statements one by
 * one inside a transaction and removes the file again when a step fails.
 */
#include "LocalSchema.h"

#include <filesystem>
#include <vector>

#include "CellColumns.h"
#include "dao/Database.h"

namespace tactics {
namespace {

// The 70 cell columns of a position row of the 7 x 5 ball grid.
std::string cellColumns() {
  std::string out;
  // 7 x 5 cells with an X and a Y each make 70 columns. Each column starts with a comma, so the
  // text fits straight behind a table's last fixed column. The sizes are fixed here while
  // PositionRows asks the grid for its own, so the two must agree.
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 5; ++y) out += ",\n  " + posXColumn(x, y) + " DOUBLE,\n  " + posYColumn(x, y) + " DOUBLE";
  return out;
}

std::vector<std::string> statements() {
  const std::string cells = cellColumns();
  // No table refers to another, so the statements may run in any order.
  return {
      "CREATE TABLE Team (\n  TeamID INTEGER NOT NULL PRIMARY KEY,\n  Name VARCHAR(50) NOT NULL,\n"
      "  TacticsDefaultMaxShotDist INTEGER,\n  TacticsDefaultPassLength INTEGER\n)",
      "CREATE TABLE Player (\n  PlayerID INTEGER NOT NULL PRIMARY KEY,\n  FirstName VARCHAR(50),\n"
      "  LastName VARCHAR(50),\n  TeamID INTEGER,\n  CountryID INTEGER,\n  ShirtNumber SMALLINT,\n"
      "  Height REAL,\n  Weight REAL,\n  BodyControl REAL,\n  LegStrength REAL,\n  ArmStrength REAL,\n"
      "  PhysCondition REAL,\n  Speed REAL,\n  BallControlSkill DOUBLE,\n  PassingSkill DOUBLE,\n"
      "  GoalShotSkill DOUBLE,\n  DribblingSkill REAL,\n  TacklingSkill REAL,\n  HeaderSkill REAL,\n"
      "  BallCatchingSkill REAL,\n  ReflexSkill REAL,\n  Freshness REAL,\n  PositionSkill REAL,\n"
      "  CombinationSkill REAL,\n  ShotStrength REAL,\n  StoppingSkill REAL\n)",
      "CREATE TABLE TeamSetup (\n  TeamID INTEGER NOT NULL,\n  SetupNo INTEGER NOT NULL,\n  Name VARCHAR(50),\n"
      "  Description VARCHAR(255),\n  Efficiency REAL,\n  MaxShotDistance INTEGER,\n  MaxPassLength INTEGER,\n"
      "  KickOffPos1 SMALLINT,\n  KickOffPos2 SMALLINT,\n  CornerLeftPos SMALLINT,\n  CornerRightPos SMALLINT,\n"
      "  AllowedPlayers SMALLINT,\n  PRIMARY KEY (TeamID, SetupNo)\n)",
      "CREATE TABLE SetupOffPosition (\n  TeamID INTEGER NOT NULL,\n  SetupNo INTEGER NOT NULL,\n"
      "  PosNo SMALLINT NOT NULL" + cells + ",\n  PRIMARY KEY (TeamID, SetupNo, PosNo)\n)",
      "CREATE TABLE SetupDefPosition (\n  TeamID INTEGER NOT NULL,\n  SetupNo INTEGER NOT NULL,\n"
      "  PosNo SMALLINT NOT NULL" + cells + ",\n  PRIMARY KEY (TeamID, SetupNo, PosNo)\n)",
      "CREATE TABLE TeamDefaultTactics (\n  TeamID INTEGER NOT NULL PRIMARY KEY,\n  SetupNo INTEGER\n)",
      "CREATE TABLE DefaultTeamSetup (\n  TeamID INTEGER NOT NULL,\n  PosNo SMALLINT NOT NULL,\n  PlayerID INTEGER,\n"
      "  PosX DOUBLE,\n  PosY DOUBLE" + cells + ",\n  PRIMARY KEY (TeamID, PosNo)\n)",
      "CREATE TABLE DefaultTeamDefensiveSetup (\n  TeamID INTEGER NOT NULL,\n  PosNo SMALLINT NOT NULL" + cells +
          ",\n  PRIMARY KEY (TeamID, PosNo)\n)",
      "CREATE TABLE Squad (\n  MatchID INTEGER NOT NULL,\n  TeamID INTEGER NOT NULL,\n"
      "  PRIMARY KEY (MatchID, TeamID)\n)",
      "CREATE TABLE Arena (\n  ArenaID INTEGER PRIMARY KEY AUTOINCREMENT,\n  TeamID INTEGER,\n"
      "  Name VARCHAR(50),\n  Width INTEGER,\n  Length INTEGER,\n  Shape INTEGER,\n  GroundType INTEGER,\n"
      "  EnergyLossOnBounce REAL\n)",
  };
}

}  // namespace

std::string localSchemaSql() {
  std::string out;
  // The last statement gets its ";\n" as well.
  for (const std::string& s : statements()) out += s + ";\n";
  return out;
}

std::shared_ptr<dao::Database> createLocalDatabase(const std::string& path) {
  // Stands outside the try: when the file exists already, this fails without reaching the handler
  // that deletes it.
  auto db = dao::Database::createFile(path);
  try {
    db->BeginTrans();
    for (const std::string& s : statements()) db->Execute(s);
    db->CommitTrans();
  } catch (...) {
    // Closed first, so that the file is no longer in use when it is removed. The error_code form
    // of remove does not throw, so the caller gets the error that stopped the build.
    db->Close();
    std::error_code ec;
    std::filesystem::remove(path, ec);  // the file is ours: it did not exist before
    throw;
  }
  return db;
}

}  // namespace tactics

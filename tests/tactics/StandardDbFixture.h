#pragma once
// A local database with helpers that write teams, players, stored setups and line-ups the way the game stores
// them, for the standard-setup tests.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CellColumns.h"
#include "LocalDbFixture.h"

namespace tactics_test {

// Every row of the table as text, sorted, to compare a table before and after.
inline std::string dumpTable(dao::Database& db, const std::string& table) {
  auto rs = db.OpenRecordset("SELECT * FROM " + table, {}, dao::dbOpenSnapshot);
  std::vector<std::string> rows;
  for (; !rs->Eof(); rs->MoveNext()) {
    std::string row;
    for (int i = 0; i < rs->FieldCount(); ++i) {
      const rt::Variant v = rs->Fields(i).Value();
      row += (v.isNull() ? "Null" : v.toString()) + "|";
    }
    rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  std::string out;
  for (const auto& r : rows) out += r + "\n";
  return out;
}

class StandardDbTest : public LocalDbTest {
 protected:
  // Writes test rows in one transaction, one flush to the disk instead of one per row (committed when it ends).
  class Batch {
   public:
    explicit Batch(dao::Database& db) : db_(db) { db_.BeginTrans(); }
    ~Batch() {
      if (open_) db_.CommitTrans();
    }
    void commit() {
      db_.CommitTrans();
      open_ = false;
    }

   private:
    dao::Database& db_;
    bool open_ = true;
  };

  void addTeam(int id, const rt::Variant& shot = 25, const rt::Variant& pass = 30) {
    db->Execute("INSERT INTO Team (TeamID, Name, TacticsDefaultMaxShotDist, TacticsDefaultPassLength) "
                "VALUES (?, ?, ?, ?)",
                {id, "Team " + std::to_string(id), shot, pass});
  }

  // All six goalkeeping columns (Height as 2.5 times the value) are `goalie`: the player scores 11 * goalie.
  void addPlayer(int id, int team, const rt::Variant& goalie = 0.0) {
    const rt::Variant height = goalie.isNull() ? goalie : rt::Variant(goalie.toDouble() * 2.5);
    db->Execute(
        "INSERT INTO Player (PlayerID, FirstName, LastName, TeamID, CountryID, ShirtNumber, Height, Weight, "
        "BodyControl, LegStrength, ArmStrength, PhysCondition, Speed, BallControlSkill, PassingSkill, "
        "GoalShotSkill, DribblingSkill, TacklingSkill, HeaderSkill, BallCatchingSkill, ReflexSkill, Freshness, "
        "PositionSkill, CombinationSkill, ShotStrength, StoppingSkill) VALUES (?, 'Vor', ?, ?, 49, ?, ?, 70, ?, ?, "
        "?, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, ?, ?, 0.5, 0.5, 0.5, 0, 0)",
        {id, "Nach" + std::to_string(id), team, id % 100, height, goalie, goalie, goalie, goalie, goalie});
  }

  // A distinct coordinate for every setup, position, cell, side and axis.
  static double cell(int setup, int pos, int x, int y, bool def, bool isY) {
    return setup * 0.1 + pos * 0.005 + x * 0.0005 + y * 0.00005 + (def ? 0.000005 : 0) + (isY ? 0.3 : 0);
  }

  void insertCells(const std::string& table, const std::string& keyColumns, dao::Params key, int setup, int pos,
                   bool def) {
    std::string columns = keyColumns;
    std::string marks;
    for (std::size_t i = 0; i < key.size(); ++i) marks += i ? ", ?" : "?";
    for (int x = 0; x < 7; ++x)
      for (int y = 0; y < 5; ++y) {
        columns += ", " + tactics::posXColumn(x, y) + ", " + tactics::posYColumn(x, y);
        marks += ", ?, ?";
        key.push_back(cell(setup, pos, x, y, def, false));
        key.push_back(cell(setup, pos, x, y, def, true));
      }
    db->Execute("INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")", key);
  }

  // A stored setup: takers 6 and 9 (kick-off), 3 and 4 (corners), distances 20 + no and 30 + no.
  void addSetup(int team, int setup, int positions = 11, bool defensiveRows = true,
                const rt::Variant& description = "Beschreibung") {
    Batch batch(*db);
    db->Execute(
        "INSERT INTO TeamSetup (TeamID, SetupNo, Name, Description, Efficiency, MaxShotDistance, MaxPassLength, "
        "KickOffPos1, KickOffPos2, CornerLeftPos, CornerRightPos, AllowedPlayers) "
        "VALUES (?, ?, ?, ?, 0.25, ?, ?, 6, 9, 3, 4, ?)",
        {team, setup, "Setup " + std::to_string(setup), description, 20 + setup, 30 + setup, positions});
    for (int pos = 1; pos <= positions; ++pos) {
      insertCells("SetupOffPosition", "TeamID, SetupNo, PosNo", {team, setup, pos}, setup, pos, false);
      if (defensiveRows) insertCells("SetupDefPosition", "TeamID, SetupNo, PosNo", {team, setup, pos}, setup, pos, true);
    }
  }

  void setStandard(int team, int setup) {
    db->Execute("INSERT INTO TeamDefaultTactics (TeamID, SetupNo) VALUES (?, ?)", {team, setup});
  }

  void addLineUpRow(int team, int pos, const rt::Variant& player) {
    db->Execute("INSERT INTO DefaultTeamSetup (TeamID, PosNo, PlayerID) VALUES (?, ?, ?)", {team, pos, player});
  }

  std::string dump(const std::string& table) { return dumpTable(*db, table); }

  // PosNo -> PlayerID ("Null" for none) of the team's standard line-up.
  std::map<int, std::string> lineUpRows(int team) {
    auto rs = db->OpenRecordset("SELECT * FROM DefaultTeamSetup WHERE TeamID = ?", {team}, dao::dbOpenSnapshot);
    std::map<int, std::string> out;
    for (; !rs->Eof(); rs->MoveNext()) {
      const rt::Variant id = rs->Fields("PlayerID").Value();
      out[rs->Fields("PosNo").Value().toInt32()] = id.isNull() ? "Null" : id.toString();
    }
    return out;
  }
};

}  // namespace tactics_test

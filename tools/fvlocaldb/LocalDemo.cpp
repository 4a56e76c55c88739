/*
 * Fills a newly created local database with three demonstration teams, their players, stored
 * setups, a standard line-up and two arenas. All values are fixed or computed from ids, so
 * repeated builds give the same content. createLocalDemoDatabase does everything in one
 * transaction: teams and players first, since the line-up refers to player ids handed out there,
 * then setups and arenas. The position tables share one routine that computes a point for each
 * formation position and each of the 35 ball cells.
 */
#include "LocalDemo.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "CellColumns.h"
#include "LocalSchema.h"
#include "dao/Database.h"

namespace demo {
namespace {

struct TeamRow {
  int id;
  const char* name;
  int players;
};
// The order and sizes decide the player ids, which are numbered on from team to team: 101 to 116,
// 117 to 129 and 130 to 137.
constexpr TeamRow kTeams[] = {
    {kTeamWithSetups, "FC Vastrel 04", 16}, {kTeamWithoutSetups, "SV Fulvanto", 13}, {kSmallTeam, "Kickers Öhringen", 8}};

constexpr const char* kFirstNames[] = {"Fritz", "Helmut", "Uwe", "Sepp", "Franz", "Gerd", "Jürgen", "Berti",
                                       "Horst", "Toni", "Rudi", "Lothar", "Andreas", "Thomas", "Jens", "Max"};
// Both name lists need at least 16 entries because they are indexed modulo 16. Last names are
// taken in steps of 3, which do not repeat within 16 players. The name with an apostrophe goes to
// the database as a bound parameter and needs no quoting.
constexpr const char* kLastNames[] = {"Walter", "Rahn", "Seeler", "Maier", "Becker", "Müller", "Kohler", "Vogts",
                                      "Eckel", "Turek", "Völler", "Matthäus", "Brehme", "Häßler", "O'Neill", "Kahn"};

// The formation the stored setups start from, position 1 the keeper (x along the pitch, y across).
constexpr std::array<std::array<double, 2>, 11> kFormation = {{{0.03, 0.5},
                                                                {0.2, 0.2},
                                                                {0.18, 0.45},
                                                                {0.18, 0.55},
                                                                {0.2, 0.8},
                                                                {0.45, 0.15},
                                                                {0.42, 0.4},
                                                                {0.42, 0.6},
                                                                {0.45, 0.85},
                                                                {0.7, 0.4},
                                                                {0.7, 0.6}}};

// A skill value between 0.3 and 0.9 that differs from player to player and column to column.
double skill(int player, int column) { return 0.3 + ((player * 37 + column * 91) % 61) / 100.0; }

// Parameters are bound by position, so their order must follow the column list: 8 values up front,
// 16 skills for c from 2 to 17, and 2 zeros make 26. nextId is a reference, so the next team
// carries on where this one stops.
void addPlayers(dao::Database& db, const TeamRow& team, int& nextId) {
  const std::string sql =
      "INSERT INTO Player (PlayerID, FirstName, LastName, TeamID, CountryID, ShirtNumber, Height, Weight, "
      "BodyControl, LegStrength, ArmStrength, PhysCondition, Speed, BallControlSkill, PassingSkill, GoalShotSkill, "
      "DribblingSkill, TacklingSkill, HeaderSkill, BallCatchingSkill, ReflexSkill, Freshness, PositionSkill, "
      "CombinationSkill, ShotStrength, StoppingSkill) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
      "?, ?, ?, ?, ?, ?, ?, ?)";
  for (int i = 0; i < team.players; ++i) {
    const int id = nextId++;
    const bool keeper = i == 3;  // not the first in the table's order, so the keeper search has work to do
    dao::Params p;
    p.reserve(26);
    // The skill range makes heights run from 1.76 to 1.88 and weights from 71 to 83.
    p.insert(p.end(), {id, kFirstNames[(i + team.id) % 16], kLastNames[(i * 3 + team.id) % 16], team.id, 49,
                       static_cast<std::int32_t>(i + 1), 1.70 + skill(id, 0) / 5, 65 + 20 * skill(id, 1)});
    for (int c = 2; c <= 17; ++c) p.push_back(skill(id, c));
    if (keeper) {
      // The keeper's 0.95 lies above the 0.9 that skill() can reach, so no field player equals him
      // here. The indexes 19 and 20 count from 0 in the column list and have to move with it.
      p[19] = 0.95;  // BallCatchingSkill
      p[20] = 0.9;   // ReflexSkill
    }
    p.push_back(0.0);  // ShotStrength and StoppingSkill: derived by every load
    p.push_back(0.0);
    db.Execute(sql, p);
  }
}

// The position of a formation point when the ball is in cell x, y: drawn a little towards the ball.
std::array<double, 2> cellPoint(const std::array<double, 2>& base, int x, int y, bool own) {
  // The ball is taken at the centre of its cell in a 7 by 5 grid. For position 10 at (0.7, 0.4)
  // and cell (6, 4), the own-ball point is about (0.83, 0.48); without the ball it is about (0.71,
  // 0.48), as the pull is weaker and the line stands 0.08 further back.
  const double ballX = (x + 0.5) / 7;
  const double ballY = (y + 0.5) / 5;
  const double px = base[0] + (ballX - 0.5) * (own ? 0.3 : 0.2) - (own ? 0 : 0.08);
  const double py = base[1] + (ballY - 0.5) * 0.2;
  // Keeps the points on the pitch: the keeper at 0.03 would land near -0.10 with the ball in the
  // first column, and is held at 0.01.
  return {std::clamp(px, 0.01, 0.99), std::clamp(py, 0.02, 0.98)};
}

// Writes eleven rows, one per position, into a table with two columns for each ball cell. The key
// values come first in each row and must match keyColumns in number and order. If players is given
// it needs eleven ids, the one for position 1 first, and three more columns are filled.
void addPositionRows(dao::Database& db, const std::string& table, const std::string& keyColumns,
                     const dao::Params& key, bool own, int variant, const std::vector<int>* players = nullptr) {
  std::string columns = keyColumns + ", PosNo";
  std::string marks;
  // Runs to key.size() inclusive, because PosNo needs a mark of its own after the key.
  for (std::size_t i = 0; i <= key.size(); ++i) marks += i ? ", ?" : "?";
  if (players) {
    columns += ", PlayerID, PosX, PosY";
    marks += ", ?, ?, ?";
  }
  for (int x = 0; x < 7; ++x)
    for (int y = 0; y < 5; ++y) {
      columns += ", " + tactics::posXColumn(x, y) + ", " + tactics::posYColumn(x, y);
      marks += ", ?, ?";
    }
  const std::string sql = "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
  for (int pos = 1; pos <= 11; ++pos) {
    std::array<double, 2> base = kFormation[static_cast<std::size_t>(pos - 1)];
    // The keeper is left out, so he stays in front of his goal in all variants.
    if (pos > 1) base[0] += 0.04 * variant;  // the second setup stands higher up the pitch
    dao::Params p;
    // At most 74 values follow the key: PosNo, three for the player and 70 for the 35 cells.
    p.reserve(key.size() + 74);
    p.insert(p.end(), key.begin(), key.end());
    p.push_back(pos);
    if (players) {
      p.push_back((*players)[static_cast<std::size_t>(pos - 1)]);
      const auto centre = cellPoint(base, 4, 3, own);
      p.push_back(centre[0]);
      p.push_back(centre[1]);
    }
    // The loops must nest just as they did for the column names above, x outside and y inside, or
    // points would land in the wrong cells' columns.
    for (int x = 0; x < 7; ++x)
      for (int y = 0; y < 5; ++y) {
        const auto point = cellPoint(base, x, y, own);
        p.push_back(point[0]);
        p.push_back(point[1]);
      }
    db.Execute(sql, p);
  }
}

// Stores the setup and its two sets of positions, with and without the ball. The variant is
// setupNo - 1, so setup 1 uses the plain formation and each further number moves the field players
// up by 0.04. The description is a Variant so that it can be Null.
void addStoredSetup(dao::Database& db, int team, int setupNo, const char* name, const rt::Variant& description) {
  db.Execute(
      "INSERT INTO TeamSetup (TeamID, SetupNo, Name, Description, Efficiency, MaxShotDistance, MaxPassLength, "
      "KickOffPos1, KickOffPos2, CornerLeftPos, CornerRightPos, AllowedPlayers) "
      "VALUES (?, ?, ?, ?, 0, ?, ?, 10, 11, 6, 9, 11)",
      {team, setupNo, name, description, 22 + setupNo, 28 + setupNo});
  addPositionRows(db, "SetupOffPosition", "TeamID, SetupNo", {team, setupNo}, true, setupNo - 1);
  addPositionRows(db, "SetupDefPosition", "TeamID, SetupNo", {team, setupNo}, false, setupNo - 1);
}

}  // namespace

std::shared_ptr<dao::Database> createLocalDemoDatabase(const std::string& path) {
  auto db = tactics::createLocalDatabase(path);
  db->BeginTrans();
  int nextId = 101;
  for (const TeamRow& team : kTeams) {
    db->Execute("INSERT INTO Team (TeamID, Name, TacticsDefaultMaxShotDist, TacticsDefaultPassLength) "
                "VALUES (?, ?, 25, 30)",
                {team.id, team.name});
    addPlayers(*db, team, nextId);
  }
  addStoredSetup(*db, kTeamWithSetups, 1, "4-4-2 abwartend", "Tief stehen, über die Flügel kontern");
  addStoredSetup(*db, kTeamWithSetups, 2, "4-4-2 offensiv", rt::Null);
  db->Execute("INSERT INTO TeamDefaultTactics (TeamID, SetupNo) VALUES (?, 2)", {kTeamWithSetups});
  // The standard line-up of the first team: its first eleven players, the keeper (its fourth) in goal.
  const std::vector<int> lineUp = {104, 101, 102, 103, 105, 106, 107, 108, 109, 110, 111};
  // Variant 1 is also what setup 2 gets, so the standard line-up has the same points as the setup
  // made the team's default above. The defensive table is written without player ids.
  addPositionRows(*db, "DefaultTeamSetup", "TeamID", {kTeamWithSetups}, true, 1, &lineUp);
  addPositionRows(*db, "DefaultTeamDefensiveSetup", "TeamID", {kTeamWithSetups}, false, 1);
  // Number 3 means variant 2, so the field players stand 0.08 further up. Eleven positions are
  // written here too, although the team has eight players.
  addStoredSetup(*db, kSmallTeam, 3, "Notelf", "Mit acht Mann");
  // Only the first two teams get an arena; the small team has none.
  for (const auto& [team, name, width, length] :
       {std::tuple{kTeamWithSetups, "Vastrel-Arena", 68, 105}, std::tuple{kTeamWithoutSetups, "Am Fulvanto-Bach", 65, 100}})
    db->Execute("INSERT INTO Arena (TeamID, Name, Width, Length, Shape, GroundType, EnergyLossOnBounce) "
                "VALUES (?, ?, ?, ?, 1, 0, 0.7)",
                {team, name, width, length});
  db->CommitTrans();
  return db;
}

}  // namespace demo

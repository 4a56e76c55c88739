#pragma once
// One player of a team: identity, shirt number, the physical values and skills the game stores for him,
// the values derived from them and six summary skills.

#include <cstdint>
#include <string>

#include "DatabaseKind.h"

namespace seq {
class Reader;
class Writer;
}  // namespace seq
namespace dao {
class Database;
}  // namespace dao
namespace tactics {
class Record;
}  // namespace tactics

class ClassPlayerFile {
 public:
  // Summary skills from 0 to 1, computed from the stored values on every read.
  float GoalieSkill() const;
  float OffensiveSkill() const;
  float MidfieldSkill() const;
  float DefensiveSkill() const;
  float TeamSkill() const;
  float Fitness() const;

  double ReasonSkill() const { return reasonSkill_; }
  double PlaymakingSkill() const { return playmakingSkill_; }
  double CoolnessSkill() const { return coolnessSkill_; }
  double ScoringSkill() const { return scoringSkill_; }
  double StoppingSkill() const { return stoppingSkill_; }
  double ReactionSkill() const { return reactionSkill_; }
  double TacklingSkill() const { return tacklingSkill_; }
  double RunWithBallSkill() const { return runWithBallSkill_; }
  double BallControlSkill() const { return ballControlSkill_; }

  // Writes store the value only; the derived values follow on the next load.
  float Freshness() const { return freshness_; }
  void Freshness(float vNewValue) { freshness_ = vNewValue; }
  float GoalShotSkill() const;  // kept in double precision; 6 when it does not fit a single
  void GoalShotSkill(float vNewValue) { goalShotSkill_ = vNewValue; }
  float ShotStrength() const { return shotStrength_; }
  void ShotStrength(float vNewValue) { shotStrength_ = vNewValue; }
  float PassingSkill() const;  // as GoalShotSkill
  void PassingSkill(float vNewValue) { passingSkill_ = vNewValue; }
  float PositionSkill() const { return positionSkill_; }
  void PositionSkill(float vNewValue) { positionSkill_ = vNewValue; }

  // The ID in its canonical decimal text ("05" and " 5" are stored as "5"); a text that is no whole
  // number is kept as given.
  const std::string& PlayerID() const { return playerID_; }
  void PlayerID(const std::string& vData);
  std::int32_t TeamID() const { return teamID_; }
  void TeamID(std::int32_t vData) { teamID_ = vData; }
  std::int16_t PlayerNumber() const { return playerNumber_; }
  void PlayerNumber(std::int16_t iPlayerNumber) { playerNumber_ = iPlayerNumber; }
  const std::string& PlayerName() const { return playerName_; }

  float BodyHeight() const { return bodyHeight_; }
  float BodyWeight() const { return bodyWeight_; }
  float BodyControlSkill() const { return bodyControlSkill_; }
  float BodyLegStrength() const { return bodyLegStrength_; }
  float BodyArmStrength() const { return bodyArmStrength_; }
  float BodyCondition() const { return bodyCondition_; }
  float MoveMaxSpeed() const { return moveMaxSpeed_; }
  float DribblingSkill() const { return dribblingSkill_; }
  float HeaderSkill() const { return headerSkill_; }
  float CatchingSkill() const { return catchingSkill_; }
  float ReflexSkill() const { return reflexSkill_; }
  float CombinationSkill() const { return combinationSkill_; }

  // Fills the player from his row of table Player; 2009 for a database of a kind the player cannot read.
  void LoadFromDB(const tactics::DatabaseKind& iDB, std::int32_t iPlayerID);

  // For the tactics model only.

  // Writes the player's values into his row; nothing happens for a database of another kind.
  void SaveToDB(const tactics::DatabaseKind& iDB) const;
  // Writes only the shirt number into his row, so that nothing the game changed there since the load is
  // overwritten; as SaveToDB otherwise.
  void saveShirtNumber(const tactics::DatabaseKind& iDB) const;
  // The two branches of LoadFromDB: 2001 when the row does not exist.
  void LoadFromLocalDB(dao::Database& iDB, std::int32_t iPlayerID);
  void LoadFromZolRec(const zol::clsZolConnection& iDB, std::int32_t iPlayerID);

  // Fills the player from a row of table Player, then derives; the fixed skills become 0.8.
  void ReadFromRec(const tactics::Record& iRec);
  // Writes the player's columns into a row being edited (neither ID, name nor country).
  void WriteToRec(tactics::Record& iRec) const;
  // One player line of a setup file; reading derives afterwards, which replaces the line's derived items.
  void ReadPlayerFromFile(seq::Reader& iFile);
  void WritePlayerToFile(seq::Writer& iFile) const;
  void CalcDerivedSkills();

 private:
  using RowWriter = void (ClassPlayerFile::*)(tactics::Record&) const;
  // Opens the player's row with the columns, fills it by `write` and updates it: 2009 from `source` when the
  // row does not exist, 13 before anything is sent when the ID is no number.
  void saveRow(const tactics::DatabaseKind& iDB, const char* columns, RowWriter write, const char* source) const;
  // The remote branch of saveRow, for the player's ID as a number.
  void saveZolRow(const zol::clsZolConnection& iDB, std::int32_t iPlayerID, const char* columns, RowWriter write,
                  const char* source) const;
  void writeShirtNumber(tactics::Record& iRec) const;

  std::string playerID_;
  std::string playerName_;
  std::int32_t teamID_ = 0;
  std::int32_t countryID_ = 0;
  std::int16_t playerNumber_ = 0;
  double extraValue_ = 0;  // carried from a setup file's player line to the next one written
  double ballControlSkill_ = 0;
  double goalShotSkill_ = 0;
  double passingSkill_ = 0;
  float bodyHeight_ = 0;
  float bodyWeight_ = 0;
  float bodyControlSkill_ = 0;
  float bodyLegStrength_ = 0;
  float bodyArmStrength_ = 0;
  float bodyCondition_ = 0;
  float moveMaxSpeed_ = 0;
  float dribblingSkill_ = 0;
  float tacklingSkill_ = 0;
  float headerSkill_ = 0;
  float catchingSkill_ = 0;
  float reflexSkill_ = 0;
  float freshness_ = 0;
  float positionSkill_ = 0;
  float combinationSkill_ = 0;
  // Derived by CalcDerivedSkills.
  float shotStrength_ = 0;
  float stoppingSkill_ = 0;
  float runWithBallSkill_ = 0;
  float shotRange_ = 0;
  float passRange_ = 0;
  // Fixed: 0.8 for a player read from the database.
  float reactionSkill_ = 0;
  float scoringSkill_ = 0;
  float coolnessSkill_ = 0;
  float playmakingSkill_ = 0;
  float reasonSkill_ = 0;
};

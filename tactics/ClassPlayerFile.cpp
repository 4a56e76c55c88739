/*
 * Turns stored player values into derived and summary skills, and moves them between database
 * rows, setup file lines and the object. Both readers first fill the base values and then call
 * CalcDerivedSkills, whose shot and pass ranges feed the summary skills. The summaries are
 * computed on request, so they see a changed base value at once, while the derived values keep
 * their old state until the next derivation. The file reader and writer share one fixed item
 * order.
 */
#include "ClassPlayerFile.h"

#include <algorithm>
#include <cmath>

#include "Record.h"
#include "SeqReader.h"
#include "SeqWriter.h"
#include "runtime/Convert.h"

namespace {

constexpr float kFixedSkill = 0.8f;

bool isDigits(std::string_view t) {
  // An empty text counts as no number, so a lone sign or blanks leave the ID unchanged.
  return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "05", " 5" and "+5" become "5", "-0" becomes "0"; a text that is no whole number stays as it is.
std::string canonicalID(const std::string& id) {
  std::string_view t = rt::trimBlanks(id);
  const bool negative = !t.empty() && t.front() == '-';
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  if (!isDigits(t)) return id;
  // With nothing but zeros find_first_not_of returns npos, and min limits that to the length, so
  // "000" becomes empty and then "0".
  t.remove_prefix(std::min(t.find_first_not_of('0'), t.size()));
  if (t.empty()) return "0";
  // The sign is put back only after the zero case has returned, so "-007" gives "-7" but "-0"
  // gives "0".
  return (negative ? "-" : "") + std::string(t);
}

// Lets a null name column count as empty text.
std::string textOrEmpty(const rt::Variant& v) { return v.isNull() ? std::string() : v.toString(); }

}  // namespace

void ClassPlayerFile::PlayerID(const std::string& vData) { playerID_ = canonicalID(vData); }

float ClassPlayerFile::GoalShotSkill() const { return rt::toSingle(goalShotSkill_); }

float ClassPlayerFile::PassingSkill() const { return rt::toSingle(passingSkill_); }

// The weights 1 + 1 + 1 + 1 + 4 + 4 add up to the divisor 12, so catching and reflexes make up two
// thirds. A height of 2.0 counts as 0.8; with all other values at 0.5 the result is (0.8 + 1.5 + 2
// + 2) / 12 = 0.525.
float ClassPlayerFile::GoalieSkill() const {
  return rt::toSingle((bodyHeight_ / 2.5 + bodyLegStrength_ + bodyArmStrength_ + bodyControlSkill_ +
                       4.0 * catchingSkill_ + 4.0 * reflexSkill_) /
                      12);
}

float ClassPlayerFile::OffensiveSkill() const {
  // Dividing by 50 brings the range near the scale of the skills: with all inputs at 1 the derived
  // shot range is 45, which counts as 0.9.
  return rt::toSingle((headerSkill_ + goalShotSkill_ + shotRange_ / 50.0) / 3);
}

float ClassPlayerFile::MidfieldSkill() const {
  return rt::toSingle(
      (tacklingSkill_ + passingSkill_ + ballControlSkill_ + passRange_ / 50.0 + combinationSkill_) / 5);
}

float ClassPlayerFile::DefensiveSkill() const {
  return rt::toSingle((tacklingSkill_ + passingSkill_ + ballControlSkill_) / 3);
}

float ClassPlayerFile::TeamSkill() const {
  return rt::toSingle((passRange_ / 50.0 + passingSkill_ + combinationSkill_) / 3);
}

// The cast makes the sum run in double precision, so it is rounded to single only once, at the
// end.
float ClassPlayerFile::Fitness() const { return rt::toSingle((static_cast<double>(freshness_) + bodyCondition_) / 2); }

void ClassPlayerFile::CalcDerivedSkills() {
  // Shot strength comes first because both ranges below use it. Ball control 0.1 and leg strength
  // 0.6 give sqrt(0.3 / 1.2) * 1.6 / 2 = 0.4; a goal shot skill of 0.5 then gives a range of 35 *
  // 0.4 = 14, and a passing skill of 0.4 gives 10 * 0.4 + 20 = 24.
  shotStrength_ = rt::toSingle(std::sqrt((ballControlSkill_ + 0.2) / 1.2) * (bodyLegStrength_ + 1.0) / 2);
  // Kept in double so that the square root for running with the ball starts from the unrounded
  // value.
  const double stopping = (2 * ballControlSkill_ + bodyControlSkill_) / 3;
  stoppingSkill_ = rt::toSingle(stopping);
  shotRange_ = rt::toSingle((20 * goalShotSkill_ + 25) * shotStrength_);
  passRange_ = rt::toSingle(25 * passingSkill_ * shotStrength_ + 20);
  runWithBallSkill_ = rt::toSingle(std::sqrt(stopping));
}

void ClassPlayerFile::ReadFromRec(const tactics::Record& iRec) {
  playerName_ = textOrEmpty(iRec.value("FirstName")) + " " + textOrEmpty(iRec.value("LastName"));
  // Goes through the setter so that the ID is stored in its canonical form.
  PlayerID(iRec.value("PlayerID").toString());
  teamID_ = iRec.value("TeamID").toInt32();
  countryID_ = iRec.value("CountryID").toInt32();
  playerNumber_ = iRec.value("ShirtNumber").toInt16();
  bodyHeight_ = iRec.value("Height").toSingle();
  bodyWeight_ = iRec.value("Weight").toSingle();
  bodyControlSkill_ = iRec.value("BodyControl").toSingle();
  bodyLegStrength_ = iRec.value("LegStrength").toSingle();
  bodyArmStrength_ = iRec.value("ArmStrength").toSingle();
  bodyCondition_ = iRec.value("PhysCondition").toSingle();
  moveMaxSpeed_ = iRec.value("Speed").toSingle();
  ballControlSkill_ = iRec.value("BallControlSkill").toDouble();
  passingSkill_ = iRec.value("PassingSkill").toDouble();
  goalShotSkill_ = iRec.value("GoalShotSkill").toDouble();
  dribblingSkill_ = iRec.value("DribblingSkill").toSingle();
  tacklingSkill_ = iRec.value("TacklingSkill").toSingle();
  headerSkill_ = iRec.value("HeaderSkill").toSingle();
  catchingSkill_ = iRec.value("BallCatchingSkill").toSingle();
  reflexSkill_ = iRec.value("ReflexSkill").toSingle();
  freshness_ = iRec.value("Freshness").toSingle();
  positionSkill_ = iRec.value("PositionSkill").toSingle();
  combinationSkill_ = iRec.value("CombinationSkill").toSingle();
  // Needs the base values above. Shot strength and stopping skill are recomputed here rather than
  // taken from the row, although WriteToRec stores both.
  CalcDerivedSkills();
  reactionSkill_ = scoringSkill_ = coolnessSkill_ = playmakingSkill_ = reasonSkill_ = kFixedSkill;
}

void ClassPlayerFile::WriteToRec(tactics::Record& iRec) const {
  iRec.value("TeamID", teamID_);
  iRec.value("ShirtNumber", playerNumber_);
  iRec.value("Speed", moveMaxSpeed_);
  iRec.value("Height", bodyHeight_);
  iRec.value("Weight", bodyWeight_);
  iRec.value("LegStrength", bodyLegStrength_);
  iRec.value("ArmStrength", bodyArmStrength_);
  iRec.value("BodyControl", bodyControlSkill_);
  iRec.value("PhysCondition", bodyCondition_);
  iRec.value("Freshness", freshness_);
  iRec.value("BallControlSkill", ballControlSkill_);
  iRec.value("PassingSkill", passingSkill_);
  iRec.value("GoalShotSkill", goalShotSkill_);
  iRec.value("DribblingSkill", dribblingSkill_);
  iRec.value("TacklingSkill", tacklingSkill_);
  iRec.value("HeaderSkill", headerSkill_);
  iRec.value("CombinationSkill", combinationSkill_);
  iRec.value("BallCatchingSkill", catchingSkill_);
  iRec.value("ReflexSkill", reflexSkill_);
  iRec.value("ShotStrength", shotStrength_);
  iRec.value("PositionSkill", positionSkill_);
  iRec.value("StoppingSkill", stoppingSkill_);
}

// The items carry no names, so this order must match WritePlayerToFile item by item; a change in
// one needs the same change in the other. Team, country, top speed and the fixed skills are not in
// the line and keep the values the object already had.
void ClassPlayerFile::ReadPlayerFromFile(seq::Reader& iFile) {
  PlayerID(iFile.readText());
  playerName_ = iFile.readText();
  playerNumber_ = iFile.readInt16();
  extraValue_ = iFile.readDouble();
  // The pointer list sets the reading order, which differs from the order of the fields in the
  // class.
  for (float* v : {&bodyHeight_, &bodyWeight_, &bodyLegStrength_, &bodyArmStrength_, &bodyControlSkill_,
                   &bodyCondition_, &freshness_})
    *v = iFile.readSingle();
  for (double* v : {&ballControlSkill_, &passingSkill_, &goalShotSkill_}) *v = iFile.readDouble();
  // Shot strength and stopping skill are read although they are recomputed below, because skipping
  // them would shift the items that follow.
  for (float* v : {&dribblingSkill_, &tacklingSkill_, &headerSkill_, &combinationSkill_, &catchingSkill_,
                   &reflexSkill_, &shotStrength_, &positionSkill_, &stoppingSkill_})
    *v = iFile.readSingle();
  CalcDerivedSkills();
}

void ClassPlayerFile::WritePlayerToFile(seq::Writer& iFile) const {
  iFile.write({playerID_, playerName_, playerNumber_, extraValue_, bodyHeight_, bodyWeight_, bodyLegStrength_,
               bodyArmStrength_, bodyControlSkill_, bodyCondition_, freshness_, ballControlSkill_, passingSkill_,
               goalShotSkill_, dribblingSkill_, tacklingSkill_, headerSkill_, combinationSkill_, catchingSkill_,
               reflexSkill_, shotStrength_, positionSkill_, stoppingSkill_});
}

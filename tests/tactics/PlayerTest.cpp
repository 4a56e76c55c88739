#include <gtest/gtest.h>

#include <functional>

#include "ClassPlayerFile.h"
#include "MapRecord.h"
#include "SeqReader.h"
#include "SeqWriter.h"
#include "TacticsTestSupport.h"
#include "TempDir.h"

using tactics_test::errorOf;
using tactics_test::MapRecord;
using tactics_test::playerRow;

namespace {

MapRecord mixedRow() {
  MapRecord row = playerRow(0, 1.8);
  const std::pair<const char*, float> singles[] = {
      {"Weight", 75},         {"BodyControl", 0.6f},    {"LegStrength", 0.7f},    {"ArmStrength", 0.4f},
      {"PhysCondition", 0.9f}, {"Speed", 0.5f},          {"DribblingSkill", 0.2f}, {"TacklingSkill", 0.5f},
      {"HeaderSkill", 0.7f},  {"BallCatchingSkill", 0.1f}, {"ReflexSkill", 0.3f}, {"Freshness", 0.6f},
      {"PositionSkill", 0.4f}, {"CombinationSkill", 0.9f}};
  for (const auto& [c, v] : singles) row.fields[c] = v;
  row.fields["BallControlSkill"] = 0.8;
  row.fields["PassingSkill"] = 0.3;
  row.fields["GoalShotSkill"] = 0.6;
  return row;
}

TEST(ClassPlayerFile, DerivedAndSummarySkills) {
  struct Row {
    const char* name;
    MapRecord row;
    double shotStrength, stopping, runWithBall;
    double goalie, offensive, midfield, defensive, team, fitness;
  };
  const Row rows[] = {
      {"all 0", playerRow(0, 0), 0.2041241, 0, 0, 0, 0.0340207, 0.08, 0, 0.1333333, 0},
      {"all 1", playerRow(1, 2.5), 1, 1, 1, 1, 0.9666667, 0.98, 1, 0.9666667, 1},
      {"all 0.5", playerRow(0.5, 0.5), 0.5728219, 0.5, 0.7071068, 0.475, 0.4669920, 0.5086411, 0.5, 0.5144019,
       0.5},
      {"mixed", mixedRow(), 0.7759403, 0.7333333, 0.8563489, 0.335, 0.6247320, 0.6032782, 0.5333334, 0.5721303,
       0.75},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClassPlayerFile p;
    p.ReadFromRec(r.row);
    EXPECT_NEAR(p.ShotStrength(), r.shotStrength, 1e-6);
    EXPECT_NEAR(p.StoppingSkill(), r.stopping, 1e-6);
    EXPECT_NEAR(p.RunWithBallSkill(), r.runWithBall, 1e-6);
    EXPECT_NEAR(p.GoalieSkill(), r.goalie, 1e-6);
    EXPECT_NEAR(p.OffensiveSkill(), r.offensive, 1e-6);
    EXPECT_NEAR(p.MidfieldSkill(), r.midfield, 1e-6);
    EXPECT_NEAR(p.DefensiveSkill(), r.defensive, 1e-6);
    EXPECT_NEAR(p.TeamSkill(), r.team, 1e-6);
    EXPECT_NEAR(p.Fitness(), r.fitness, 1e-6);
  }
}

TEST(ClassPlayerFile, ReadFromRec) {
  MapRecord row = playerRow(0.5, 1.8);
  row.fields["FirstName"] = rt::Null;
  row.fields["ShotStrength"] = 0.99f;  // derived columns are never read
  row.fields["StoppingSkill"] = 0.99f;
  row.fields["ShirtNumber"] = 6.5;  // rounded half to even
  ClassPlayerFile p;
  p.ReadFromRec(row);
  EXPECT_EQ(p.PlayerName(), " Walter");
  EXPECT_EQ(p.PlayerID(), "4711");
  EXPECT_EQ(p.TeamID(), 12);
  EXPECT_EQ(p.PlayerNumber(), 6);
  EXPECT_FLOAT_EQ(p.BodyHeight(), 1.8f);
  EXPECT_NEAR(p.ShotStrength(), 0.5728219, 1e-6);
  EXPECT_EQ(p.StoppingSkill(), 0.5);
  for (double fixed : {p.ReasonSkill(), p.PlaymakingSkill(), p.CoolnessSkill(), p.ScoringSkill(), p.ReactionSkill()})
    EXPECT_EQ(fixed, static_cast<double>(0.8f));
}

TEST(ClassPlayerFile, ReadFromRecFailures) {
  struct Row {
    const char* name;
    std::function<void(MapRecord&)> spoil;
    std::int32_t error;
  };
  const Row rows[] = {
      {"Null in a numeric column", [](MapRecord& r) { r.fields["Height"] = rt::Null; }, rt::err::InvalidUseOfNull},
      {"Null ID", [](MapRecord& r) { r.fields["PlayerID"] = rt::Null; }, rt::err::InvalidUseOfNull},
      {"missing column", [](MapRecord& r) { r.fields.erase("CountryID"); }, 3265},
      {"shirt number too large", [](MapRecord& r) { r.fields["ShirtNumber"] = std::int32_t{40000}; },
       rt::err::Overflow},
      {"text that is no number", [](MapRecord& r) { r.fields["Speed"] = "schnell"; }, rt::err::TypeMismatch},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    MapRecord row = playerRow(0.5, 1.8);
    r.spoil(row);
    ClassPlayerFile p;
    EXPECT_EQ(errorOf([&] { p.ReadFromRec(row); }), r.error);
  }
}

TEST(ClassPlayerFile, WriteToRecWritesTheDerivedValues) {
  MapRecord source = playerRow(0.5, 1.8);
  source.fields["TeamID"] = std::int32_t{3};
  ClassPlayerFile p;
  p.ReadFromRec(source);
  p.PlayerNumber(23);
  MapRecord target = playerRow(0, 0);
  p.WriteToRec(target);
  const std::vector<std::string> order = {
      "TeamID",       "ShirtNumber",    "Speed",          "Height",        "Weight",           "LegStrength",
      "ArmStrength",  "BodyControl",    "PhysCondition",  "Freshness",     "BallControlSkill", "PassingSkill",
      "GoalShotSkill", "DribblingSkill", "TacklingSkill", "HeaderSkill",   "CombinationSkill", "BallCatchingSkill",
      "ReflexSkill",  "ShotStrength",   "PositionSkill",  "StoppingSkill"};
  EXPECT_EQ(target.written, order);
  EXPECT_EQ(target.fields["TeamID"], rt::Variant(std::int32_t{3}));
  EXPECT_EQ(target.fields["ShirtNumber"], rt::Variant(std::int16_t{23}));
  EXPECT_EQ(target.fields["Height"], rt::Variant(1.8f));
  EXPECT_EQ(target.fields["PassingSkill"], rt::Variant(0.5));
  EXPECT_EQ(target.fields["ShotStrength"], rt::Variant(p.ShotStrength()));
  EXPECT_EQ(target.fields["StoppingSkill"], rt::Variant(0.5f));
  EXPECT_EQ(target.fields["PlayerID"], rt::Variant(std::int32_t{4711}));  // unchanged: never written
}

TEST(ClassPlayerFile, PlayerIDIsKeptInCanonicalText) {
  const std::pair<const char*, const char*> rows[] = {
      {"5", "5"},   {"05", "5"},  {" 5 ", "5"},  {"+5", "5"},       {"-0", "0"},    {"000", "0"},
      {"-07", "-7"}, {"-1", "-1"}, {"4711", "4711"}, {"abc", "abc"}, {"4.5", "4.5"}, {"", ""},
  };
  for (const auto& [given, stored] : rows) {
    SCOPED_TRACE(given);
    ClassPlayerFile p;
    p.PlayerID(given);
    EXPECT_EQ(p.PlayerID(), stored);
  }
}

TEST(ClassPlayerFile, BaseWritesLeaveTheDerivedValues) {
  ClassPlayerFile p;
  p.ReadFromRec(playerRow(0.5, 1.8));
  const float team = p.TeamSkill();
  p.PassingSkill(1);
  EXPECT_NEAR(p.DefensiveSkill(), 2.0 / 3, 1e-6);
  // Only the PassingSkill term of TeamSkill moves; the pass range keeps its value until the next load.
  EXPECT_NEAR(p.TeamSkill(), team + 0.5 / 3, 1e-6);
}

TEST(ClassPlayerFile, FileLineRoundTrip) {
  testing_support::TempDir dir;
  const std::string path = dir.file("player.txt");
  ClassPlayerFile original;
  original.ReadFromRec(mixedRow());
  {
    seq::Writer out(path);
    original.WritePlayerToFile(out);
    out.close();
  }
  EXPECT_EQ(testing_support::readBytes(path).substr(0, 22), "\"4711\",\"Fritz Walter\",");
  seq::Reader in(path);
  ClassPlayerFile read;
  read.ReadPlayerFromFile(in);
  EXPECT_TRUE(in.atEnd());
  EXPECT_EQ(read.PlayerID(), "4711");
  EXPECT_EQ(read.PlayerName(), "Fritz Walter");
  EXPECT_EQ(read.PlayerNumber(), 7);
  EXPECT_EQ(read.TeamID(), 0);  // not in the line
  EXPECT_EQ(read.MoveMaxSpeed(), 0);
  EXPECT_EQ(read.ReasonSkill(), 0);  // fixed skills come only with a database row
  for (auto skill : {&ClassPlayerFile::GoalieSkill, &ClassPlayerFile::OffensiveSkill, &ClassPlayerFile::MidfieldSkill,
                     &ClassPlayerFile::DefensiveSkill, &ClassPlayerFile::TeamSkill, &ClassPlayerFile::Fitness})
    EXPECT_EQ((read.*skill)(), (original.*skill)());
}

TEST(ClassPlayerFile, FileLineDerivedItemsAreRecomputed) {
  testing_support::TempDir dir;
  const std::string path = dir.file("player.txt");
  // ID, name, number, extra value, 7 body values, 3 doubles, 6 skills, ShotStrength 9, PositionSkill, StoppingSkill 9.
  testing_support::writeBytes(path, "\"0042\",\"A B\",3,1.5,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,9,0,9\r\n");
  seq::Reader in(path);
  ClassPlayerFile p;
  p.ReadPlayerFromFile(in);
  EXPECT_EQ(p.PlayerID(), "42");
  EXPECT_NEAR(p.ShotStrength(), 0.2041241, 1e-6);
  EXPECT_EQ(p.StoppingSkill(), 0);
}

}  // namespace

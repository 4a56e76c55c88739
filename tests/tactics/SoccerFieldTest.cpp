/*
 * Checks the arena's size, its two goals and its exchange with the Arena table. The goals are
 * derived from the size, in the middle of the two short sides, and are placed anew whenever a size
 * is set or a row has loaded. The database tests insert rows through the fixture and compare what
 * the object holds after a load, a refusal or a failure part way.
 */
#include <gtest/gtest.h>

#include "ClassSoccerField.h"
#include "ErrorOf.h"
#include "LocalDbFixture.h"
#include "runtime/Error.h"

namespace {

using testing_support::errorFrom;
using testing_support::errorOf;

// The height is checked with the rest, since goals placed from the size lie on the ground.
void expectPoint(const ClassCoordinates& p, double x, double y) {
  EXPECT_DOUBLE_EQ(p.x(), x);
  EXPECT_DOUBLE_EQ(p.y(), y);
  EXPECT_DOUBLE_EQ(p.Z(), 0);
}

TEST(ClassSoccerField, NewArenaHasTheDefaultSizeAndGoals) {
  ClassSoccerField f;
  EXPECT_EQ(f.ArenaID(), -1);
  EXPECT_EQ(f.Name(), "Standard");
  EXPECT_EQ(f.FieldWidth(), 70);
  EXPECT_EQ(f.FieldLength(), 90);
  // The float literal is needed: 0.7 as a double is a different value and would not compare equal.
  EXPECT_EQ(f.EnergyLossOnBounce(), 0.7f);
  // Goal 0 lies at x = 0 and goal 1 at x = length; y is half the width, 70 / 2 = 35.
  expectPoint(f.GoalCoord(0), 0, 35);
  expectPoint(f.GoalCoord(1), 90, 35);
}

TEST(ClassSoccerField, SizeChangesPlaceTheGoalsAnew) {
  ClassSoccerField f;
  f.FieldWidth(45);
  expectPoint(f.GoalCoord(0), 0, 22.5);
  expectPoint(f.GoalCoord(1), 90, 22.5);
  f.FieldLength(120);
  expectPoint(f.GoalCoord(1), 120, 22.5);
  f.GoalCoord(0).SetCoordinates(1, 2, 3);  // the live goal
  EXPECT_DOUBLE_EQ(f.GoalCoord(0).Z(), 3);
  // Setting the width it already has still places the goals, which overwrites the point 1, 2, 3
  // set by hand.
  f.FieldWidth(45);
  expectPoint(f.GoalCoord(0), 0, 22.5);
}

TEST(ClassSoccerField, OnlyTwoGoals) {
  ClassSoccerField f;
  for (std::int16_t bad : {std::int16_t{2}, std::int16_t{-1}}) {
    const rt::Error e = errorFrom([&] { f.GoalCoord(bad); });
    EXPECT_EQ(e.number(), 2009);
    EXPECT_EQ(e.source(), "property GoalCoord");
    EXPECT_EQ(e.description(), "Invalid index (must be 0 or 1)");
  }
}

class ArenaTable : public tactics_test::LocalDbTest {
 protected:
  // The name is a Variant so that a test can store Null. The bounce loss of 0.5 differs from the
  // 0.7 of a new arena, so a loaded value can be told from the default.
  void add(int arena, int team, const rt::Variant& name, int width, int length) {
    db->Execute("INSERT INTO Arena (ArenaID, TeamID, Name, Width, Length, Shape, GroundType, EnergyLossOnBounce) "
                "VALUES (?, ?, ?, ?, ?, 1, 0, 0.5)",
                {arena, team, name, width, length});
  }
};

TEST_F(ArenaTable, LoadsByTeamOrByNumber) {
  add(5, 7, "Waldstadion", 68, 105);
  add(6, 3, "Am Bieberer Berg", 66, 100);
  ClassSoccerField f;
  f.LoadFromDB(*db, 5);
  EXPECT_EQ(f.ArenaID(), 5);
  EXPECT_EQ(f.Name(), "Waldstadion");
  EXPECT_EQ(f.FieldWidth(), 68);
  EXPECT_EQ(f.FieldLength(), 105);
  EXPECT_EQ(f.EnergyLossOnBounce(), 0.5f);
  // x is the loaded length and y half the loaded width, 68 / 2 = 34, so the goals follow the row.
  expectPoint(f.GoalCoord(1), 105, 34);
  f.LoadFromDB(*db, 5, 3);  // the team wins over the number
  EXPECT_EQ(f.ArenaID(), 6);
  expectPoint(f.GoalCoord(0), 0, 33);
}

TEST_F(ArenaTable, MissingArenaIsRefusedWithTheNumberAsked) {
  struct Row {
    const char* name;
    int arena, team;
    const char* description;
  };
  // In the last row arena 5 exists but belongs to team 7: a team without an arena is refused, with
  // no fallback to the number.
  const Row rows[] = {{"both left out", -1, -1, "The ArenaID -1 could not be loaded from the database."},
                      {"unknown number", 12, -1, "The ArenaID 12 could not be loaded from the database."},
                      {"team without arena", 5, 9, "No arena exists for TeamID=9."}};
  add(5, 7, "Waldstadion", 68, 105);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClassSoccerField f;
    const rt::Error e = errorFrom([&] { f.LoadFromDB(*db, row.arena, row.team); });
    EXPECT_EQ(e.number(), 2009);
    EXPECT_EQ(e.source(), "method ClassSoccerField.LoadFromDB");
    EXPECT_EQ(e.description(), row.description);
    EXPECT_EQ(f.ArenaID(), -1);
  }
}

TEST_F(ArenaTable, ARowThatFailsPartWayKeepsTheGoals) {
  // The Null name stops the load after the ID and before the goals are placed, so they still fit
  // the default 90 x 70.
  add(5, 7, rt::Null, 68, 105);
  add(6, 8, "Riesig", 40000, 105);
  ClassSoccerField f;
  EXPECT_EQ(errorOf([&] { f.LoadFromDB(*db, 5); }), rt::err::InvalidUseOfNull);
  EXPECT_EQ(f.ArenaID(), 5);  // read before the Null
  EXPECT_EQ(f.Name(), "Standard");
  expectPoint(f.GoalCoord(1), 90, 35);
  // The width of 40000 does not stop the load; the overflow comes when FieldWidth is read, and the
  // length stays readable.
  f.LoadFromDB(*db, 6);
  EXPECT_EQ(errorOf([&] { f.FieldWidth(); }), rt::err::Overflow);
  EXPECT_EQ(f.FieldLength(), 105);
}

TEST_F(ArenaTable, CreateOnDBAddsTheDefaultArenaWithTheNameUnchanged) {
  ClassSoccerField f;
  // The name holds both kinds of quotes and a whole SQL statement, so it comes back unchanged only
  // if it is handed over as data.
  const std::string name = "Zum 'Alten' Platz\"; DROP TABLE Arena; --";
  f.CreateOnDB(*db, 4, name);
  EXPECT_EQ(f.Name(), name);
  EXPECT_EQ(f.FieldWidth(), 70);
  EXPECT_EQ(f.FieldLength(), 90);
  EXPECT_EQ(f.EnergyLossOnBounce(), 0.7f);
  EXPECT_GT(f.ArenaID(), 0);
  // The row is read past the class, so the stored values are checked and not the object's own.
  auto rs = db->OpenRecordset("SELECT * FROM Arena WHERE TeamID = 4", {}, dao::dbOpenSnapshot);
  EXPECT_EQ(rs->Fields("Shape").Value().toInt32(), 1);
  EXPECT_EQ(rs->Fields("GroundType").Value().toInt32(), 0);
  EXPECT_EQ(rs->Fields("Name").Value().toString(), name);
}

TEST_F(ArenaTable, CreateOnDBNamesItselfInTheErrorsItPasses) {
  add(5, 4, "Erste", 68, 105);
  // Without the table the database call fails. The number and the table's name in the text are
  // passed on, while the source becomes the method.
  db->Execute("DROP TABLE Arena");
  ClassSoccerField f;
  const rt::Error e = errorFrom([&] { f.CreateOnDB(*db, 4, "Zweite"); });
  EXPECT_EQ(e.number(), 3000);
  EXPECT_EQ(e.source(), "method ClassSoccerField.CreateOnDB");
  EXPECT_NE(e.description().find("Arena"), std::string::npos) << e.description();
}

}  // namespace

/*
 * Exercises a tactical setup held in memory: an offensive and a defensive side, each with one
 * point per player position and ball cell, where cells form a grid of 7 columns by 5 rows keyed
 * "column#row". Many tests start from initDistinct, which gives every side, position and cell a
 * value of its own, make one edit, and then let changedPoints list what differs. A write to the
 * wrong cell therefore shows up just as a missing write does. Where a test runs a table of cases,
 * each case builds a new setup, so no case depends on the ones before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "ClassTacticalSetup.h"
#include "TacticsTestSupport.h"

using tactics::cellKey;
using tactics::MirrorSettings;
using tactics::PosCollection;
using tactics::PosToCopyCollection;
using tactics_test::distinctPoint;
using tactics_test::errorOf;
using tactics_test::initDistinct;
using tactics_test::pointOf;

namespace {

// Z defaults to 0, so a call that leaves it out also checks that no height was stored. The
// comparison allows for rounding, which lets callers pass computed values such as 1.0 / 7.
void expectPoint(const ClassCoordinates& p, double x, double y, double Z = 0) {
  EXPECT_DOUBLE_EQ(p.x(), x);
  EXPECT_DOUBLE_EQ(p.y(), y);
  EXPECT_DOUBLE_EQ(p.Z(), Z);
}

// Every point of the setup that differs from its distinct value, as "side position cell".
std::vector<std::string> changedPoints(const ClassTacticalSetup& setup) {
  // Entries come out with the offensive side first and positions in numeric order. That is not
  // text order, so callers sort this list and their expected one before comparing them.
  std::vector<std::string> out;
  for (bool own : {true, false})
    for (int i = 1; i <= 11; ++i)
      for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 5; ++r) {
          const ClassCoordinates expected = distinctPoint(i, c, r, own);
          if (!pointOf(setup, own, i, cellKey(c, r)).Equals(expected))
            out.push_back(std::string(own ? "off " : "def ") + std::to_string(i) + " " + cellKey(c, r));
        }
  return out;
}

// The keys are "p1", "p2" and so on, never the position keys "1", "2", so a paste can only match
// points to positions by their place in the collection. Point i has x + i / 100, e.g. 0.34 for
// position 4. Z is 9, and the tests expect 0 after a paste, because a paste takes over x and y
// only.
PosCollection points(int n, double x = 0.3, double y = 0.4) {
  PosCollection pc;
  for (int i = 1; i <= n; ++i) pc.add(std::make_shared<ClassCoordinates>(x + i / 100.0, y, 9), "p" + std::to_string(i));
  return pc;
}

TEST(ClassTacticalSetup, NewObject) {
  ClassTacticalSetup setup;
  EXPECT_EQ(setup.AllowedPlayers(), 11);
  EXPECT_EQ(setup.KickOffPlayerIndex(0), 5);
  EXPECT_EQ(setup.KickOffPlayerIndex(1), 8);
  EXPECT_EQ(setup.CornerPlayerIndex(0), 5);
  EXPECT_EQ(setup.CornerPlayerIndex(1), 8);
  EXPECT_EQ(setup.SetupNo(), 0);
  EXPECT_EQ(setup.MaxPassLength(), 0);
  EXPECT_EQ(setup.MaxShootingDistance(), 0);
  EXPECT_FALSE(setup.Changed());
  EXPECT_FALSE(setup.OffCoords());
  EXPECT_FALSE(setup.BallGridHandler());
  // The ball position needs named variables because the call can write a corrected position back
  // into them.
  double x = 0.5, y = 0.5;
  EXPECT_EQ(errorOf([&] { setup.GetPlayerPositionsByBallPos(x, y, true); }), rt::err::ObjectNotSet);
}

TEST(ClassTacticalSetup, InitSetupBuildsTheDefaultFormation) {
  ClassTacticalSetup setup;
  // With all three collections null, the setup builds its own default formation and ball grid.
  setup.InitSetup(nullptr, nullptr, nullptr, "Neu", "Beschreibung", 11);
  // A number of -1 stands for a setup that has not been stored yet; a plain new object has 0
  // instead.
  EXPECT_EQ(setup.SetupNo(), -1);
  EXPECT_EQ(setup.Name(), "Neu");
  EXPECT_EQ(setup.MaxShootingDistance(), 25);
  EXPECT_EQ(setup.MaxPassLength(), 35);
  EXPECT_TRUE(setup.Changed());
  ASSERT_TRUE(setup.BallGridHandler());
  for (const auto* side : {setup.OffCoords().get(), setup.DefCoords().get()}) {
    ASSERT_EQ(side->count(), 11);
    // 7 columns times 5 rows give 35 cells for each position.
    for (const auto& cells : *side) EXPECT_EQ(cells.count(), 35);
  }
  expectPoint(pointOf(setup, true, 1, "6#4"), 0.01, 0.5);
  expectPoint(pointOf(setup, false, 4, "0#0"), 1.0 / 7, 0.6);
  expectPoint(pointOf(setup, true, 8, "3#2"), 0.5, 0.6);
  expectPoint(pointOf(setup, false, 11, "2#1"), 5.0 / 7, 2.0 / 3);
  // Each cell and side has its own point.
  EXPECT_NE(setup.OffCoords()->item("1").item("0#0"), setup.OffCoords()->item("1").item("0#1"));
  // These compare pointers, not coordinates. If two cells or sides shared a point, an edit to one
  // would silently move the other.
  EXPECT_NE(setup.OffCoords()->item("1").item("0#0"), setup.DefCoords()->item("1").item("0#0"));
  // 40000 is above 32767, the top of the signed 16-bit range. The call fails before the player
  // count is replaced, so the 11 from the first call remains.
  EXPECT_EQ(errorOf([&] { setup.InitSetup(nullptr, nullptr, nullptr, "", "", 40000); }), rt::err::Overflow);
  EXPECT_EQ(setup.AllowedPlayers(), 11);
}

TEST(ClassTacticalSetup, InitSetupTakesGivenCollections) {
  auto off = std::make_shared<tactics::PositionCollection>();
  auto grid = std::make_shared<ClassBallGridHandler>();
  ClassTacticalSetup setup;
  // Given an offensive side and a grid, the setup stores those same objects and builds no
  // defaults: the missing defensive side stays null and the pass length stays 0 instead of
  // becoming 35.
  setup.InitSetup(off, nullptr, grid, "", "", 3);
  EXPECT_EQ(setup.OffCoords(), off);
  EXPECT_FALSE(setup.DefCoords());
  EXPECT_EQ(setup.BallGridHandler(), grid);
  EXPECT_EQ(setup.AllowedPlayers(), 3);
  EXPECT_EQ(setup.MaxPassLength(), 0);
}

TEST(ClassTacticalSetup, ChangeFlagOfTheWrites) {
  struct Row {
    const char* name;
    std::function<void(ClassTacticalSetup&)> edit;
    bool changed;
  };
  // The property setters raise the flag only when the new value differs, and names are compared
  // with regard to case. The paste raises it even when there is nothing to paste, while
  // SetCellPosition moves a point without raising it.
  const Row rows[] = {
      {"same name", [](auto& s) { s.Name("Test"); }, false},
      {"name in other case", [](auto& s) { s.Name("TEST"); }, true},
      {"same description", [](auto& s) { s.Description(""); }, false},
      {"other description", [](auto& s) { s.Description("x"); }, true},
      {"same kick-off taker", [](auto& s) { s.KickOffPlayerIndex(1, 8); }, false},
      {"other kick-off taker", [](auto& s) { s.KickOffPlayerIndex(1, 9); }, true},
      {"same corner taker", [](auto& s) { s.CornerPlayerIndex(0, 5); }, false},
      {"other corner taker", [](auto& s) { s.CornerPlayerIndex(0, 11); }, true},
      {"same pass length", [](auto& s) { s.MaxPassLength(35); }, false},
      {"other pass length", [](auto& s) { s.MaxPassLength(36); }, true},
      {"same shot distance", [](auto& s) { s.MaxShootingDistance(25); }, false},
      {"other shot distance", [](auto& s) { s.MaxShootingDistance(0); }, true},
      {"empty paste", [](auto& s) { double x = 0.5, y = 0.5; s.SetPlayerPositionsForBallPos(x, y, true, {}); }, true},
      {"copy off to def", [](auto& s) { s.CopyPositions(true); }, true},
      {"set cell position", [](auto& s) { s.SetCellPosition(1, 0, 0, true, 0.2, 0.2); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClassTacticalSetup setup;
    initDistinct(setup);
    // The rows expecting false mean something only if initDistinct leaves the flag cleared.
    ASSERT_FALSE(setup.Changed());
    row.edit(setup);
    EXPECT_EQ(setup.Changed(), row.changed);
  }
}

TEST(ClassTacticalSetup, SetPieceIndexOutOfRange) {
  ClassTacticalSetup setup;
  // Valid indexes are 0 and 1, so these are the nearest values outside on either side. Both the
  // reading and the writing form must refuse them.
  for (std::int16_t index : {-1, 2}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(errorOf([&] { setup.KickOffPlayerIndex(index); }), rt::err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { setup.CornerPlayerIndex(index, 3); }), rt::err::SubscriptOutOfRange);
  }
  EXPECT_EQ(setup.CornerPlayerIndex(0), 5);
  EXPECT_FALSE(setup.Changed());
}

TEST(ClassTacticalSetup, GetPlayerPositionsByBallPosCopiesTheBallsCell) {
  ClassTacticalSetup setup;
  initDistinct(setup);
  // x = 1.0 is the far edge of the pitch. The call pulls it in by half a column, to 1 - 1/14 =
  // 13/14, and 13/14 * 7 = 6.5 gives column 6; y = 0.5 gives 2.5, so row 2.
  double x = 1.0, y = 0.5;
  PosCollection copy = setup.GetPlayerPositionsByBallPos(x, y, true);
  EXPECT_DOUBLE_EQ(x, 13.0 / 14);
  ASSERT_EQ(copy.count(), 11);
  for (int i = 1; i <= 11; ++i) EXPECT_TRUE(copy.item(std::to_string(i))->Equals(distinctPoint(i, 6, 2, true)));
  // Moving a returned point must not reach the setup, which shows that the collection holds
  // copies.
  copy.item(1)->SetCoordinates(0, 0, 0);
  EXPECT_TRUE(changedPoints(setup).empty());
  EXPECT_FALSE(setup.Changed());
}

TEST(ClassTacticalSetup, PasteIntoTheBallsCell) {
  struct Row {
    const char* name;
    int elements;
    // An absent selection is passed as a null pointer and pastes every position, whereas an empty
    // collection selects none.
    std::optional<std::vector<std::string>> selection;  // none: no selection collection
    std::vector<int> pasted;
  };
  const Row rows[] = {
      {"all, no selection", 11, std::nullopt, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"selection of 3", 11, std::vector<std::string>{"3"}, {3}},
      {"selection of 2 and 11", 11, std::vector<std::string>{"11", "2"}, {2, 11}},
      {"empty selection", 11, std::vector<std::string>{}, {}},
      {"fewer points than positions", 2, std::nullopt, {1, 2}},
      {"empty point collection", 0, std::nullopt, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClassTacticalSetup setup;
    initDistinct(setup);
    PosToCopyCollection selection;
    if (row.selection)
      for (const auto& key : *row.selection) selection.add(static_cast<std::int16_t>(std::stoi(key)), key);
    // y = 0.55 times 5 rows is 2.75, hence row 2.
    double x = 0.0, y = 0.55;  // cell 0#2, clamped to x = 1/14
    setup.SetPlayerPositionsForBallPos(x, y, false, points(row.elements), row.selection ? &selection : nullptr);
    EXPECT_DOUBLE_EQ(x, row.pasted.empty() ? 0.0 : 1.0 / 14);  // clamped by each position written
    std::vector<std::string> expected;
    for (int i : row.pasted) {
      expected.push_back("def " + std::to_string(i) + " 0#2");
      // A selection filters positions without shifting the points: with "2" and "11" selected,
      // position 11 still takes point 11, x = 0.41.
      expectPoint(pointOf(setup, false, i, "0#2"), 0.3 + i / 100.0, 0.4);
    }
    // As text, "def 11 0#2" comes before "def 2 0#2", so both lists need the same sorting.
    std::sort(expected.begin(), expected.end());
    auto changed = changedPoints(setup);
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, expected);
    EXPECT_TRUE(setup.Changed());
  }
}

TEST(ClassTacticalSetup, PasteIntoAllCells) {
  ClassTacticalSetup setup;
  initDistinct(setup);
  PosToCopyCollection selection;
  selection.add(4, "4");
  setup.SetAllPlayerPositions(true, points(11), &selection);
  // One selected position in 35 cells, with the other ten untouched.
  EXPECT_EQ(changedPoints(setup).size(), 35u);
  for (int c = 0; c < 7; ++c)
    for (int r = 0; r < 5; ++r) expectPoint(pointOf(setup, true, 4, cellKey(c, r)), 0.34, 0.4);
  setup.SetAllPlayerPositions(true, points(11));
  EXPECT_EQ(changedPoints(setup).size(), 11u * 35u);
  // A point collection longer than the setup fails at the first position it lacks; the others stay pasted.
  EXPECT_EQ(errorOf([&] { setup.SetAllPlayerPositions(false, points(12)); }), rt::err::InvalidArgument);
  // Position 11 has its point even in the last cell, so the error at position 12 undoes nothing
  // written before it.
  expectPoint(pointOf(setup, false, 11, "6#4"), 0.41, 0.4);
}

TEST(ClassTacticalSetup, SetCellPositionAddsAMissingCellButNoPosition) {
  ClassTacticalSetup setup;
  initDistinct(setup);
  // Takes away a single cell, so the next call has to create the point instead of overwriting one.
  // A position that does not exist is not created and raises an error.
  setup.OffCoords()->item("2").remove("5#1");
  setup.SetCellPosition(2, 5, 1, true, 0.7, 0.8);
  expectPoint(pointOf(setup, true, 2, "5#1"), 0.7, 0.8);
  EXPECT_EQ(errorOf([&] { setup.SetCellPosition(12, 5, 1, true, 0.7, 0.8); }), rt::err::InvalidArgument);
}

TEST(ClassTacticalSetup, Mirror) {
  struct Row {
    const char* name;
    double ballX, ballY;
    // The first element is the key of the position read, the second the number of the position
    // written.
    std::vector<std::pair<std::string, std::int16_t>> pairs;
    // expected: position written, cell, taken from position, cell
    std::vector<std::tuple<int, const char*, int, int, int>> writes;
    bool changed;
  };
  // The ball selects the cell that is read, and the result goes to the same column in row 4 - r. A
  // ball at 0.5, 0.1 reads 3#0 and writes 3#4; pair {"2", 5} puts position 2's mirrored point into
  // position 5. Row 2 mirrors onto itself, so nothing is written and the flag stays false. In
  // other rows the flag is raised even if no pair leads to a write, and partners outside 1 to 11
  // are skipped.
  const Row rows[] = {
      {"pair both ways", 0.5, 0.1, {{"2", 5}, {"5", 2}}, {{5, "3#4", 2, 3, 0}, {2, "3#4", 5, 3, 0}}, true},
      {"upwards", 0.1, 0.9, {{"7", 7}}, {{7, "0#0", 7, 0, 4}}, true},
      {"middle row", 0.5, 0.5, {{"2", 5}, {"5", 2}}, {}, false},
      {"no pairs", 0.5, 0.1, {}, {}, true},
      {"partners outside the positions", 0.5, 0.1, {{"1", 12}, {"2", 0}, {"3", -1}}, {}, true},
      {"same partner twice: the later wins", 0.5, 0.3, {{"3", 9}, {"4", 9}}, {{9, "3#3", 4, 3, 1}}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ClassTacticalSetup setup;
    initDistinct(setup);
    MirrorSettings settings;
    for (const auto& [key, partner] : row.pairs) settings.add(partner, key);
    setup.MirrorCellPositions(true, row.ballX, row.ballY, settings);
    std::vector<std::string> expected;
    for (const auto& [position, cell, from, c, r] : row.writes) {
      expected.push_back("off " + std::to_string(position) + " " + cell);
      const ClassCoordinates source = distinctPoint(from, c, r, true);
      // Mirroring turns y into 1 - y and leaves x and Z as they were.
      expectPoint(pointOf(setup, true, position, cell), source.x(), 1 - source.y(), source.Z());
    }
    std::sort(expected.begin(), expected.end());
    auto changed = changedPoints(setup);
    std::sort(changed.begin(), changed.end());
    EXPECT_EQ(changed, expected);
    EXPECT_EQ(setup.Changed(), row.changed);
  }
}

TEST(ClassTacticalSetup, MirrorOutsideThePitchChangesNothing) {
  ClassTacticalSetup setup;
  initDistinct(setup);
  MirrorSettings settings;
  settings.add(3, "2");
  settings.add(2, "3");
  // Unlike the paste and the copy, mirroring does not pull the ball back onto the pitch: 1.0 * 7
  // is column 7, one past the last. The error must come before the first write.
  EXPECT_EQ(errorOf([&] { setup.MirrorCellPositions(true, 1.0, 0.1, settings); }), rt::err::InvalidArgument);
  EXPECT_TRUE(changedPoints(setup).empty());
  EXPECT_FALSE(setup.Changed());
}

TEST(ClassTacticalSetup, CopyBetweenTheSides) {
  for (bool offToDef : {true, false}) {
    SCOPED_TRACE(offToDef);
    ClassTacticalSetup setup;
    initDistinct(setup);
    // The offensive side is the target when offToDef is false; in that pass the unchanged pointer
    // shows that the copy writes into the existing points.
    const auto targetPoint = setup.OffCoords()->item("6").item("2#2");
    setup.CopyPositions(offToDef);
    for (int i = 1; i <= 11; ++i)
      EXPECT_TRUE(pointOf(setup, !offToDef, i, "4#1").Equals(distinctPoint(i, 4, 1, offToDef)));
    EXPECT_EQ(setup.OffCoords()->item("6").item("2#2"), targetPoint);  // overwritten in place
    // The copies are values: changing the source afterwards leaves the target.
    setup.SetCellPosition(1, 4, 1, offToDef, 0.9, 0.9);
    EXPECT_TRUE(pointOf(setup, !offToDef, 1, "4#1").Equals(distinctPoint(1, 4, 1, offToDef)));
    EXPECT_TRUE(setup.Changed());
  }
}

TEST(ClassTacticalSetup, SnapshotAndRestore) {
  ClassTacticalSetup setup;
  initDistinct(setup);
  const auto backup = setup.GetSetupBackup();
  const auto stored = setup.OffCoords()->item("3").item("1#1");
  double x = 0.2, y = 0.3;
  // The ball at 0.2, 0.3 lies in cell 1#1 (1.4 and 1.5 rounded down), the cell whose pointer was
  // kept above.
  setup.SetPlayerPosition(3, ClassCoordinates(0.9, 0.9, 0), x, y, true);
  setup.SetCellPosition(7, 6, 4, false, 0.1, 0.1);
  setup.Name("Anders");
  setup.Description("Neu");
  setup.MaxPassLength(50);
  setup.MaxShootingDistance(10);
  setup.KickOffPlayerIndex(0, 9);
  setup.CornerPlayerIndex(1, 2);
  EXPECT_EQ(setup.RestoreSetup(backup), 0);
  EXPECT_TRUE(changedPoints(setup).empty());
  EXPECT_EQ(setup.OffCoords()->item("3").item("1#1"), stored);  // the setup keeps its own points
  EXPECT_EQ(setup.Name(), "Test");
  EXPECT_EQ(setup.Description(), "");
  EXPECT_EQ(setup.MaxPassLength(), 35);
  EXPECT_EQ(setup.MaxShootingDistance(), 25);
  EXPECT_EQ(setup.KickOffPlayerIndex(0), 5);
  EXPECT_EQ(setup.CornerPlayerIndex(1), 8);
  EXPECT_FALSE(setup.Changed());
  // The snapshot holds copies: edits after the restore do not reach it, and it restores again.
  setup.SetCellPosition(3, 1, 1, true, 0.5, 0.5);
  setup.RestoreSetup(backup);
  EXPECT_TRUE(changedPoints(setup).empty());
}

TEST(ClassTacticalSetup, RestoreOfASnapshotThatDoesNotFitChangesNothing) {
  ClassTacticalSetup setup;
  initDistinct(setup);
  auto backup = setup.GetSetupBackup();
  backup.Name = "Anders";
  // This is the last cell of the last defensive position, so a restore that checked while writing
  // would already have overwritten nearly everything. The edited point and the name surviving
  // below show that the whole snapshot is checked first.
  backup.DefSetup.item("11").remove("6#4");
  setup.SetCellPosition(1, 0, 0, true, 0.9, 0.9);
  EXPECT_EQ(errorOf([&] { setup.RestoreSetup(backup); }), rt::err::InvalidArgument);
  expectPoint(pointOf(setup, true, 1, "0#0"), 0.9, 0.9);
  EXPECT_EQ(setup.Name(), "Test");
}

}  // namespace

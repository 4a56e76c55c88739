/*
 * Pins how a 7 by 5 grid assigns a ball position to a cell and blends the points stored for the
 * cells around it. Cell (c, r) has its centre at ((c + 0.5) / 7, (r + 0.5) / 5), and positions
 * beyond the outermost centres are clamped onto them, in the caller's own variables. A table of
 * cells that is linear in the centres lets the expected blends be worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ClassBallGridHandler.h"
#include "TacticsTestSupport.h"

using tactics::CellCollection;
using tactics::cellKey;
using tactics_test::errorOf;

namespace {

// Cell (c, r) holds (c + 1, 10 (r + 1), 7): linear in the cell centres, so that a bilinear
// interpolation gives exactly 7x + 0.5 and 10 (5y + 0.5).
CellCollection linearCells() {
  // Cell 3#2 has its centre at (0.5, 0.5), where the two formulas give 4 and 30, just what is
  // stored there.
  CellCollection cells;
  for (int c = 0; c < 7; ++c)
    for (int r = 0; r < 5; ++r) cells.add(std::make_shared<ClassCoordinates>(c + 1, 10.0 * (r + 1), 7), cellKey(c, r));
  return cells;
}

TEST(ClassBallGridHandler, SizesAndCellKeys) {
  ClassBallGridHandler grid;
  EXPECT_EQ(grid.GridSizeX(), 7);
  EXPECT_EQ(grid.GridSizeY(), 5);
  EXPECT_EQ(cellKey(3, 2), "3#2");
  // The key is formed for a column outside the grid too; no range is checked.
  EXPECT_EQ(cellKey(-1, 2), "-1#2");
}

TEST(ClassBallGridHandler, GetGridCellClampsInTheCallersVariables) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Row {
    const char* name;
    double x, y;
    double clampedX, clampedY;
    int ix, iy;
  };
  // x is kept within 1/14 to 13/14 and y within 0.1 to 0.9. The index is then the whole part of 7x
  // or 5y: (0.2, 0.7) gives 1.4 and 3.5, so cell 1, 3.
  const Row rows[] = {
      {"centre 3,2", 0.5, 0.5, 0.5, 0.5, 3, 2},
      {"inside 1,3", 0.2, 0.7, 0.2, 0.7, 1, 3},
      {"below x min", 0.05, 0.5, 1.0 / 14, 0.5, 0, 2},
      {"far corner", 1.0, 0.0, 13.0 / 14, 0.1, 6, 0},
      {"exactly at the bounds", 13.0 / 14, 0.9, 13.0 / 14, 0.9, 6, 4},
      {"far outside", -5, 7, 1.0 / 14, 0.9, 0, 4},
      {"infinities", inf, -inf, 13.0 / 14, 0.1, 6, 0},
  };
  ClassBallGridHandler grid;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    double x = row.x, y = row.y;
    // Starts at a value no row expects, so an index left unwritten fails the test.
    std::int32_t ix = -9, iy = -9;
    grid.GetGridCell(x, y, ix, iy);
    EXPECT_DOUBLE_EQ(x, row.clampedX);
    EXPECT_DOUBLE_EQ(y, row.clampedY);
    EXPECT_EQ(ix, row.ix);
    EXPECT_EQ(iy, row.iy);
  }
}

// Infinities clamp to a bound, but NaN has no nearest one and raises an error in both functions.
TEST(ClassBallGridHandler, NaNBallPositionIsAnOverflow) {
  ClassBallGridHandler grid;
  double x = std::nan(""), y = 0.5;
  std::int32_t ix = 0, iy = 0;
  EXPECT_EQ(errorOf([&] { grid.GetGridCell(x, y, ix, iy); }), rt::err::Overflow);
  const CellCollection cells = linearCells();
  y = std::nan("");
  // x still holds the NaN of the first check; with a valid x only y can cause the error.
  x = 0.5;
  EXPECT_EQ(errorOf([&] { grid.GetInterpolatedPosition(cells, x, y); }), rt::err::Overflow);
}

TEST(ClassBallGridHandler, Interpolation) {
  struct Row {
    const char* name;
    double x, y;
    double rx, ry, rz;  // expected result
    double clampedX;
  };
  // At x = 0.55, 7x is 3.85, which is 0.35 past the centre of column 3 at 3.5, hence weights 0.65
  // and 0.35. Copying is one-sided: 0.505 gives 4 rather than the blended 4.035, while 0.495 is
  // blended to 3.965. Both coordinates must be on a centre: (0.5, 0.45) is blended and its Z is 0.
  const Row rows[] = {
      // On a centre (or less than 1/100 beyond it) the cell's point is copied, Z included.
      {"centre 3#2", 0.5, 0.5, 4, 30, 7, 0.5},
      {"0.005 beyond the centre", 0.505, 0.5, 4, 30, 7, 0.505},
      {"clamped onto 0#2", 0.05, 0.5, 1, 30, 7, 1.0 / 14},
      {"clamped onto 6#0", 1.0, 0.0, 7, 10, 7, 13.0 / 14},
      // Elsewhere: bilinear, Z 0.
      {"0.005 short of the centre", 0.495, 0.5, 0.965 * 4 + 0.035 * 3, 30, 0, 0.495},
      {"worked example", 0.55, 0.5, 0.65 * 4 + 0.35 * 5, 30, 0, 0.55},
      {"between four centres", 4.0 / 7, 0.6, 4.5, 35, 0, 4.0 / 7},
      {"first row centre, x between", 0.25, 0.1, 7 * 0.25 + 0.5, 10, 0, 0.25},
      {"below y centre", 0.5, 0.45, 4, 10 * (5 * 0.45 + 0.5), 0, 0.5},
  };
  ClassBallGridHandler grid;
  const CellCollection cells = linearCells();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    double x = row.x, y = row.y;
    const auto p = grid.GetInterpolatedPosition(cells, x, y);
    EXPECT_NEAR(p->x(), row.rx, 1e-12);
    EXPECT_NEAR(p->y(), row.ry, 1e-12);
    // Z is either copied or 0, so it is compared exactly, while x and y may carry rounding from
    // the weighted sum.
    EXPECT_EQ(p->Z(), row.rz);
    EXPECT_DOUBLE_EQ(x, row.clampedX);
  }
  EXPECT_EQ(cells.item("3#2")->x(), 4);  // the collection is only read
}

// Each of the four cells weighs 0.25 and only 4#3 exists. The weights are not scaled up for the
// missing ones, so x is 0.2 rather than 0.8.
TEST(ClassBallGridHandler, MissingNeighbourAddsNothing) {
  CellCollection cells;
  cells.add(std::make_shared<ClassCoordinates>(0.8, 0.4, 3), "4#3");
  ClassBallGridHandler grid;
  double x = 4.0 / 7, y = 0.6;  // midway between the centres of 3#2, 3#3, 4#2 and 4#3
  const auto p = grid.GetInterpolatedPosition(cells, x, y);
  EXPECT_NEAR(p->x(), 0.25 * 0.8, 1e-12);
  EXPECT_NEAR(p->y(), 0.25 * 0.4, 1e-12);
  EXPECT_EQ(p->Z(), 0);
  // On a centre the cell itself must be there.
  x = 0.5;
  y = 0.5;
  // This is the centre of 3#2, which was never added: here the point would be copied, and there is
  // none to copy.
  EXPECT_EQ(errorOf([&] { grid.GetInterpolatedPosition(cells, x, y); }), rt::err::InvalidArgument);
}

}  // namespace

/*
 * Finds the grid cell of a ball position and works out a player's place from the points stored for
 * the cells. The position is first clamped to the outermost cell centres, so that the
 * interpolation has a centre on either side. On a centre the stored point is copied; elsewhere the
 * four centres around the ball are blended by distance.
 */
#include "ClassBallGridHandler.h"

#include <cmath>

#include "runtime/Convert.h"

namespace {

// Clamps v into [low, high] and gives its cell among `cells` equal parts of 0..1.
std::int32_t clampToCell(double& v, double low, double high, std::int32_t cells) {
  if (v > high) {
    v = high;
    return cells - 1;
  }
  if (v < low) {
    v = low;
    return 0;
  }
  // With 7 cells, 0.5 gives floor(3.5) = 3, the middle one.
  return rt::toInt32(std::floor(v * cells));  // 6 for NaN, which no comparison catches
}

// Rounds down to whole hundredths: 0 means 0 <= d < 0.01.
bool withinHundredthAbove(double d) { return std::floor(d * 100) == 0; }

}  // namespace

void ClassBallGridHandler::GetGridCell(double& x, double& y, std::int32_t& ix, std::int32_t& iy) const {
  const std::int32_t cx = clampToCell(x, xMin_, xMax_, kGridSizeX);
  iy = clampToCell(y, yMin_, yMax_, kGridSizeY);
  ix = cx;
}

std::shared_ptr<ClassCoordinates> ClassBallGridHandler::GetInterpolatedPosition(const tactics::CellCollection& cells,
                                                                                double& x, double& y) const {
  std::int32_t ix = 0;
  std::int32_t iy = 0;
  GetGridCell(x, y, ix, iy);
  // The centre of cell 3 of 7 is 3.5 / 7 = 0.5.
  const double xc = (ix + 0.5) / kGridSizeX;
  const double yc = (iy + 0.5) / kGridSizeY;
  if (withinHundredthAbove(x - xc) && withinHundredthAbove(y - yc))
    return cells.item(tactics::cellKey(ix, iy))->Clone();
  return InterpolatePosition(cells, x, y, ix, iy, xc, yc);
}

std::shared_ptr<ClassCoordinates> ClassBallGridHandler::InterpolatePosition(const tactics::CellCollection& cells,
                                                                            double x, double y, std::int32_t ix,
                                                                            std::int32_t iy, double xc,
                                                                            double yc) const {
  struct Line {
    std::int32_t index;
    double centre;
  };
  const double cellX = 1.0 / kGridSizeX;
  const double cellY = 1.0 / kGridSizeY;
  // Picks the column centres on both sides of x. For x = 0.55 in cell 3 these are 3 at 0.5 and 4
  // at about 0.643. When x is on its centre, the left neighbour is taken with a weight of about 0,
  // so column -1 beside cell 0 does no harm.
  const Line columns[2] = {x > xc ? Line{ix, xc} : Line{ix - 1, xc - cellX},
                           x > xc ? Line{ix + 1, xc + cellX} : Line{ix, xc}};
  const Line rows[2] = {y > yc ? Line{iy, yc} : Line{iy - 1, yc - cellY},
                        y > yc ? Line{iy + 1, yc + cellY} : Line{iy, yc}};
  double rx = 0;
  double ry = 0;
  for (const Line& column : columns) {
    // The weight falls from 1 on the centre to 0 one cell away. For x = 0.55, column 3 gets 1 -
    // 0.05 * 7 = 0.65 and column 4 gets 0.35. Each pair adds up to 1, and so do the four products.
    const double wx = 1 - std::fabs((x - column.centre) * kGridSizeX);
    for (const Line& row : rows) {
      const double w = wx * (1 - std::fabs((y - row.centre) * kGridSizeY));
      // A cell the collection lacks adds nothing; the other weights are not rescaled.
      if (const auto* point = cells.find(tactics::cellKey(column.index, row.index))) {
        rx += (*point)->x() * w;
        ry += (*point)->y() * w;
      }
    }
  }
  return std::make_shared<ClassCoordinates>(rx, ry, 0);
}

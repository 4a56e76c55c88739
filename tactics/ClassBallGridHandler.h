#pragma once
// The 7 x 5 grid of ball positions over the pitch: the cell of a ball position and a player's place between cells.

#include <cstdint>
#include <memory>

#include "ClassCoordinates.h"
#include "SetupCollections.h"

class ClassBallGridHandler {
 public:
  static constexpr std::int32_t kGridSizeX = 7;
  static constexpr std::int32_t kGridSizeY = 5;

  std::int32_t GridSizeX() const { return kGridSizeX; }
  std::int32_t GridSizeY() const { return kGridSizeY; }

  // The cell of a relative ball position. x and y are clamped in place onto the outermost cell centres;
  // 6 when either is NaN.
  void GetGridCell(double& x, double& y, std::int32_t& ix, std::int32_t& iy) const;
  // A player's place for the ball position (clamped in place): a copy of the cell's point when the ball is
  // on its centre (or less than 1/100 beyond it), else bilinear between the four surrounding centres, Z 0.
  std::shared_ptr<ClassCoordinates> GetInterpolatedPosition(const tactics::CellCollection& cells, double& x,
                                                            double& y) const;

 private:
  std::shared_ptr<ClassCoordinates> InterpolatePosition(const tactics::CellCollection& cells, double x, double y,
                                                        std::int32_t ix, std::int32_t iy, double xc,
                                                        double yc) const;

  const double xMin_ = (1.0 / kGridSizeX) / 2;
  const double xMax_ = 1 - xMin_;
  const double yMin_ = (1.0 / kGridSizeY) / 2;
  const double yMax_ = 1 - yMin_;
};

/*
 * Changes, compares, copies and prints a point; the setters store first and then raise Change, so
 * handlers read the new values.
 */
#include "ClassCoordinates.h"

#include <cmath>

#include "runtime/Convert.h"

namespace geometry {
// Halves go up for both signs: 0.0625 gives 0.063, and -0.0625 gives -0.062. A zero of either sign
// is passed on as 0.0.
std::string roundedText(double v) {
  const double r = std::floor(v * 1000.0 + 0.5) / 1000.0;
  return rt::formatDouble(r == 0.0 ? 0.0 : r);
}
}  // namespace geometry

void ClassCoordinates::x(double vData) {
  x_ = vData;
  Change();
}

void ClassCoordinates::y(double vData) {
  y_ = vData;
  Change();
}

void ClassCoordinates::Z(double vData) {
  Z_ = vData;
  Change();
}

// Raises Change once for all three components, so no handler sees a half-moved point.
void ClassCoordinates::SetCoordinates(double x, double y, double Z) {
  x_ = x;
  y_ = y;
  Z_ = Z;
  Change();
}

bool ClassCoordinates::Equals(const ClassCoordinates& OtherCoord) const {
  return x_ == OtherCoord.x_ && y_ == OtherCoord.y_ && Z_ == OtherCoord.Z_;
}

std::shared_ptr<ClassCoordinates> ClassCoordinates::Clone() const {
  auto c = std::make_shared<ClassCoordinates>();
  c->SetCoordinates(x_, y_, Z_);
  return c;
}

std::string ClassCoordinates::ToString() const {
  return "(" + geometry::roundedText(x_) + " /" + geometry::roundedText(y_) + " /" + geometry::roundedText(Z_) +
         " )";
}

void ClassCoordinates::DebugPrint() const { (void)ToString(); }

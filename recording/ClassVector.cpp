/*
 * Changes a vector's components and keeps the cached length in step. Each mutator writes its
 * components first and then calls changed(), which refreshes the length before raising Change, so
 * handlers see a consistent vector.
 */
#include "ClassVector.h"

#include <cmath>

#include "ClassCoordinates.h"

namespace {
double lengthOf(double x, double y, double z) { return std::sqrt((std::pow(x, 2) + std::pow(y, 2)) + std::pow(z, 2)); }
}  // namespace

void ClassVector::updateLength() { l_ = lengthOf(x_, y_, Z_); }

void ClassVector::changed() {
  updateLength();
  Change();
}

void ClassVector::x(double vData) {
  x_ = vData;
  changed();
}

void ClassVector::y(double vData) {
  y_ = vData;
  changed();
}

void ClassVector::Z(double vData) {
  Z_ = vData;
  changed();
}

// Scales each component by new length over old: (3, 4, 0) has length 5, so setting 10 gives (6, 8,
// 0).
void ClassVector::l(double vData) {
  const double current = lengthOf(x_, y_, Z_);
  if (current != 0) {
    x_ = vData * x_ / current;
    y_ = vData * y_ / current;
    Z_ = vData * Z_ / current;
  } else {
    x_ = y_ = Z_ = 0;
  }
  changed();
}

void ClassVector::SetVector(double x, double y, double Z) {
  x_ = x;
  y_ = y;
  Z_ = Z;
  changed();
}

void ClassVector::ZRotate(double Angle) {
  const double c = std::cos(Angle);
  const double s = std::sin(Angle);
  // Both results come from the old x_ and y_, hence the locals; a quarter turn takes (1, 0) to (0,
  // 1).
  const double x = c * x_ - s * y_;
  const double y = s * x_ + c * y_;
  x_ = x;
  y_ = y;
  changed();
}

void ClassVector::YRotate(double Angle) {
  const double c = std::cos(Angle);
  const double s = std::sin(Angle);
  // A quarter turn takes the Z axis to x, and x to negative Z.
  const double z = c * Z_ - s * x_;
  const double x = s * Z_ + c * x_;
  Z_ = z;
  x_ = x;
  changed();
}

bool ClassVector::Equals(const ClassVector& Vector) const {
  return l_ == Vector.l_ && x_ == Vector.x_ && y_ == Vector.y_ && Z_ == Vector.Z_;
}

// Handlers attached to Change are not carried over.
std::shared_ptr<ClassVector> ClassVector::Clone() const {
  auto v = std::make_shared<ClassVector>();
  v->SetVector(x_, y_, Z_);
  return v;
}

std::string ClassVector::ToString() const {
  using geometry::roundedText;
  return "(" + roundedText(x_) + "/" + roundedText(y_) + "/" + roundedText(Z_) + "); L = " + roundedText(l_);
}

void ClassVector::DebugPrint() const { (void)ToString(); }

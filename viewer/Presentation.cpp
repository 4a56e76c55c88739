/*
 * Maps pitch points to drawing coordinates, raising an error where the division has no result.
 */
#include "Presentation.h"

#include "runtime/Error.h"

double PerspectiveX(double x, double y, double length) {
  if (length == 0) rt::raise(rt::err::DivisionByZero, "function PerspectiveX");
  // For a length of 100 and y = 35, e is 10: x = 0 lands on 10, x = 100 on 90.
  const double e = pitch::Inset * y;
  return e + x * (length - 2 * e) / length;
}

std::shared_ptr<ClassCoordinates> ProjectPoint(const ClassCoordinates& point, double, float eyeDistance) {
  const double q = eyeDistance;
  if (q == point.Z()) rt::raise(rt::err::DivisionByZero, "function ProjectPoint");
  auto projected = std::make_shared<ClassCoordinates>();
  projected->SetCoordinates(q * point.x() / (q - point.Z()), q * point.y() / (q - point.Z()), 0);
  return projected;
}

#pragma once
// A point in three dimensions: pitch metres in a recording, relative pitch values in a tactical setup.

#include <memory>
#include <string>

#include "runtime/Event.h"

class ClassCoordinates {
 public:
  ClassCoordinates() = default;
  ClassCoordinates(double x, double y, double Z) : x_(x), y_(y), Z_(Z) {}
  // A copy of the components only; the copy has no handlers.
  ClassCoordinates(const ClassCoordinates& other) : x_(other.x_), y_(other.y_), Z_(other.Z_) {}
  ClassCoordinates& operator=(const ClassCoordinates&) = delete;

  double x() const { return x_; }
  double y() const { return y_; }
  double Z() const { return Z_; }
  void x(double vData);
  void y(double vData);
  void Z(double vData);
  void SetCoordinates(double x, double y, double Z);

  // True when all three components are exactly equal.
  bool Equals(const ClassCoordinates& OtherCoord) const;
  std::shared_ptr<ClassCoordinates> Clone() const;
  // "(x /y /Z )" with each component rounded to three decimals, halves upwards.
  std::string ToString() const;
  void DebugPrint() const;

  // Raised once after every change, also when the value stays the same.
  rt::Event<> Change;

 private:
  double x_ = 0;
  double y_ = 0;
  double Z_ = 0;
};

namespace geometry {
// floor(v * 1000 + 0.5) / 1000 in its shortest text.
std::string roundedText(double v);
}  // namespace geometry

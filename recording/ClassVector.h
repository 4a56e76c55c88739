#pragma once
// A movement vector in three dimensions that keeps its length cached.

#include <memory>
#include <string>

#include "runtime/Event.h"

class ClassVector {
 public:
  ClassVector() = default;
  ClassVector(double x, double y, double Z) : x_(x), y_(y), Z_(Z) { updateLength(); }
  ClassVector(const ClassVector& other) : x_(other.x_), y_(other.y_), Z_(other.Z_), l_(other.l_) {}
  ClassVector& operator=(const ClassVector&) = delete;

  double x() const { return x_; }
  double y() const { return y_; }
  double Z() const { return Z_; }
  double l() const { return l_; }
  void x(double vData);
  void y(double vData);
  void Z(double vData);
  // Rescales to the new length; a zero vector stays zero, a negative length reverses the direction.
  void l(double vData);
  void SetVector(double x, double y, double Z);
  void ZRotate(double Angle);
  void YRotate(double Angle);

  // True when the length and all three components are exactly equal.
  bool Equals(const ClassVector& Vector) const;
  std::shared_ptr<ClassVector> Clone() const;
  // "(x/y/Z); L = l" with each value rounded to three decimals, halves upwards.
  std::string ToString() const;
  void DebugPrint() const;

  rt::Event<> Change;

 private:
  void updateLength();
  void changed();

  double x_ = 0;
  double y_ = 0;
  double Z_ = 0;
  double l_ = 0;
};

#pragma once
// A drawing surface that only records the resolved shapes, in order, for tests to read back.

#include <optional>
#include <string>
#include <vector>

#include "DrawingSurface.h"

namespace forms {

class RecordingSurface : public DrawingSurface {
 public:
  enum class Kind { Clear, Line, Box, Ellipse, Arc, Dot };
  struct Shape {
    Kind kind = Kind::Clear;
    // Ends of a line or corners of a box; the centre of the rest in x1, y1.
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    EllipseRadii radii{};
    double start = 0;  // of an arc
    double end = 0;
    Pen pen{};  // the background colour of a clear
    std::optional<Colour> fill{};
  };

  RecordingSurface(double scaleWidth, double scaleHeight) : DrawingSurface(scaleWidth, scaleHeight) {}

  const std::vector<Shape>& shapes() const { return shapes_; }
  // One line per shape, numbers rounded to thousandths ("box 0 0 700 900 w2 #ffffff"), for readable tests.
  std::string text() const;

 private:
  void clear(Colour background) override;
  void line(double x1, double y1, double x2, double y2, const Pen& pen) override;
  void box(double x1, double y1, double x2, double y2, const Pen& pen, std::optional<Colour> fill) override;
  void ellipse(double cx, double cy, EllipseRadii radii, const Pen& pen, std::optional<Colour> fill) override;
  void arc(double cx, double cy, EllipseRadii radii, double start, double end, const Pen& pen) override;
  void dot(double x, double y, const Pen& pen) override;

  std::vector<Shape> shapes_;
};

}  // namespace forms

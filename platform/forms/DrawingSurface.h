#pragma once
// A picture box's drawing operations: an inner size in its own scale units, a background, a line width, a drawing
// colour and a fill style that later drawing uses, and lines, boxes, circles, ellipses, arcs and dots. Arguments
// are checked and resolved here; the surfaces behind it only put resolved shapes somewhere. The scale may be set
// to any world coordinates of the corners, with axes running either way; radii are lengths along the x axis and
// aspects hold on the screen, so a circle stays round whatever the two scales.

#include <cstdint>
#include <optional>

namespace forms {

// A colour as the original's values: red + 256 * green + 65536 * blue.
using Colour = std::uint32_t;
constexpr Colour rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return static_cast<Colour>(red) | static_cast<Colour>(green) << 8 | static_cast<Colour>(blue) << 16;
}
inline constexpr Colour Black = 0;
inline constexpr Colour White = rgb(255, 255, 255);

// Whether closed shapes are filled with the fill colour.
enum class Fill { Solid = 0, Transparent = 1 };

// A line, its box outlined (filled as the fill style says), or its box filled and outlined in the line's colour.
enum class LineStyle { Line, Box, FilledBox };

struct EllipseRadii {
  double horizontal = 0;
  double vertical = 0;
};

// An ellipse of radius r and aspect q (vertical over horizontal extent): r across and q * r up and down when
// q < 1, r up and down and r / q across otherwise. 5 for a negative or non-finite radius or a non-positive aspect.
EllipseRadii ellipseRadii(double radius, double aspect);

// The pen a shape is drawn with: colour and width in pixels.
struct Pen {
  Colour colour = Black;
  int width = 1;
};

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;
  DrawingSurface(const DrawingSurface&) = delete;
  DrawingSurface& operator=(const DrawingSurface&) = delete;

  double ScaleLeft() const { return scaleLeft_; }
  double ScaleTop() const { return scaleTop_; }
  // Negative where an axis runs right to left or bottom to top.
  double ScaleWidth() const { return scaleWidth_; }
  double ScaleHeight() const { return scaleHeight_; }
  // World coordinates of the inner area's top-left (x1, y1) and bottom-right (x2, y2) corners: x2 below x1 makes x
  // grow to the left, y2 below y1 makes y grow upwards. 5 when a value is not finite or an extent is 0.
  void Scale(double x1, double y1, double x2, double y2);

  Colour BackColor() const { return backColor_; }
  void BackColor(Colour value) { backColor_ = value; }
  Colour ForeColor() const { return foreColor_; }
  void ForeColor(Colour value) { foreColor_ = value; }
  Colour FillColor() const { return fillColor_; }
  void FillColor(Colour value) { fillColor_ = value; }
  forms::Fill FillStyle() const { return fillStyle_; }
  void FillStyle(forms::Fill value) { fillStyle_ = value; }
  // In pixels; 380 below 1.
  int DrawWidth() const { return drawWidth_; }
  void DrawWidth(int pixels);

  // Clears everything to the background colour.
  void Cls();
  // Coordinates in scale units (from the top-left corner until a scale is set); the colour defaults to the
  // drawing colour.
  // 5 for a coordinate that is not finite.
  void Line(double x1, double y1, double x2, double y2, std::optional<Colour> colour = std::nullopt,
            LineStyle style = LineStyle::Line);
  // A whole ellipse, or with an angle the arc from start (default 0) to end (default 2 pi), in radians
  // counter-clockwise from +x as seen on the screen, each 0 to 2 pi (5 otherwise). Radius 0 draws a dot of the
  // line width.
  void Circle(double x, double y, double radius, std::optional<Colour> colour = std::nullopt,
              std::optional<double> start = std::nullopt, std::optional<double> end = std::nullopt,
              double aspect = 1.0);
  // A dot of the line width.
  void PSet(double x, double y, std::optional<Colour> colour = std::nullopt);

 protected:
  DrawingSurface(double scaleWidth, double scaleHeight);
  // After the scale has changed.
  virtual void scaleChanged() {}

  // The resolved shapes, in scale units.
  virtual void clear(Colour background) = 0;
  virtual void line(double x1, double y1, double x2, double y2, const Pen& pen) = 0;
  virtual void box(double x1, double y1, double x2, double y2, const Pen& pen, std::optional<Colour> fill) = 0;
  virtual void ellipse(double cx, double cy, EllipseRadii radii, const Pen& pen, std::optional<Colour> fill) = 0;
  virtual void arc(double cx, double cy, EllipseRadii radii, double start, double end, const Pen& pen) = 0;
  virtual void dot(double x, double y, const Pen& pen) = 0;

 private:
  Pen pen(std::optional<Colour> colour) const { return Pen{colour.value_or(foreColor_), drawWidth_}; }
  std::optional<Colour> fill() const {
    return fillStyle_ == Fill::Solid ? std::optional<Colour>(fillColor_) : std::nullopt;
  }

  double scaleLeft_ = 0;
  double scaleTop_ = 0;
  double scaleWidth_;
  double scaleHeight_;
  Colour backColor_ = White;
  Colour foreColor_ = Black;
  Colour fillColor_ = Black;
  Fill fillStyle_ = Fill::Transparent;
  int drawWidth_ = 1;
};

}  // namespace forms

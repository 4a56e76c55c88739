#include "DrawingSurface.h"

#include <cmath>
#include <numbers>

#include "runtime/Error.h"

namespace forms {
namespace {

constexpr const char* kSource = "PictureBox";

void checkFinite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) rt::raise(rt::err::InvalidArgument, kSource);
}

void checkAngle(double angle) {
  if (!(angle >= 0 && angle <= 2 * std::numbers::pi)) rt::raise(rt::err::InvalidArgument, kSource);
}

}  // namespace

EllipseRadii ellipseRadii(double radius, double aspect) {
  if (!(std::isfinite(radius) && radius >= 0 && std::isfinite(aspect) && aspect > 0))
    rt::raise(rt::err::InvalidArgument, kSource);
  if (aspect < 1) return {radius, aspect * radius};
  return {radius / aspect, radius};
}

DrawingSurface::DrawingSurface(double scaleWidth, double scaleHeight)
    : scaleWidth_(scaleWidth), scaleHeight_(scaleHeight) {
  if (!(std::isfinite(scaleWidth) && scaleWidth > 0 && std::isfinite(scaleHeight) && scaleHeight > 0))
    rt::raise(rt::err::InvalidArgument, kSource);
}

void DrawingSurface::Scale(double x1, double y1, double x2, double y2) {
  checkFinite({x1, y1, x2, y2});
  if (!std::isfinite(x2 - x1) || !std::isfinite(y2 - y1) || x2 == x1 || y2 == y1)
    rt::raise(rt::err::InvalidArgument, kSource);
  scaleLeft_ = x1;
  scaleTop_ = y1;
  scaleWidth_ = x2 - x1;
  scaleHeight_ = y2 - y1;
  scaleChanged();
}

void DrawingSurface::DrawWidth(int pixels) {
  if (pixels < 1) rt::raise(rt::err::InvalidPropertyValue, kSource);
  drawWidth_ = pixels;
}

void DrawingSurface::Cls() { clear(backColor_); }

void DrawingSurface::Line(double x1, double y1, double x2, double y2, std::optional<Colour> colour,
                          LineStyle style) {
  checkFinite({x1, y1, x2, y2});
  switch (style) {
    case LineStyle::Line: line(x1, y1, x2, y2, pen(colour)); break;
    case LineStyle::Box: box(x1, y1, x2, y2, pen(colour), fill()); break;
    case LineStyle::FilledBox: box(x1, y1, x2, y2, pen(colour), pen(colour).colour); break;
  }
}

void DrawingSurface::Circle(double x, double y, double radius, std::optional<Colour> colour,
                            std::optional<double> start, std::optional<double> end, double aspect) {
  checkFinite({x, y});
  const EllipseRadii radii = ellipseRadii(radius, aspect);
  if (start) checkAngle(*start);
  if (end) checkAngle(*end);
  if (radius == 0) {
    dot(x, y, pen(colour));
  } else if (start || end) {
    arc(x, y, radii, start.value_or(0), end.value_or(2 * std::numbers::pi), pen(colour));
  } else {
    ellipse(x, y, radii, pen(colour), fill());
  }
}

void DrawingSurface::PSet(double x, double y, std::optional<Colour> colour) {
  checkFinite({x, y});
  dot(x, y, pen(colour));
}

}  // namespace forms

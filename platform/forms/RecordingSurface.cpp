/*
 * Stores each drawing call as one Shape in shapes_, coordinates unrounded and in the order of the
 * calls. Rounding and formatting happen only when text() walks the list, so shapes() still gives
 * the exact values.
 */
#include "RecordingSurface.h"

#include <cmath>
#include <cstdio>

#include "runtime/Convert.h"

namespace forms {
namespace {

// The lowest byte is red and comes first: 0x0000FF gives #ff0000. The masks hold the text to seven
// characters, which with the terminator fill the buffer.
std::string colourText(Colour c) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c & 0xFFu, (c >> 8) & 0xFFu, (c >> 16) & 0xFFu);
  return buf;
}

std::string numbers(std::initializer_list<double> values) {
  std::string out;
  // Adding 0.0 turns a negative zero into a plain one: -0.0001 rounds to -0 and would otherwise
  // keep its sign.
  for (double v : values) out += " " + rt::formatDouble(std::round(v * 1000) / 1000 + 0.0);
  return out;
}

}  // namespace

// The background travels as the pen's colour, so text() prints it like any other shape's.
void RecordingSurface::clear(Colour background) { shapes_.push_back({.kind = Kind::Clear, .pen = Pen{background, 0}}); }

void RecordingSurface::line(double x1, double y1, double x2, double y2, const Pen& pen) {
  shapes_.push_back({.kind = Kind::Line, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .pen = pen});
}

void RecordingSurface::box(double x1, double y1, double x2, double y2, const Pen& pen, std::optional<Colour> fill) {
  shapes_.push_back({.kind = Kind::Box, .x1 = x1, .y1 = y1, .x2 = x2, .y2 = y2, .pen = pen, .fill = fill});
}

void RecordingSurface::ellipse(double cx, double cy, EllipseRadii radii, const Pen& pen,
                               std::optional<Colour> fill) {
  shapes_.push_back({.kind = Kind::Ellipse, .x1 = cx, .y1 = cy, .radii = radii, .pen = pen, .fill = fill});
}

void RecordingSurface::arc(double cx, double cy, EllipseRadii radii, double start, double end, const Pen& pen) {
  shapes_.push_back({.kind = Kind::Arc, .x1 = cx, .y1 = cy, .radii = radii, .start = start, .end = end, .pen = pen});
}

void RecordingSurface::dot(double x, double y, const Pen& pen) { shapes_.push_back({.kind = Kind::Dot, .x1 = x, .y1 = y, .pen = pen}); }

std::string RecordingSurface::text() const {
  // Indexed by the value of Kind, so the names must stay in the order of its enumerators.
  static const char* const kNames[] = {"clear", "line", "box", "ellipse", "arc", "dot"};
  std::string out;
  for (const Shape& s : shapes_) {
    out += kNames[static_cast<int>(s.kind)];
    switch (s.kind) {
      case Kind::Clear: break;
      case Kind::Line:
      case Kind::Box: out += numbers({s.x1, s.y1, s.x2, s.y2}); break;
      case Kind::Ellipse: out += numbers({s.x1, s.y1, s.radii.horizontal, s.radii.vertical}); break;
      case Kind::Arc: out += numbers({s.x1, s.y1, s.radii.horizontal, s.radii.vertical, s.start, s.end}); break;
      case Kind::Dot: out += numbers({s.x1, s.y1}); break;
    }
    if (s.kind != Kind::Clear) out += " w" + std::to_string(s.pen.width);
    out += " " + colourText(s.pen.colour);
    // Printed only when a fill was given, so an outline alone ends with its pen colour.
    if (s.fill) out += " fill " + colourText(*s.fill);
    out += "\n";
  }
  return out;
}

}  // namespace forms

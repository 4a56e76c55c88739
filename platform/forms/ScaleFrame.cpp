/*
 * Converts between a container's units, its pixels and twips. Coordinates use the signed ratio of
 * pixels to units and are offset by left and top, while sizes drop the sign and the offset. Both
 * placeIn functions build on this to read or set a control's geometry, which is kept in twips.
 */
#include "ScaleFrame.h"

#include <QWidget>
#include <algorithm>
#include <cmath>

#include "Twips.h"
#include "runtime/Error.h"

namespace forms {

namespace {

bool finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Pixels per unit along an axis (signed); 0 for an empty inner size.
double ratio(int pixels, double extent) { return extent == 0 ? 0 : pixels / extent; }

}  // namespace

ScaleFrame::ScaleFrame(QSize pixels)
    : width_(toTwips(pixels.width())), height_(toTwips(pixels.height())), pixels_(pixels) {}

ScaleFrame::ScaleFrame(double left, double top, double width, double height, QSize pixels)
    : left_(left), top_(top), width_(width), height_(height), pixels_(pixels), twips_(false) {
  // The twips constructor has no such check, so an empty twips frame can exist; ratio() and the
  // guards on zero pixels below allow for it.
  if (!finite({left, top, width, height}) || width == 0 || height == 0)
    rt::raise(rt::err::InvalidArgument, "ScaleFrame");
}

ScaleFrame ScaleFrame::resized(QSize pixels) const {
  // A twips frame is rebuilt because its extent follows the pixels; a set scale only swaps the
  // pixel size.
  if (twips_) return ScaleFrame(pixels);
  ScaleFrame f = *this;
  f.pixels_ = pixels;
  return f;
}

double ScaleFrame::pixelX(double x) const { return (x - left_) * ratio(pixels_.width(), width_); }
// With top 100 and height -100 over 50 pixels, y 75 gives (75 - 100) * (50 / -100) = 12.5.
double ScaleFrame::pixelY(double y) const { return (y - top_) * ratio(pixels_.height(), height_); }
double ScaleFrame::scaleX(double px) const {
  // Without pixels there is nothing to divide by, so every position reads as the left edge.
  return pixels_.width() == 0 ? left_ : left_ + px * width_ / pixels_.width();
}
double ScaleFrame::scaleY(double py) const {
  return pixels_.height() == 0 ? top_ : top_ + py * height_ / pixels_.height();
}
double ScaleFrame::unitsX(double twips) const {
  // The magnitude keeps a size positive on an axis that runs backwards.
  return std::abs(twips / TwipsPerPixel * width_ / std::max(1, pixels_.width()));
}
double ScaleFrame::unitsY(double twips) const {
  return std::abs(twips / TwipsPerPixel * height_ / std::max(1, pixels_.height()));
}
double ScaleFrame::twipsX(double units) const {
  return std::abs(units * ratio(pixels_.width(), width_)) * TwipsPerPixel;
}
double ScaleFrame::twipsY(double units) const {
  return std::abs(units * ratio(pixels_.height(), height_)) * TwipsPerPixel;
}

TwipRect placeIn(const QWidget& control, const ScaleFrame& frame) {
  const TwipRect t = geometry(control);
  if (frame.isTwips()) return t;
  return {frame.scaleX(t.left / TwipsPerPixel), frame.scaleY(t.top / TwipsPerPixel), frame.unitsX(t.width),
          frame.unitsY(t.height)};
}

void placeIn(QWidget& control, const ScaleFrame& frame, const TwipRect& place) {
  if (!finite({place.left, place.top, place.width, place.height}) || place.width < 0 || place.height < 0)
    rt::raise(rt::err::InvalidPropertyValue, "ScaleFrame");
  if (frame.isTwips()) return setGeometry(control, place);
  // Positions go through the signed, offset conversion and sizes through the magnitudes, so a
  // reversed axis never yields a negative width or height.
  setGeometry(control, {frame.pixelX(place.left) * TwipsPerPixel, frame.pixelY(place.top) * TwipsPerPixel,
                        frame.twipsX(place.width), frame.twipsY(place.height)});
}

}  // namespace forms

#pragma once
// The coordinate frame of a container: a scale left, top, width and height laid over its inner pixels. By
// default it is twips from the top-left corner; a width or height below zero makes that axis run right to
// left or bottom to top. Controls in the container are placed in its frame: their left and top are
// coordinates, their width and height are sizes (never negative) in the frame's units.

#include <QSize>

#include "Twips.h"

class QWidget;

namespace forms {

class ScaleFrame {
 public:
  // Twips over the given inner size.
  explicit ScaleFrame(QSize pixels = {});
  // 5 when an extent is 0 or any value is not finite.
  ScaleFrame(double left, double top, double width, double height, QSize pixels);

  double left() const { return left_; }
  double top() const { return top_; }
  double width() const { return width_; }
  double height() const { return height_; }
  QSize pixels() const { return pixels_; }
  bool isTwips() const { return twips_; }
  // The frame over another inner size: a twips frame grows with it, a set scale keeps its values.
  ScaleFrame resized(QSize pixels) const;

  // Frame coordinates to pixels (as doubles) and back; the inner size 0 maps everything to 0.
  double pixelX(double x) const;
  double pixelY(double y) const;
  double scaleX(double px) const;
  double scaleY(double py) const;
  // A size along an axis, in twips to frame units and back (magnitudes).
  double unitsX(double twips) const;
  double unitsY(double twips) const;
  double twipsX(double units) const;
  double twipsY(double units) const;

 private:
  double left_ = 0;
  double top_ = 0;
  double width_ = 0;
  double height_ = 0;
  QSize pixels_;
  bool twips_ = true;
};

// A control's place in its container's frame: left and top as coordinates, width and height as sizes.
TwipRect placeIn(const QWidget& control, const ScaleFrame& frame);
// 380 for a negative or non-finite value, 6 when a pixel value does not fit.
void placeIn(QWidget& control, const ScaleFrame& frame, const TwipRect& place);

}  // namespace forms

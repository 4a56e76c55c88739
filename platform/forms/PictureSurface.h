#pragma once
// A drawing surface that paints into an image which keeps what was drawn (as a picture box with persistent
// drawing does), for a window to show and a test to probe.

#include <QImage>

#include "DrawingSurface.h"

namespace forms {

class PictureSurface : public DrawingSurface {
 public:
  // An image of widthPixels x heightPixels whose inner size is scaleWidth x scaleHeight scale units, cleared
  // to the background colour.
  PictureSurface(int widthPixels, int heightPixels, double scaleWidth, double scaleHeight);

  const QImage& image() const { return image_; }
  // A new pixel size: what was drawn stays at the top left, the rest is background; the scale keeps its values.
  // 5 for a size below one pixel.
  void resize(int widthPixels, int heightPixels);

 private:
  void clear(Colour background) override;
  void line(double x1, double y1, double x2, double y2, const Pen& pen) override;
  void box(double x1, double y1, double x2, double y2, const Pen& pen, std::optional<Colour> fill) override;
  void ellipse(double cx, double cy, EllipseRadii radii, const Pen& pen, std::optional<Colour> fill) override;
  void arc(double cx, double cy, EllipseRadii radii, double start, double end, const Pen& pen) override;
  void dot(double x, double y, const Pen& pen) override;
  void scaleChanged() override;

  QPointF map(double x, double y) const;
  QRectF ellipseBox(double cx, double cy, EllipseRadii radii) const;

  QImage image_;
  double sx_ = 0;  // pixels per scale unit, negative where the axis runs backwards
  double sy_ = 0;
};

// The Qt colour of a colour value.
QColor toQColor(Colour c);

}  // namespace forms

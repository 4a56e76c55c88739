#include "PictureSurface.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "runtime/Error.h"

namespace forms {
namespace {

// Crisp lines with round ends, as the original's pens of more than one pixel draw them.
QPen qtPen(const Pen& pen) { return QPen(toQColor(pen.colour), pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

}  // namespace

QColor toQColor(Colour c) { return QColor(int(c & 0xFFu), int((c >> 8) & 0xFFu), int((c >> 16) & 0xFFu)); }

PictureSurface::PictureSurface(int widthPixels, int heightPixels, double scaleWidth, double scaleHeight)
    : DrawingSurface(scaleWidth, scaleHeight) {
  if (widthPixels < 1 || heightPixels < 1) rt::raise(rt::err::InvalidArgument, "PictureBox");
  image_ = QImage(widthPixels, heightPixels, QImage::Format_RGB32);
  scaleChanged();
  clear(BackColor());
}

void PictureSurface::resize(int widthPixels, int heightPixels) {
  if (widthPixels < 1 || heightPixels < 1) rt::raise(rt::err::InvalidArgument, "PictureBox");
  QImage grown(widthPixels, heightPixels, QImage::Format_RGB32);
  grown.fill(toQColor(BackColor()));
  QPainter(&grown).drawImage(0, 0, image_);
  image_ = std::move(grown);
  scaleChanged();
}

void PictureSurface::scaleChanged() {
  sx_ = image_.width() / ScaleWidth();
  sy_ = image_.height() / ScaleHeight();
}

QPointF PictureSurface::map(double x, double y) const {
  return QPointF((x - ScaleLeft()) * sx_, (y - ScaleTop()) * sy_);
}

// Radii are lengths along the x axis: both are taken at the horizontal scale.
QRectF PictureSurface::ellipseBox(double cx, double cy, EllipseRadii radii) const {
  const QPointF c = map(cx, cy);
  const double rx = radii.horizontal * std::abs(sx_);
  const double ry = radii.vertical * std::abs(sx_);
  return QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry);
}

void PictureSurface::clear(Colour background) { image_.fill(toQColor(background)); }

void PictureSurface::line(double x1, double y1, double x2, double y2, const Pen& pen) {
  QPainter p(&image_);
  p.setPen(qtPen(pen));
  p.drawLine(map(x1, y1), map(x2, y2));
}

void PictureSurface::box(double x1, double y1, double x2, double y2, const Pen& pen, std::optional<Colour> fill) {
  QPainter p(&image_);
  const QRectF r = QRectF(map(x1, y1), map(x2, y2)).normalized();
  if (fill) p.fillRect(r, toQColor(*fill));
  QPainterPath outline;
  outline.addPolygon(QPolygonF({r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft(), r.topLeft()}));
  p.strokePath(outline, qtPen(pen));
}

void PictureSurface::ellipse(double cx, double cy, EllipseRadii radii, const Pen& pen, std::optional<Colour> fill) {
  QPainter p(&image_);
  p.setPen(qtPen(pen));
  p.setBrush(fill ? QBrush(toQColor(*fill)) : QBrush(Qt::NoBrush));
  p.drawEllipse(ellipseBox(cx, cy, radii));
}

void PictureSurface::arc(double cx, double cy, EllipseRadii radii, double start, double end, const Pen& pen) {
  // Qt counts sixteenths of a degree counter-clockwise from 3 o'clock, as the arcs here are given.
  constexpr double kSixteenths = 180.0 * 16 / std::numbers::pi;
  double span = end - start;
  if (span < 0) span += 2 * std::numbers::pi;
  QPainter p(&image_);
  p.setPen(qtPen(pen));
  p.drawArc(ellipseBox(cx, cy, radii), int(std::lround(start * kSixteenths)), int(std::lround(span * kSixteenths)));
}

void PictureSurface::dot(double x, double y, const Pen& pen) {
  // A square of the line width, centred on the point (an aliased round pen of two pixels draws only one).
  const QPointF c = map(x, y);
  const double half = pen.width / 2.0;
  QPainter(&image_).fillRect(QRectF(c.x() - half, c.y() - half, pen.width, pen.width), toQColor(pen.colour));
}

}  // namespace forms

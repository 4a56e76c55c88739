/*
 * Paints small pictures in code, each call returning a new pixmap. They start from a filled blank
 * and paint in layers, so the order of the drawing calls decides what covers what. The copy and
 * paste pictures share one routine for a sheet of paper. The two number pictures take their size
 * from the caller, while the others have fixed sizes. QPixmap needs a running GUI application.
 */
#include "EditorPictures.h"

#include <QPainter>
#include <QPainterPath>

#include "forms/Fonts.h"

namespace {

const QColor kPitchGreen(0, 128, 0);
const QColor kInk(32, 32, 32);

QPixmap blank(QSize size, const QColor& fill = Qt::transparent) {
  QPixmap p(size);
  // A new pixmap has undefined content until it is filled.
  p.fill(fill);
  return p;
}

// A sheet of paper with a folded corner and three lines of text, its top left at origin.
void sheet(QPainter& p, QPointF origin, const QColor& paper) {
  const QPolygonF outline({origin, origin + QPointF(7, 0), origin + QPointF(10, 3), origin + QPointF(10, 12),
                           origin + QPointF(0, 12)});
  p.setPen(kInk);
  p.setBrush(paper);
  p.drawPolygon(outline);
  // The lines lie 4, 6.5 and 9 below the origin.
  for (int i = 0; i < 3; ++i) p.drawLine(origin + QPointF(2, 4 + 2.5 * i), origin + QPointF(8, 4 + 2.5 * i));
}

}  // namespace

QPixmap CopyPicture() {
  QPixmap pm = blank({16, 16});
  QPainter p(&pm);
  sheet(p, {1.5, 0.5}, Qt::white);
  // Drawn second, so it overlaps the lower right of the first sheet.
  sheet(p, {5.5, 3.5}, Qt::white);
  return pm;
}

QPixmap PastePicture() {
  QPixmap pm = blank({16, 16});
  QPainter p(&pm);
  p.setPen(kInk);
  p.setBrush(QColor(176, 128, 64));
  // The board, then its clip, then the sheet in front of both.
  p.drawRect(QRectF(1.5, 2.5, 10, 12));
  p.setBrush(QColor(192, 192, 192));
  p.drawRect(QRectF(4.5, 0.5, 4, 3));
  sheet(p, {5.5, 3.5}, Qt::white);
  return pm;
}

QPixmap DropDownPicture() {
  QPixmap pm = blank({5, 16});
  QPainter p(&pm);
  p.setPen(Qt::NoPen);
  p.setBrush(kInk);
  // A triangle pointing down, across the full width of 5 and 3 high.
  p.drawPolygon(QPolygonF({QPointF(0, 7), QPointF(5, 7), QPointF(2.5, 10)}));
  return pm;
}

QPixmap ExtFuncPicture() {
  QPixmap pm = blank({16, 16});
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kInk, 1));
  p.drawLine(QPointF(8, 1), QPointF(8, 15));  // the mirror axis
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 255));
  // The two discs stand 4 to either side of the axis at x = 8, the paler one as the mirror image.
  p.drawEllipse(QPointF(4, 5), 2.5, 2.5);
  p.setBrush(QColor(128, 128, 255));
  p.drawEllipse(QPointF(12, 5), 2.5, 2.5);
  p.setBrush(kInk);
  // Two flat triangles on a common base at y = 11, one with its tip above right, the other below
  // left.
  p.drawPolygon(QPolygonF({QPointF(3, 11), QPointF(13, 11), QPointF(10, 8.5)}));
  p.drawPolygon(QPolygonF({QPointF(3, 11), QPointF(13, 11), QPointF(6, 13.5)}));
  return pm;
}

QPixmap RestorePicture() {
  QPixmap pm = blank({16, 16});
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(0, 96, 0), 2));
  p.setBrush(Qt::NoBrush);
  // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this one
  // starts at the top and ends at three o'clock.
  p.drawArc(QRectF(3, 3, 10, 10), 90 * 16, 270 * 16);  // a turn back, anticlockwise
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 96, 0));
  // The arrowhead's base is centred on the arc's start at (8, 3).
  p.drawPolygon(QPolygonF({QPointF(8, 0), QPointF(12, 3), QPointF(8, 6)}));
  return pm;
}

QPixmap PositionNumberPicture(int number, QSize pixels) {
  QPixmap pm = blank(pixels, kPitchGreen);
  QPainter p(&pm);
  p.setFont(forms::designFont("Arial", 8.25, true));
  const QString text = QString::number(number);
  const QRect area(0, 0, pixels.width(), pixels.height());
  p.setPen(kInk);
  // The shadow must be drawn before the white text, which then covers all but its offset edge.
  p.drawText(area.translated(1, 1), Qt::AlignCenter, text);
  p.setPen(Qt::white);
  p.drawText(area, Qt::AlignCenter, text);
  return pm;
}

QPixmap NumberIconPicture(int number, QSize pixels) {
  QPixmap pm = blank(pixels, kPitchGreen);
  QPainter p(&pm);
  const double w = pixels.width();
  const double h = pixels.height();
  // A circle of radius w/2 - 1 about the middle, outlined in white and filled blue.
  p.setPen(Qt::white);
  p.setBrush(QColor(0, 0, 255));
  // Both radii come from the width, so the disc stays round when the height differs. A picture 16
  // wide gets a radius of 7 about x = 7.5.
  p.drawEllipse(QPointF(w / 2 - 0.5, h / 2 - 0.5), w / 2 - 1, w / 2 - 1);
  // The number's text cell centred, then one pixel to the right and one down.
  p.setFont(forms::designFont("Arial", 8.25, true));
  const QString text = QString::number(number);
  const QFontMetricsF metrics(p.font());
  // With a width of 16 and a text 6 wide, left is 8 - 3 + 1 = 6.
  const double left = w / 2 - metrics.horizontalAdvance(text) / 2 + 1;
  const double top = h / 2 - metrics.height() / 2 + 1;
  // drawText takes the baseline at a point, so the ascent is added to the top edge.
  p.drawText(QPointF(left, top + metrics.ascent()), text);
  return pm;
}

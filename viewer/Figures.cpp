/*
 * Draws the small pictures of players, ball, shadow and program icon in code, without image files.
 * One runner facing right is painted from a kit's colours; the left-facing and lying figures are
 * that same picture mirrored or turned, so a change to the runner reaches all of them.
 */
#include "Figures.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace {

const QColor kSkin(236, 196, 160);
const QColor kHair(70, 45, 20);
const QColor kBoot(20, 20, 20);

// A new pixmap starts with undefined contents, so it has to be filled before anything is painted
// on it.
QPixmap transparent(int w, int h) {
  QPixmap p(w, h);
  p.fill(Qt::transparent);
  return p;
}

// A player running to the right: leaning forward, one leg reaching ahead, the other pushing off behind.
void paintRunner(QPainter& p, const Kit& kit) {
  // Later shapes cover earlier ones: the legs start at y 24.5, under the shorts that reach down to
  // 25.
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(kSkin, 2.2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(14.5, 24.5), QPointF(20, 31));   // front leg
  p.drawLine(QPointF(10.5, 24.5), QPointF(6, 31.5));  // back leg
  p.setPen(QPen(kBoot, 2.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(20, 31.5), QPointF(22.5, 32.5));
  p.drawLine(QPointF(5.5, 32), QPointF(3, 33.5));
  p.setPen(QPen(kit.shirt.darker(140), 1));
  p.setBrush(kit.shorts);
  p.drawRect(QRectF(8.5, 20, 8, 5));
  p.setBrush(kit.shirt);
  QPainterPath torso;
  torso.addPolygon(QPolygonF({{9.5, 10.5}, {17, 10}, {17, 20.5}, {8.5, 20.5}}));
  torso.closeSubpath();
  p.drawPath(torso);
  p.setPen(QPen(kit.shirt, 2.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(16.5, 12), QPointF(21, 16));  // arm swinging forward
  p.drawLine(QPointF(9.5, 12), QPointF(5, 16.5));  // arm swinging back
  p.setPen(Qt::NoPen);
  p.setBrush(kSkin);
  p.drawEllipse(QPointF(14, 5.5), 4, 4.2);
  p.setBrush(kHair);
  // Angles are in sixteenths of a degree, counter-clockwise from the right: the hair runs from 20
  // to 180 degrees, leaving the face side freer.
  p.drawChord(QRectF(10, 1.3, 8, 7), 20 * 16, 160 * 16);
}

}  // namespace

Kit KitOf(int squad, bool goalkeeper) {
  if (squad == 0)
    return goalkeeper ? Kit{QColor(255, 130, 190), QColor(120, 0, 0)} : Kit{QColor(220, 0, 0), QColor(110, 0, 140)};
  return goalkeeper ? Kit{QColor(130, 195, 255), QColor(0, 0, 110)} : Kit{QColor(0, 60, 220), QColor(0, 90, 90)};
}

QPixmap RunningFigure(const Kit& kit, bool toTheLeft) {
  QPixmap right = transparent(25, 35);
  {
    // The inner block ends the painter before the pixmap is returned or transformed.
    QPainter p(&right);
    paintRunner(p, kit);
  }
  if (!toTheLeft) return right;
  return right.transformed(QTransform().scale(-1, 1));
}

// A quarter turn clockwise puts the head on the right and makes the picture 35 by 25.
QPixmap ProneFigure(const Kit& kit) { return RunningFigure(kit, false).transformed(QTransform().rotate(90)); }

QPixmap BallPicture() {
  QPixmap ball = transparent(5, 5);
  QPainter p(&ball);
  p.setPen(QColor(150, 150, 150));
  p.setBrush(Qt::white);
  // The outline adds one pixel, so a 4 by 4 rectangle fills the 5 by 5 picture.
  p.drawEllipse(QRect(0, 0, 4, 4));
  p.setPen(Qt::white);
  p.drawPoint(2, 2);
  return ball;
}

QPixmap BallShadowPicture() {
  QPixmap shadow(7, 1);
  shadow.fill(QColor(0, 50, 0));
  return shadow;
}

QIcon ProgramIcon() {
  QPixmap icon = transparent(32, 32);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(Qt::white);
  p.drawEllipse(QRectF(2, 2, 28, 28));
  p.setBrush(Qt::black);
  p.drawPolygon(QPolygonF({{16, 10}, {21.7, 14.1}, {19.5, 20.9}, {12.5, 20.9}, {10.3, 14.1}}));
  for (const QPointF& tip : {QPointF(16, 2.5), QPointF(29, 12), QPointF(24, 27.5), QPointF(8, 27.5), QPointF(3, 12)}) {
    const QPointF c(16, 16);
    // Each seam starts 45% of the way out: for the top tip at y 2.5 that is about y 9.9, just at
    // the pentagon's corner at y 10.
    p.drawLine(c + (tip - c) * 0.45, tip);
  }
  return QIcon(icon);
}

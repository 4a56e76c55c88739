/*
 * Draws the icons with QPainter when asked, so no image files are needed. Each function passes its
 * drawing steps to one helper, which prepares a transparent pixmap and scales the painter. As with
 * any QPixmap, the GUI application must exist before a call.
 */
#include "EditorIcons.h"

#include <QPainter>
#include <QPixmap>

namespace {

// Drawn on a 32 x 32 grid into size x size pixels.
template <class Draw>
QPixmap drawn(int size, Draw draw) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // At size 16 the factor is 0.5, so grid point (16, 16) lands on pixel (8, 8) and a pen of width
  // 2 draws one pixel.
  p.scale(size / 32.0, size / 32.0);
  draw(p);
  return pixmap;
}

}  // namespace

QIcon EditorIcon() {
  return QIcon(drawn(32, [](QPainter& p) {
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(0, 128, 0));
    p.drawRect(3, 1, 26, 30);
    p.drawLine(3, 16, 29, 16);
    p.drawEllipse(QPoint(16, 16), 5, 5);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(QPoint(21, 24), 3, 3);
  }));
}

// A sheet of paper with a pencil across it.
QPixmap EditSetupPicture() {
  return drawn(16, [](QPainter& p) {
    p.setPen(QPen(Qt::darkGray, 2));
    p.setBrush(Qt::white);
    p.drawRect(5, 3, 18, 24);
    // The wide dark line comes first, so the narrower yellow one on top leaves a dark edge.
    p.setPen(QPen(QColor(40, 40, 160), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(12, 24, 27, 9);
    p.setPen(QPen(QColor(230, 180, 40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(13, 23, 26, 10);
  });
}

// A green plus.
QPixmap CreateSetupPicture() {
  return drawn(16, [](QPainter& p) {
    p.setPen(QPen(QColor(0, 150, 0), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(16, 5, 16, 27);
    p.drawLine(5, 16, 27, 16);
  });
}

// A red cross.
QPixmap DeleteSetupPicture() {
  return drawn(16, [](QPainter& p) {
    p.setPen(QPen(QColor(200, 0, 0), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(7, 7, 25, 25);
    p.drawLine(25, 7, 7, 25);
  });
}

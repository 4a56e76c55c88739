/*
 * Paints a centred circle, repainting only when a colour really changes.
 */
#include "Shape.h"

#include <QPainter>
#include <algorithm>

namespace forms {

Shape::Shape(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

void Shape::fillColor(const QColor& c) {
  if (c == fill_) return;
  fill_ = c;
  update();
}

void Shape::borderColor(const QColor& c) {
  if (c == border_) return;
  border_ = c;
  update();
}

void Shape::paintEvent(QPaintEvent*) {
  const int d = std::min(width(), height());
  if (d <= 0) return;
  QPainter p(this);
  p.setPen(QPen(border_, 1));
  p.setBrush(fill_);
  // The outline reaches one pixel past the rectangle, hence d - 1. A 30 by 20 box starts the
  // circle at x 5.
  p.drawEllipse(QRect((width() - d) / 2, (height() - d) / 2, d - 1, d - 1));
}

}  // namespace forms

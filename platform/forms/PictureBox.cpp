#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

#include "Unhandled.h"
#include "runtime/Error.h"

namespace forms {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

PictureBox::~PictureBox() = default;

void PictureBox::BackColor(Colour value) {
  backColor_ = value;
  update();
}

PictureSurface& PictureBox::scale(double scaleWidth, double scaleHeight) {
  auto next = std::make_unique<PictureSurface>(width(), height(), scaleWidth, scaleHeight);
  next->BackColor(backColor_);
  next->ForeColor(foreColor_);
  next->Cls();
  surface_ = std::move(next);
  update();
  return *surface_;
}

void PictureBox::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), toQColor(backColor_));
  if (surface_) p.drawImage(0, 0, surface_->image());
}

void PictureBox::mouseMoveEvent(QMouseEvent* e) {
  double x = e->position().x();
  double y = e->position().y();
  if (surface_) {
    x = x * surface_->ScaleWidth() / surface_->image().width();
    y = y * surface_->ScaleHeight() / surface_->image().height();
  }
  guarded([&] { MouseMove(x, y); });
}

}  // namespace forms

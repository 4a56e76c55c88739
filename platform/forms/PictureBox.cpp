#include "PictureBox.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "Twips.h"
#include "Unhandled.h"
#include "runtime/Error.h"

namespace forms {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) { setMouseTracking(true); }

PictureBox::~PictureBox() = default;

void PictureBox::BackColor(Colour value) {
  backColor_ = value;
  if (surface_) surface_->BackColor(value);
  update();
}

PictureSurface& PictureBox::scale(double scaleWidth, double scaleHeight) {
  auto next = std::make_unique<PictureSurface>(width(), height(), scaleWidth, scaleHeight);
  next->BackColor(backColor_);
  next->ForeColor(foreColor_);
  next->Cls();
  surface_ = std::move(next);
  twips_ = false;
  update();
  return *surface_;
}

void PictureBox::scale(double x1, double y1, double x2, double y2) {
  drawing().Scale(x1, y1, x2, y2);
  twips_ = false;
}

void PictureBox::scaleTwips() {
  PictureSurface& s = drawing();
  s.Scale(0, 0, toTwips(s.image().width()), toTwips(s.image().height()));
  twips_ = true;
}

PictureSurface& PictureBox::drawing() {
  if (!surface_) {
    const int w = std::max(1, width());
    const int h = std::max(1, height());
    scale(toTwips(w), toTwips(h));
    twips_ = true;
  }
  fit();
  return *surface_;
}

// A box that follows its size brings the drawing to its present pixels (a hidden box learns its size late).
void PictureBox::fit() {
  if (!followSize_ || !surface_) return;
  const QSize px(std::max(1, width()), std::max(1, height()));
  if (surface_->image().size() == px) return;
  surface_->resize(px.width(), px.height());
  if (twips_) surface_->Scale(0, 0, toTwips(px.width()), toTwips(px.height()));
}

ScaleFrame PictureBox::frame() {
  const PictureSurface& s = drawing();
  const QSize px = s.image().size();
  if (twips_) return ScaleFrame(px);
  return ScaleFrame(s.ScaleLeft(), s.ScaleTop(), s.ScaleWidth(), s.ScaleHeight(), px);
}

void PictureBox::paintEvent(QPaintEvent*) {
  fit();
  QPainter p(this);
  p.fillRect(rect(), toQColor(backColor_));
  if (surface_) p.drawImage(0, 0, surface_->image());
}

void PictureBox::mouseMoveEvent(QMouseEvent* e) {
  double x = e->position().x();
  double y = e->position().y();
  if (surface_) {
    x = surface_->ScaleLeft() + x * surface_->ScaleWidth() / surface_->image().width();
    y = surface_->ScaleTop() + y * surface_->ScaleHeight() / surface_->image().height();
  }
  guarded([&] { MouseMove(x, y); });
}

}  // namespace forms

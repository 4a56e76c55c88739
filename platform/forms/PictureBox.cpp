/*
 * Keeps a drawing in a surface's image and paints it over the back colour, with the lines on top.
 * The surface is made by drawing() on first use, or replaced by the scale of a width and height.
 * The other scale calls reach it through drawing(), which lets fit() settle the image size first.
 * twips_ tells fit() whether a new size needs a new scale.
 */
#include "PictureBox.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "Line.h"
#include "Twips.h"
#include "runtime/Error.h"

namespace forms {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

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
  // This destroys the earlier surface, so references and pointers to it no longer hold.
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
    // Set after the call, because scale() has just cleared the flag.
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
  // Resizing keeps the scale's values, so a twips scale is set again; otherwise a twip would
  // change its length in pixels.
  if (twips_) surface_->Scale(0, 0, toTwips(px.width()), toTwips(px.height()));
}

ScaleFrame PictureBox::frame() {
  drawing();
  return currentFrame();
}

// Makes no surface, so painting can call it; before there is one, the frame is twips over the
// widget.
ScaleFrame PictureBox::currentFrame() const {
  if (!surface_) return ScaleFrame(size());
  const PictureSurface& s = *surface_;
  const QSize px = s.image().size();
  if (twips_) return ScaleFrame(px);
  return ScaleFrame(s.ScaleLeft(), s.ScaleTop(), s.ScaleWidth(), s.ScaleHeight(), px);
}

void PictureBox::paintEvent(QPaintEvent*) {
  fit();
  QPainter p(this);
  p.fillRect(rect(), toQColor(backColor_));
  if (surface_) p.drawImage(0, 0, surface_->image());
  drawLines(p);
}

QPointF PictureBox::scalePoint(QPointF twips) const {
  if (!surface_) return twips;
  const QSize px = surface_->image().size();
  // Twips become pixels, then units of the image: with left -10 and width 20 over 200 pixels,
  // pixel 50 gives -5.
  return {surface_->ScaleLeft() + twips.x() / TwipsPerPixel * surface_->ScaleWidth() / px.width(),
          surface_->ScaleTop() + twips.y() / TwipsPerPixel * surface_->ScaleHeight() / px.height()};
}

// One pixel wide on the pixel that holds each end, as the platform's line controls are.
void PictureBox::drawLines(QPainter& p) const {
  const ScaleFrame f = currentFrame();
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const Line* line : lines_) {
    if (!line->Visible()) continue;
    p.setPen(QPen(toQColor(line->BorderColor()), 1));
    // The floor finds the pixel and the half its centre: 12.7 becomes 12.5.
    const auto at = [](double px) { return std::floor(px) + 0.5; };
    p.drawLine(QPointF(at(f.pixelX(line->X1())), at(f.pixelY(line->Y1()))),
               QPointF(at(f.pixelX(line->X2())), at(f.pixelY(line->Y2()))));
  }
}

}  // namespace forms

/*
 * Keeps a line listed in its picture box for as long as it lives, copies included, and asks the
 * box to repaint when a visible line alters.
 */
#include "Line.h"

#include <cmath>

#include "PictureBox.h"
#include "runtime/Error.h"

namespace forms {

Line::Line(PictureBox& box) : box_(&box) { box_->lines_.push_back(this); }

Line::Line(const Line& design)
    : box_(design.box_),
      x1_(design.x1_),
      y1_(design.y1_),
      x2_(design.x2_),
      y2_(design.y2_),
      borderColor_(design.borderColor_),
      visible_(design.visible_) {
  if (box_) box_->lines_.push_back(this);
  changed();
}

Line::~Line() {
  if (!box_) return;
  std::erase(box_->lines_, this);
  changed();
}

void Line::BorderColor(Colour value) {
  borderColor_ = value;
  changed();
}

void Line::Visible(bool value) {
  if (visible_ == value) return;
  visible_ = value;
  // Not through changed(): a line that has just been hidden would be passed over there and stay on
  // screen.
  if (box_) box_->update();
}

void Line::set(double& end, double value) {
  if (!std::isfinite(value)) rt::raise(rt::err::InvalidPropertyValue, "Line");
  end = value;
  changed();
}

// Hidden lines cost no repaint.
void Line::changed() {
  if (visible_ && box_) box_->update();
}

// Later elements copy element 0 as it stands when they are made, not as first designed.
LineArray::LineArray(PictureBox& box)
    : ControlArray<Line>(std::make_unique<Line>(box), [this](int) { return std::make_unique<Line>(item(0)); }) {}

}  // namespace forms

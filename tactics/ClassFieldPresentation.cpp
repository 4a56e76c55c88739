/*
 * Converts pitch distances in metres into the picture box's own units and draws each marking from
 * them. The two scales come from the box size divided by the pitch size, so they can differ, and
 * their ratio goes to the circles. Later shapes paint over earlier ones, so the drawing order is
 * part of the result.
 */
#include "ClassFieldPresentation.h"

#include <numbers>

#include "ClassSoccerField.h"
#include "forms/DrawingSurface.h"
#include "runtime/Error.h"

namespace {

using forms::LineStyle;
constexpr double kPi = std::numbers::pi;

double divide(double a, double b) {
  // Floating-point division by zero would quietly give infinity, so a zero size is raised as an
  // error instead.
  if (b == 0) rt::raise(rt::err::DivisionByZero, "ClassFieldPresentation");
  return a / b;
}

}  // namespace

void ClassFieldPresentation::DrawFieldLines() {
  if (!picBox_) rt::raise(2009, "ClassFieldPresentation", "No PictureBox control assigned");
  forms::DrawingSurface& p = *picBox_;
  const double W = p.ScaleWidth();
  const double H = p.ScaleHeight();
  // Both scales are worked out before Cls, so an arena without size raises while the old drawing
  // is still there. A box 700 wide and 1800 high with the default pitch gives a = 10, c = 20 and q
  // = 2.
  const double a = divide(W, soccerField_ ? soccerField_->FieldWidth() : 70);  // units per metre across
  const double c = divide(H, soccerField_ ? soccerField_->FieldLength() : 90);  // and along
  const double q = c / a;
  const double mid = W / 2;
  const auto none = std::nullopt;

  p.Cls();
  p.DrawWidth(2);
  p.ForeColor(forms::White);
  p.FillStyle(forms::Fill::Transparent);

  p.Line(0, 0, W, H, none, LineStyle::Box);
  p.Line(0, H / 2, W, H / 2);
  p.Circle(mid, H / 2, 9.15 * a, none, none, none, q);
  // The penalty arcs start as whole circles; filling the penalty areas erases what lies inside them.
  p.Circle(mid, 11 * c, 9.15 * a, none, none, none, q);
  // The circle reaches 11 + 9.15 = 20.15 m from the goal line and the penalty area ends at 16.5 m,
  // so an arc 3.65 m deep stays visible.
  p.Circle(mid, H - 11 * c, 9.15 * a, none, none, none, q);
  // The fills must follow the circles and precede the outlines, goal areas and spots, which they
  // would otherwise cover.
  p.Line(mid - 20.16 * a, 0, mid + 20.16 * a, 16.5 * c, p.BackColor(), LineStyle::FilledBox);
  p.Line(mid - 20.16 * a, H, mid + 20.16 * a, H - 16.5 * c, p.BackColor(), LineStyle::FilledBox);
  p.Line(mid - 20.16 * a, 0, mid + 20.16 * a, 16.5 * c, none, LineStyle::Box);
  p.Line(mid - 20.16 * a, H, mid + 20.16 * a, H - 16.5 * c, none, LineStyle::Box);
  p.Line(mid - 9.16 * a, 0, mid + 9.16 * a, 5.5 * c, none, LineStyle::Box);
  p.Line(mid - 9.16 * a, H, mid + 9.16 * a, H - 5.5 * c, none, LineStyle::Box);
  p.Circle(mid, 11 * c, 0);
  p.Circle(mid, H - 11 * c, 0);
  p.Line(mid - 3.66 * a, 0, mid + 3.66 * a, 0, forms::Black, LineStyle::Box);
  p.Line(mid - 3.66 * a, H, mid + 3.66 * a, H, forms::Black, LineStyle::Box);
  // Angles run counterclockwise from the right, so each corner gets the quarter that lies inside
  // the pitch, here the lower right one.
  p.Circle(0, 0, 1.5 * a, none, 3 * kPi / 2, 2 * kPi, q);
  p.Circle(0, H, 1.5 * a, none, 0.0, kPi / 2, q);
  p.Circle(W, 0, 1.5 * a, none, kPi, 3 * kPi / 2, q);
  p.Circle(W, H, 1.5 * a, none, kPi / 2, kPi, q);
}

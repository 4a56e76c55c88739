/*
 * Draws the pitch from straight above, its width on the horizontal axis and its length on the
 * vertical one, so points go in as (across, along). Later shapes cover earlier ones, which makes
 * the order of the calls part of the result.
 */
#include "StrategicPitch.h"

#include <cmath>

#include "Presentation.h"

using forms::LineStyle;
using namespace pitch;

void StrategicPitch::DrawMarkings(forms::DrawingSurface& s) const {
  const double m = W_ / 2;
  s.Line(0, 0, W_, L_, std::nullopt, LineStyle::Box);
  s.Line(0, L_ / 2, W_, L_ / 2);
  s.Circle(m, L_ / 2, CentreCircle);
  s.Circle(m, PenaltyMark, PenaltyArc);
  s.Circle(m, L_ - PenaltyMark, PenaltyArc);
  // Each penalty arc starts as a full circle reaching 20.15 m from the goal line; filling the 16.5
  // m area with the background colour leaves only the part outside. The area outlines, goal areas
  // and penalty marks must follow, or the fill would erase them.
  for (const double depth : {PenaltyAreaDepth, L_ - PenaltyAreaDepth}) {
    const double line = depth == PenaltyAreaDepth ? 0 : L_;
    s.Line(m - PenaltyAreaHalfWidth, line, m + PenaltyAreaHalfWidth, depth, s.BackColor(), LineStyle::FilledBox);
  }
  s.Line(m - PenaltyAreaHalfWidth, 0, m + PenaltyAreaHalfWidth, PenaltyAreaDepth, std::nullopt, LineStyle::Box);
  s.Line(m - PenaltyAreaHalfWidth, L_, m + PenaltyAreaHalfWidth, L_ - PenaltyAreaDepth, std::nullopt, LineStyle::Box);
  s.Line(m - GoalAreaHalfWidth, 0, m + GoalAreaHalfWidth, GoalAreaDepth, std::nullopt, LineStyle::Box);
  s.Line(m - GoalAreaHalfWidth, L_, m + GoalAreaHalfWidth, L_ - GoalAreaDepth, std::nullopt, LineStyle::Box);
  s.PSet(m, PenaltyMark);
  s.PSet(m, L_ - PenaltyMark);
  s.Line(m - GoalHalfWidth, 0, m + GoalHalfWidth, 0, forms::Black, LineStyle::Box);
  s.Line(m - GoalHalfWidth, L_, m + GoalHalfWidth, L_, forms::Black, LineStyle::Box);
  // The four corner arcs each take a different quarter of the full turn.
  const double pi = 4 * std::atan(1.0);
  s.Circle(0, 0, CornerArc, std::nullopt, pi / 2, pi);
  s.Circle(0, L_, CornerArc, std::nullopt, pi, 3 * pi / 2);
  s.Circle(W_, 0, CornerArc, std::nullopt, 0.0, pi / 2);
  s.Circle(W_, L_, CornerArc, std::nullopt, 3 * pi / 2, 2 * pi);
}

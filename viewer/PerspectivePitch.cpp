/*
 * Draws the pitch in a slanted view. Project shifts a point inward with its depth and adds depth
 * and height on the vertical axis, weighted by the sine and cosine of the view angle; the lines of
 * both drawing methods build on it. DrawMarkings uses the line width it finds until it reaches the
 * goals, and both drawing methods leave the width at 3.
 */
#include "PerspectivePitch.h"

#include <cmath>

#include "Presentation.h"

using namespace pitch;

QPointF PerspectivePitch::Project(double x, double y, double z) const {
  return {PerspectiveX(x, y, L_), std::sin(angle_) * y + std::cos(angle_) * z};
}

void PerspectivePitch::DrawMarkings(forms::DrawingSurface& s) const {
  const double m = W_ / 2;
  const double depth = std::sin(angle_);
  line(s, ground(0, 0), ground(0, W_));
  line(s, ground(0, W_), ground(L_, W_));
  line(s, ground(L_, W_), ground(L_, 0));
  line(s, ground(L_, 0), ground(0, 0));
  // The centre circle is flattened by the depth factor; with no depth at all it is a line.
  const double radius = CentreCircle * 100 / (m + 100);
  if (depth > 0)
    s.Circle(L_ / 2, m * depth, radius, std::nullopt, std::nullopt, std::nullopt, depth);
  else
    s.Line(L_ / 2 - radius, 0, L_ / 2 + radius, 0);
  // The halfway line stays vertical: at half the length the inset from both ends cancels out.
  s.Line(L_ / 2, 0, L_ / 2, W_ * depth);
  for (const auto& [halfWidth, areaDepth] :
       {std::pair{PenaltyAreaHalfWidth, PenaltyAreaDepth}, std::pair{GoalAreaHalfWidth, GoalAreaDepth}}) {
    for (const auto& [goalLine, front] : {std::pair{0.0, areaDepth}, std::pair{L_, L_ - areaDepth}}) {
      line(s, ground(goalLine, m - halfWidth), ground(front, m - halfWidth));
      line(s, ground(goalLine, m + halfWidth), ground(front, m + halfWidth));
      line(s, ground(front, m - halfWidth), ground(front, m + halfWidth));
    }
  }
  for (const double x : {PenaltyMark, L_ - PenaltyMark}) {
    const QPointF mark = ground(x, m);
    s.PSet(mark.x(), mark.y());
  }
  s.DrawWidth(3);
  // The same rise Project gives a point at crossbar height, so these goals and DrawGoalFrame's
  // lines coincide.
  const double h = GoalHeight * std::cos(angle_);
  for (const double x : {0.0, L_}) {
    const QPointF post1 = ground(x, m - GoalHalfWidth);
    const QPointF post2 = ground(x, m + GoalHalfWidth);
    const QPointF top1(post1.x(), post1.y() + h);
    const QPointF top2(post2.x(), post2.y() + h);
    line(s, post1, top1);
    line(s, post2, top2);
    line(s, top1, top2);
  }
}

void PerspectivePitch::DrawGoalFrame(forms::DrawingSurface& s, double ballY) const {
  const double m = W_ / 2;
  s.DrawWidth(3);
  for (const double x : {0.0, L_})
    line(s, Project(x, m - GoalHalfWidth, GoalHeight), Project(x, m + GoalHalfWidth, GoalHeight));
  // The crossbars are drawn in any case, a post only when the ball lies deeper than it. With a
  // width of 75 the posts stand at 33.84 and 41.16: a ball at 50 takes the second, at 35 the
  // first, at 30 none.
  double postY;
  if (ballY > m + GoalHalfWidth)
    postY = m + GoalHalfWidth;
  else if (ballY > m - GoalHalfWidth)
    postY = m - GoalHalfWidth;
  else
    return;
  for (const double x : {0.0, L_}) line(s, ground(x, postY), Project(x, postY, GoalHeight));
}

#pragma once
// The pseudo-3-D view: the pitch seen from beyond its near touchline at a view angle, its length across the
// window and its far touchline shortened.

#include "PitchView.h"

class PerspectivePitch final : public PitchView {
 public:
  PerspectivePitch(double width, double length, double angle) : W_(width), L_(length), angle_(angle) {}

  QPointF Project(double x, double y, double z) const override;
  // Line width 1 for the markings, then 3 for the goals.
  void DrawMarkings(forms::DrawingSurface& s) const override;
  // The crossbars over a ball behind a goal line at y across, and the posts on its side (line width 3).
  void DrawGoalFrame(forms::DrawingSurface& s, double ballY) const;

 private:
  QPointF ground(double x, double y) const { return Project(x, y, 0); }
  void line(forms::DrawingSurface& s, QPointF a, QPointF b) const { s.Line(a.x(), a.y(), b.x(), b.y()); }

  double W_;
  double L_;
  double angle_;
};

#pragma once
// The strategic view: a plan of the pitch with its length running up the window and its width to the left.

#include "PitchView.h"

class StrategicPitch final : public PitchView {
 public:
  StrategicPitch(double width, double length) : W_(width), L_(length) {}

  QPointF Project(double x, double y, double) const override { return {y, x}; }
  // Line width 2; the parts of the penalty-mark circles inside the areas are wiped in the background colour.
  void DrawMarkings(forms::DrawingSurface& s) const override;

 private:
  double W_;
  double L_;
};

#pragma once
// One of the viewer's two views of a pitch: where a pitch point lies in the view's drawing coordinates, and
// how the view draws the markings onto a surface whose scale it has been given.

#include <QPointF>

#include "forms/DrawingSurface.h"

class PitchView {
 public:
  virtual ~PitchView() = default;
  // The drawing coordinates of the pitch point at x metres along, y across and z high.
  virtual QPointF Project(double x, double y, double z) const = 0;
  // The markings, onto a cleared surface with the view's scale and colours set.
  virtual void DrawMarkings(forms::DrawingSurface& surface) const = 0;
};

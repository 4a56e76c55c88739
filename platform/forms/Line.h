#pragma once
// A line control on a picture box: its ends in the box's scale units, a colour and visibility. The box draws its
// visible lines over its drawing and under its child controls; a line takes no mouse input. A line array's
// further elements are copies of element 0 (ends, colour, visibility).

#include <QPointer>

#include "ControlArray.h"
#include "DrawingSurface.h"

namespace forms {

class PictureBox;

class Line {
 public:
  explicit Line(PictureBox& box);
  Line(const Line& design);
  Line& operator=(const Line&) = delete;
  ~Line();

  double X1() const { return x1_; }
  void X1(double value) { set(x1_, value); }
  double Y1() const { return y1_; }
  void Y1(double value) { set(y1_, value); }
  double X2() const { return x2_; }
  void X2(double value) { set(x2_, value); }
  double Y2() const { return y2_; }
  void Y2(double value) { set(y2_, value); }
  Colour BorderColor() const { return borderColor_; }
  void BorderColor(Colour value);
  bool Visible() const { return visible_; }
  void Visible(bool value);

 private:
  // 380 for a value that is not finite.
  void set(double& end, double value);
  void changed();

  QPointer<PictureBox> box_;  // the box may go first when a window is torn down
  double x1_ = 0;
  double y1_ = 0;
  double x2_ = 0;
  double y2_ = 0;
  Colour borderColor_ = Black;
  bool visible_ = true;
};

class LineArray : public ControlArray<Line> {
 public:
  // Element 0 as designed.
  explicit LineArray(PictureBox& box);
};

}  // namespace forms

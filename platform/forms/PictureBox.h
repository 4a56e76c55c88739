#pragma once
// A picture box that keeps its drawing: the program draws on a surface laid over the box's pixels in scale
// units of its own choosing, and the box shows what was drawn until a new scale clears it. Mouse moves arrive
// in the same scale units.

#include <QWidget>
#include <memory>

#include "PictureSurface.h"
#include "runtime/Event.h"

namespace forms {

class PictureBox : public QWidget {
 public:
  explicit PictureBox(QWidget* parent);
  ~PictureBox() override;

  // Colours of every new surface; the back colour also shows where nothing is drawn.
  Colour BackColor() const { return backColor_; }
  void BackColor(Colour value);
  Colour ForeColor() const { return foreColor_; }
  void ForeColor(Colour value) { foreColor_ = value; }

  // A new surface over the box's current pixels, scaleWidth x scaleHeight units from the top-left corner, cleared
  // to the back colour; 5 when the box has no pixels or a scale extent is not positive.
  PictureSurface& scale(double scaleWidth, double scaleHeight);
  // The surface last made by scale(); none before.
  PictureSurface* surface() const { return surface_.get(); }

  // The mouse position in scale units (pixels before any scale was set).
  rt::Event<double, double> MouseMove;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;

 private:
  std::unique_ptr<PictureSurface> surface_;
  Colour backColor_ = White;
  Colour foreColor_ = Black;
};

}  // namespace forms

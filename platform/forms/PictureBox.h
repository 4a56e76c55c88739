#pragma once
// A picture box that keeps its drawing: the program draws on a surface laid over the box's pixels in scale
// units of its own choosing, and the box shows what was drawn. A new scale of a width and height from the
// top-left corner starts a fresh surface; a scale of corner coordinates (axes running either way) or the twips
// scale only changes the coordinates. Unless the box follows its size, the drawing stays as it was drawn when
// the box is resized; following its size, the surface grows and shrinks with the box, keeping what was drawn,
// with a twips scale growing along and a set scale keeping its values. Its line controls are drawn over the
// drawing and under its child controls. Mouse and drag events (forms::events) arrive in scale units.

#include <QWidget>
#include <memory>
#include <vector>

#include "PictureSurface.h"
#include "ScaleFrame.h"

namespace forms {

class Line;

class PictureBox : public QWidget {
 public:
  explicit PictureBox(QWidget* parent = nullptr);
  ~PictureBox() override;

  // Colours of every new surface (and of the present one); the back colour also shows where nothing is drawn.
  Colour BackColor() const { return backColor_; }
  void BackColor(Colour value);
  Colour ForeColor() const { return foreColor_; }
  void ForeColor(Colour value) { foreColor_ = value; }

  // A new surface over the box's current pixels, scaleWidth x scaleHeight units from the top-left corner, cleared
  // to the back colour; 5 when the box has no pixels or a scale extent is not positive.
  PictureSurface& scale(double scaleWidth, double scaleHeight);
  // World coordinates of the corners of the present drawing (DrawingSurface::Scale); nothing is cleared.
  void scale(double x1, double y1, double x2, double y2);
  // Twips of the box from its top-left corner.
  void scaleTwips();
  // The surface last made; none before.
  PictureSurface* surface() const { return surface_.get(); }
  // The surface, made in twips and cleared when there is none yet (and brought to the box's size when it
  // follows its size).
  PictureSurface& drawing();
  // The drawing's coordinates, for placing controls in the same units.
  ScaleFrame frame();

  void followSize(bool on) { followSize_ = on; }
  // Twips from the top-left corner in scale units.
  QPointF scalePoint(QPointF twips) const;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  friend class Line;
  void fit();
  ScaleFrame currentFrame() const;
  void drawLines(QPainter& p) const;

  std::vector<const Line*> lines_;

  std::unique_ptr<PictureSurface> surface_;
  Colour backColor_ = White;
  Colour foreColor_ = Black;
  bool twips_ = false;
  bool followSize_ = false;
};

}  // namespace forms

// Dragging position icons and the ball on the pitch, the hover highlight that links an icon to its row, and the
// window's own drag and mouse events.

#include <algorithm>
#include <cmath>

#include "ShowError.h"
#include "TeamSetup.h"
#include "forms/ControlEvents.h"
#include "forms/Drag.h"
#include "forms/MousePointer.h"
#include "forms/Tag.h"
#include "forms/Twips.h"
#include "runtime/Convert.h"

namespace {

// The platform's Int: the largest whole number not above v (6 when there is none that fits).
int Int(double v) { return rt::toInt32(std::floor(v)); }

void centreOn(QWidget& control, double x, double y) {
  forms::move(control, x - forms::width(control) / 2, y - forms::height(control) / 2);
}

}  // namespace

void TeamSetup::connectNumberIcon(forms::Picture& icon, int Index) {
  forms::ControlEvents& e = forms::events(icon);
  e.MouseDown.connect([this, Index](int, int, double X, double Y) { NumberIcon_MouseDown(Index, X, Y); });
  e.MouseMove.connect([this, Index](int, int, double, double) { NumberIcon_MouseMove(Index); });
  e.DragOver.connect([this, &icon](QWidget& Source, double X, double Y, int) { previewOver(icon, Source, X, Y); });
  e.DragDrop.connect([this, Index](QWidget& Source, double X, double Y) { NumberIcon_DragDrop(Index, Source, X, Y); });
}

void TeamSetup::connectDragHandlers() {
  forms::ControlEvents& field = forms::events(*PicField);
  field.DragOver.connect([this](QWidget& Source, double X, double Y, int) { PicField_DragOver(Source, X, Y); });
  field.DragDrop.connect([this](QWidget& Source, double X, double Y) { dragStep([&] { PitchDrop(Source, X, Y); }); });
  field.MouseMove.connect([this](int, int, double, double) { removeHighlight(); });
  forms::ControlEvents& ball = forms::events(*BallIcon);
  ball.MouseDown.connect([this](int, int, double X, double Y) { BallIcon_MouseDown(X, Y); });
  ball.DragOver.connect([this](QWidget& Source, double X, double Y, int) { previewOver(*BallIcon, Source, X, Y); });
  ball.DragDrop.connect([this](QWidget& Source, double X, double Y) { BallIcon_DragDrop(Source, X, Y); });
  // The window's surface outlives its controls: its handlers are connected once per design.
  forms::ControlEvents& surface = forms::events(client());
  surfaceConnections_ = {
      surface.DragOver.connect([this](QWidget& Source, double, double, int State) { Form_DragOver(Source, State); }),
      surface.DragDrop.connect([this](QWidget& Source, double, double) { Form_DragDrop(Source); }),
      surface.MouseMove.connect([this](int, int, double, double) { removeHighlight(); }),
      surface.DragEnd.connect([this](QWidget& Source) { dragEnded(Source); })};
}

// A failure ends the drag, so that its box is the only one; the grids go with it.
void TeamSetup::dragStep(const std::function<void()>& step) {
  try {
    step();
  } catch (...) {
    dragSettled_ = true;
    if (QWidget* dragged = forms::dragSource()) forms::mousePointer(*dragged, 0);
    forms::cancelDrag();
    ShowGridLines(true, false);
    ShowGridLines(false, false);
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::NumberIcon_MouseDown(int Index, double X, double Y) {
  if (Index == 0) return;  // the goalkeeper keeps his goal
  dragStep([&] {
    ShowGridLines(true, true);
    pickUp(NumberIcon->item(Index), X, Y);
  });
}

void TeamSetup::BallIcon_MouseDown(double X, double Y) {
  dragStep([&] {
    ShowGridLines(false, true);
    pickUp(*BallIcon, X, Y);
  });
}

void TeamSetup::pickUp(QWidget& control, double X, double Y) {
  forms::drag(control);
  dragSettled_ = false;
  DragSource = PicField;
  DragOffsetX = X - forms::width(control) / 2;
  DragOffsetY = Y - forms::height(control) / 2;
}

// Over the bare pitch the preview takes the ball position at the pointer itself.
void TeamSetup::PicField_DragOver(QWidget& Source, double X, double Y) {
  if (&Source != BallIcon) return;
  dragStep([&] {
    ShowFormation(1 - Y / forms::height(*PicField), 1 - X / forms::width(*PicField), ownPossession());
  });
}

// Over the ball or an icon C it takes the point where the ball's centre would come to lie.
void TeamSetup::previewOver(QWidget& C, QWidget& Source, double X, double Y) {
  if (&Source != BallIcon) return;
  dragStep([&] {
    ShowFormation(1 - (forms::top(C) + Y - DragOffsetY) / forms::height(*PicField),
                  1 - (forms::left(C) + X - DragOffsetX) / forms::width(*PicField), ownPossession());
  });
}

void TeamSetup::BallIcon_DragDrop(QWidget& Source, double X, double Y) {
  if (!DragSource) return;
  dragStep([&] { PitchDrop(Source, forms::left(*BallIcon) + X, forms::top(*BallIcon) + Y); });
}

void TeamSetup::PitchDrop(QWidget& Source, double X, double Y) {
  if (!DragSource) return;
  dragSettled_ = true;
  const double W = forms::width(*PicField);
  const double H = forms::height(*PicField);
  if (&Source == BallIcon) {
    ShowGridLines(false, false);
    // The nearest cell inside the pitch, so that the ball stays within reach of the mouse.
    const int c = std::clamp(Int((X - DragOffsetX) / W * 5), 0, 4);
    const int d = std::clamp(Int((Y - DragOffsetY) / H * 7), 0, 6);
    centreOn(*BallIcon, (c + 0.5) * W / 5, (d + 0.5) * H / 7);
    ShowFormation(relBallX(), relBallY(), ownPossession());
  } else {
    double x = X - DragOffsetX;
    double y = Y - DragOffsetY;
    if (chkFieldRaster->value() == 1) {
      x = (Int(x / W * 15) + 0.5) * W / 15;
      y = (Int(y / H * 21) + 0.5) * H / 21;
    }
    if (DragSource == PicField) {
      ShowGridLines(true, false);
      if (x > W) x = W - W / 30;
      if (x < 0) x = W / 30;
      if (y > H) y = H - H / 42;
      if (y < 0) y = H / 42;
    }
    centreOn(Source, x, y);
    if (DragSource == PicField) recordMove(Source);
  }
  DragSource = nullptr;
}

void TeamSetup::NumberIcon_DragDrop(int Index, QWidget& Source, double X, double Y) {
  if (!DragSource) return;
  dragStep([&] {
    const forms::Picture& k = NumberIcon->item(Index);
    if (&Source == BallIcon) return PitchDrop(Source, forms::left(k) + X, forms::top(k) + Y);
    dragSettled_ = true;
    if (DragSource != PicField) {
      DragSource = nullptr;
      return;
    }
    ShowGridLines(true, false);
    if (Index == 0) {
      DragSource = nullptr;
      return;
    }
    const double W = forms::width(*PicField);
    const double H = forms::height(*PicField);
    const double fx = std::clamp((forms::left(k) + X - DragOffsetX) / W, 0.0, 1.0);
    const double fy = std::clamp((forms::top(k) + Y - DragOffsetY) / H, 0.0, 1.0);
    const int c = std::min(Int(fx * 15), 14);
    const int r = std::min(Int(fy * 21), 20);
    // Within the player cell of the icon's own centre nothing moves: a short drag over itself does nothing.
    if (c == Int((forms::left(k) + forms::width(k) / 2) / W * 15) &&
        r == Int((forms::top(k) + forms::height(k) / 2) / H * 21))
      return;
    centreOn(Source, (c + 0.5) * W / 15, (r + 0.5) * H / 21);
    recordMove(Source);
    DragSource = nullptr;
  });
}

// The dragged icon's new place goes into the formation of the ball's cell on the side shown.
void TeamSetup::recordMove(QWidget& icon) {
  const int n = numberIconIndex(icon);
  double x = relBallX();
  double y = relBallY();
  FormSquadSetup->MovePosition(static_cast<std::int16_t>(n + 1), *IconCoordinates(static_cast<std::int16_t>(n)), x, y,
                               ownPossession());
  comRestoreOriginal->setEnabled(true);
}

int TeamSetup::numberIconIndex(const QWidget& control) const {
  for (int i : NumberIcon->indexes())
    if (&NumberIcon->item(i) == &control) return i;
  return -1;
}

// An icon or ball drag that ended elsewhere than the pitch's drops leaves no grid, no no-drop sign and no preview.
void TeamSetup::dragEnded(QWidget& Source) {
  if (dragSettled_ || (&Source != BallIcon && numberIconIndex(Source) < 0)) return;
  dragStep([&] {
    dragSettled_ = true;
    ShowGridLines(true, false);
    ShowGridLines(false, false);
    forms::mousePointer(Source, 0);
    if (&Source == BallIcon) ShowFormation(relBallX(), relBallY(), ownPossession());
  });
}

void TeamSetup::Form_DragOver(QWidget& Source, int State) {
  try {
    if (State == forms::DragEnter) forms::mousePointer(Source, 12);
    if (State == forms::DragLeave) forms::mousePointer(Source, 0);
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::Form_DragDrop(QWidget& Source) {
  try {
    forms::mousePointer(Source, 0);
    ShowGridLines(true, false);
    ShowGridLines(false, false);
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::NumberIcon_MouseMove(int Index) {
  try {
    removeHighlight();
    if (forms::tag(NumberIcon->item(Index)).empty()) return;
    LabelPlayer[Index]->backColor(HighlightColor);
    HighlightedRow = Index;
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::removeHighlight() {
  if (HighlightedRow < 0) return;
  LabelPlayer[HighlightedRow]->backColor(NormalRowColor);
  HighlightedRow = -1;
}

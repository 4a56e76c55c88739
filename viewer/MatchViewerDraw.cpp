// The pitch drawing of the viewer window in its two views, the view switch and the view angle.
#include <QScreen>
#include <cmath>

#include "MatchViewer.h"
#include "PerspectivePitch.h"
#include "Presentation.h"
#include "StrategicPitch.h"
#include "forms/Twips.h"
#include "forms/WindowFrame.h"

namespace {

// A pitch size that can be drawn: positive and finite.
bool drawable(double size) { return std::isfinite(size) && size > 0; }

// As designed, the window is the picture (the pitch's depth and a margin above and below it, at the drawing's scale)
// and 10 m more for its frame, title and menu bars. A frame that the program cannot learn (a Wayland compositor's)
// lies outside the window, which then holds the picture below its menu bar.
void setPseudo3DHeight(forms::Form& window, double depth, double scale) {
  if (!forms::frameUnknowable(window)) {
    forms::setHeight(window, (depth + 20) * scale);
    return;
  }
  const double bars = forms::toTwips(window.height() - window.client().height());
  forms::setClientHeight(window, (depth + 2 * pitch::Margin) * scale + bars);
}

}  // namespace

void MatchViewer::DrawField() {
  if (isMinimized()) return;
  if (!drawable(PitchWidth) || !drawable(PitchLength)) return;
  if (!Pseudo3DView)
    DrawStrategicField();
  else
    drawPseudo3DField();
}

void MatchViewer::drawPseudo3DField() {
  const double W = PitchWidth;
  const double L = PitchLength;
  const double depth = W * std::sin(ViewAngle);
  forms::PictureSurface& s = surface_->drawing();
  s.Cls();
  DrawScale = forms::width(*this) / (L + 10);
  if (DrawScale < pitch::SmallestScale) {
    DrawScale = pitch::SmallestScale;
    forms::setWidth(*this, (L + 10) * pitch::SmallestScale);
  }
  if (!isMaximized()) setPseudo3DHeight(*this, depth, DrawScale);
  surface_->scale(-pitch::Margin, depth + pitch::Margin, L + pitch::Margin, -pitch::Margin);
  surface_->BackColor(forms::rgb(0, 140, 0));  // the window's background from now on
  s.Cls();
  s.ForeColor(forms::White);
  s.FillColor(forms::rgb(0, 180, 0));
  s.FillStyle(forms::Fill::Transparent);
  s.DrawWidth(1);
  PerspectivePitch(W, L, ViewAngle).DrawMarkings(s);
  placeReplayLabel();
  DrawPlayersPseudo3D();
  DrawBall();
  surface_->update();
  forms::doEvents();
}

void MatchViewer::DrawStrategicField() {
  const double W = PitchWidth;
  const double L = PitchLength;
  surface_->scaleTwips();
  if (!isMaximized()) {
    // The menu bar in the whole pixels the window has: its fraction of a pixel would otherwise feed into the next
    // redraw, which a restore or a resize then makes a pixel off. The inner height, so that a window fitted to a
    // frame the window manager told late keeps it and needs no second resize.
    const double bars = forms::toTwips(height()) - surface_->drawing().ScaleHeight();
    forms::setClientHeight(*this, forms::width(*this) * (L + 10) / (W + 10) + bars);
  }
  forms::PictureSurface& s = surface_->drawing();
  const double innerWidth = s.ScaleWidth();
  const double innerHeight = s.ScaleHeight();
  const float a = static_cast<float>((L + 10) / (W + 10));
  const float r = static_cast<float>(innerHeight / innerWidth);
  if (a >= r) {
    DrawScale = innerHeight / (L + 10);
    surface_->scale(W + 5, L + 5, W + 5 - innerWidth / DrawScale, -5);
  } else {
    surface_->scale(W + 5, L + 5, -5, -5);
    DrawScale = innerWidth / (W + 10);
  }
  s.Cls();
  s.DrawWidth(2);
  s.ForeColor(forms::White);
  s.FillStyle(forms::Fill::Transparent);
  StrategicPitch(W, L).DrawMarkings(s);
  placeReplayLabel();
  for (forms::Shape* disc : shpPlayer) {
    forms::TwipRect r1 = placeOf(*disc);
    r1.width = 1;
    r1.height = 1;
    place(*disc, r1);
  }
  DrawPlayersStrategic();
  DrawBall();
  surface_->update();
  forms::doEvents();
}

// The label keeps the distance from the window's right edge that it had when the window was loaded.
void MatchViewer::placeReplayLabel() {
  const double offset = (forms::width(*this) - ReplayLabelOffset) / DrawScale;
  forms::TwipRect r = placeOf(*ReplayLabel);
  r.left = Pseudo3DView ? -pitch::Margin + offset : PitchWidth + pitch::Margin - offset;
  place(*ReplayLabel, r);
}

void MatchViewer::MenuViewStrategic_Click() {
  if (!MenuViewStrategic->checked()) SetStrategicView(true);
}

void MatchViewer::MenuViewPseudo3D_Click() {
  if (!MenuViewPseudo3D->checked()) SetStrategicView(false);
}

void MatchViewer::SetStrategicView(bool strategic) {
  Pseudo3DView = !strategic;
  MenuViewPseudo3D->checked(!strategic);
  MenuViewStrategic->checked(strategic);
  AlphaLabel->setVisible(!strategic);
  AlphaSlider->setVisible(!strategic);
  if (!isMinimized() && !isMaximized()) {
    const double width = forms::width(*this);
    if (strategic) {
      const double half = forms::toTwips(screen()->geometry().width()) / 2;
      if (half < width) {
        Pseudo3DWidth = width;
        forms::setWidth(*this, half);
      }
    } else if (Pseudo3DWidth != 0 && static_cast<float>(Pseudo3DWidth) != static_cast<float>(width)) {
      // A width never saved keeps the window as it is.
      forms::setWidth(*this, Pseudo3DWidth);
    }
  }
  if (FormRecording) {
    DrawField();
    ShowViewControls();
  }
}

void MatchViewer::ShowViewControls() {
  BallIcon->show();
  const bool pseudo = MenuViewPseudo3D->checked();
  BallShadowIcon->setVisible(pseudo);
  shpBallShadow->setVisible(!pseudo);
  for (int i = 0; i < kPlayerControls; ++i) {
    const bool used = i % 11 < shownPlayers(i / 11);
    shpPlayer[i]->setVisible(!pseudo && used);
    PlrIcon[i]->setVisible(pseudo && used);
    playerName(i).setVisible(MenuViewPlayerNames->checked() && used);
  }
}

void MatchViewer::AlphaSlider_Click() {
  ViewAngle = AlphaSlider->value() / 90.0 * pitch::Pi / 2;
  formResize();
}

// The pitch: the pitch box with its markings, the position icons and the ball icon, and the formation shown.

#include "EditorPictures.h"
#include "ShowError.h"
#include "TeamSetup.h"
#include "TeamSetupDesign.h"
#include "forms/CopyingArray.h"
#include "forms/Fonts.h"
#include "runtime/Error.h"

namespace {

constexpr forms::Colour kPitchGreen = forms::rgb(0, 128, 0);

}  // namespace

void TeamSetup::designPitch() {
  PicField = teamsetup_design::makePanel(client(), "PicField", {4920, 2280, 3015, 4335}, kPitchGreen);
  auto first = std::make_unique<forms::Picture>(PicField);
  forms::setGeometry(*first, {240, 240, 255, 255});
  first->setFont(forms::designFont("Arial", 8.25, true));
  first->hide();
  NumberIcon = forms::copyingArray<forms::Picture>(std::move(first), [](forms::Picture& icon, int index) {
    icon.setObjectName(QStringLiteral("NumberIcon%1").arg(index));
  });
  BallIcon = new forms::PictureBox(PicField);
  BallIcon->setObjectName(QStringLiteral("BallIcon"));
  BallIcon->BackColor(forms::White);
  BallIcon->setToolTip(QStringLiteral("Ballposition (mit linker Maustaste über das Feld ziehen)"));
  forms::setGeometry(*BallIcon, {0, 0, 150, 150});
  BallIcon->hide();
}

void TeamSetup::CreateNumberIcons() {
  for (int i = 1; i < kRows; ++i) {
    if (NumberIcon->exists(i)) continue;
    forms::Picture& above = NumberIcon->item(i - 1);
    forms::Picture& icon = NumberIcon->load(i);
    forms::setTop(icon, forms::top(above) + forms::height(above));
  }
  for (int i : NumberIcon->indexes()) {
    NumberIcon_Paint(i);
    NumberIcon->item(i).hide();
  }
  BallIcon->raise();  // the ball lies on top, so that it can always be picked up
}

// The icon keeps the picture, so it is drawn when made, not at every repaint.
void TeamSetup::NumberIcon_Paint(int index) {
  try {
    forms::Picture& icon = NumberIcon->item(index);
    icon.show();
    icon.picture(NumberIconPicture(index + 1, icon.size()));
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::ShowFormation(double iRelBallPosX, double iRelBallPosY, bool iOwnPossession) {
  if (!FormSquadSetup) rt::raise(rt::err::ObjectNotSet, "TeamSetup.ShowFormation");
  const double W = forms::width(*PicField);
  const double H = forms::height(*PicField);
  for (int i : NumberIcon->indexes()) {
    forms::Picture& icon = NumberIcon->item(i);
    // A setup of fewer positions has no place for the icons beyond them.
    if (i >= FormSquadSetup->AllowedPlayers()) {
      icon.hide();
      continue;
    }
    double ballX = iRelBallPosX;
    double ballY = iRelBallPosY;
    const auto p = FormSquadSetup->GetPlayerPos(static_cast<std::int16_t>(i + 1), ballX, ballY, iOwnPossession);
    const double w = forms::width(icon);
    const double h = forms::height(icon);
    forms::setGeometry(icon, {W - W * p->y() - w / 2, H - H * p->x() - h / 2, w, h});
  }
}

void TeamSetup::centreBall() {
  const double w = forms::width(*BallIcon);
  const double h = forms::height(*BallIcon);
  forms::setGeometry(*BallIcon, {forms::width(*PicField) / 2 - w / 2, forms::height(*PicField) / 2 - h / 2, w, h});
}

double TeamSetup::relBallX() const {
  return 1 - (forms::top(*BallIcon) + forms::height(*BallIcon) / 2) / forms::height(*PicField);
}

double TeamSetup::relBallY() const {
  return 1 - (forms::left(*BallIcon) + forms::width(*BallIcon) / 2) / forms::width(*PicField);
}

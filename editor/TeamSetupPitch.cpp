// The pitch: the pitch box with its markings, the position icons and the ball icon, and the formation shown.

#include "EditorPictures.h"
#include "ShowError.h"
#include "TeamSetup.h"
#include "TeamSetupDesign.h"
#include "forms/CopyingArray.h"
#include "forms/Fonts.h"
#include "forms/Twips.h"
#include "runtime/Error.h"

namespace {

constexpr forms::Colour kPitchGreen = forms::rgb(0, 128, 0);

constexpr forms::Colour kBallLine = forms::rgb(255, 192, 192);
constexpr forms::Colour kPlayerLine = forms::rgb(192, 192, 192);

// Element 0 of a grid's lines as designed: invisible, in the grid's colour, across the whole pitch.
std::unique_ptr<forms::LineArray> designLines(forms::PictureBox& box, forms::Colour colour, bool vertical) {
  auto lines = std::make_unique<forms::LineArray>(box);
  forms::Line& first = lines->item(0);
  first.Visible(false);
  first.BorderColor(colour);
  if (vertical) {
    first.Y2(4440);
  } else {
    first.X2(3000);
  }
  return lines;
}

// Line i of count runs through the middle of cell i.
void placeLines(forms::LineArray& lines, int count, double extent, bool vertical) {
  for (int i = 0; i < count; ++i) {
    forms::Line& line = lines.exists(i) ? lines.item(i) : lines.load(i);
    const double at = (i + 0.5) * extent / count;
    if (vertical) {
      line.X1(at);
      line.X2(at);
    } else {
      line.Y1(at);
      line.Y2(at);
    }
  }
}

// A relative coordinate where its icon is shown. One off the pitch (the server stores what it is given, so a stored
// setup may hold one) stands on the outermost snap point of the player grid's cells, as a drop beyond the edge
// puts it: within reach of the mouse. The setup keeps its value until a drag moves the icon.
double shownOnPitch(double v, int cells) {
  if (v >= 0 && v <= 1) return v;
  return v > 1 ? 1 - 0.5 / cells : 0.5 / cells;
}

}  // namespace

void TeamSetup::designPitch() {
  PicField = teamsetup_design::makePanel(client(), "PicField", {4920, 2280, 3015, 4335}, kPitchGreen);
  auto first = std::make_unique<forms::Picture>(PicField);
  forms::setGeometry(*first, {240, 240, 255, 255});
  first->setFont(forms::designFont("Arial", 8.25, true));
  first->hide();
  NumberIcon = forms::copyingArray<forms::Picture>(std::move(first), [this](forms::Picture& icon, int index) {
    icon.setObjectName(QStringLiteral("NumberIcon%1").arg(index));
    connectNumberIcon(icon, index);
  });
  BallIcon = new forms::PictureBox(PicField);
  BallIcon->setObjectName(QStringLiteral("BallIcon"));
  BallIcon->BackColor(forms::White);
  BallIcon->setToolTip(QStringLiteral("Ballposition (mit linker Maustaste über das Feld ziehen)"));
  forms::setGeometry(*BallIcon, {0, 0, 150, 150});
  BallIcon->hide();
  designGridLines();
}

void TeamSetup::designGridLines() {
  linBallX = designLines(*PicField, kBallLine, false);
  linBallY = designLines(*PicField, kBallLine, true);
  linPlayerX = designLines(*PicField, kPlayerLine, false);
  linPlayerY = designLines(*PicField, kPlayerLine, true);
  chkFieldRaster = new forms::CheckBox(&client(), "Raster aktiv");
  chkFieldRaster->setObjectName(QStringLiteral("chkFieldRaster"));
  chkFieldRaster->value(1);
  chkFieldRaster->hide();
}

void TeamSetup::CreateGridLines() {
  const double W = forms::width(*PicField);
  const double H = forms::height(*PicField);
  placeLines(*linBallY, 5, W, true);
  placeLines(*linBallX, 7, H, false);
  placeLines(*linPlayerY, 15, W, true);
  placeLines(*linPlayerX, 21, H, false);
}

void TeamSetup::ShowGridLines(bool iPlayerGrid, bool iVisible) {
  for (forms::LineArray* lines : iPlayerGrid ? std::array{linPlayerX.get(), linPlayerY.get()}
                                             : std::array{linBallX.get(), linBallY.get()})
    for (int i : lines->indexes()) lines->item(i).Visible(iVisible);
}

std::shared_ptr<ClassCoordinates> TeamSetup::IconCoordinates(std::int16_t iIndex) {
  const forms::TwipRect icon = forms::geometry(NumberIcon->item(iIndex));
  const double W = forms::width(*PicField);
  const double H = forms::height(*PicField);
  auto coordinates = std::make_shared<ClassCoordinates>();
  coordinates->SetCoordinates((H - icon.top - icon.height / 2) / H, (W - icon.left - icon.width / 2) / W, 0);
  return coordinates;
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
    forms::setGeometry(icon,
                       {W - W * shownOnPitch(p->y(), 15) - w / 2, H - H * shownOnPitch(p->x(), 21) - h / 2, w, h});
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

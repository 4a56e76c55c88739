// Set-piece takers, the possession switch and the distance sliders.

#include "EditorPictures.h"
#include "ShowError.h"
#include "TeamSetup.h"
#include "TeamSetupDesign.h"

using teamsetup_design::makeLabel;

namespace {

struct TakerColumn {
  const char* panel;
  const char* options;
  double left;
  const char* header;
  const char* tooltip;
};

constexpr TakerColumn kColumns[4] = {
    {"picKickOff1", "optKickOff1", 8520, "1", "Spieler der den Anstoß ausführt"},
    {"picKickOff2", "optKickOff2", 8760, "2", "Spieler der den Ball beim Anstoß zugespielt bekommt"},
    {"picCornerLeft", "optCornerLeft", 9240, "li.", "Ecke von links"},
    {"picCornerRight", "optCornerRight", 9480, "re.", "Ecke von rechts"},
};

forms::Slider* makeDistanceSlider(QWidget& parent, const char* name, const forms::TwipRect& place, int max,
                                  int value, const QString& tooltip) {
  auto* slider = new forms::Slider(&parent);
  slider->setObjectName(QString::fromLatin1(name));
  slider->setRange(5, max);
  slider->smallChange(1);
  slider->largeChange(5);
  slider->tickFrequency(5);
  slider->setValue(value);
  slider->setToolTip(tooltip);
  forms::setGeometry(*slider, place);
  return slider;
}

// Selects the button of a taker position; a position without a button leaves the column as it was.
void selectTaker(TeamSetup::TakerButtons& buttons, int position) {
  if (position >= 2 && position <= 11) buttons[position - 1]->value(true);
}

}  // namespace

void TeamSetup::designTakers() {
  QWidget& c = client();
  lblKickOff = makeLabel(c, "lblKickOff", "Anstoß", {8400, 3705, 690, 195}, true, "Spieler für den Anstoß festlegen");
  lblKickOff->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  lblCorner = makeLabel(c, "lblCorner", "Ecke", {9120, 3705, 690, 195}, true, "Spieler für Eckbälle festlegen");
  lblCorner->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  QWidget** panels[4] = {&picKickOff1, &picKickOff2, &picCornerLeft, &picCornerRight};
  TakerButtons* buttons[4] = {&optKickOff1, &optKickOff2, &optCornerLeft, &optCornerRight};
  for (int k = 0; k < 4; ++k) {
    const TakerColumn& column = kColumns[k];
    QWidget* panel = *panels[k] = new QWidget(&c);
    panel->setObjectName(QString::fromLatin1(column.panel));
    forms::setGeometry(*panel, {column.left, 3945, 255, 2655});
    forms::Label* header = makeLabel(*panel, "header", column.header, {-45, 0, 315, 195}, true, column.tooltip);
    header->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    for (int i = 1; i <= 10; ++i) {
      auto* option = (*buttons[k])[i] = new forms::OptionButton(panel);
      option->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(column.options)).arg(i));
      forms::setGeometry(*option, {0, 240.0 * i, 255, 255});
    }
  }
  optKickOff1[4]->value(true);
  optKickOff2[7]->value(true);
  for (int i = 0; i < kRows; ++i) {
    auto* picture = picTakerNumber[i] = new forms::Picture(&c);
    picture->setObjectName(QStringLiteral("picTakerNumber%1").arg(i));
    forms::setGeometry(*picture, {8040, 3900 + 240.0 * i, 255, 240});
    picture->picture(PositionNumberPicture(i + 1, picture->size()));
  }
}

void TeamSetup::designDistances() {
  QWidget& c = client();
  const std::string pass = "maximal zulässige Passlänge";
  const std::string shot = "maximal zulässige Schussentfernung";
  lblPassLengthCaption = makeLabel(c, "lblPassLengthCaption", "Paßlänge:", {8040, 2280, 0, 0}, false, pass);
  lblPassLength = makeLabel(c, "lblPassLength", "35 m", {9120, 2280, 495, 255}, false, pass);
  SliderPassLength = makeDistanceSlider(c, "SliderPassLength", {8040, 2520, 1575, 255}, 70, 35,
                                        QString::fromStdString(pass));
  lblMaxShotDistCaption =
      makeLabel(c, "lblMaxShotDistCaption", "max. Schuss- entfernung:", {8040, 2880, 1095, 495}, false, shot);
  lblMaxShotDistCaption->setWordWrap(true);
  lblMaxShotDist = makeLabel(c, "lblMaxShotDist", "25 m", {9120, 3000, 495, 255}, false, shot);
  SliderMaxShotDist = makeDistanceSlider(c, "SliderMaxShotDist", {8040, 3360, 1125, 255}, 50, 25,
                                         QString::fromStdString(shot));
}

void TeamSetup::connectTakerHandlers() {
  const auto taker = [this](TakerButtons& buttons, bool kickOff, std::int16_t index) {
    for (int i = 1; i <= 10; ++i) {
      buttons[i]->Click.connect([this, kickOff, index, i] {
        if (!FormSquadSetup) return;
        const auto position = static_cast<std::int16_t>(i + 1);
        if (kickOff)
          FormSquadSetup->TacticalSetup()->KickOffPlayerIndex(index, position);
        else
          FormSquadSetup->TacticalSetup()->CornerPlayerIndex(index, position);
      });
    }
  };
  taker(optKickOff1, true, 0);
  taker(optKickOff2, true, 1);
  taker(optCornerLeft, false, 0);
  taker(optCornerRight, false, 1);
  optSelfPoss->Click.connect([this] { possession_Click(); });
  optOppPoss->Click.connect([this] { possession_Click(); });
  for (auto [slider, label] : {std::pair{SliderPassLength, lblPassLength}, std::pair{SliderMaxShotDist, lblMaxShotDist}}) {
    slider->Change.connect([this, slider, label] { showSliderValue(*slider, *label); });
    slider->Scroll.connect([this, slider, label] { showSliderValue(*slider, *label); });
  }
  SliderPassLength->Click.connect([this] { SliderPassLength_Click(); });
  SliderMaxShotDist->Click.connect([this] { SliderMaxShotDist_Click(); });
}

// The option buttons of the stored takers; selecting one stores the same taker back, which changes nothing.
void TeamSetup::showTakers() {
  const ClassTacticalSetup& tactics = *FormSquadSetup->TacticalSetup();
  selectTaker(optKickOff1, tactics.KickOffPlayerIndex(0));
  selectTaker(optKickOff2, tactics.KickOffPlayerIndex(1));
  selectTaker(optCornerLeft, tactics.CornerPlayerIndex(0));
  selectTaker(optCornerRight, tactics.CornerPlayerIndex(1));
}

void TeamSetup::possession_Click() {
  try {
    BallIcon->BackColor(optSelfPoss->value() ? forms::White : forms::rgb(255, 160, 160));
    ShowFormation(relBallX(), relBallY(), optSelfPoss->value());
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::showSliderValue(forms::Slider& slider, forms::Label& label) {
  try {
    label.caption(std::to_string(slider.value()) + " m");
  } catch (...) {
    // the label is only a display
  }
}

void TeamSetup::showDistance(forms::Slider& slider, forms::Label& label, std::int32_t metres) {
  slider.setValue(metres);
  label.caption(std::to_string(metres) + " m");
}

void TeamSetup::SliderPassLength_Click() {
  try {
    if (FormSquadSetup) FormSquadSetup->MaxPassLength(SliderPassLength->value());
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::SliderMaxShotDist_Click() {
  try {
    if (FormSquadSetup) FormSquadSetup->MaxShootingDistance(SliderMaxShotDist->value());
  } catch (...) {
    // without a setup there is nothing to take the value
  }
}

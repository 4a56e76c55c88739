// The whole-window refresh: emptying the window, and showing everything of the setup being edited.

#include "TeamSetup.h"
#include "forms/Tag.h"

void TeamSetup::ClearEditor() {
  for (int i = 0; i < kRows; ++i) {
    LabelPlayer[i]->show();
    LabelPlayer[i]->setEnabled(true);
    LabelPlayer[i]->caption("");
    forms::tag(*LabelPlayer[i], "");
    NrIcon[i]->show();
    NrIcon[i]->setEnabled(true);
  }
  for (int i : NumberIcon->indexes()) {
    forms::Picture& icon = NumberIcon->item(i);
    icon.hide();
    icon.setEnabled(true);
    icon.setToolTip({});
    forms::tag(icon, "");
  }
  ShowGridLines(true, false);
  ShowGridLines(false, false);
  FormSquadSetup.reset();
  FormSetupBackup.reset();
  FormTeamID = -1;
  DraggedPlayerID.clear();
  DragSource = nullptr;
  ClearSubstitutes();
  centreBall();
}

void TeamSetup::ShowSquadSetup() {
  setWindowTitle(QString::fromStdString("Mannschaftstaktik für " + FormTeamName));
  if (FormSquadSetup)
    showLoadedSetup();
  else
    showEmptySetup();
}

void TeamSetup::showEmptySetup() {
  FormTeamID = -1;
  FormTeamName.clear();
  for (QWidget* w : {static_cast<QWidget*>(btnCopy), static_cast<QWidget*>(btnExtFunc)}) w->setEnabled(false);
  MenuCopy->enabled(false);
  MenuEditExtFunc->enabled(false);
  txtSetupName->text("");
  txtSetupDescription->text("");
  SliderMaxShotDist->setValue(25);
  SliderPassLength->setValue(35);
  enableSetupControls(false);
  BallIcon->hide();
  fmePossession->setEnabled(false);
  for (int i = 0; i < kRows; ++i) {
    ShowSkillLabels(i, false, nullptr);
    ShowPositionPlayer(nullptr, i + 1);
  }
  ClearSubstitutes();
}

void TeamSetup::showLoadedSetup() {
  const ClassSquadSetup& setup = *FormSquadSetup;
  // A setup without a team (a local standard setup as loaded alone) is the window's team's: the team stays.
  if (setup.TeamID() != 0) {
    FormTeamID = setup.TeamID();
    FormTeamName = setup.TeamName();
  }
  for (QWidget* w : {static_cast<QWidget*>(btnCopy), static_cast<QWidget*>(btnExtFunc)}) w->setEnabled(true);
  MenuCopy->enabled(true);
  MenuEditExtFunc->enabled(true);
  MenuInternet->visible(FormZolDB && FormDB);
  txtSetupName->text(setup.TacticalSetup()->Name());
  txtSetupDescription->text(setup.TacticalSetup()->Description());
  showDistance(*SliderMaxShotDist, *lblMaxShotDist, setup.MaxShootingDistance());
  showDistance(*SliderPassLength, *lblPassLength, setup.MaxPassLength());
  enableSetupControls(true);
  BallIcon->show();
  fmePossession->setEnabled(true);
  showLineUp();
  showTakers();
  ShowFormation(relBallX(), relBallY(), optSelfPoss->value());
}

void TeamSetup::enableSetupControls(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(PicField), static_cast<QWidget*>(picPlayers),
                     static_cast<QWidget*>(picSubstitutes), picCornerLeft, picCornerRight, picKickOff1, picKickOff2,
                     static_cast<QWidget*>(SliderMaxShotDist), static_cast<QWidget*>(SliderPassLength)})
    w->setEnabled(on);
}

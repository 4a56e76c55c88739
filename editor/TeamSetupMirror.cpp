// The editor window's extended functions: mirroring the formation of the ball's cell onto the cell across the
// pitch, and copying every formation of one possession side onto the other.

#include "TeamSetup.h"

#include "forms/MessageBox.h"
#include "forms/Twips.h"
#include "frmMirrorSetup.h"

namespace {

constexpr int kWarning = forms::style::Exclamation + forms::style::YesNo;

}  // namespace

void TeamSetup::connectMirrorHandlers() {
  MenuEditMirrorBallPos->Click.connect([this] { MenuEditMirrorBallPos_Click(); });
  // "Offensiv nach Defensiv": own possession onto the opponent's; the entry names are crossed.
  MenuEditDefAsOff->Click.connect([this] {
    copySides("Die defensiven Formationen für alle Ball-Positionen werden bei diesem Vorgang überschrieben. "
              "Sind Sie sicher dass Sie die Operation durchführen wollen?",
              "Offensiv nach Defensiv kopieren", &ClassSquadSetup::CopyOffToDef);
  });
  MenuEditOffAsDef->Click.connect([this] {
    copySides("Die offensiven Formationen für alle Ball-Positionen werden bei diesem Vorgang überschrieben. "
              "Sind Sie sicher dass Sie die Operation durchführen wollen?",
              "Defensiv nach Offensiv kopieren", &ClassSquadSetup::CopyDefToOff);
  });
}

void TeamSetup::MenuEditMirrorBallPos_Click() {
  formationCommand([this] {
    // Beside the pitch.
    const double left = forms::left(*this) + forms::left(*PicField) + forms::width(*PicField);
    const double top = forms::top(*this) + forms::top(*PicField);
    frmMirrorSetup dialog(this);
    auto settings = dialog.GetMirrorSetting(*FormSquadSetup, MirrorSettings.get(), left, top);
    if (!settings) return;
    MirrorSettings = settings;
    if (forms::msgBox("Vorsicht, die Positionierung der ausgewählten Spieler wird für die gespiegelte "
                      "Ball-Position überschrieben. Sind Sie sicher dass Sie die Operation durchführen wollen?",
                      kWarning, "Formation Spiegeln") != forms::answer::Yes)
      return;
    const double x = relBallX();
    const double y = relBallY();
    FormSquadSetup->MirrorBallPosSetup(ownPossession(), x, y, *MirrorSettings);
    forms::setLeft(*BallIcon, forms::width(*PicField) * y - forms::width(*BallIcon) / 2);
    ShowSquadSetup();
  });
}

void TeamSetup::copySides(const char* question, const char* title, void (ClassSquadSetup::*copy)()) {
  formationCommand([&] {
    if (forms::msgBox(question, kWarning, title) != forms::answer::Yes) return;
    (*FormSquadSetup.*copy)();
    ShowSquadSetup();
  });
}

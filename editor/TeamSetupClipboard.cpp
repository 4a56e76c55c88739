// The editor window's copy buffer: copying the formation on display and pasting it for the ball's cell, for
// every cell of the side shown, or for chosen positions only.

#include "TeamSetup.h"

#include "ShowError.h"
#include "forms/Twips.h"
#include "frmSetupPasteSelective.h"

void TeamSetup::connectClipboardHandlers() {
  MenuCopy->Click.connect([this] { MenuCopy_Click(); });
  MenuPaste->Click.connect([this] { MenuPaste_Click(); });
  MenuPasteSelektive->Click.connect([this] { MenuPasteSelektive_Click(); });
  MenuPasteForAllBallPos->Click.connect([this] { MenuPasteForAllBallPos_Click(); });
}

void TeamSetup::EnablePaste() {
  btnPaste->setEnabled(true);
  btnPasteSpecial->setEnabled(true);
  MenuPaste->enabled(true);
  MenuPasteSpecial->enabled(true);
}

// The stored places of the ball's cell, not the places the pitch shows while the ball is between cells.
void TeamSetup::MenuCopy_Click() {
  formationCommand([this] {
    double x = relBallX();
    double y = relBallY();
    CopyBuffer = FormSquadSetup->TacticalSetup()->GetPlayerPositionsByBallPos(x, y, ownPossession());
    EnablePaste();
  });
}

void TeamSetup::MenuPaste_Click() {
  pasteCommand([this](const tactics::PosCollection& buffer) {
    double x = relBallX();
    double y = relBallY();
    FormSquadSetup->TacticalSetup()->SetPlayerPositionsForBallPos(x, y, ownPossession(), buffer);
    return true;
  });
}

void TeamSetup::MenuPasteForAllBallPos_Click() {
  pasteCommand([this](const tactics::PosCollection& buffer) {
    FormSquadSetup->TacticalSetup()->SetAllPlayerPositions(ownPossession(), buffer);
    return true;
  });
}

void TeamSetup::MenuPasteSelektive_Click() {
  pasteCommand([this](const tactics::PosCollection& buffer) {
    bool forAllBallPos = false;
    frmSetupPasteSelective dialog(this);
    // At the top-left corner of the editor's screen, which need not be the first.
    const forms::TwipRect screen = forms::screenArea(*this);
    auto choice = dialog.GetSetting(*FormSquadSetup, forAllBallPos, PosToCopyCollection.get(), screen.left, screen.top);
    if (!choice) return false;
    PosToCopyCollection = choice;
    ClassTacticalSetup& tactics = *FormSquadSetup->TacticalSetup();
    if (forAllBallPos) {
      tactics.SetAllPlayerPositions(ownPossession(), buffer, choice.get());
    } else {
      double x = relBallX();
      double y = relBallY();
      tactics.SetPlayerPositionsForBallPos(x, y, ownPossession(), buffer, choice.get());
    }
    return true;
  });
}

// A paste that went ahead enables the restore button and shows the result; without a copy nothing runs.
void TeamSetup::pasteCommand(const std::function<bool(const tactics::PosCollection&)>& paste) {
  formationCommand([&] {
    if (!CopyBuffer || !paste(*CopyBuffer)) return;
    comRestoreOriginal->setEnabled(true);
    ShowSquadSetup();
  });
}

void TeamSetup::formationCommand(const std::function<void()>& command) {
  if (!FormSquadSetup) return;
  try {
    command();
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

// The screen update of every tick, the commentary line and the View menu's commands.
#include "MatchViewer.h"
#include "ShowError.h"
#include "runtime/Convert.h"
#include "runtime/FlagScope.h"

void MatchViewer::ScreenUpdate() {
  if (ScreenUpdateBusy) return;
  if (!FormRecording) {
    MatchSlider->hide();
    {
      rt::FlagScope updating(SliderUpdating);
      MatchSlider->setValue(MatchSlider->minimum());
    }
    MenuNavigation->enabled(false);
    ShowNoMatchText();
  } else {
    const auto& tick = FormRecording->CurrentTick();
    if (!tick) rt::raise(rt::err::ObjectNotSet, "MatchViewer.ScreenUpdate");
    UpdateCaption(rt::toInt16(std::int64_t{tick->minute()}));
    if (!SliderScrolling) {
      rt::FlagScope updating(SliderUpdating);
      MatchSlider->setValue(FormRecording->CurrentAbsTickNo());
    }
    ShowComment(tick->tick());
  }
  rt::FlagScope drawing(ScreenUpdateBusy);
  if (MenuViewPseudo3D->checked())
    DrawPlayersPseudo3D();
  else
    DrawPlayersStrategic();
  DrawBall();
}

void MatchViewer::ShowComment(std::int32_t tick) {
  std::string text;
  if (FormMatchLog)
    if (const auto entry = FormMatchLog->GetEntryAtTick(tick)) text = entry->sentence();
  lblMatchComment->caption(text);
}

// A loaded match's line before its first tick is drawn: the sentence of the tick the cursor stands on.
void MatchViewer::showCursorComment() {
  if (const auto& tick = FormRecording->CurrentTick())
    ShowComment(tick->tick());
  else
    lblMatchComment->caption("");
}

void MatchViewer::ShowNoMatchText() { lblMatchComment->caption(FormRecording ? "" : "Kein Spiel geladen"); }

void MatchViewer::MenuView_Click() {
  try {
    MenuViewStats->checked(Stats.isVisible());
  } catch (...) {
    // the check mark is a convenience
  }
}

// The viewer is shown modally, so the statistics window opens modally too and has closed again on return.
void MatchViewer::MenuViewStats_Click() {
  try {
    if (MenuViewStats->checked()) {
      closeStatistics();
      MenuViewStats->checked(false);
    } else {
      MenuViewStats->checked(Stats.ShowBallPosDistribution(FormRecording));
    }
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void MatchViewer::closeStatistics() {
  if (Stats.isLoaded()) Stats.unload();
}

void MatchViewer::MenuViewPlayerNames_Click() {
  MenuViewPlayerNames->checked(!MenuViewPlayerNames->checked());
  for (int i : lblPlayerName->indexes()) {
    const bool used = FormRecording && i % 11 < shownPlayers(i / 11);
    lblPlayerName->item(i).setVisible(MenuViewPlayerNames->checked() && used);
  }
}

// Playback of the loaded match: the timer and its speed, pause, seeking with the match slider, the
// navigation points, and the answers to the recording's match events.
#include <cctype>
#include <utility>

#include "MatchViewer.h"
#include "ShowError.h"
#include "Speed.h"
#include "forms/MessageBox.h"
#include "forms/Sound.h"
#include "runtime/Convert.h"
#include "runtime/FlagScope.h"

namespace {

void PlayMatchSound(const char* fileName) { forms::playSound(forms::programFilePath(fileName)); }

// The leading number of a text, as the platform reads it ("12abc" gives 12, "x" gives 0).
double leadingNumber(const std::string& text) {
  std::size_t end = 0;
  while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' ||
                               (end == 0 && (text[end] == '-' || text[end] == '+'))))
    ++end;
  const std::string_view number = rt::trimBlanks(std::string_view(text).substr(0, end));
  return rt::isNumberText(number) ? rt::parseDouble(number) : 0;
}

}  // namespace

// Ticks never overlap: a tick that comes while another runs (a message box of a match event runs its own event
// loop, in which the timer goes on) is dropped, as is one during a load.
void MatchViewer::GameTick_Timer() {
  if (tickBusy_ || busy()) return;
  if (!FormRecording || PauseEnabled->value() != 0) return;
  rt::FlagScope busy(tickBusy_);
  try {
    ReplayLabel->show();
    FormRecording->ShowNextTick();
    ScreenUpdate();
  } catch (...) {
    // One box for a failing tick, which ends it and pauses the match.
    ShowError("", 16, "Fehler");
    PauseEnabled->value(1);
  }
}

void MatchViewer::sldGameSpeed_Scroll() {
  const GameSpeed speed = GameSpeedFor(sldGameSpeed->value(), sldGameSpeed->minimum(), sldGameSpeed->maximum());
  GameTick.interval(speed.interval);
  lblGameSpeed->caption(speed.label);
}

// The menu's check mark tells the pause state, whichever way it came.
void MatchViewer::PauseEnabled_Click() {
  GameTick.enabled(PauseEnabled->value() == 0);
  PauseLabel->setVisible(!GameTick.enabled());
  MenuPauseMatch->checked(PauseEnabled->value() == 1);
}

void MatchViewer::MenuPauseMatch_Click() {
  int space = ' ';
  formKeyPress(space);
}

// Every step of a drag seeks, also while the thumb is held; the program's own updates never seek. A box that
// opens during the seek may end the drag.
void MatchViewer::MatchSlider_Scroll() {
  if (SliderUpdating || !FormRecording) return;
  SliderScrolling = true;
  const std::int32_t tick = MatchSlider->value();
  scrollSeekTick_ = tick;
  seekTo(tick);
  SliderScrolling = MatchSlider->isSliderDown();
}

// A key, a click or the end of a drag raises Scroll before Change: the Change of a tick that Scroll has just
// sought seeks no second time.
void MatchViewer::MatchSlider_Change() {
  if (SliderUpdating) return;
  const bool sought = std::exchange(scrollSeekTick_, std::nullopt) == MatchSlider->value();
  if (FormRecording && !sought) seekTo(MatchSlider->value());
  SliderScrolling = false;
}

// Playback goes on from the tick found, also after the final whistle; a paused match stays paused.
void MatchViewer::seekTo(std::int32_t tick) {
  try {
    GameTick.enabled(false);
    FormRecording->FindTickScene(tick);
    ScreenUpdate();
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
  GameTick.enabled(true);
}

void MatchViewer::NavPointMenu_Click(int index) {
  if (!FormRecording) return;
  try {
    const std::int32_t scene = rt::toInt32(leadingNumber(NavPointMenu->item(index).tag()));
    FormRecording->FindTickScene(FormRecording->Scenes().item(scene)->MinAbsTickNo());
    ScreenUpdate();
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void MatchViewer::connectRecording() {
  recordingConnections_.clear();
  auto& rec = *FormRecording;
  recordingConnections_.emplace_back(rec.Goal.connect([this](std::string&) { FormRecording_Goal(); }));
  recordingConnections_.emplace_back(rec.ThrowIn.connect([this] { FormRecording_ThrowIn(); }));
  recordingConnections_.emplace_back(rec.FirstHalfOver.connect([this] { FormRecording_FirstHalfOver(); }));
  recordingConnections_.emplace_back(rec.MatchOver.connect([this] { FormRecording_MatchOver(); }));
}

void MatchViewer::FormRecording_Goal() {
  PlayMatchSound("Torjubel.wav");
  ScreenUpdate();
}

void MatchViewer::FormRecording_ThrowIn() { PlayMatchSound("WhistleShort.wav"); }

void MatchViewer::FormRecording_FirstHalfOver() {
  PlayMatchSound("WhistleBlow.wav");
  forms::msgBox("Die erste Halbzeit ist beendet.\rZwischenstand: " + std::to_string(FormRecording->CurrentGoals(0)) +
                    ":" + std::to_string(FormRecording->CurrentGoals(1)),
                forms::style::OkOnly);
}

void MatchViewer::FormRecording_MatchOver() {
  PlayMatchSound("WhistleBlow.wav");
  const std::string g0 = std::to_string(FormRecording->CurrentGoals(0));
  const std::string g1 = std::to_string(FormRecording->CurrentGoals(1));
  std::string text = "Das Spiel ist beendet.\r";
  if (FormRecording->CurrentGoals(0) > FormRecording->CurrentGoals(1))
    text += FormRecording->TeamName(0) + " gewinnt mit " + g0 + ":" + g1 + ".\r";
  else if (FormRecording->CurrentGoals(1) > FormRecording->CurrentGoals(0))
    text += FormRecording->TeamName(1) + " gewinnt mit " + g1 + ":" + g0 + ".\r";
  else
    text += "Die Begegnung endet " + g1 + ":" + g0 + " unentschieden.\r";
  forms::msgBox(text, forms::style::OkOnly, "Das war's");
  GameTick.enabled(false);
}

// Loading a match into the viewer window: the open dialog, the progress display, the recording and its
// commentary, the navigation menu and the match slider.
#include <exception>

#include "MatchFiles.h"
#include "MatchViewer.h"
#include "RegistrySettings.h"
#include "ShowError.h"
#include "forms/FileDialog.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"
#include "runtime/FlagScope.h"

namespace {

std::int32_t caughtNumber() { return currentError().number; }

std::string commentaryMissingText(const std::string& logFileName) {
  return "Die Datei '" + logFileName + "' konnte nicht gefunden werden.\n" +
         "Diese Datei enthält die Kommentare zum Spiel und sollte sich im selben Verzeichnis befinden wie die .fvr "
         "Datei, ansonsten werden keine Kommentare zum Spiel angezeigt.\n" +
         "Wenn Sie die zugehörige .fvl Datei haben, müssen Sie diese zur .fvr Datei kopieren und das Spiel erneut "
         "laden, um Kommentare angezeigt zu bekommen.";
}

}  // namespace

// A new match replaces the one shown only once it has been read whole: a failed load leaves the window as it
// was. The window is busy meanwhile: it takes no command, a close waits until the load has ended, and no load
// starts inside another.
void MatchViewer::LoadMatch(std::string& name) {
  if (busy()) return;
  const std::string previousFile = RecordingFileName;
  if (name.empty()) {
    if (!askForRecording()) return;
  } else {
    RecordingFileName = name;
  }
  const std::string path = RecordingFileName;
  const bool wasPlaying = GameTick.enabled();
  const bool commentShown = !lblMatchComment->isHidden();
  std::shared_ptr<ClassMatchRecording> recording;
  std::shared_ptr<ClassMatchLog> log;
  std::string logName;
  {
    forms::BusyScope loading(*this);
    GameTick.enabled(false);
    lblMatchComment->hide();
    try {
      loadInto(path, recording, log, logName);
    } catch (...) {
      recording.reset();
    }
    if (recording) takeMatch(recording, log, path, logName);
  }
  if (!recording) {
    RecordingFileName = FormRecording ? previousFile : std::string();
    lblMatchComment->setVisible(commentShown);
    GameTick.enabled(wasPlaying);
  }
  endLoad();
}

// The dialog's failures are collected: any of them ends the load with nothing changed.
bool MatchViewer::askForRecording() {
  forms::FileDialogRequest request;
  request.filter = "Fulvanto Recordings (*.fvr)|*.fvr";
  request.title = "Match laden";
  request.maxFileSize = 260;
  bool failed = false;
  try {
    request.initDir = GetLastWorkingPath(false);
  } catch (...) {
    failed = true;
  }
  std::string chosen;
  try {
    chosen = forms::chooseFile(request);
  } catch (...) {
    failed = true;
  }
  if (failed) return false;
  RecordingFileName = chosen;
  return !chosen.empty();
}

// Reads the recording and its commentary into new objects; reports a failure with its box and passes it on.
void MatchViewer::loadInto(const std::string& path, std::shared_ptr<ClassMatchRecording>& recording,
                           std::shared_ptr<ClassMatchLog>& log, std::string& logName) {
  showProgress(LoadingLabel);
  try {
    recording = std::make_shared<ClassMatchRecording>();
    progressConnection_ = recording->Load.connect([this](double& p) { OnProgress(p); });
    recording->LoadFromFile(path, false);
  } catch (...) {
    progressConnection_.disconnect();
    LoadingLabel->hide();
    ProgressBar->hide();
    if (caughtNumber() == rt::err::FileNotFound)
      ShowError("Die Datei '" + path + "' konnte nicht gefunden werden.", 48, "Fehler");
    else
      ShowError("", 16, "Fehler");
    throw;
  }
  progressConnection_.disconnect();
  try {
    log = std::make_shared<ClassMatchLog>();
    logName = ExistingFileLike(CommentaryPathFor(path));
    log->LoadLogFromFile(logName);
  } catch (...) {
    if (caughtNumber() != rt::err::FileNotFound) {
      LoadingLabel->hide();
      ProgressBar->hide();
      ShowError("", 16, "Fehler");
      throw;
    }
    ShowError(commentaryMissingText(logName), 64, "FVMatchViewer Hinweis");
    log.reset();
    logName.clear();
  }
  LoadingLabel->hide();
  ProgressBar->hide();
}

void MatchViewer::takeMatch(std::shared_ptr<ClassMatchRecording> recording, std::shared_ptr<ClassMatchLog> log,
                            const std::string& path, const std::string& logName) {
  unloadRecording();
  closeStatistics();
  FormRecording = std::move(recording);
  connectRecording();
  FormMatchLog = std::move(log);
  RecordingFileName = path;
  LogFileName = logName;
  try {
    InitMatchData();
    ShowViewControls();
    lblMatchComment->show();
    showCursorComment();
    buildNavigationMenu();
    prepareMatchSlider();
    DrawField();
    ShowViewControls();
    GameTick.enabled(true);
  } catch (...) {
    ShowError("", 16, "Fehler");
    lblMatchComment->hide();
    recordingConnections_.clear();
    FormRecording.reset();
    FormMatchLog.reset();
    RecordingFileName.clear();
    LoadingLabel->hide();
    ProgressBar->hide();
  }
}

// The match shown so far goes, with the progress display of its unloading.
void MatchViewer::unloadRecording() {
  if (!FormRecording) return;
  GameTick.enabled(false);
  recordingConnections_.clear();
  lblMatchComment->hide();
  showProgress(UnloadObjProgressLabel);
  {
    rt::ScopedConnection freeing = FormRecording->FreeMem.connect([this](double& p) { OnProgress(p); });
    FormRecording->Unload();
  }
  FormRecording.reset();
  FormMatchLog.reset();
  UnloadObjProgressLabel->hide();
  ProgressBar->hide();
}

void MatchViewer::showProgress(forms::Label* label) {
  ProgressBar->position(0);
  label->show();
  ProgressBar->show();
  forms::doEvents();
}

void MatchViewer::OnProgress(double& Percentage) {
  ProgressBar->position(ProgressBar->maximum() > Percentage ? Percentage : ProgressBar->maximum());
  forms::doEvents();
}

void MatchViewer::buildNavigationMenu() {
  forms::MenuItem& start = NavPointMenu->item(0);
  start.tag("1");
  start.enabled(true);
  start.visible(true);
  for (int index : NavPointMenu->indexes())
    if (index != 0) NavPointMenu->unload(index);
  const auto& events = FormRecording->Events();
  int n = 0;
  for (int k = 2; k <= events.count() - 1; ++k) {
    const ClassMatchEvent& event = *events.item(k);
    if (event.EventType() != MatchEventType::Goal) continue;
    forms::MenuItem& item = NavPointMenu->load(++n);
    item.caption(event.EventText());
    item.enabled(true);
    item.tag(std::to_string(k - 1));
    item.visible(true);
  }
  MenuNavigation->enabled(true);
}

// The program's own range change must not seek; the thumb leaves the old match's place for the new cursor's.
void MatchViewer::prepareMatchSlider() {
  {
    rt::FlagScope updating(SliderUpdating);
    MatchSlider->setRange(FormRecording->MinTick(), FormRecording->MaxTick());
    MatchSlider->setValue(FormRecording->CurrentAbsTickNo());
  }
  const double span = static_cast<double>(MatchSlider->maximum()) - MatchSlider->minimum();
  MatchSlider->tickFrequency(rt::toInt32(span / 20));
  MatchSlider->show();
}

// A close that came while the load ran is carried out now.
void MatchViewer::endLoad() {
  if (std::exchange(closePending_, false)) unload();
}

#pragma once
// A viewer window for tests with scripted message boxes and file dialogs, and what the window shows.

#include <QCoreApplication>
#include <string>
#include <vector>

#include "MatchViewer.h"
#include "TempDir.h"
#include "ViewerFixtures.h"
#include "forms/FileDialog.h"
#include "forms/MessageBox.h"
#include "forms/Sound.h"

namespace forms {
inline std::ostream& operator<<(std::ostream& os, const MessageRequest& r) {
  return os << "{\"" << r.text << "\", " << r.style << ", \"" << r.title << "\"}";
}
}  // namespace forms

namespace viewer_support {

// The navigation points as "caption|tag" of the visible entries, in menu order.
inline std::vector<std::string> navigationPoints(const MatchViewer& v) {
  std::vector<std::string> out;
  for (int i : v.NavPointMenu->indexes()) {
    const forms::MenuItem& item = v.NavPointMenu->item(i);
    if (item.visible()) out.push_back(item.caption() + "|" + item.tag());
  }
  return out;
}

// What the window shows of its state after start-up or a load.
struct Look {
  bool loaded = false;
  std::string file;
  bool comment = false;
  std::string commentText;
  bool navigation = false;
  bool timer = false;
  bool progress = false;
  bool operator==(const Look&) const = default;
};

inline Look lookOf(const MatchViewer& v) {
  return {v.FormRecording != nullptr,
          v.RecordingFileName,
          !v.lblMatchComment->isHidden(),
          v.lblMatchComment->caption(),
          v.MenuNavigation->enabled(),
          v.GameTick.enabled(),
          v.ProgressBar->isVisible() || v.LoadingLabel->isVisible() || v.UnloadObjProgressLabel->isVisible()};
}

inline std::ostream& operator<<(std::ostream& os, const Look& l) {
  return os << "{loaded " << l.loaded << ", file '" << l.file << "', comment " << l.comment << " '" << l.commentText
            << "', navigation " << l.navigation << ", timer " << l.timer << ", progress " << l.progress << "}";
}

// A temporary folder holding the test match "spiel.fvr" with its commentary, and the scripted services.
class ViewerTest : public ::testing::Test {
 protected:
  ViewerTest() {
    QCoreApplication::setApplicationName("FVMV");
    viewer_fixtures::writeMatch(match);
    viewer_fixtures::writeCommentary(commentary);
  }
  testing_support::TempDir dir;
  const std::string match = dir.file("spiel.fvr");
  const std::string commentary = dir.file("spiel.fvl");
  forms::ScriptedMessageBox boxes;
  forms::ScopedMessageBoxService boxScope{boxes};
  forms::ScriptedFileDialog dialogs;
  forms::ScopedFileDialogService dialogScope{dialogs};
  forms::RecordingSound quiet;  // the timer runs in these tests: nothing sounds
  forms::ScopedSoundService quietScope{quiet};
};

}  // namespace viewer_support

// Leaving the window through its menu, loading and saving setup files, and the about box.

#include "EditorInfo.h"
#include "RegistrySettings.h"
#include "ShowError.h"
#include "TeamSetup.h"
#include "ZolFunctions.h"
#include "basAppMain.h"
#include "forms/FileDialog.h"
#include "forms/MessageBox.h"
#include "frmAppInfo.h"
#include "runtime/Error.h"

namespace {

using Kind = forms::FileDialogRequest::Kind;

forms::FileDialogRequest setupFileDialog(Kind kind, const std::string& fileName, const char* title) {
  return {kind, fileName, "Fulvanto Setup (*.fvs)|*.fvs", GetLastWorkingPath(), title, 260};
}

}  // namespace

void TeamSetup::connectFileHandlers() {
  MenuExit->Click.connect([this] { MenuExit_Click(); });
  MenuFile->Click.connect([this] { MenuFileSave->enabled(FormSquadSetup != nullptr); });
  MenuFileLoad->Click.connect([this] { MenuFileLoad_Click(); });
  MenuFileSave->Click.connect([this] { MenuFileSave_Click(); });
  MenuInfo->Click.connect([this] { MenuInfo_Click(); });
}

void TeamSetup::MenuExit_Click() {
  try {
    const int answer = forms::msgBox(
        "Sie haben Änderungen vorgenommen, aber noch nicht gespeichert. Wollen Sie vor dem Verlassen speichern?",
        forms::style::YesNoCancel | forms::style::Question);
    if (answer == forms::answer::Cancel) return;
    if (answer == forms::answer::Yes) {
      MenuInternetUpload_Click();
      // Leaving drops what was not stored: the line-up counts as much as the tactics.
      if (FormSquadSetup && FormSquadSetup->Changed()) return;
    } else {
      FormResultOK = false;
    }
    unload();
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::MenuFileLoad_Click() {
  try {
    if (!EnsureLogin("")) return;
    // -1 leaves the number the file load gives: the loaded setup is a new one.
    std::int32_t setupNo = -1;
    std::optional<tactics::SetupBackup> kept;
    if (FormSquadSetup && FormSquadSetup->TacticalSetup()->SetupNo() != 0) {
      const int answer = forms::msgBox(
          "Sie möchten eine Taktik aus einer Datei laden, haben aber gerade eine Taktik in Bearbeitung.\n"
          "Sie können die Taktik aus der Datei entweder in die momentan bearbeitete Taktik übernehmen oder als neue "
          "Taktik laden.\nWollen Sie die gerade bearbeitete Taktik überschreiben?",
          forms::style::YesNoCancel | forms::style::Question, "Rückfrage");
      if (answer == forms::answer::Cancel) return;
      if (answer == forms::answer::Yes) {
        setupNo = FormSquadSetup->TacticalSetup()->SetupNo();
        kept = FormSetupBackup;
      }
    }
    const std::string path = forms::chooseFile(setupFileDialog(Kind::Open, "", "Taktik laden"));
    if (path.empty()) return;
    FormFileName = path;
    ServerWait wait(*this);
    std::string teamName;
    const std::int32_t team = UserTeamID(FormZolDB, LoggedInUserName(), teamName);
    // The window changes only once the whole file is read and seated, so a failure leaves it as it was.
    auto loaded = std::make_shared<ClassSquadSetup>();
    loaded->LoadSetupFromFile(path, team, "", setupNo);
    if (setupNo != -1 && loaded->AllowedPlayers() != FormSquadSetup->AllowedPlayers())
      rt::raise(2009, "TeamSetup.MenuFileLoad",
                "The setup file holds " + std::to_string(loaded->AllowedPlayers()) + " positions, the edited setup " +
                    std::to_string(FormSquadSetup->AllowedPlayers()) + ": load it as a new setup.");
    loaded->SetTeamID(team, FormZolDB);
    replaceSquadSetup(loaded, true);
    if (setupNo == -1) {
      FormSetupBackup = FormSquadSetup->GetSetupBackup();
    } else {
      FormSetupBackup = std::move(kept);
      comRestoreOriginal->setEnabled(true);
    }
    status("Bereit.");
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::MenuFileSave_Click() {
  try {
    if (!FormSquadSetup) return;
    takeSetupTexts();
    const std::string path = forms::chooseFile(setupFileDialog(Kind::Save, FormFileName, "Taktik speichern"));
    if (path.empty()) return;
    FormFileName = path;
    FormSquadSetup->SaveSetupToFile(path);
    ShowSquadSetup();
    FormSetupBackup = FormSquadSetup->GetSetupBackup();
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::MenuInfo_Click() {
  try {
    frmAppInfo box(EditorInfo(), this);
    forms::execModal(box);
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

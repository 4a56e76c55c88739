// Downloading a stored setup of the user's team into the window.

#include "ShowError.h"
#include "TeamSetup.h"
#include "forms/MessageBox.h"
#include "frmSetupSelect.h"

void TeamSetup::MenuInternetDownload_Click() {
  try {
    takeSetupTexts();
    if (FormSquadSetup && FormSquadSetup->Changed() &&
        forms::msgBox("Es gibt ungespeicherte Änderungen an der momentan bearbeiteten Taktik.\n"
                      "Wollen Sie diese Änderungen verwerfen?",
                      forms::style::YesNo | forms::style::Question, "Änderungen verwerfen?") == forms::answer::No)
      return;
    if (!EnsureLogin("")) return;
    ServerWait wait(*this);
    // The chooser is a window of its own, made now so that it is not disabled with this one; over it the pointer
    // is the normal one.
    mousePointer(0);
    const std::int32_t n = frmSetupSelect::SelectSetup(tactics::DatabaseKind(FormZolDB), FormTeamID, this);
    mousePointer(11);
    if (n >= 0) DownloadSetup(n);
  } catch (...) {
    MenuInternet->enabled(true);
    status("Fehler: " + currentError().description);
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::DownloadSetup(std::int32_t n) {
  MenuInternet->enabled(false);
  status("Internet-Übertragung läuft. Dies kann einige Sekunden dauern.");
  auto downloaded = std::make_shared<ClassSquadSetup>();
  downloaded->LoadFromZolRec(FormZolDB, FormTeamID, n, 0);
  replaceSquadSetup(downloaded, true);
  FormSetupBackup = FormSquadSetup->GetSetupBackup();
  MenuInternet->enabled(true);
  status("Bereit.");
}

// The standard-setup commands: the team's standard setup loaded again, or the edited setup stored as it, in the
// local database; in remote mode the stored setup of the same number is loaded again and the save is the upload.

#include "ShowError.h"
#include "TeamSetup.h"
#include "dao/Database.h"
#include "forms/MessageBox.h"
#include "runtime/Error.h"

std::int32_t TeamSetup::standardTeam() const {
  if (!FormSquadSetup) rt::raise(rt::err::ObjectNotSet, "TeamSetup");
  return FormSquadSetup->TeamID() != 0 ? FormSquadSetup->TeamID() : FormTeamID;
}

void TeamSetup::ReloadStandardSetup() {
  if (!FormDB && !FormZolDB) return;
  try {
    const std::int32_t team = standardTeam();
    // Loaded into a new setup, which replaces the edited one only once it is whole. The snapshot stays: the
    // restore button and Abbrechen return to the state before the reload.
    auto reloaded = std::make_shared<ClassSquadSetup>();
    if (FormDB) {
      reloaded->LoadStandardSetupFromDB(*FormDB, team);
    } else {
      ServerWait wait(*this);
      reloaded->LoadFromZolRec(FormZolDB, team, FormSquadSetup->TacticalSetup()->SetupNo(), 0);
    }
    replaceSquadSetup(reloaded, false);
  } catch (...) {
    ShowError("", 16, "Fehler");
    return;
  }
  defaultButton(ComOK);
  ComOK->setFocus();
}

void TeamSetup::SaveStandardSetup() {
  if (!FormDB) {
    if (FormZolDB) MenuInternetUpload_Click();
    return;
  }
  try {
    FormSquadSetup->SaveAsStandardSetup(*FormDB, false, standardTeam());
    FormSetupBackup = FormSquadSetup->GetSetupBackup();
    forms::msgBox("Standardtaktik wurde gespeichert.", 64, "Speichern erfolgreich");
  } catch (...) {
    ShowError("", 16, "Fehler beim Speichern");
  }
}

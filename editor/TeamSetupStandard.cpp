// The standard-setup commands: the team's standard setup loaded again, or the edited setup stored as it, in the
// local database; in remote mode the stored setup of the same number is loaded again and the save is the upload.

#include "ShowError.h"
#include "TeamSetup.h"
#include "dao/Database.h"
#include "forms/MessageBox.h"
#include "runtime/Error.h"

void TeamSetup::ReloadStandardSetup() {
  if (!FormDB && !FormZolDB) return;
  try {
    if (!FormSquadSetup) rt::raise(rt::err::ObjectNotSet, "TeamSetup");
    if (FormDB) {
      FormSquadSetup->LoadStandardSetupFromDB(*FormDB, FormSquadSetup->TeamID());
    } else {
      ServerWait wait(*this);
      FormSquadSetup->LoadFromZolRec(FormZolDB, FormSquadSetup->TeamID(), FormSquadSetup->TacticalSetup()->SetupNo(), 0);
    }
    ShowSquadSetup();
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
    if (!FormSquadSetup) rt::raise(rt::err::ObjectNotSet, "TeamSetup");
    FormSquadSetup->SaveAsStandardSetup(*FormDB, false);
    FormSetupBackup = FormSquadSetup->GetSetupBackup();
    forms::msgBox("Standardtaktik wurde gespeichert.", 64, "Speichern erfolgreich");
  } catch (...) {
    ShowError("", 16, "Fehler beim Speichern");
  }
}

// The login check and the upload: the window's way of storing the setup on the server.

#include <QLocale>
#include <cmath>

#include "ShowError.h"
#include "RegistrySettings.h"
#include "TeamSetup.h"
#include "ZolFunctions.h"
#include "ZolRecord.h"
#include "basAppMain.h"
#include "forms/MessageBox.h"
#include "frmLogin.h"
#include "SqlEscape.h"
#include "runtime/Cp1252.h"

namespace {

// Seconds as "##0.00": at least one whole digit, two decimals, the user's decimal separator, no grouping.
std::string durationText(double seconds) {
  const long long hundredths = std::llround(seconds * 100);
  const long long whole = hundredths / 100;
  const long long rest = std::llabs(hundredths % 100);
  const std::string sign = hundredths < 0 && whole == 0 ? "-" : "";
  return sign + std::to_string(whole) + QLocale().decimalPoint().toStdString() + (rest < 10 ? "0" : "") +
         std::to_string(rest);
}

// The box's text as the server can store it: the code page of the wire lacks some characters, which would be
// stored as "?". Otherwise a notice names them and the focus goes to the box.
bool storable(forms::TextBox& box) {
  const std::vector<std::string> missing = rt::missingFromCp1252(box.text());
  if (missing.empty()) return true;
  std::string characters;
  for (const std::string& c : missing) characters += (characters.empty() ? "" : " ") + c;
  forms::msgBox("Der Server kann diese Zeichen nicht speichern: " + characters, 64);
  box.setFocus();
  return false;
}

}  // namespace

bool TeamSetup::EnsureLogin(const std::string& notice) {
  if (!FormZolDB) setFormZolDB(zol::clsZolConnection::Create());
  if (!FormZolDB.HasValidConnection()) {
    if (!notice.empty()) forms::msgBox(notice, 64, "Hinweis");
    std::optional<tactics::DatabaseKind> db = tactics::DatabaseKind(FormZolDB);
    if (frmLogin::Login(db, GetLastUserName(), &LoginPassword).empty()) return false;
  }
  ServerWait wait(*this);
  const std::string user = zol::EscapeSQLString(LoggedInUserName());
  tactics::executeQuery(FormZolDB, "SELECT * FROM _ApplicationUser WHERE UserID='" + user + "'");
  std::string teamName;
  FormTeamID = UserTeamID(FormZolDB, LoggedInUserName(), teamName);
  return true;
}

void TeamSetup::MenuInternetUpload_Click() { upload(); }

void TeamSetup::upload() {
  try {
    takeSetupTexts();
    if (txtSetupName->text().empty()) {
      forms::msgBox("Bitte geben Sie noch eine Bezeichnung für diese Taktik ein!", 64);
      txtSetupName->setFocus();
      return;
    }
    if (txtSetupDescription->text().empty()) {
      forms::msgBox("Bitte geben Sie noch eine aussagekräftige Beschreibung für diese Taktik ein!", 64);
      txtSetupDescription->setFocus();
      return;
    }
    if (!storable(*txtSetupName) || !storable(*txtSetupDescription)) return;
    if (!EnsureLogin("")) return;
    std::optional<ServerWait> wait(std::in_place, *this);
    MenuInternet->enabled(false);
    std::string teamName;
    const std::int32_t team = UserTeamID(FormZolDB, LoggedInUserName(), teamName);
    if (team != FormSquadSetup->TeamID()) FormSquadSetup->SetTeamID(team, FormZolDB);
    status("Internet-Übertragung läuft. Dies kann einige Sekunden dauern.");
    const auto start = uploadClock();
    FormSquadSetup->SaveToZolDB(FormZolDB);
    const std::chrono::duration<double> elapsed = uploadClock() - start;
    uploadedSetup_ = FormSquadSetup;
    forms::msgBox("Upload dauerte " + durationText(elapsed.count()) + " Sekunden.", 0);
    wait.reset();
    MenuInternet->enabled(true);
    status("Bereit.");
    FormSetupBackup = FormSquadSetup->GetSetupBackup();
    forms::msgBox("Die Taktik wurde auf dem Server gespeichert.", 64);
  } catch (...) {
    MenuInternet->enabled(true);
    status("Fehler: " + currentError().description);
    ShowError("", 16, "Fehler");
  }
}

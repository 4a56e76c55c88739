#include "basAppMain.h"

#include "RegistrySettings.h"
#include "ShowError.h"
#include "ZolFunctions.h"
#include "forms/ComboBox.h"
#include "forms/ListBox.h"
#include "forms/MessageBox.h"
#include "frmLogin.h"
#include "frmSetupMaint.h"
#include "runtime/Error.h"

namespace {

std::string& loggedInUserName() {
  static std::string name;
  return name;
}

template <class Control>
std::int32_t selectByItemData(Control& control, std::int32_t value) {
  for (int i = 0; i < control.listCount(); ++i) {
    if (control.itemData(i) != value) continue;
    control.listIndex(i);
    return i;
  }
  return -1;
}

}  // namespace

zol::clsZolConnection& AppZolDB() {
  static zol::clsZolConnection connection;
  return connection;
}

const std::string& LoggedInUserName() { return loggedInUserName(); }

void LoggedInUserName(std::string name) { loggedInUserName() = std::move(name); }

std::int32_t SelectListItem(QWidget& control, std::int32_t value) {
  if (auto* list = dynamic_cast<forms::ListBox*>(&control)) return selectByItemData(*list, value);
  if (auto* combo = dynamic_cast<forms::ComboBox*>(&control)) return selectByItemData(*combo, value);
  rt::raise(2009, "function SelectListItem", "Control type is not supported.");
}

void InstallComponentMessageBoxes() {
  zol::SetMessageBoxHandler(
      [](const std::string& text, const std::string& title) { forms::msgBox(text, forms::style::Critical, title); });
}

std::string NoTeamText() {
  return std::string("Ihrem Benutzer ist kein Verein zugeordnet.\n") +
         "Haben Sie ein neues Managerkonto beantragt, dann gedulden Sie sich noch etwas - wir werden Sie per Email "
         "benachrichtigen, wenn Ihr Team bereit steht.\n" +
         "Sollten Rückfragen bestehen, so können Sie diese per Email an " + FV_SUPPORT_EMAIL + " richten.";
}

void Main() {
  try {
    std::optional<tactics::DatabaseKind> db;
    if (AppZolDB()) db = AppZolDB();
    std::string password;
    const std::string user = frmLogin::Login(db, GetLastUserName(), &password);
    if (user.empty()) return;
    AppZolDB() = std::get<zol::clsZolConnection>(*db);
    std::string teamName;
    const std::int32_t teamID = UserTeamID(AppZolDB(), user, teamName);
    if (teamID < 0) {
      forms::msgBox(NoTeamText(), forms::style::Information, "Sie sind arbeitslos! ;-)");
      return;
    }
    // The list lives on after Main returns, until it closes.
    auto* list = new frmSetupMaint;
    list->setAttribute(Qt::WA_DeleteOnClose);
    try {
      list->MaintainSetups(teamID, db, false);
    } catch (...) {
      list->deleteLater();
      throw;
    }
    AppZolDB() = std::get<zol::clsZolConnection>(*db);
  } catch (...) {
    ShowError("", forms::style::Critical, "Fehler");
  }
}

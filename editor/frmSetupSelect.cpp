#include "frmSetupSelect.h"

#include "ShowError.h"
#include "SetupCollections.h"
#include "ZolRecord.h"
#include "dao/Database.h"
#include "dao/Recordset.h"
#include "forms/CommandButton.h"
#include "forms/Fonts.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/MessageBox.h"
#include "forms/Twips.h"
#include "runtime/Error.h"

using tactics::text;

namespace {

constexpr const char* kSource = "frmSetupSelect.SelectSetup()";

}  // namespace

frmSetupSelect::frmSetupSelect(QWidget* owner) : forms::Form(owner) {
  setObjectName(QStringLiteral("frmSetupSelect"));
  setWindowTitle(QStringLiteral("Aufstellung runterladen"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFont(forms::designFont("MS Sans Serif", 8.25));
  QWidget& c = client();
  lblTeamName = new forms::Label(&c, "verfügbare Aufstellungen");
  lblTeamName->setObjectName(QStringLiteral("lblTeamName"));
  lblTeamName->setFont(forms::designFont("MS Sans Serif", 8.25, true));
  forms::setGeometry(*lblTeamName, {120, 120, 4335, 255});
  lstSetup = new forms::ListBox(&c);
  lstSetup->setObjectName(QStringLiteral("lstSetup"));
  forms::setGeometry(*lstSetup, {120, 420, 4335, 2205});
  btnOK = new forms::CommandButton(&c, "&OK");
  btnOK->setObjectName(QStringLiteral("btnOK"));
  forms::setGeometry(*btnOK, {1680, 2760, 1335, 375});
  btnCancel = new forms::CommandButton(&c, "&Abbrechen");
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  forms::setGeometry(*btnCancel, {3120, 2760, 1335, 375});
  defaultButton(btnOK);
  cancelButton(btnCancel);
  forms::setClientSize(*this, 4695, 3690);
  btnOK->Click.connect([this] { btnOK_Click(); });
  lstSetup->DblClick.connect([this] { btnOK_Click(); });
  btnCancel->Click.connect([this] { btnCancel_Click(); });
}

std::int32_t frmSetupSelect::SelectSetup(const tactics::DatabaseKind& iDB, std::int32_t iTeamID, QWidget* owner) {
  frmSetupSelect dialog(owner);
  return dialog.run(iDB, iTeamID);
}

std::int32_t frmSetupSelect::run(const tactics::DatabaseKind& iDB, std::int32_t iTeamID) {
  chosenSetupNo_ = -1;
  try {
    teamName_ = readTeamName(iDB, iTeamID);
    teamID_ = iTeamID;
    calledViaSelectSetup_ = true;
    lblTeamName->caption(lblTeamName->caption() + " für " + teamName_ + ":");
    FillSetupList();
    forms::centreOnOwner(*this);
    showModal();
  } catch (...) {
    ShowError("", forms::style::Critical, "Fehler");
    calledViaSelectSetup_ = false;
    unload();
    return -1;
  }
  // A stored setup numbered 0 cannot be downloaded: choosing it counts as cancelling.
  const std::int32_t chosen = chosenSetupNo_ == 0 ? -1 : chosenSetupNo_;
  chosenSetupNo_ = -1;
  return chosen;
}

std::string frmSetupSelect::readTeamName(const tactics::DatabaseKind& iDB, std::int32_t iTeamID) {
  const std::string sql = "SELECT * FROM Team WHERE TeamID=" + text(iTeamID);
  if (const zol::clsZolConnection* remote = tactics::remoteConnection(iDB)) {
    db_ = iDB;
    const auto team = tactics::executeQuery(*remote, sql);
    if (team.Eof()) rt::raise(2009, kSource, "Invalid TeamID=" + text(iTeamID) + ": Does not exist!");
    return tactics::ZolRecord(team).value("Name").toString();
  }
  if (dao::Database* local = tactics::localDatabase(iDB)) {
    db_ = iDB;
    const auto team = local->OpenRecordset(sql);
    if (team->Eof()) rt::raise(2009, kSource, "Invalid TeamID: Does not exist!");
    std::string name = team->Fields("Name").Value().toString();
    team->Close();
    return name;
  }
  rt::raise(2009, kSource, "Database type not (yet) supported!");
}

// Only the remote database lists stored setups; with a local one the list stays empty.
void frmSetupSelect::FillSetupList() {
  lstSetup->clearItems();
  if (const zol::clsZolConnection* remote = tactics::remoteConnection(db_)) {
    const auto rows = tactics::executeQuery(*remote, "SELECT * FROM TeamSetup WHERE TeamID=" + text(teamID_));
    const tactics::ZolRecord row(rows);
    for (; !rows.Eof(); rows.MoveNext()) {
      lstSetup->addItem(row.value("Name").toString());
      lstSetup->itemData(lstSetup->listCount() - 1, row.value("SetupNo").toInt32());
    }
  }
  btnOK->setEnabled(lstSetup->listCount() > 0);
  if (lstSetup->listCount() > 0) lstSetup->listIndex(0);
}

void frmSetupSelect::formLoad() {
  if (!calledViaSelectSetup_) rt::raise(2009, "frmSetupSelect", "Form must be called via SelectSetup()-method!");
}

void frmSetupSelect::formUnload() { calledViaSelectSetup_ = false; }

// Also the list's double-click.
void frmSetupSelect::btnOK_Click() {
  const int selected = lstSetup->listIndex();
  if (selected < 0) {
    forms::msgBox("Bitte wählen Sie eine Aufstellung aus der Liste oder klicken Sie auf Abbrechen.",
                  forms::style::Information, "Fehlende Information");
    return;
  }
  chosenSetupNo_ = lstSetup->itemData(selected);
  unload();
}

void frmSetupSelect::btnCancel_Click() {
  chosenSetupNo_ = -1;
  unload();
}

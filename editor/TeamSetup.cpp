#include "TeamSetup.h"

#include <QCoreApplication>
#include <utility>

#include "ShowError.h"
#include "forms/MessageBox.h"
#include "forms/PopupMenu.h"
#include "forms/Twips.h"
#include "forms/Unhandled.h"
#include "runtime/Error.h"

namespace {

// "None" for the window: no handle at all, or one that holds no database.
bool holdsNoDatabase(const tactics::DatabaseKind& db) {
  if (const auto* local = std::get_if<std::shared_ptr<dao::Database>>(&db)) return !*local;
  if (const auto* remote = std::get_if<zol::clsZolConnection>(&db)) return !*remote;
  return false;
}

TeamSetup*& instance() {
  static TeamSetup* window = nullptr;
  return window;
}

}  // namespace

TeamSetup& TeamSetupWindow() {
  if (!instance()) {
    instance() = new TeamSetup;
    qAddPostRoutine([] { delete std::exchange(instance(), nullptr); });
  }
  return *instance();
}

TeamSetup::TeamSetup() {
  setObjectName(QStringLiteral("TeamSetup"));
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                 Qt::CustomizeWindowHint);
  designWindow();
}

TeamSetup::~TeamSetup() { discardWindow(); }

void TeamSetup::EditSetup(const std::optional<tactics::DatabaseKind>& iDB,
                          std::shared_ptr<ClassSquadSetup>& iSquadSetup, std::int32_t iTeamID,
                          const std::string& iTeamName, const zol::clsZolConnection& iZolDB) {
  if (!iDB || holdsNoDatabase(*iDB))
    rt::raise(2001, "TeamSetup.EditSetup", "EditSetup may not be used without specifying a database!");
  FormCalledViaEditSetup = true;
  if (const auto* remote = tactics::remoteConnection(*iDB)) {
    setFormZolDB(*remote);
    FormDB.reset();
    load();
    for (QAction* entry : {MenuSetupCreate->action(), MenuSetupSep1, MenuInternet->action(), MenuSetupSep2,
                           MenuFile->action(), MenuSetupSep3})
      entry->setVisible(false);
    ComOK->caption("Speichern");
  } else if (tactics::localDatabase(*iDB)) {
    FormDB = std::get<std::shared_ptr<dao::Database>>(*iDB);
    setFormZolDB(iZolDB);
  } else {
    setFormZolDB({});
    FormDB.reset();
    FormCalledViaEditSetup = false;
    rt::raise(2009, "TeamSetup.EditSetup()", "Database type not (yet) supported!");
  }
  try {
    FormResultOK = false;
    uploadedSetup_.reset();
    load();
    CreateNumberIcons();
    ClearEditor();
    if (iTeamID != -1) {
      FormTeamID = iTeamID;
      FormTeamName = iTeamName;
    }
    if (!iSquadSetup) {
      MenuSetupCreate_Click();
    } else {
      FormSquadSetup = iSquadSetup;
      if (FormTeamID == FormSquadSetup->TeamID()) FormTeamName = FormSquadSetup->TeamName();
      FormSetupBackup = FormSquadSetup->GetSetupBackup();
    }
    ShowSquadSetup();
    showModal();
    if (FormResultOK) {
      iSquadSetup = FormSquadSetup;
    } else {
      if (FormSquadSetup && FormSetupBackup) FormSquadSetup->RestoreSetup(*FormSetupBackup);
      FormSquadSetup.reset();
      if (uploadedSetup_) iSquadSetup = uploadedSetup_;
    }
  } catch (...) {
    ShowError("", 16, "Fehler");
    FormSquadSetup.reset();
    FormCalledViaEditSetup = false;
    unload();
  }
  FormDB.reset();
  setFormZolDB({});
  MirrorSettings.reset();
  PosToCopyCollection.reset();
  uploadedSetup_.reset();
}

void TeamSetup::setFormZolDB(const zol::clsZolConnection& connection) {
  progressConnection_ = {};
  stopConnection_ = {};
  FormZolDB = connection;
  if (!FormZolDB) return;
  progressConnection_ = FormZolDB.Events().Progress.connect([this] { FormZolDB_Progress(); });
  stopConnection_ = FormZolDB.Events().StopDataTransfer.connect(
      [this](bool, std::int32_t number, const std::string& description) {
        FormZolDB_StopDataTransfer(number, description);
      });
}

void TeamSetup::connectHandlers() {
  ComOK->Click.connect([this] { ComOK_Click(); });
  ComCancel->Click.connect([this] { ComCancel_Click(); });
  comRestoreOriginal->Click.connect([this] { comRestoreOriginal_Click(); });
  btnCopy->Click.connect([this] { MenuCopy->Click(); });
  btnPaste->Click.connect([this] { MenuPaste->Click(); });
  btnPasteSpecial->Click.connect([this] { forms::popupMenu(*MenuEditPasteExtMenu, forms::popup::CenterAlign); });
  btnExtFunc->Click.connect([this] { forms::popupMenu(*MenuEditExtFuncMenu, forms::popup::CenterAlign); });
  txtSetupName->Validate.connect([this](bool& cancel) { txtSetupName_Validate(cancel); });
  txtSetupDescription->Validate.connect([this](bool& cancel) { txtSetupDescription_Validate(cancel); });
  MenuSetupCreate->Click.connect([this] { MenuSetupCreate_Click(); });
  MenuInternet->Click.connect([this] { MenuInternetUpload->enabled(FormSquadSetup != nullptr); });
  MenuInternetUpload->Click.connect([this] { MenuInternetUpload_Click(); });
  MenuInternetDownload->Click.connect([this] { MenuInternetDownload_Click(); });
  connectFileHandlers();
  connectTakerHandlers();
  connectListHandlers();
  connectClipboardHandlers();
  connectMirrorHandlers();
  connectDragHandlers();
}

void TeamSetup::MenuSetupCreate_Click() {
  try {
    if (!EnsureLogin("")) return;
    ServerWait wait(*this);
    auto setup = std::make_shared<ClassSquadSetup>();
    status("Laden der Team-Informationen aus dem Internet.");
    setup->CreateNew(FormZolDB, FormTeamID);
    FormTeamName = setup->TeamName();
    replaceSquadSetup(setup, true);
    FormSetupBackup = FormSquadSetup->GetSetupBackup();
    status("Bereit.");
  } catch (...) {
    status("Fehler: " + currentError().description);
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::replaceSquadSetup(std::shared_ptr<ClassSquadSetup> incoming, bool clear) {
  if (FormSquadSetup && FormSetupBackup) FormSquadSetup->RestoreSetup(*FormSetupBackup);
  if (clear) ClearEditor();
  FormSquadSetup = std::move(incoming);
  ShowSquadSetup();
}

void TeamSetup::formLoad() {
  if (!FormCalledViaEditSetup) rt::raise(2009, "TeamSetup", "Form must be called via EditSetup()-method!");
  if (!designFresh_) designWindow();
  designFresh_ = false;
  HighlightedRow = -1;
  HighlightColor = QColor(0, 255, 0);
  NormalRowColor = LabelPlayer[0]->backColor();
  FormFieldPresentation = std::make_unique<ClassFieldPresentation>();
  FormFieldPresentation->PicBox(&PicField->drawing());
  // The picture box keeps its drawing: the markings are drawn once, not at every repaint.
  FormFieldPresentation->DrawFieldLines();
  CreateGridLines();
  CreateNumberIcons();
  centreBall();
  BallIcon->hide();
  optSelfPoss->value(true);
}

void TeamSetup::formResize() {
  try {
    forms::setHeight(*picSubstitutes, forms::top(*sbrStatus) - forms::top(*picSubstitutes) - 180);
  } catch (...) {
    // too low a window leaves the bench panel as it was
  }
}

void TeamSetup::formQueryUnload(bool& cancel, forms::UnloadMode mode) {
  if (waitingForServer()) {
    cancel = true;
    return;
  }
  takeSetupTexts();
  if (mode == forms::UnloadMode::AppWindows || !FormResultOK || !FormZolDB || !FormSquadSetup ||
      !FormSquadSetup->Changed())
    return;
  if (QString::fromStdString(ComOK->caption()).toUpper() == QLatin1String("OK")) {
    const int answer =
        forms::msgBox("There are unsaved changes. Do you want to save before leaving?", 35);
    if (answer == forms::answer::Cancel) {
      cancel = true;
    } else if (answer == forms::answer::Yes) {
      upload();
      cancel = FormSquadSetup && FormSquadSetup->Changed();
    }
    return;
  }
  upload();
  cancel = FormSquadSetup && FormSquadSetup->Changed();
}

void TeamSetup::formUnload() {
  FormDB.reset();
  FormFileName.clear();
  FormFieldPresentation.reset();
  FormCalledViaEditSetup = false;
  setFormZolDB({});
}

void TeamSetup::ComOK_Click() {
  try {
    takeSetupTexts();
    FormResultOK = true;
    unload();
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::ComCancel_Click() {
  try {
    FormResultOK = false;
    if (FormSquadSetup && FormSetupBackup) FormSquadSetup->RestoreSetup(*FormSetupBackup);
    unload();
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::comRestoreOriginal_Click() {
  if (!FormSquadSetup || !FormSetupBackup) return;
  try {
    FormSquadSetup->RestoreSetup(*FormSetupBackup);
    ShowSquadSetup();
  } catch (...) {
    ShowError("", 16, "Fehler");
  }
}

void TeamSetup::txtSetupName_Validate(bool& cancel) {
  if (!FormSquadSetup) return;
  try {
    FormSquadSetup->TacticalSetup()->Name(txtSetupName->text());
  } catch (...) {
    ShowError("", 16, "Fehler");
    cancel = true;
  }
}

void TeamSetup::txtSetupDescription_Validate(bool& cancel) {
  if (!FormSquadSetup) return;
  try {
    FormSquadSetup->TacticalSetup()->Description(txtSetupDescription->text());
  } catch (...) {
    ShowError("", 16, "Fehler");
    cancel = true;
  }
}

void TeamSetup::takeSetupTexts() {
  if (!FormSquadSetup) return;
  FormSquadSetup->TacticalSetup()->Name(txtSetupName->text());
  FormSquadSetup->TacticalSetup()->Description(txtSetupDescription->text());
}

// The connection's events come while a request waits: nothing may fail out of them into the request.
void TeamSetup::FormZolDB_Progress() {
  forms::guarded([this] { status(sbrStatus->text() + "."); });
}

void TeamSetup::FormZolDB_StopDataTransfer(std::int32_t ErrNumber, const std::string& ErrDescription) {
  if (ErrNumber == 0) return;
  forms::guarded([&] {
    forms::msgBox("Der folgende Fehler ist bei der Internet-Übertragung aufgetreten:\n" + ErrDescription, 48,
                  "Übertragungsfehler");
    status("Fehler: " + ErrDescription);
  });
}

TeamSetup::ServerWait::ServerWait(TeamSetup& window) : window_(window) {
  if (window_.serverWaits_++ > 0) return;
  window_.client().setEnabled(false);
  if (QWidget* bar = window_.menuWidget()) bar->setEnabled(false);
  window_.mousePointer(11);
}

TeamSetup::ServerWait::~ServerWait() {
  if (--window_.serverWaits_ > 0) return;
  window_.client().setEnabled(true);
  if (QWidget* bar = window_.menuWidget()) bar->setEnabled(true);
  window_.mousePointer(0);
}

/*
 * Lists the stored tactics of one team and lets the user create, edit and delete them or move to
 * another team. MaintainSetups checks the connection, loads the form, reads the team and its
 * setups, and shows the window modally or modeless depending on the owner. The list rows carry
 * setup numbers, which also key SetupDescriptions, the source of the description label. Commands
 * that reach the database run through whileDisabled, which locks the window and reports errors.
 * openedByMethod_ must be set before loading, and ReadTeam must run before FillSetupList.
 */
#include "frmSetupMaint.h"

#include "ClassSquadSetup.h"
#include "EditorIcons.h"
#include "ShowError.h"
#include "TeamSetup.h"
#include "ZolRecord.h"
#include "basAppMain.h"
#include "forms/CommandButton.h"
#include "forms/ControlEvents.h"
#include "forms/Fonts.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/MessageBox.h"
#include "forms/PopupMenu.h"
#include "forms/Designed.h"
#include "forms/Twips.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace {

// Stored setups per team.
constexpr int kSetupLimit = 10;
constexpr const char* kSelectFirst = "Sie müssen erst eine Aufstellung aus der Liste auswählen!";

// The parent widget owns the button. The tip is decoded as UTF-8 because the German texts contain
// umlauts.
forms::CommandButton* button(QWidget& parent, const char* name, const char* tip, const forms::TwipRect& place) {
  auto* b = forms::designed(new forms::CommandButton(&parent), name, place);
  b->setToolTip(QString::fromUtf8(tip));
  return b;
}

// Called from catch blocks only, while the exception is still being handled.
void showError() { ShowError("", forms::style::Critical, "Fehler"); }

}  // namespace

// Returns a reference to one editor function shared by all callers, so assigning to it replaces
// the editor everywhere. The setup parameter works both ways: it goes in empty to create a setup
// and filled to edit one, and the callers look at it again afterwards.
frmSetupMaint::SetupEditor& frmSetupMaint::EditSetup() {
  static SetupEditor editor = [](const zol::clsZolConnection& db, std::shared_ptr<ClassSquadSetup>& setup,
                                 std::int32_t teamID, const std::string& teamName) {
    TeamSetupWindow().EditSetup(tactics::DatabaseKind(db), setup, teamID, teamName);
  };
  return editor;
}

frmSetupMaint::frmSetupMaint() : MenuTeam(QStringLiteral("&Team")) {
  setObjectName(QStringLiteral("frmSetupMaint"));
  setWindowTitle(QStringLiteral("Mannschaftstaktiken verwalten"));
  setWindowIcon(EditorIcon());
  setFont(forms::designFont("MS Sans Serif", 8.25));
  keyPreview(true);
  // The controls and the team menu must exist before connectHandlers, which dereferences their
  // pointers.
  designControls();
  connectHandlers();
  forms::setClientSize(*this, 4680, 3450);
}

frmSetupMaint::~frmSetupMaint() = default;

void frmSetupMaint::designControls() {
  QWidget& c = client();
  lblTeamName = new forms::Label(&c, "verfügbare Taktiken:");
  lblTeamName->setObjectName(QStringLiteral("lblTeamName"));
  lblTeamName->setFont(forms::designFont("MS Sans Serif", 8.25, true));
  forms::setGeometry(*lblTeamName, {120, 120, 4455, 255});
  lstSetup = new forms::ListBox(&c);
  lstSetup->setObjectName(QStringLiteral("lstSetup"));
  forms::setGeometry(*lstSetup, {120, 360, 3135, 2985});
  btnSetupEdit = button(c, "btnSetupEdit", "Gewählte Taktik bearbeiten/anzeigen", {3360, 360, 375, 375});
  btnSetupEdit->picture(EditSetupPicture());
  btnSetupCreate = button(c, "btnSetupCreate", "Neue Taktik anlegen", {3840, 360, 375, 375});
  btnSetupCreate->picture(CreateSetupPicture());
  btnSetupDelete = button(c, "btnSetupDelete", "Ausgewählte Taktik löschen", {3360, 840, 375, 375});
  btnSetupDelete->picture(DeleteSetupPicture());
  lblTacticsDescription = new forms::Label(&c);
  lblTacticsDescription->setObjectName(QStringLiteral("lblTacticsDescription"));
  lblTacticsDescription->setWordWrap(true);
  forms::setGeometry(*lblTacticsDescription, {3360, 1320, 1215, 1455});
  btnExit = button(c, "btnExit", "Programm beenden", {3360, 2880, 1215, 495});
  btnExit->caption("Be&enden");
  defaultButton(btnSetupEdit);
  cancelButton(btnExit);
  setTabOrder(lstSetup, btnSetupEdit);
  setTabOrder(btnSetupEdit, btnSetupCreate);
  setTabOrder(btnSetupCreate, btnSetupDelete);
  setTabOrder(btnSetupDelete, btnExit);
  // The submenu is filled only when the user asks for it, in ListOtherTeams.
  MenuTeamSwitch = MenuTeam.addMenu(QStringLiteral("&Team wechseln"));
  MenuTeamSwitchTo = std::make_unique<forms::MenuItemArray>(*MenuTeamSwitch, "Team1");
}

void frmSetupMaint::connectHandlers() {
  lstSetup->Click.connect([this] { lstSetup_Click(); });
  lstSetup->DblClick.connect([this] { btnSetupEdit_Click(); });
  btnSetupCreate->Click.connect([this] { btnSetupCreate_Click(); });
  btnSetupEdit->Click.connect([this] { btnSetupEdit_Click(); });
  btnSetupDelete->Click.connect([this] { btnSetupDelete_Click(); });
  // Opened from the start-up, the list's close ends the program (a hide alone would not).
  btnExit->Click.connect([this] { close(); });
  forms::events(*lblTeamName).MouseUp.connect([this](int button, int, double, double) { lblTeamName_MouseUp(button); });
  MenuTeamSwitchTo->Click.connect([this](int index) { MenuTeamSwitchTo_Click(index); });
}

void frmSetupMaint::MaintainSetups(std::int32_t iTeamID, std::optional<tactics::DatabaseKind>& iDB,
                                   bool iAllowTeamSwitching, QWidget* iOwnerForm) {
  // Null both when there is no database and when it is of another kind; the two checks below tell
  // these cases apart.
  const auto* connection = iDB ? std::get_if<zol::clsZolConnection>(&*iDB) : nullptr;
  // Raised outside the try block, so a missing or empty connection is the caller's error to
  // handle. An unsupported kind is raised inside it and ends in the error box here.
  if (!iDB || (connection && !*connection))
    rt::raise(2001, "frmSetupMaint.MaintainSetups()", "MaintainSetups may not be used without specifying a database!");
  try {
    if (!connection) rt::raise(2009, "frmSetupMaint.MaintainSetups()", "Database type not (yet) supported!");
    db_ = *connection;
    // Set before load(), because formLoad reports an error when the flag is missing.
    openedByMethod_ = true;
    allowTeamSwitching_ = iAllowTeamSwitching;
    load();
    ReadTeam(iTeamID);
    lblTeamName->caption(lblTeamName->caption() + " für " + teamName_ + ":");
    FillSetupList();
    lstSetup->setFocus();
    // Without an owner the call returns at once and the window stays open; with one it blocks
    // until the window is closed.
    if (!iOwnerForm) {
      showModeless();
      return;
    }
    // Qt::Window keeps the form a window of its own instead of embedding it in the owner. Changing
    // the parent hides a widget in Qt, so this has to precede the showing.
    setParent(iOwnerForm, Qt::Window);
    showModal();
  } catch (...) {
    showError();
    // A failed opening does not reach the caller: it is reported, the flag is taken back and the
    // form is closed.
    openedByMethod_ = false;
    close();
  }
}

void frmSetupMaint::ReadTeam(std::int32_t iTeamID) {
  const zol::clsZolRecordSet rs =
      tactics::executeQuery(db_, "SELECT * FROM Team WHERE TeamID='" + rt::formatInt(iTeamID) + "'");
  if (rs.Eof()) rt::raise(2009, "frmSetupMaint.ReadTeam()", "TeamID=" + rt::formatInt(iTeamID) + " does not exist!");
  // Both fields are read before teamID_ changes, and the name is assigned only once its reading
  // has succeeded. A missing team or a failed conversion therefore leaves the former team's number
  // and name together.
  const std::int32_t teamID = rs.Fields().Item("TeamID").Value().toInt32();
  teamName_ = rs.Fields().Item("Name").Value().toString();
  teamID_ = teamID;
}

// The rows are read whole before the list changes, so that a failed query leaves the list as it was.
void frmSetupMaint::FillSetupList() {
  struct Entry {
    std::string name;
    std::int32_t setupNo;
  };
  // Names and descriptions are collected separately: the list needs the row order, while the label
  // looks a description up by the setup number as text, such as "7".
  std::vector<Entry> entries;
  rt::Collection<rt::Variant> descriptions;
  const zol::clsZolRecordSet rs =
      tactics::executeQuery(db_, "SELECT * FROM TeamSetup WHERE TeamID=" + rt::formatInt(teamID_));
  for (; !rs.Eof(); rs.MoveNext()) {
    const std::int32_t setupNo = rs.Fields().Item("SetupNo").Value().toInt32();
    entries.push_back({rs.Fields().Item("Name").Value().toString(), setupNo});
    descriptions.add(rs.Fields().Item("Description").Value(), rt::formatInt(setupNo));
  }
  // Replaced before any row is selected, because lstSetup_Click reads the description from here.
  SetupDescriptions = std::move(descriptions);
  // Has to be read before the list is cleared, which loses the selection.
  const std::int32_t remembered = lstSetup->listIndex() < 0 ? -1 : selectedSetupNo();
  lstSetup->clearItems();
  for (const Entry& entry : entries) {
    lstSetup->addItem(entry.name);
    lstSetup->itemData(lstSetup->listCount() - 1, entry.setupNo);
  }
  // Nothing selected (after a delete) leaves the label showing a setup that is gone; an empty list shows none.
  if (lstSetup->listCount() == 0) {
    lblTacticsDescription->caption("");
    return;
  }
  // Selects the remembered setup by its number, not by its row, since rows may have moved. If
  // setup 3 was selected and only 1 and 2 are left, the first row is taken.
  if (remembered == -1 || SelectListItem(*lstSetup, remembered) < 0) lstSetup->listIndex(0);
}

// Needs a selected row; both callers test listIndex first.
std::int32_t frmSetupMaint::selectedSetupNo() const { return lstSetup->itemData(lstSetup->listIndex()); }

void frmSetupMaint::lstSetup_Click() {
  if (lstSetup->listIndex() < 0) {
    lblTacticsDescription->caption("");
    return;
  }
  try {
    // A failed lookup is shown in the label as error number and text, so moving through the list
    // is not interrupted by message boxes.
    lblTacticsDescription->caption(SetupDescriptions.item(rt::formatInt(selectedSetupNo())).toString());
  } catch (const rt::Error& e) {
    lblTacticsDescription->caption(rt::formatInt(e.number()) + ": \n" + e.description());
  }
}

// Runs a command with the window disabled, after an optional notice; a null notice skips the box.
// Exceptions end here, so the window is enabled again after a failure too, and callers learn of
// one only through variables the command sets. Calls must not be nested, because the inner one
// would enable the window while the outer command is still running.
void frmSetupMaint::whileDisabled(const char* notice, const std::function<void()>& command) {
  try {
    setEnabled(false);
    if (notice) forms::msgBox(notice, forms::style::Information);
    command();
  } catch (...) {
    showError();
  }
  setEnabled(true);
}

void frmSetupMaint::btnSetupCreate_Click() {
  // With nine setups a tenth can still be created; with ten the command stops here. The rows of
  // the list are counted, not those of the database.
  if (lstSetup->listCount() >= kSetupLimit) {
    forms::msgBox("Sie können nur maximal " + rt::formatInt(kSetupLimit) +
                      " Taktiken anlegen.\nUm neue Taktiken anlegen zu können, müssen Sie bestehende löschen.",
                  forms::style::Exclamation);
    return;
  }
  whileDisabled("Das Erzeugen der Aufstellung kann einige Sekunden dauern. Bitte Geduld!", [this] {
    // Stays empty when the editor hands nothing back, and the list is then not read again.
    std::shared_ptr<ClassSquadSetup> created;
    EditSetup()(db_, created, teamID_, teamName_);
    if (created) FillSetupList();
  });
}

void frmSetupMaint::btnSetupEdit_Click() {
  if (lstSetup->listIndex() < 0) {
    forms::msgBox(kSelectFirst);
    return;
  }
  // Row, name and description are noted before the editor opens, to find out afterwards what has
  // changed.
  const int index = lstSetup->listIndex();
  const std::string name = lstSetup->list(index);
  const std::string description = lblTacticsDescription->caption();
  whileDisabled("Das Laden der Aufstellung kann einige Sekunden dauern. Bitte Geduld!", [&] {
    auto setup = std::make_shared<ClassSquadSetup>();
    // The setup is loaded fresh from the database by its number; the list knows only its name.
    setup->LoadFromZolRec(db_, teamID_, lstSetup->itemData(index), 0);
    EditSetup()(db_, setup, teamID_, teamName_);
    // Taken after the editor returns, because the editor receives the pointer by reference and may
    // exchange the setup.
    const ClassTacticalSetup& edited = *setup->TacticalSetup();
    // Changes are written into the existing row and label, which saves another query and keeps the
    // selection.
    if (edited.Name() != name) lstSetup->list(index, edited.Name());
    if (edited.Description() != description) {
      lblTacticsDescription->caption(edited.Description());
      const std::string key = rt::formatInt(edited.SetupNo());
      // The old entry goes first so that the key stays unique. Without this update, selecting the
      // row again would bring back the old description.
      if (SetupDescriptions.contains(key)) SetupDescriptions.remove(key);
      SetupDescriptions.add(rt::Variant(edited.Description()), key);
    }
  });
}

void frmSetupMaint::btnSetupDelete_Click() {
  if (lstSetup->listIndex() < 0) {
    forms::msgBox(kSelectFirst);
    return;
  }
  // The row is fixed before the question is asked, so the setup named in the box is the one
  // deleted.
  const int index = lstSetup->listIndex();
  if (forms::msgBox("Sind Sie sicher, dass Sie die Aufstellung '" + lstSetup->list(index) + "' löschen möchten?",
                    forms::style::YesNo | forms::style::Question, "Aufstellung löschen") != forms::answer::Yes)
    return;
  whileDisabled("Das Löschen der Aufstellung kann einige Sekunden dauern. Bitte Geduld!", [&] {
    // The database comes first: if the deletion raises an error, removeItem is skipped and the row
    // stays in the list.
    ClassSquadSetup().DeleteViaZol(teamID_, lstSetup->itemData(index), db_);
    lstSetup->removeItem(index);
  });
}

void frmSetupMaint::lblTeamName_MouseUp(int button) {
  // Only the right mouse button opens the team menu, and only if MaintainSetups allowed switching.
  if (button != 2 || !allowTeamSwitching_) return;
  bool listed = false;
  // The query runs with the window disabled, but the menu opens after it is enabled again. If the
  // query fails, listed stays false and no menu appears.
  whileDisabled(nullptr, [&] { listed = ListOtherTeams(); });
  if (listed) forms::popupMenu(MenuTeam, forms::popup::CenterAlign);
}

bool frmSetupMaint::ListOtherTeams() {
  const zol::clsZolRecordSet rs =
      tactics::executeQuery(db_, "SELECT * FROM Team WHERE TeamID<>" + rt::formatInt(teamID_));
  if (rs.Eof()) {
    forms::msgBox("Keine anderen Teams in der Datenbank!", forms::style::Exclamation, "Team wechseln");
    return false;
  }
  // Counts the teams and is at least 1 after the loop, so entry 0 is not unloaded below. With five
  // entries from before and three teams now, entries 0 to 2 are reused and 4 and 3 are removed.
  int n = 0;
  for (; !rs.Eof(); rs.MoveNext(), ++n) {
    forms::MenuItem& entry = MenuTeamSwitchTo->exists(n) ? MenuTeamSwitchTo->item(n) : MenuTeamSwitchTo->load(n);
    entry.visible(true);
    entry.caption(rs.Fields().Item("Name").Value().toString());
    // The tag carries the team's number as text; MenuTeamSwitchTo_Click parses it back, so menu
    // positions need not match team numbers.
    entry.tag(rs.Fields().Item("TeamID").Value().toString());
  }
  // Entries left from a longer list would offer teams the database no longer names here.
  for (int i = MenuTeamSwitchTo->ubound(); i >= n; --i) MenuTeamSwitchTo->unload(i);
  return true;
}

void frmSetupMaint::MenuTeamSwitchTo_Click(int index) {
  whileDisabled(nullptr, [&] {
    // ReadTeam sets the teamID_ that FillSetupList queries with. If it raises an error, the list
    // is not refilled and the former team stays current.
    ReadTeam(rt::parseInt32(MenuTeamSwitchTo->item(index).tag()));
    FillSetupList();
  });
}

void frmSetupMaint::formLoad() {
  if (openedByMethod_) return;
  try {
    // Raised and caught on the spot, so that the misuse appears in the usual error box and does
    // not travel out of the load.
    rt::raise(2009, "frmSetupMaint", "Form must be called via MaintainSetups()-method!");
  } catch (...) {
    showError();
  }
}

// A disabled window waits for the editor window it opened; its close box does nothing meanwhile.
void frmSetupMaint::formQueryUnload(bool& cancel, forms::UnloadMode mode) {
  // Only the close box is held back. Closing at that point would take the form away while
  // whileDisabled is still running a command on it.
  if (mode == forms::UnloadMode::ControlMenu && !isEnabled()) cancel = true;
}

// The next opening has to go through MaintainSetups again, or formLoad complains.
void frmSetupMaint::formUnload() { openedByMethod_ = false; }

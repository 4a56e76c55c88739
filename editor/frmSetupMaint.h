#pragma once
// The setup list: the editor's home window. It lists the team's stored setups with the description of the
// selected one, and creates, deletes or opens them in the editor window. Opened from the start-up it is
// modeless, and the program ends when it closes.

#include <QMenu>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "DatabaseKind.h"
#include "forms/Form.h"
#include "forms/MenuItem.h"
#include "forms/MenuItemArray.h"
#include "runtime/Collection.h"
#include "runtime/Variant.h"

class ClassSquadSetup;
namespace forms {
class CommandButton;
class Label;
class ListBox;
}  // namespace forms

class frmSetupMaint : public forms::Form {
 public:
  // Where create and edit open the editor window: it edits the squad setup of the team (none: it makes a new
  // one) and returns when the window closes, with setup holding what the user saved (a new setup only when
  // he saved it) and otherwise the state before editing. It is the program's editor window (TeamSetup); tests of
  // the list alone put their own in place.
  using SetupEditor = std::function<void(const zol::clsZolConnection& db, std::shared_ptr<ClassSquadSetup>& setup,
                                         std::int32_t teamID, const std::string& teamName)>;
  static SetupEditor& EditSetup();

  frmSetupMaint();
  ~frmSetupMaint() override;

  // Fills the window for the team and shows it: modeless without an owner (returning at once), modal with
  // one. No database (also an empty connection): 2001, raised to the caller; a failure afterwards (another kind of database, the team
  // missing, a failed query) goes to the error box and the window unloads. iDB is handed back unchanged.
  void MaintainSetups(std::int32_t iTeamID, std::optional<tactics::DatabaseKind>& iDB,
                      bool iAllowTeamSwitching = false, QWidget* iOwnerForm = nullptr);

  forms::Label* lblTeamName;
  forms::ListBox* lstSetup;
  forms::CommandButton* btnSetupEdit;
  forms::CommandButton* btnSetupCreate;
  forms::CommandButton* btnSetupDelete;
  forms::Label* lblTacticsDescription;
  forms::CommandButton* btnExit;
  QMenu MenuTeam;
  QMenu* MenuTeamSwitch;
  std::unique_ptr<forms::MenuItemArray> MenuTeamSwitchTo;

 protected:
  void formLoad() override;
  void formQueryUnload(bool& cancel, forms::UnloadMode mode) override;
  void formUnload() override;

 private:
  void designControls();
  void connectHandlers();
  void ReadTeam(std::int32_t iTeamID);
  void FillSetupList();
  // The selected entry's setup number; 0 when none is selected.
  std::int32_t selectedSetupNo() const;

  void lstSetup_Click();
  void btnSetupCreate_Click();
  void btnSetupEdit_Click();
  void btnSetupDelete_Click();
  void lblTeamName_MouseUp(int button);
  // The team menu's entries: every other team of the database. False (after a notice) when there is none.
  bool ListOtherTeams();
  void MenuTeamSwitchTo_Click(int index);
  // Runs a command with the window disabled, after the information box (if any), so that nothing else starts while
  // the command waits for the server or for the editor window; a failure goes to the error box.
  void whileDisabled(const char* notice, const std::function<void()>& command);

  zol::clsZolConnection db_;
  std::int32_t teamID_ = 0;
  std::string teamName_;
  bool allowTeamSwitching_ = false;
  bool openedByMethod_ = false;
  rt::Collection<rt::Variant> SetupDescriptions;
};

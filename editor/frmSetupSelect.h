#pragma once
// The setup chooser of the download: the stored setups of a team in a list, one of which the user picks.

#include <cstdint>
#include <string>

#include "DatabaseKind.h"
#include "forms/Form.h"

namespace forms {
class CommandButton;
class Label;
class ListBox;
}  // namespace forms

class frmSetupSelect : public forms::Form {
 public:
  explicit frmSetupSelect(QWidget* owner = nullptr);

  // Shows the team's stored setups in a new dialog centred on owner and returns the number chosen; -1 when the
  // user cancelled, nothing could be chosen, or the dialog failed (the error box has then reported it). Made per
  // call, the dialog stays usable while its owner is disabled.
  static std::int32_t SelectSetup(const tactics::DatabaseKind& iDB, std::int32_t iTeamID, QWidget* owner = nullptr);

  forms::Label* lblTeamName;
  forms::ListBox* lstSetup;
  forms::CommandButton* btnOK;
  forms::CommandButton* btnCancel;

 protected:
  void formLoad() override;
  void formUnload() override;

 private:
  std::int32_t run(const tactics::DatabaseKind& iDB, std::int32_t iTeamID);
  // The team's name from its Team row; 2009 when there is none or the handle is of another kind.
  std::string readTeamName(const tactics::DatabaseKind& iDB, std::int32_t iTeamID);
  void FillSetupList();
  void btnOK_Click();
  void btnCancel_Click();

  bool calledViaSelectSetup_ = false;
  std::int32_t chosenSetupNo_ = -1;
  tactics::DatabaseKind db_;
  std::int32_t teamID_ = -1;
  std::string teamName_;
};

#pragma once
// The shirt-number dialog: the numbers 1 to 99, each with the squad player who wears it or " (frei)"; it hands
// back the number chosen for one player.

#include <cstdint>

#include "forms/Form.h"

class ClassPlayerFile;
class ClassSquadSetup;
namespace forms {
class ComboBox;
class CommandButton;
class Label;
}  // namespace forms

class frmChangePlayerNumber : public forms::Form {
 public:
  // Centred on owner whenever it is shown.
  explicit frmChangePlayerNumber(QWidget* owner);

  // Shows the dialog modally for the player of the squad: the number chosen (1 to 99), 0 when the dialog was
  // closed without choosing. The only way to open it.
  std::int16_t GetNumber(const ClassSquadSetup& iSquadSetup, const ClassPlayerFile& iPlayer);

  forms::Label* lblText;
  forms::ComboBox* cmbPlayerNumbers;
  forms::CommandButton* btnOK;
  forms::CommandButton* bntCancel;

 protected:
  void formLoad() override;
  void formUnload() override;

 private:
  void FillNumberList();
  void btnOK_Click();
  void bntCancel_Click();

  const ClassSquadSetup* FormSquadSetup = nullptr;
  const ClassPlayerFile* FormPlayer = nullptr;
  bool FormCalledViaGetNumber = false;
  std::int16_t FormChosenNumber = 0;
};

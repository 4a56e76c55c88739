#pragma once
// The selective paste dialog: which positions of the copy buffer to paste, and whether for the ball's cell or
// for every cell of the side shown.

#include <memory>

#include "PositionDialog.h"
#include "SetupCollections.h"

class ClassSquadSetup;
namespace forms {
class Frame;
class OptionButton;
}  // namespace forms

class frmSetupPasteSelective : public PositionDialog {
 public:
  explicit frmSetupPasteSelective(QWidget* owner = nullptr);

  // Shows the dialog modally with its top-left corner at the screen place (twips) and one row per position
  // of the squad, checked as iSettings holds them. OK gives the checked positions and sets oForAllBallPos;
  // cancelling gives none and leaves it. Failures pass to the caller.
  std::shared_ptr<tactics::PosToCopyCollection> GetSetting(const ClassSquadSetup& iSquadFile, bool& oForAllBallPos,
                                                           const tactics::PosToCopyCollection* iSettings,
                                                           double iPosLeft, double iPosTop);

  forms::Label* lblPosHeader;
  forms::Label* lblPlayerHeader;
  forms::ControlArray<forms::CheckBox> chkPosNo;
  forms::ControlArray<forms::Label> lblPosPlayer;
  forms::Frame* fraPasteFor;
  forms::OptionButton* optCurrentBallPos;
  forms::OptionButton* optAllBallPos;

 protected:
  void formUnload() override;
  void btnOK_Click() override;

 private:
  void FillRows(const ClassSquadSetup& squad, const tactics::PosToCopyCollection* iSettings);

  std::shared_ptr<tactics::PosToCopyCollection> result_;
  bool forAllBallPos_ = false;
};

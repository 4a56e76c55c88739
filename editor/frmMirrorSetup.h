#pragma once
// The mirror dialog: which position takes over which position's place, mirrored, in the cell across the
// pitch. Checking a row lets it choose a partner; a chosen partner is paired back, and a row that chooses
// itself, or is unchecked, releases the rows that named it.

#include <memory>

#include "PositionDialog.h"
#include "SetupCollections.h"
#include "forms/ComboBox.h"

class ClassSquadSetup;

class frmMirrorSetup : public PositionDialog {
 public:
  explicit frmMirrorSetup(QWidget* owner = nullptr);

  // Shows the dialog modally with its top-left corner at the screen place (twips), the pairs of iSettings
  // checked. OK gives the partner of every checked row; cancelling gives none. Failures pass to the caller.
  std::shared_ptr<tactics::MirrorSettings> GetMirrorSetting(const ClassSquadSetup& iSquadFile,
                                                            const tactics::MirrorSettings* iSettings,
                                                            double iPosLeft, double iPosTop);

  forms::Label* lblPosHeader;
  forms::Label* lblTargetHeader;
  forms::ControlArray<forms::CheckBox> chkMirrorPos;
  forms::ControlArray<forms::ComboBox> cmbTarget;

 protected:
  void formUnload() override;
  void btnOK_Click() override;

 private:
  void FillRows(const ClassSquadSetup& squad, const tactics::MirrorSettings* iSettings);
  void chkMirrorPos_Click(int Index);
  void cmbTarget_Click(int Index);
  void ReleasePosition(int iPosition);
  // Selects the entry carrying the position in the row's list, with the rules held off.
  void ownSelect(int row, int position);
  std::unique_ptr<forms::CheckBox> rowCheckFor(int index, bool hidden);
  std::unique_ptr<forms::ComboBox> targetList(int index, bool hidden);

  std::shared_ptr<tactics::MirrorSettings> result_;
  bool ownChange_ = false;
};

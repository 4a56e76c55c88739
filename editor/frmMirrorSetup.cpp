/*
 * Lets the user pair up positions, one row per position, and returns the pairs as a new settings
 * object. Row i stands for position i + 1, and each entry of its list carries a position number as
 * item data. GetMirrorSetting clears the last result, builds the rows and blocks in the modal
 * loop; OK fills result_, which is then moved out to the caller. Changes made by code run under
 * ownChange_, so that the click handlers do not apply the pairing rules to them.
 */
#include "frmMirrorSetup.h"

#include "ClassSquadSetup.h"
#include "basAppMain.h"
#include "forms/Twips.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

using tactics::text;

namespace {

constexpr int kNoEntry = -1;

// The item data of the list's selected entry, kNoEntry without a selection.
int selectedPosition(const forms::ComboBox& list) {
  // The index is tested first because there is no item data to read without a selected entry.
  return list.listIndex() < 0 ? kNoEntry : list.itemData(list.listIndex());
}

// Holds the own-change flag for the lifetime of the scope.
class OwnChange {
 public:
  // The former value is kept and put back, so a scope opened inside another one does not switch
  // the rules on again too early.
  explicit OwnChange(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~OwnChange() { flag_ = was_; }
  OwnChange(const OwnChange&) = delete;
  OwnChange& operator=(const OwnChange&) = delete;

 private:
  bool& flag_;
  bool was_;
};

}  // namespace

// Row 0 is built here and is visible from the start; the two factories build later rows hidden,
// and FillRows shows them once they are placed.
frmMirrorSetup::frmMirrorSetup(QWidget* owner)
    : PositionDialog(owner, "frmMirrorSetup", "Aufstellung spiegeln",
                     {2009, "frmMirrorSetup", "Form must be called via the GetMirrorSettings()-method!"}),
      chkMirrorPos(rowCheckFor(0, false), [this](int index) { return rowCheckFor(index, true); }),
      cmbTarget(targetList(0, false), [this](int index) { return targetList(index, true); }) {
  lblPosHeader = headerLabel("Pos.", 120);
  lblTargetHeader = headerLabel("Spiegeln auf Pos.", 750);
}

std::unique_ptr<forms::CheckBox> frmMirrorSetup::rowCheckFor(int index, bool hidden) {
  auto box = rowCheck(hidden);
  box->Click.connect([this, index] { chkMirrorPos_Click(index); });
  return box;
}

std::unique_ptr<forms::ComboBox> frmMirrorSetup::targetList(int index, bool hidden) {
  auto list = std::make_unique<forms::ComboBox>(&client());
  forms::setGeometry(*list, {750, 450, 975, 315});
  list->setEnabled(false);
  if (hidden) list->hide();
  list->Click.connect([this, index] { cmbTarget_Click(index); });
  return list;
}

std::shared_ptr<tactics::MirrorSettings> frmMirrorSetup::GetMirrorSetting(const ClassSquadSetup& iSquadFile,
                                                                          const tactics::MirrorSettings* iSettings,
                                                                          double iPosLeft, double iPosTop) {
  openedAt(iPosLeft, iPosTop);
  // The dialog object can be opened repeatedly; without this reset a cancelled dialog would return
  // the pairs of the previous OK.
  result_.reset();
  FillRows(iSquadFile, iSettings);
  showModal();
  return std::move(result_);
}

void frmMirrorSetup::FillRows(const ClassSquadSetup& squad, const tactics::MirrorSettings* iSettings) {
  load();
  const int positions = squad.AllowedPlayers();
  for (int i = 0; i < positions; ++i) {
    if (!chkMirrorPos.exists(i)) {
      // Row i - 1 exists here because row 0 comes from the constructor. Each row sits one list
      // height below the last: with the designed top of 450 and height of 315, the lists follow at
      // 765 and 1080.
      const forms::ComboBox& previousList = cmbTarget.item(i - 1);
      forms::CheckBox& box = chkMirrorPos.load(i);
      forms::setTop(box, forms::top(chkMirrorPos.item(i - 1)) + forms::height(previousList));
      forms::ComboBox& list = cmbTarget.load(i);
      forms::setTop(list, forms::top(previousList) + forms::height(list));
      list.show();
    }
    forms::ComboBox& list = cmbTarget.item(i);
    list.clearItems();
    for (int n = 1; n <= positions; ++n) {
      list.addItem(text(n));
      list.itemData(n - 1, n);
    }
    chkMirrorPos.item(i).setText(QString::fromStdString(text(i + 1)));
    // A row starts out naming itself, which stands for having no partner.
    ownSelect(i, i + 1);
    chkMirrorPos.item(i).show();
  }
  if (!iSettings) return;
  for (int i = 0; i < positions; ++i) {
    const std::int16_t* partner = iSettings->find(text(i + 1));
    if (!partner) continue;
    chkMirrorPos.item(i).value(1);
    ownSelect(i, *partner);
  }
}

void frmMirrorSetup::ownSelect(int row, int position) {
  OwnChange scope(ownChange_);
  SelectListItem(cmbTarget.item(row), position);
}

void frmMirrorSetup::chkMirrorPos_Click(int Index) {
  const bool checked = chkMirrorPos.item(Index).value() == 1;
  // This runs before the flag test, so the list follows its check box even when code changes the
  // box.
  cmbTarget.item(Index).setEnabled(checked);
  if (ownChange_) return;
  if (checked)
    SelectListItem(cmbTarget.item(Index), Index + 1);
  else
    ReleasePosition(Index + 1);
}

void frmMirrorSetup::cmbTarget_Click(int Index) {
  if (ownChange_) return;
  const int target = selectedPosition(cmbTarget.item(Index));
  if (target == kNoEntry) return;
  if (target == Index + 1) {
    ReleasePosition(target);
    return;
  }
  // The check comes before the selection because chkMirrorPos_Click puts a newly checked row on
  // its own position. Choosing 5 in the row of position 2 checks row index 4 and selects 2 there.
  chkMirrorPos.item(target - 1).value(1);
  ownSelect(target - 1, Index + 1);
}

void frmMirrorSetup::ReleasePosition(int iPosition) {
  for (int i : cmbTarget.indexes()) {
    if (i + 1 == iPosition || selectedPosition(cmbTarget.item(i)) != iPosition) continue;
    // Without the scope, unchecking this row would start another release for its own position.
    OwnChange scope(ownChange_);
    SelectListItem(cmbTarget.item(i), i + 1);
    chkMirrorPos.item(i).value(0);
  }
}

void frmMirrorSetup::btnOK_Click() {
  auto pairs = std::make_shared<tactics::MirrorSettings>();
  for (int i : chkMirrorPos.indexes())
    if (chkMirrorPos.item(i).value() == 1)
      pairs->add(rt::toInt16(static_cast<std::int64_t>(selectedPosition(cmbTarget.item(i)))), text(i + 1));
  // Stored before the dialog closes, since GetMirrorSetting picks it up as soon as showModal
  // returns.
  result_ = std::move(pairs);
  unload();
}

// The next opening starts from the design: one row, unchecked, its list disabled.
void frmMirrorSetup::formUnload() {
  PositionDialog::formUnload();
  for (int i : chkMirrorPos.indexes())
    if (i > 0) {
      chkMirrorPos.unload(i);
      cmbTarget.unload(i);
    }
  OwnChange scope(ownChange_);
  chkMirrorPos.item(0).value(0);
}

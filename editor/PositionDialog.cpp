/*
 * Sets up the common frame of a fixed-size dialog: OK and Cancel buttons, a place on the screen
 * and helpers for a row's check box and header labels. openedAt must be called before each load,
 * as it stores the place that formLoad uses; without it, formLoad raises the error given to the
 * constructor as guard.
 */
#include "PositionDialog.h"

#include "forms/Fonts.h"
#include "forms/Designed.h"
#include "forms/Twips.h"
#include "runtime/Error.h"

namespace {

constexpr double kWidth = 2910;
constexpr double kHeight = 4770;

forms::CommandButton* button(QWidget* parent, const char* name, const char* caption, double left) {
  // With a width of 1095, OK at 240 ends at 1335 and Cancel at 1560 ends at 2655, inside the 2910
  // of kWidth.
  return forms::designed(new forms::CommandButton(parent, caption), name, {left, 3960, 1095, 315});
}

}  // namespace

PositionDialog::PositionDialog(QWidget* owner, const char* name, const char* caption, Guard guard)
    : forms::Form(owner), guard_(guard) {
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  setObjectName(QString::fromLatin1(name));
  setWindowTitle(QString::fromUtf8(caption));
  setFont(forms::designFont("MS Sans Serif", 8.25));
  forms::setFixedClientSize(*this, kWidth, kHeight);
  btnOK = button(&client(), "btnOK", "OK", 240);
  bntCancel = button(&client(), "bntCancel", "Cancel", 1560);
  btnOK->setDefault(true);
  defaultButton(btnOK);
  cancelButton(bntCancel);
  btnOK->Click.connect([this] { btnOK_Click(); });
  bntCancel->Click.connect([this] { unload(); });
}

// Only stores the position; the window moves when formLoad runs.
void PositionDialog::openedAt(double left, double top) {
  opened_ = true;
  left_ = left;
  top_ = top;
}

// The caller owns the box, although the client area is its Qt parent.
std::unique_ptr<forms::CheckBox> PositionDialog::rowCheck(bool hidden) const {
  auto box = std::make_unique<forms::CheckBox>(&client(), QStringLiteral("1"));
  forms::setGeometry(*box, {120, 480, 495, 255});
  if (hidden) box->hide();
  return box;
}

forms::Label* PositionDialog::headerLabel(const char* caption, double left) const {
  auto* label = new forms::Label(&client(), caption);
  // The size of zero is a placeholder, as autoSize fits the label to its caption.
  forms::setGeometry(*label, {left, 240, 0, 0});
  label->autoSize(true);
  return label;
}

void PositionDialog::formLoad() {
  if (!opened_) rt::raise(guard_.number, guard_.source, guard_.description);
  forms::setFixedClientSize(*this, kWidth, kHeight);
  forms::move(*this, left_, top_);
}

// Unloading makes the next load need a new openedAt.
void PositionDialog::formUnload() { opened_ = false; }

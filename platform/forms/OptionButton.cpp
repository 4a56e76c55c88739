#include "OptionButton.h"

#include "Unhandled.h"

namespace forms {

OptionButton::OptionButton(QWidget* parent, const std::string& caption)
    : QRadioButton(QString::fromStdString(caption), parent) {
  connect(this, &QAbstractButton::toggled, this, [this](bool on) {
    if (on) guarded([this] { Click(); });
  });
}

void OptionButton::value(bool on) {
  if (on || !isChecked()) {
    setChecked(on);
    return;
  }
  // An exclusive group keeps its selected button; released on its own, the group has none.
  setAutoExclusive(false);
  setChecked(false);
  setAutoExclusive(true);
}

}  // namespace forms

#include "CheckBox.h"

#include "Unhandled.h"
#include "runtime/Error.h"

namespace forms {

CheckBox::CheckBox(QWidget* parent, const QString& caption) : QCheckBox(caption, parent) {
  connect(this, &QAbstractButton::toggled, this, [this] { guarded([this] { Click(); }); });
}

void CheckBox::value(int v) {
  if (v != 0 && v != 1) rt::raise(rt::err::InvalidPropertyValue, "CheckBox");
  setChecked(v == 1);
}

}  // namespace forms

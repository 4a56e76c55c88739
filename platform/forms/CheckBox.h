#pragma once
// A check box whose value is 0 or 1 and which raises Click whenever its value changes, by the user or by code.

#include <QCheckBox>

#include "runtime/Event.h"

namespace forms {

class CheckBox : public QCheckBox {
 public:
  CheckBox(QWidget* parent, const QString& caption);

  int value() const { return isChecked() ? 1 : 0; }
  // 380 for anything but 0 or 1.
  void value(int v);

  rt::Event<> Click;
};

}  // namespace forms

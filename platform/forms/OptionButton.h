#pragma once
// An option button: one of a group of mutually exclusive choices (the buttons with the same parent). Click comes
// when the button becomes the selected one, by the user or by code; choosing the selected button again raises
// nothing.

#include <QRadioButton>
#include <string>

#include "runtime/Event.h"

namespace forms {

class OptionButton : public QRadioButton {
 public:
  explicit OptionButton(QWidget* parent, const std::string& caption = {});

  bool value() const { return isChecked(); }
  // True selects it (the group's other button is released); false leaves the group with none selected.
  void value(bool on);

  rt::Event<> Click;
};

}  // namespace forms

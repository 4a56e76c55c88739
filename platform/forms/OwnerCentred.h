#pragma once
// A dialog shown centred on its owner's window (on the screen when it has none) by its frame as the window
// manager draws it: Qt centres a dialog by a guessed frame.

#include <QShowEvent>

#include "Twips.h"

namespace forms {

template <class Dialog>
class OwnerCentred : public Dialog {
 public:
  using Dialog::Dialog;

 protected:
  void showEvent(QShowEvent* e) override {
    Dialog::showEvent(e);
    if (!e->spontaneous()) centreOnOwner(*this);
  }
};

}  // namespace forms

#pragma once
// What the editor's two position dialogs share: a fixed window of 2910 x 4770 twips without minimise and
// maximise buttons, one row of a position check box per position, OK (Enter) and Cancel (Esc), and a load that
// fails unless the dialog's own method opened it, which also places its top-left corner on the screen.

#include <cstdint>
#include <memory>
#include <string>

#include "forms/CheckBox.h"
#include "forms/CommandButton.h"
#include "forms/ControlArray.h"
#include "forms/Form.h"
#include "forms/Label.h"

class PositionDialog : public forms::Form {
 public:
  forms::CommandButton* btnOK;
  forms::CommandButton* bntCancel;

 protected:
  // The failure of a load that the dialog's method did not ask for.
  struct Guard {
    std::int32_t number;
    const char* source;
    const char* description;
  };

  PositionDialog(QWidget* owner, const char* name, const char* caption, Guard guard);

  // Marks the dialog as opened through its method, to be placed at the screen point (twips) when it loads.
  void openedAt(double left, double top);
  // The check box of the first row, as designed; further rows are hidden copies of it, placed by the caller.
  std::unique_ptr<forms::CheckBox> rowCheck(bool hidden) const;
  forms::Label* headerLabel(const char* caption, double left) const;

  void formLoad() override;
  void formUnload() override;

  virtual void btnOK_Click() = 0;

 private:
  Guard guard_;
  bool opened_ = false;
  double left_ = 0;
  double top_ = 0;
};

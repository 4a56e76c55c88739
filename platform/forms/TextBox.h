#pragma once
// A text box of one line or of several (where Enter makes a line break). Validate comes when the focus leaves
// the box for another control of the same window, and before a menu command of the window runs (a menu takes no
// focus); a handler that sets cancel keeps the focus in the box. Setting the text from code raises nothing. The box
// takes the keys of the original's boxes (typing, moving, selecting, the clipboard, undo), not Qt's Emacs-like ones.

#include <QWidget>
#include <string>

#include "runtime/Event.h"

class QFocusEvent;
class QLineEdit;
class QPlainTextEdit;

namespace forms {

class TextBox : public QWidget {
 public:
  TextBox(QWidget* parent, bool multiLine = false);

  std::string text() const;
  void text(const std::string& value);
  bool multiLine() const { return multi_ != nullptr; }
  // The editing widget, which holds the focus.
  QWidget& editor() const;

  // Raises Validate as the focus leaving the box would: false when a handler keeps the focus in the box.
  bool validate();

  rt::Event<bool&> Validate;  // cancel

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void focusLeft(const QFocusEvent& e);

  QLineEdit* line_ = nullptr;
  QPlainTextEdit* multi_ = nullptr;
};

// Validates the text box that holds the focus, as a click on another control would, for a command that takes no
// focus (a menu entry, a popup menu's entry, a shortcut): false when the box keeps the focus and the command must
// not run. True when no text box holds the focus.
bool validateFocusedControl();

}  // namespace forms

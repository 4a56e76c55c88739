#pragma once
// A text box of one line or of several (where Enter makes a line break). Validate comes when the focus leaves
// the box for another control of the same window; a handler that sets cancel keeps the focus in the box.
// Setting the text from code raises nothing.

#include <QWidget>
#include <string>

#include "runtime/Event.h"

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

  rt::Event<bool&> Validate;  // cancel

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* multi_ = nullptr;
};

}  // namespace forms

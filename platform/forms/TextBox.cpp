#include "TextBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "Unhandled.h"

namespace forms {

namespace {

// Qt 6.4's text controls end the program on data without any format, which is what the clipboard gives while
// nobody holds it (the normal state after a login): such data is no text to paste. Line edits paste the clipboard's
// text and are safe.
class PlainTextEdit : public QPlainTextEdit {
 public:
  using QPlainTextEdit::QPlainTextEdit;

 protected:
  bool canInsertFromMimeData(const QMimeData* source) const override {
    return holdsData(source) && QPlainTextEdit::canInsertFromMimeData(source);
  }
  void insertFromMimeData(const QMimeData* source) override {
    if (holdsData(source)) QPlainTextEdit::insertFromMimeData(source);
  }

 private:
  static bool holdsData(const QMimeData* source) { return source && !source->formats().isEmpty(); }
};

// Qt's text controls on X11 delete with these, as Emacs does: the whole line (Ctrl+U), a character (Ctrl+D), the rest
// of the line (Ctrl+K), the word before the cursor (Ctrl+Backspace). The original's boxes had none of them, and Ctrl+U
// and Ctrl+D are menu keys there, which the user reaches for while their entries cannot be chosen.
bool deletesAsNoOriginalBoxDid(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  if (key.key() == Qt::Key_Backspace) return mods & Qt::ControlModifier;
  return mods == Qt::ControlModifier && (key.key() == Qt::Key_U || key.key() == Qt::Key_D || key.key() == Qt::Key_K);
}

}  // namespace

TextBox::TextBox(QWidget* parent, bool multiLine) : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  QWidget* edit;
  if (multiLine) {
    multi_ = new PlainTextEdit(this);
    multi_->setTabChangesFocus(true);
    edit = multi_;
  } else {
    line_ = new QLineEdit(this);
    edit = line_;
  }
  layout->addWidget(edit);
  setFocusProxy(edit);
  edit->installEventFilter(this);
}

QWidget& TextBox::editor() const { return multi_ ? static_cast<QWidget&>(*multi_) : *line_; }

std::string TextBox::text() const {
  return (multi_ ? multi_->toPlainText() : line_->text()).toStdString();
}

void TextBox::text(const std::string& value) {
  const QString t = QString::fromStdString(value);
  if (multi_)
    multi_->setPlainText(t);
  else
    line_->setText(t);
}

bool TextBox::validate() {
  bool cancel = false;
  guarded([&] { Validate(cancel); });
  return !cancel;
}

bool TextBox::eventFilter(QObject* watched, QEvent* e) {
  if (watched != &editor()) return false;
  if (e->type() == QEvent::KeyPress) return deletesAsNoOriginalBoxDid(*static_cast<QKeyEvent*>(e));
  if (e->type() == QEvent::FocusOut) focusLeft(*static_cast<QFocusEvent*>(e));
  return false;
}

// A window losing the activation or a menu opening moves no focus between controls: nothing is validated. Nor does a
// box losing the focus because it is being disabled.
void TextBox::focusLeft(const QFocusEvent& e) {
  if (!editor().isEnabled()) return;
  const Qt::FocusReason reason = e.reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
    return;
  if (!validate()) {
    // The focus is on its way elsewhere: it comes back once it has arrived.
    QTimer::singleShot(0, &editor(), [box = QPointer<QWidget>(&editor())] {
      if (box) box->setFocus(Qt::OtherFocusReason);
    });
  }
}

bool validateFocusedControl() {
  for (QWidget* w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget())
    if (auto* box = dynamic_cast<TextBox*>(w)) return box->validate();
  return true;
}

}  // namespace forms

#include "TextBox.h"

#include <QApplication>
#include <QFocusEvent>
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

// A window losing the activation or a menu opening moves no focus between controls: nothing is validated.
bool TextBox::eventFilter(QObject* watched, QEvent* e) {
  // Nor does a box losing the focus because it is being disabled.
  if (watched != &editor() || e->type() != QEvent::FocusOut || !editor().isEnabled()) return false;
  const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
    return false;
  if (!validate()) {
    // The focus is on its way elsewhere: it comes back once it has arrived.
    QTimer::singleShot(0, &editor(), [box = QPointer<QWidget>(&editor())] {
      if (box) box->setFocus(Qt::OtherFocusReason);
    });
  }
  return false;
}

bool validateFocusedControl() {
  for (QWidget* w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget())
    if (auto* box = dynamic_cast<TextBox*>(w)) return box->validate();
  return true;
}

}  // namespace forms

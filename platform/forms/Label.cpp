/*
 * Shows plain text on a see-through background until backColor() gives it a colour, and refits its
 * size to the caption while autosizing is on.
 */
#include "Label.h"

#include <QPalette>

namespace forms {

Label::Label(QWidget* parent, const std::string& caption) : QLabel(parent) {
  // Qt's automatic detection would render a caption that contains tags as rich text.
  setTextFormat(Qt::PlainText);
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setText(QString::fromStdString(caption));
}

void Label::caption(const std::string& text) {
  setText(QString::fromStdString(text));
  if (autoSize_) adjustSize();
}

void Label::autoSize(bool on) {
  autoSize_ = on;
  if (on) adjustSize();
}

void Label::foreColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, color);
  setPalette(p);
}

// An invalid QColor means the label is still transparent; the auto-fill flag set by the setter
// tells the two states apart.
QColor Label::backColor() const { return autoFillBackground() ? palette().color(QPalette::Window) : QColor(); }

void Label::backColor(const QColor& color) {
  setAttribute(Qt::WA_TranslucentBackground, false);
  setAttribute(Qt::WA_NoSystemBackground, false);  // which the translucency had set
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, color);
  setPalette(p);
}

}  // namespace forms

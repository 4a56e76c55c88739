#include "MenuBar.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QShortcut>
#include <QStyleOptionMenuItem>

namespace forms {

MenuBar::MenuBar(QWidget* parent) : QMenuBar(parent) {
  connect(new QShortcut(Qt::Key_F10, this), &QShortcut::activated, this, &MenuBar::toggleKeyboardMode);
  connect(qApp, &QApplication::focusChanged, this, &MenuBar::focusMoved);
}

void MenuBar::endKeyboardMode() {
  if (!holdsKeyboard()) return;
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QMenuBar::keyPressEvent(&esc);
}

// F10 is Alt pressed and released alone, which Qt's bar watches for in its event filter: the press as Qt 6 tells it
// (no modifier held yet), the release.
void MenuBar::toggleKeyboardMode() {
  QKeyEvent altPressed(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
  QKeyEvent altReleased(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QMenuBar::eventFilter(window(), &altPressed);
  QMenuBar::eventFilter(window(), &altReleased);
}

void MenuBar::focusMoved(QWidget* from, QWidget* to) {
  if (to == this && from && from->window() == window()) keysWere_ = from;
}

// Qt ends the keyboard mode when the window loses the activation, but leaves the bar the window's focus widget, which
// would take the keys again when the window comes back.
void MenuBar::focusOutEvent(QFocusEvent* e) {
  QMenuBar::focusOutEvent(e);
  if (e->reason() != Qt::ActiveWindowFocusReason) return;
  if (keysWere_ && keysWere_->isEnabled() && keysWere_->isVisible())
    keysWere_->setFocus(Qt::MenuBarFocusReason);
  else
    clearFocus();
}

// The styles highlight the current title only while its menu is open.
void MenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenuBar::initStyleOption(option, action);
  if (holdsKeyboard() && (option->state & QStyle::State_Selected)) option->state |= QStyle::State_Sunken;
}

}  // namespace forms

#include "MenuBar.h"

#include <QKeyEvent>
#include <QStyleOptionMenuItem>

namespace forms {

void MenuBar::endKeyboardMode() {
  if (!holdsKeyboard()) return;
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QMenuBar::keyPressEvent(&esc);
}

// The styles highlight the current title only while its menu is open.
void MenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenuBar::initStyleOption(option, action);
  if (holdsKeyboard() && (option->state & QStyle::State_Selected)) option->state |= QStyle::State_Sunken;
}

}  // namespace forms

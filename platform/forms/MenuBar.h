#pragma once
// A window's menu bar. While it holds the keyboard (after Alt alone, Alt and an access key, or Esc out of one of
// its menus) the title the keys are on is shown highlighted, as an open menu's is: the keys go to the bar and the
// user sees where.

#include <QMenuBar>

namespace forms {

class MenuBar : public QMenuBar {
  Q_OBJECT

 public:
  using QMenuBar::QMenuBar;

  // The bar has the keys: the user moves between its menus and opens them with them.
  bool holdsKeyboard() const { return hasFocus(); }
  // Gives the keys back to the control that had them before, as Esc does.
  void endKeyboardMode();

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

}  // namespace forms

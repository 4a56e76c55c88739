#pragma once
// A window's menu bar. While it holds the keyboard (after Alt alone or F10, Alt and an access key, or Esc out of one
// of its menus) the title the keys are on is shown highlighted, as an open menu's is: the keys go to the bar and the
// user sees where. However the keyboard mode ends, also by a dialog or another window taking the activation, the
// keys go back to the control that had them before.

#include <QMenuBar>
#include <QPointer>

namespace forms {

class MenuBar : public QMenuBar {
  Q_OBJECT

 public:
  explicit MenuBar(QWidget* parent = nullptr);

  // The bar has the keys and a title is highlighted: Qt's keyboard mode of the bar is on.
  bool holdsKeyboard() const { return hasFocus() && activeAction(); }
  // Gives the keys back to the control that had them before, as Esc does.
  void endKeyboardMode();

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  void toggleKeyboardMode();
  void focusMoved(QWidget* from, QWidget* to);

  // The control that had the keys when the bar took them.
  QPointer<QWidget> keysWere_;
};

}  // namespace forms

#pragma once
// A menu entry with the platform's properties: caption, shortcut, enabled, visible, a check mark that only
// code sets (choosing the entry does not flip it, and an entry shows no check box while it is unchecked), a
// text tag, and Click. For a menu of the menu bar, Click comes when the menu opens. A command entry first
// validates the text box holding the focus (forms::validateFocusedControl) and raises no Click when it refuses.
// Enabled is the program's: a menu's entry is refused while its menu is disabled, and has the program's state
// again once the menu is enabled again with the menu or bar above it.

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <string>

#include "runtime/Event.h"

namespace forms {

class MenuItem {
 public:
  // A command entry appended to menu.
  MenuItem(QMenu& menu, const std::string& caption, const QKeySequence& shortcut = {});
  // The entry that opens menu.
  explicit MenuItem(QMenu& menu);
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;
  ~MenuItem();

  std::string caption() const { return action_->text().toStdString(); }
  void caption(const std::string& text) { action_->setText(QString::fromStdString(text)); }
  bool enabled() const { return enabled_; }
  void enabled(bool on);
  bool visible() const { return action_->isVisible(); }
  void visible(bool on) { action_->setVisible(on); }
  bool checked() const { return checked_; }
  void checked(bool on);
  const std::string& tag() const { return tag_; }
  void tag(std::string text) { tag_ = std::move(text); }

  QAction* action() const { return action_; }
  // Chooses the entry as the user would (nothing happens while it is disabled).
  void trigger() { action_->trigger(); }

  rt::Event<> Click;

 private:
  void connectAction();
  void showEnabled();

  QPointer<QAction> action_;
  QPointer<QMenu> menu_;  // the menu this entry opens, if it is a menu's
  QMetaObject::Connection clicks_;
  QMetaObject::Connection follows_;
  bool owned_;
  bool enabled_ = true;
  bool checked_ = false;
  std::string tag_;
};

}  // namespace forms

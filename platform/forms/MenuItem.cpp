#include "MenuItem.h"

#include "Discard.h"
#include "TextBox.h"
#include "Unhandled.h"

namespace forms {

MenuItem::MenuItem(QMenu& menu, const std::string& caption, const QKeySequence& shortcut)
    : action_(menu.addAction(QString::fromStdString(caption))), owned_(true) {
  action_->setShortcut(shortcut);
  connectAction();
}

MenuItem::MenuItem(QMenu& menu)
    : action_(menu.menuAction()), menu_(&menu), owned_(false), enabled_(action_->isEnabled()) {
  clicks_ = QObject::connect(&menu, &QMenu::aboutToShow, action_, [this] { guarded([this] { Click(); }); });
  // Qt enables the entry with its menu whenever the menu or bar above is enabled again.
  follows_ = QObject::connect(action_, &QAction::changed, action_, [this] { showEnabled(); });
}

// The entry may be going from inside its own click, and a menu that outlives this object must not reach it.
MenuItem::~MenuItem() {
  QObject::disconnect(clicks_);
  QObject::disconnect(follows_);
  if (owned_ && action_) discard(*action_);
}

// Qt draws an empty box beside every checkable entry; desktop menus show only the mark of a checked one.
void MenuItem::checked(bool on) {
  checked_ = on;
  action_->setCheckable(on);
  action_->setChecked(on);
}

void MenuItem::enabled(bool on) {
  enabled_ = on;
  showEnabled();
}

void MenuItem::showEnabled() {
  const bool on = enabled_ && (!menu_ || menu_->isEnabled());
  if (action_->isEnabled() != on) action_->setEnabled(on);
}

void MenuItem::connectAction() {
  clicks_ = QObject::connect(action_, &QAction::triggered, action_, [this] {
    action_->setChecked(checked_);  // Qt flips checkable entries by itself; only code sets the mark
    // The command works on what the boxes show, though the menu took no focus from the one being typed in.
    guarded([this] {
      if (validateFocusedControl()) Click();
    });
  });
}

}  // namespace forms

/*
 * Grows a menu by copies of its first entry and passes each element's Click on as one event
 * carrying its index.
 */
#include "MenuItemArray.h"

namespace forms {

MenuItemArray::MenuItemArray(QMenu& menu, const std::string& caption)
    : menu_(menu), items_(std::make_unique<MenuItem>(menu, caption), [this](int index) { return make(index); }) {
  items_.item(0).Click.connect([this] { Click(0); });
}

MenuItem& MenuItemArray::load(int index) {
  MenuItem& added = items_.load(index);
  added.Click.connect([this, index] { Click(index); });
  return added;
}

std::unique_ptr<MenuItem> MenuItemArray::make(int index) {
  const MenuItem& base = items_.item(0);
  auto made = std::make_unique<MenuItem>(menu_, base.caption());
  made->enabled(base.enabled());
  made->visible(false);
  // The constructor put the entry at the end of the menu; it is taken out to be placed behind its
  // predecessor.
  menu_.removeAction(made->action());
  const QList<QAction*> actions = menu_.actions();
  const qsizetype at = actions.indexOf(items_.before(index).action());
  // Of three actions, a predecessor at 1 means inserting before the one at 2; a predecessor at 2
  // has none after it, so the entry is appended.
  if (at + 1 < actions.size())
    menu_.insertAction(actions[at + 1], made->action());
  else
    menu_.addAction(made->action());
  return made;
}

}  // namespace forms

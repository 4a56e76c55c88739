#include "MenuItemArray.h"

#include "runtime/Error.h"

namespace forms {

namespace {
constexpr const char* kSource = "MenuItemArray";
}  // namespace

MenuItemArray::MenuItemArray(QMenu& menu, const std::string& caption) : menu_(menu) {
  items_[0] = std::make_unique<MenuItem>(menu, caption);
  wire(0);
}

MenuItem& MenuItemArray::item(int index) const {
  const auto it = items_.find(index);
  if (it == items_.end()) rt::raise(rt::err::ControlArrayElementMissing, kSource);
  return *it->second;
}

MenuItem& MenuItemArray::load(int index) {
  if (index < 0) rt::raise(rt::err::ControlArrayElementMissing, kSource);
  if (exists(index)) rt::raise(rt::err::ObjectAlreadyLoaded, kSource);
  const MenuItem& base = *items_.at(0);
  auto made = std::make_unique<MenuItem>(menu_, base.caption());
  made->enabled(base.enabled());
  made->visible(false);
  // Place it after the element with the next lower index (0 at least), before whatever follows that.
  menu_.removeAction(made->action());
  const auto before = std::prev(items_.lower_bound(index));
  const QList<QAction*> actions = menu_.actions();
  const qsizetype at = actions.indexOf(before->second->action());
  if (at + 1 < actions.size())
    menu_.insertAction(actions[at + 1], made->action());
  else
    menu_.addAction(made->action());
  MenuItem& added = *made;
  items_[index] = std::move(made);
  wire(index);
  return added;
}

void MenuItemArray::unload(int index) {
  if (!exists(index)) rt::raise(rt::err::ControlArrayElementMissing, kSource);
  if (index == 0) rt::raise(rt::err::DesignTimeControl, kSource);
  items_.erase(index);
}

std::vector<int> MenuItemArray::indexes() const {
  std::vector<int> out;
  for (const auto& [index, item] : items_) out.push_back(index);
  return out;
}

void MenuItemArray::wire(int index) {
  items_.at(index)->Click.connect([this, index] { Click(index); });
}

}  // namespace forms

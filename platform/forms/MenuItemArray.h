#pragma once
// A control array of menu entries: each further element sits in the menu after the element with the next lower
// index, and starts invisible with element 0's caption and enabled state and an empty tag.

#include <vector>

#include "ControlArray.h"
#include "MenuItem.h"

namespace forms {

class MenuItemArray {
 public:
  MenuItemArray(QMenu& menu, const std::string& caption);

  MenuItem& item(int index) const { return items_.item(index); }
  bool exists(int index) const { return items_.exists(index); }
  MenuItem& load(int index);
  void unload(int index) { items_.unload(index); }
  std::vector<int> indexes() const { return items_.indexes(); }
  int count() const { return items_.count(); }
  int ubound() const { return items_.ubound(); }

  // Raised with the element's index.
  rt::Event<int> Click;

 private:
  std::unique_ptr<MenuItem> make(int index);

  QMenu& menu_;
  ControlArray<MenuItem> items_;
};

}  // namespace forms

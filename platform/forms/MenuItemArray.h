#pragma once
// A control array of menu entries: element 0 is made with the window, further elements are loaded and
// unloaded at run time and sit in the menu after the element with the next lower index.
// Errors: 340 for an element that does not exist, 360 for loading one twice, 362 for unloading element 0.

#include <map>
#include <memory>
#include <vector>

#include "MenuItem.h"

namespace forms {

class MenuItemArray {
 public:
  MenuItemArray(QMenu& menu, const std::string& caption);

  MenuItem& item(int index) const;
  bool exists(int index) const { return items_.count(index) != 0; }
  // A new element, invisible, with element 0's caption and enabled state and an empty tag.
  MenuItem& load(int index);
  void unload(int index);
  // The indexes of the loaded elements, ascending.
  std::vector<int> indexes() const;
  int count() const { return static_cast<int>(items_.size()); }
  int ubound() const { return items_.rbegin()->first; }

  // Raised with the element's index.
  rt::Event<int> Click;

 private:
  void wire(int index);

  QMenu& menu_;
  std::map<int, std::unique_ptr<MenuItem>> items_;
};

}  // namespace forms

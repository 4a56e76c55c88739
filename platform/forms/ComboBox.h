#pragma once
// A drop-down list as the windows use it: unsorted entries, each carrying an integer of item data, and one
// selected entry or none (list index -1; a new box selects nothing, also when entries are added). Click comes
// with every change of the selection, by the user or by code; removing entries and clearing the list change
// it without Click (removing the selected entry leaves none selected).

#include <QComboBox>
#include <cstdint>
#include <string>

#include "ItemData.h"
#include "runtime/Event.h"

namespace forms {

class ComboBox : public QComboBox {
 public:
  explicit ComboBox(QWidget* parent);

  // Appends an entry with item data 0.
  void addItem(const std::string& text);
  // 381 for an index that holds no entry.
  void removeItem(int index);
  void clearItems();

  int listCount() const { return count(); }
  // The entry's text; 381 for an index that holds no entry.
  std::string list(int index) const;
  std::int32_t itemData(int index) const;
  void itemData(int index, std::int32_t value);
  int listIndex() const { return currentIndex(); }
  // -1 takes the selection away; 380 for anything else that is no entry.
  void listIndex(int index);

  rt::Event<> Click;

 private:
  void check(int index) const;
};

}  // namespace forms

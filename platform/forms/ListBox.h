#pragma once
// A list box as the windows use it: unsorted entries, each carrying an integer of item data, and one selected
// entry or none (list index -1). Click comes with every change of the selection, by the user or by code, also
// when clearing the list takes it away; removing entries changes it without Click (removing the selected entry
// leaves none selected). The user moves the selection but never takes it away: a press where there is no entry, and
// Ctrl with a click or Space on the selected entry, leave it as it is. DblClick comes with a double click of the left
// button, on an entry or on the empty part of the list.

#include <QListWidget>
#include <cstdint>
#include <string>

#include "ItemData.h"
#include "runtime/Event.h"

namespace forms {

class ListBox : public QListWidget {
 public:
  explicit ListBox(QWidget* parent);

  // Appends an entry with item data 0.
  void addItem(const std::string& text);
  // 381 for an index that holds no entry.
  void removeItem(int index);
  void clearItems();

  int listCount() const { return count(); }
  // The entry's text; 381 for an index that holds no entry.
  std::string list(int index) const;
  void list(int index, const std::string& text);
  std::int32_t itemData(int index) const;
  void itemData(int index, std::int32_t value);
  // -1 when none is selected.
  int listIndex() const;
  // -1 takes the selection away; 380 for anything else that is no entry.
  void listIndex(int index);

  rt::Event<> Click;
  rt::Event<> DblClick;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index, const QEvent* e) const override;

 private:
  QListWidgetItem& entry(int index) const;
  void selectionMoved();

  // What the last Click reported.
  int selected_ = -1;
};

}  // namespace forms

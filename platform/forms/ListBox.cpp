/*
 * Turns Qt's selection signal into Click. Selection changes reach selectionMoved, which compares
 * the present index with selected_ and raises Click only when they differ. Code that must stay
 * silent, or report once, blocks the signal and brings selected_ up to date itself. Access to an
 * entry's text and item data goes through entry(), which refuses an index without an entry.
 */
#include "ListBox.h"

#include <QMouseEvent>
#include <QSignalBlocker>

#include "Unhandled.h"
#include "runtime/Error.h"

namespace forms {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemSelectionChanged, this, [this] { selectionMoved(); });
}

// Qt's single selection lets a press below the entries, or Ctrl on the selected entry, take the selection away.
QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index, const QEvent* e) const {
  const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, e);
  return !index.isValid() || command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)
             ? QItemSelectionModel::NoUpdate
             : command;
}

void ListBox::mouseDoubleClickEvent(QMouseEvent* e) {
  QListWidget::mouseDoubleClickEvent(e);
  if (e->button() == Qt::LeftButton) guarded([this] { DblClick(); });
}

void ListBox::addItem(const std::string& text) {
  auto* item = new QListWidgetItem(QString::fromStdString(text));
  item->setData(ItemDataRole, 0);
  QListWidget::addItem(item);
}

void ListBox::removeItem(int index) {
  entry(index);
  // Qt may pass the selection to a neighbour when the selected entry goes; blocked, that raises no
  // Click, and the code below undoes it.
  const QSignalBlocker quiet(this);
  // Asked before the entry is taken out, since afterwards the same index belongs to the entry that
  // followed.
  const bool wasSelected = index == listIndex();
  delete takeItem(index);
  if (wasSelected) {
    clearSelection();
    setCurrentRow(-1);
  }
  // Removing an entry above the selected one shifts it: with 4 selected and 1 removed, selected_
  // becomes 3, so the next signal is not mistaken for a move.
  selected_ = listIndex();
}

void ListBox::clearItems() {
  {
    // The block ends before selectionMoved runs, so a selection made by a Click handler is noticed
    // again.
    const QSignalBlocker quiet(this);
    clear();
  }
  selectionMoved();
}

std::string ListBox::list(int index) const { return entry(index).text().toStdString(); }

void ListBox::list(int index, const std::string& text) { entry(index).setText(QString::fromStdString(text)); }

std::int32_t ListBox::itemData(int index) const { return entry(index).data(ItemDataRole).toInt(); }

void ListBox::itemData(int index, std::int32_t value) { entry(index).setData(ItemDataRole, value); }

int ListBox::listIndex() const {
  const QList<QListWidgetItem*> chosen = selectedItems();
  return chosen.isEmpty() ? -1 : row(chosen.front());
}

void ListBox::listIndex(int index) {
  if (index < -1 || index >= count()) rt::raise(rt::err::InvalidPropertyValue, "ListBox");
  if (index == -1) {
    clearSelection();
    setCurrentRow(-1);
  } else {
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  }
}

QListWidgetItem& ListBox::entry(int index) const {
  QListWidgetItem* found = item(index);
  if (!found) rt::raise(rt::err::InvalidPropertyArrayIndex, "ListBox");
  return *found;
}

void ListBox::selectionMoved() {
  const int now = listIndex();
  if (now == selected_) return;
  // Stored before Click, because a handler may select again: going from 2 to 5 in it, the nested
  // call compares 5 with 2 and raises its own Click.
  selected_ = now;
  guarded([this] { Click(); });
}

}  // namespace forms

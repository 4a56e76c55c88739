#include "ComboBox.h"

#include <QSignalBlocker>

#include "Unhandled.h"
#include "runtime/Error.h"

namespace forms {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
  connect(this, &QComboBox::currentIndexChanged, this, [this] { guarded([this] { Click(); }); });
}

void ComboBox::addItem(const std::string& text) {
  // Qt selects the first entry put into an empty box.
  const QSignalBlocker quiet(this);
  const int before = currentIndex();
  QComboBox::addItem(QString::fromStdString(text), 0);
  setCurrentIndex(before);
}

void ComboBox::removeItem(int index) {
  check(index);
  const QSignalBlocker quiet(this);
  const int before = currentIndex();
  QComboBox::removeItem(index);
  setCurrentIndex(before == index ? -1 : before - (before > index ? 1 : 0));
}

void ComboBox::clearItems() {
  const QSignalBlocker quiet(this);
  clear();
}

std::string ComboBox::list(int index) const {
  check(index);
  return itemText(index).toStdString();
}

std::int32_t ComboBox::itemData(int index) const {
  check(index);
  return QComboBox::itemData(index, ItemDataRole).toInt();
}

void ComboBox::itemData(int index, std::int32_t value) {
  check(index);
  setItemData(index, value, ItemDataRole);
}

void ComboBox::listIndex(int index) {
  if (index < -1 || index >= count()) rt::raise(rt::err::InvalidPropertyValue, "ComboBox");
  setCurrentIndex(index);
}

void ComboBox::check(int index) const {
  if (index < 0 || index >= count()) rt::raise(rt::err::InvalidPropertyArrayIndex, "ComboBox");
}

}  // namespace forms

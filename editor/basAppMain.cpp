#include "basAppMain.h"

#include "forms/ComboBox.h"
#include "forms/ListBox.h"
#include "forms/MessageBox.h"
#include "runtime/Error.h"

namespace {

std::string& loggedInUserName() {
  static std::string name;
  return name;
}

template <class Control>
std::int32_t selectByItemData(Control& control, std::int32_t value) {
  for (int i = 0; i < control.listCount(); ++i) {
    if (control.itemData(i) != value) continue;
    control.listIndex(i);
    return i;
  }
  return -1;
}

}  // namespace

zol::clsZolConnection& AppZolDB() {
  static zol::clsZolConnection connection;
  return connection;
}

const std::string& LoggedInUserName() { return loggedInUserName(); }

void LoggedInUserName(std::string name) { loggedInUserName() = std::move(name); }

std::int32_t SelectListItem(QWidget& control, std::int32_t value) {
  if (auto* list = dynamic_cast<forms::ListBox*>(&control)) return selectByItemData(*list, value);
  if (auto* combo = dynamic_cast<forms::ComboBox*>(&control)) return selectByItemData(*combo, value);
  rt::raise(2009, "function SelectListItem", "Control type is not supported.");
}

void InstallComponentMessageBoxes() {
  zol::SetMessageBoxHandler(
      [](const std::string& text, const std::string& title) { forms::msgBox(text, forms::style::Critical, title); });
}

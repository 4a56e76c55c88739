#include <gtest/gtest.h>

#include <QLineEdit>

#include "EditorInfo.h"
#include "ErrorOf.h"
#include "basAppMain.h"
#include "forms/ComboBox.h"
#include "forms/ListBox.h"

using testing_support::errorFrom;

TEST(EditorInfo, NamesTheEditorAndItsVersion) {
  const AppInfo info = EditorInfo();
  EXPECT_EQ(info.productName, "Fulvanto Taktik-Editor");
  EXPECT_EQ(std::to_string(info.major) + "." + std::to_string(info.minor) + "." + std::to_string(info.revision), "0.2.5");
  EXPECT_EQ(info.title, "FVTeamSetup");
  EXPECT_EQ(info.comments, "");
  EXPECT_EQ(info.exeName, "editor_tests");
}

namespace {

// A list box and a combo box whose entries carry 3, 5 and 9, with the entry of 9 selected and a log of Clicks.
template <class Control>
struct ListFixture {
  QWidget window;
  Control control{&window};
  int clicks = 0;
  ListFixture() {
    for (const auto& [text, data] : {std::pair{"drei", 3}, {"fünf", 5}, {"neun", 9}}) {
      control.addItem(text);
      control.itemData(control.listCount() - 1, data);
    }
    control.listIndex(2);
    control.Click.connect([this] { ++clicks; });
  }
};

template <class Control>
void selectsByItemData() {
  struct Row {
    const char* name;
    std::int32_t value;
    std::int32_t found;
    int selected;
    int clicks;
  };
  const Row rows[] = {
      {"5 is the second entry", 5, 1, 1, 1},
      {"3 is the first", 3, 0, 0, 1},
      {"9 is already selected", 9, 2, 2, 0},
      {"4 is none: the selection stays", 4, -1, 2, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ListFixture<Control> f;
    EXPECT_EQ(SelectListItem(f.control, row.value), row.found);
    EXPECT_EQ(f.control.listIndex(), row.selected);
    EXPECT_EQ(f.clicks, row.clicks);
  }
}

}  // namespace

TEST(SelectListItem, SelectsTheEntryOfAListBoxCarryingTheValue) { selectsByItemData<forms::ListBox>(); }

TEST(SelectListItem, SelectsTheEntryOfAComboBoxCarryingTheValue) { selectsByItemData<forms::ComboBox>(); }

TEST(SelectListItem, RefusesOtherControls) {
  QLineEdit other;
  const rt::Error e = errorFrom([&] { SelectListItem(other, 5); });
  EXPECT_EQ(e.number(), 2009);
  EXPECT_EQ(e.source(), "function SelectListItem");
  EXPECT_EQ(e.description(), "Control type is not supported.");
}

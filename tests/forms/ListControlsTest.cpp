/*
 * Drives the list box, the combo box and the popup menu with program calls and with synthetic
 * mouse and key events, then compares selection, entry data and the events raised. The list and
 * combo tests work on a fresh ListWindow, whose log collects a token for each Click together with
 * the index selected at that moment, so one string comparison checks number, order and timing.
 * Tests that care only about a later step empty the log after setting the selection up. The popup
 * tests check the position arithmetic by itself first, then a real menu operated from a timer
 * while the call that opened it is still waiting.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "ErrorOf.h"
#include "forms/ComboBox.h"
#include "forms/ListBox.h"
#include "forms/MenuItem.h"
#include "forms/PopupMenu.h"

using testing_support::errorOf;

namespace {

// A shown window with a control of three entries carrying 10, 20 and 30, and a log of its events
// ("C<index>" for Click, "D<index>" for DblClick, with the index selected at that moment).
template <class Control>
struct ListWindow {
  // Declared before the control, so it is destroyed after it. The control is then already gone
  // from its parent's children when the window deletes them; the other way round the window would
  // delete a member that was never allocated on its own.
  QWidget window;
  Control control{&window};
  std::string log;
  ListWindow() {
    window.resize(300, 200);
    control.setGeometry(10, 10, 200, 150);
    for (int i = 1; i <= 3; ++i) {
      // Entries are named from 1 but indexed from 0: "Eintrag 1" has index 0 and data 10, "Eintrag
      // 3" has index 2 and data 30.
      control.addItem("Eintrag " + std::to_string(i));
      control.itemData(i - 1, i * 10);
    }
    // Connected after the entries are in, so the log starts empty whatever filling the control
    // raises. DblClick is left unconnected; a test that wants "D" tokens connects it itself.
    control.Click.connect([this] { log += "C" + std::to_string(control.listIndex()) + " "; });
    window.show();
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and does not
    // compile in a constructor.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
};

using ListBoxWindow = ListWindow<forms::ListBox>;
using ComboBoxWindow = ListWindow<forms::ComboBox>;

// The result is in viewport coordinates, so the clicks made with it must be sent to
// list.viewport() and not to the list itself. The index must name an existing entry, since the
// item is used unchecked.
QPoint centreOf(const forms::ListBox& list, int index) {
  return list.visualItemRect(list.item(index)).center();
}

}  // namespace

// The four tokens come from five changes asked for: index 1 gives C1, index 1 again gives nothing,
// the mouse on entry 0 gives C0, Down gives C1 and -1 gives C-1.
TEST(ListBox, ClicksOnEverySelectionChangeByCodeOrUser) {
  ListBoxWindow f;
  EXPECT_EQ(f.control.listIndex(), -1) << "a new list selects nothing";
  f.control.listIndex(1);
  f.control.listIndex(1);
  QTest::mouseClick(f.control.viewport(), Qt::LeftButton, {}, centreOf(f.control, 0));
  QTest::keyClick(&f.control, Qt::Key_Down);
  f.control.listIndex(-1);
  EXPECT_EQ(f.log, "C1 C0 C1 C-1 ");
  // With three entries the accepted values run from -1, meaning no selection, to 2. The values
  // just outside either end raise 380.
  EXPECT_EQ(errorOf([&] { f.control.listIndex(3); }), 380);
  EXPECT_EQ(errorOf([&] { f.control.listIndex(-2); }), 380);
}

// Reading or removing by a bad index raises 381, unlike the 380 for selecting one. Here -1 is an
// error too, since it names no entry.
TEST(ListBox, KeepsItemDataAndTextsPerEntry) {
  ListBoxWindow f;
  f.control.list(1, "umbenannt");
  EXPECT_EQ(f.control.list(1), "umbenannt");
  EXPECT_EQ(f.control.itemData(2), 30);
  f.control.addItem("neu");
  // An entry added without data reads as 0. It is the fourth, so index 3 has become valid and 4 is
  // now the first one out of range.
  EXPECT_EQ(f.control.itemData(3), 0);
  EXPECT_EQ(errorOf([&] { f.control.itemData(4); }), 381);
  EXPECT_EQ(errorOf([&] { f.control.list(-1); }), 381);
  EXPECT_EQ(errorOf([&] { f.control.removeItem(4); }), 381);
}

// The selection belongs to the entry, not to the position: with 2 selected, removing entry 0
// leaves the same entry selected at index 1. The program gets no Click for this, although
// listIndex has changed.
TEST(ListBox, RemovingMovesTheSelectionWithoutClick) {
  struct Row {
    const char* name;
    int selected;
    int removed;
    int after;
  };
  const Row rows[] = {
      {"the selected entry: none is selected", 1, 1, -1},
      {"the last entry while selected", 2, 2, -1},
      {"an entry before the selected one", 2, 0, 1},
      {"an entry after the selected one", 0, 2, 0},
      {"with none selected", -1, 0, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ListBoxWindow f;
    f.control.listIndex(row.selected);
    // Drops the Click caused by the selection just made, so that the log shows what the removal
    // alone raises.
    f.log.clear();
    f.control.removeItem(row.removed);
    EXPECT_EQ(f.control.listIndex(), row.after);
    EXPECT_EQ(f.control.listCount(), 2);
    EXPECT_EQ(f.log, "");
    // The index the control reports and the selection Qt holds for the item could drift apart when
    // rows shift, so both are checked.
    if (row.after >= 0) {
      EXPECT_TRUE(f.control.item(row.after)->isSelected());
    }
  }
}

// Clearing raises a Click with index -1 if an entry was selected and stays silent if none was.
// Removing the selected entry, by contrast, is silent.
TEST(ListBox, ClearingClicksWhenItTakesTheSelectionAway) {
  struct Row {
    const char* name;
    int selected;
    std::string log;
  };
  const Row rows[] = {
      {"an entry selected", 1, "C-1 "},
      {"none selected", -1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ListBoxWindow f;
    f.control.listIndex(row.selected);
    f.log.clear();
    f.control.clearItems();
    EXPECT_EQ(f.control.listCount(), 0);
    EXPECT_EQ(f.log, row.log);
    // Index 0 of the refilled list must count as a new selection. A remembered index from before
    // the clearing would swallow this Click.
    f.control.addItem("wieder");
    f.control.listIndex(0);
    EXPECT_EQ(f.log, row.log + "C0 ") << "a selection after clearing is a change again";
  }
}

TEST(ListBox, FocusAloneSelectsNothing) {
  ListBoxWindow f;
  f.window.activateWindow();
  f.control.setFocus();
  // Lets pending activation and focus events arrive before the check, since they are what might
  // select the first entry.
  QApplication::processEvents();
  EXPECT_EQ(f.control.listIndex(), -1);
  EXPECT_EQ(f.log, "");
}

TEST(ListBox, ADoubleClickClicksThenDoubleClicks) {
  ListBoxWindow f;
  f.control.DblClick.connect([&] { f.log += "D" + std::to_string(f.control.listIndex()) + " "; });
  // What a double click sends: press and release, then the double click and its release.
  QTest::mouseClick(f.control.viewport(), Qt::LeftButton, {}, centreOf(f.control, 2));
  QTest::mouseDClick(f.control.viewport(), Qt::LeftButton, {}, centreOf(f.control, 2));
  QTest::mouseRelease(f.control.viewport(), Qt::LeftButton, {}, centreOf(f.control, 2));
  // One C2 only: the second press finds entry 2 already selected, so it changes nothing and adds
  // just the double click.
  EXPECT_EQ(f.log, "C2 D2 ");
}

TEST(ListBox, ADoubleClickOnAnEmptyListDoubleClicksWithNothingSelected) {
  ListBoxWindow f;
  f.control.clearItems();
  // Connected after clearing; nothing was selected, so the log is still empty here. Of the two
  // double clicks that follow, the left one logs D-1 and the right one logs nothing.
  f.control.DblClick.connect([&] { f.log += "D" + std::to_string(f.control.listIndex()) + " "; });
  QTest::mouseDClick(f.control.viewport(), Qt::LeftButton, {}, {50, 50});
  QTest::mouseRelease(f.control.viewport(), Qt::LeftButton, {}, {50, 50});
  QTest::mouseDClick(f.control.viewport(), Qt::RightButton, {}, {50, 50});
  QTest::mouseRelease(f.control.viewport(), Qt::RightButton, {}, {50, 50});
  EXPECT_EQ(f.log, "D-1 ");
}

// As a single-selection list on the original platform: the empty part of the list below the last entry takes no
// selection away, with either button, nor does a double click there.
TEST(ListBox, APressBelowTheEntriesKeepsTheSelection) {
  ListBoxWindow f;
  f.control.DblClick.connect([&] { f.log += "D" + std::to_string(f.control.listIndex()) + " "; });
  QTest::mouseClick(f.control.viewport(), Qt::LeftButton, {}, centreOf(f.control, 1));
  const QPoint below(20, f.control.viewport()->height() - 5);
  // Guards the test's premise. If an entry reached down to this point, the clicks would select it
  // and say nothing about the empty part.
  ASSERT_EQ(f.control.itemAt(below), nullptr);
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) QTest::mouseClick(f.control.viewport(), button, {}, below);
  QTest::mouseDClick(f.control.viewport(), Qt::LeftButton, {}, below);
  QTest::mouseRelease(f.control.viewport(), Qt::LeftButton, {}, below);
  EXPECT_EQ(f.control.listIndex(), 1);
  EXPECT_EQ(f.log, "C1 D1 ");
}

// The box follows the list's rules: selecting 2 twice gives one C2, Up moves to 1 and gives C1,
// and -1 gives C-1. A bad index raises 380 when selecting and 381 when reading data.
TEST(ComboBox, SelectsNothingUntilToldAndClicksOnEveryChange) {
  ComboBoxWindow f;
  EXPECT_EQ(f.control.listIndex(), -1) << "adding entries to an empty box selects none";
  f.control.listIndex(2);
  f.control.listIndex(2);
  f.control.setFocus();
  QTest::keyClick(&f.control, Qt::Key_Up);
  f.control.listIndex(-1);
  EXPECT_EQ(f.log, "C2 C1 C-1 ");
  EXPECT_EQ(f.control.itemData(1), 20);
  EXPECT_EQ(f.control.list(0), "Eintrag 1");
  EXPECT_EQ(errorOf([&] { f.control.listIndex(3); }), 380);
  EXPECT_EQ(errorOf([&] { f.control.itemData(3); }), 381);
}

// With entry 2 selected, removing entry 0 moves the index to 1, still on "Eintrag 3". Removing
// that one leaves -1, and an entry added afterwards is not selected by itself.
TEST(ComboBox, RemovingOrClearingMovesTheSelectionWithoutClick) {
  ComboBoxWindow f;
  f.control.listIndex(2);
  f.log.clear();
  f.control.removeItem(0);
  EXPECT_EQ(f.control.listIndex(), 1);
  EXPECT_EQ(f.control.list(f.control.listIndex()), "Eintrag 3");
  f.control.removeItem(1);
  EXPECT_EQ(f.control.listIndex(), -1) << "the selected entry went";
  f.control.clearItems();
  f.control.addItem("neu");
  EXPECT_EQ(f.control.listIndex(), -1);
  EXPECT_EQ(f.log, "");
}

// The pointer is at (300, 200) and the menu is 100 wide. Its left edge is at 300 when left
// aligned, at 300 - 50 = 250 when centred and at 300 - 100 = 200 when right aligned; the top stays
// at the pointer's height.
TEST(PopupMenu, StandsBesideThePointerAsTheFlagsSay) {
  struct Row {
    const char* name;
    int flags;
    QPoint at;
  };
  const Row rows[] = {
      {"left aligned", forms::popup::LeftAlign, {300, 200}},
      {"centred", forms::popup::CenterAlign, {250, 200}},
      {"right aligned", forms::popup::RightAlign, {200, 200}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(forms::popupPosition({300, 200}, {100, 60}, row.flags), row.at);
  }
}

TEST(PopupMenu, OpensCentredAtThePointerAndReturnsAfterTheChosenEntrysClick) {
  QMenu menu;
  forms::MenuItem first(menu, "Team A");
  forms::MenuItem second(menu, "Team B mit langem Namen");
  std::string log;
  first.Click.connect([&] { log += "A "; });
  second.Click.connect([&] { log += "B "; });
  QCursor::setPos(400, 300);
  QRect shownAt;
  // popupMenu returns only after the menu has closed, so the keys must be arranged beforehand. The
  // timer fires in the event loop that runs while the menu is open, and the geometry has to be
  // read there too, before Return closes it.
  QTimer::singleShot(0, &menu, [&] {
    shownAt = menu.geometry();
    // The menu opens without a current entry: the first Down reaches "Team A", the second "Team
    // B".
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Return);
  });
  forms::popupMenu(menu, forms::popup::CenterAlign);
  log += "returned";
  // "B" before "returned" shows that the handler has finished by the time the call comes back, so
  // code after popupMenu may rely on its effects.
  EXPECT_EQ(log, "B returned");
  ASSERT_TRUE(menu.isHidden());
  // One pixel of tolerance, as the centre of an even width falls between two pixels and is
  // rounded.
  EXPECT_NEAR(shownAt.center().x(), 400, 1);
  EXPECT_EQ(shownAt.top(), 300);
}

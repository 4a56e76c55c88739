/*
 * Checks how menu entries and arrays of entries behave on top of Qt's menus and actions. An entry
 * wraps either a command it adds to a menu or an existing submenu, and the tests compare what the
 * program set through the entry with what the underlying QAction reports. The two may differ while
 * a menu or bar above is disabled. The array tests load elements from element 0, look at their
 * place in the menu and unload them again. Most of it works through trigger() and direct signals,
 * without showing a menu.
 */
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>

#include "ErrorOf.h"
#include "forms/MenuItem.h"
#include "forms/MenuItemArray.h"

namespace {

// Lists what a user would see, from top to bottom: hidden entries are skipped and a separator
// becomes "-". Elements that are loaded but not yet visible therefore do not appear.
std::vector<std::string> captions(const QMenu& menu) {
  std::vector<std::string> out;
  for (const QAction* a : menu.actions())
    if (a->isVisible()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
  return out;
}

}  // namespace

TEST(MenuItem, ChoosingClicksButLeavesTheCheckMarkToTheCode) {
  QMenu menu;
  forms::MenuItem pause(menu, "Pause", Qt::Key_F12);
  int clicks = 0;
  // The handler runs inside trigger(), so it sees the action at that moment. A checkable QAction
  // flips its mark before it signals, and the handler would find it ticked.
  pause.Click.connect([&] {
    ++clicks;
    EXPECT_FALSE(pause.action()->isChecked()) << "not flipped before the handler runs";
  });
  pause.trigger();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(pause.checked());
  pause.checked(true);
  // The first handler expects an unchecked action and would fail now that the mark is set. It is
  // removed so that this second choice tests only that the mark survives.
  pause.Click.disconnectAll();
  pause.trigger();
  EXPECT_TRUE(pause.action()->isChecked());
  pause.enabled(false);
  // Connected again so that a click would be counted; otherwise the unchanged count would prove
  // nothing about the disabled entry.
  pause.Click.connect([&] { ++clicks; });
  pause.trigger();
  EXPECT_EQ(clicks, 1) << "a disabled entry does nothing";
  EXPECT_EQ(pause.action()->shortcut(), QKeySequence(Qt::Key_F12));
}

// Qt draws a box beside every checkable entry, ticked or empty: an entry is checkable only while it is checked.
TEST(MenuItem, OnlyACheckedEntryShowsACheckBox) {
  QMenu menu;
  forms::MenuItem load(menu, "Load match", QKeySequence("Ctrl+L"));
  forms::MenuItem names(menu, "Spielernamen anzeigen", Qt::Key_F5);
  forms::MenuItemArray nav(menu, "Start of match");
  // Element 0 is checked before element 1 is loaded from it, to show that a copy does not take
  // over the mark.
  nav.item(0).checked(true);
  names.checked(true);
  struct Row {
    const char* name;
    const forms::MenuItem& item;
    bool box;
  };
  // Compares three views of one state: whether Qt would draw a box, whether it would draw a tick,
  // and what the program reads back. They must agree at each step.
  const auto expect = [](const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      EXPECT_EQ(row.item.action()->isCheckable(), row.box);
      EXPECT_EQ(row.item.action()->isChecked(), row.box);
      EXPECT_EQ(row.item.checked(), row.box);
    }
  };
  expect({{"a plain entry", load, false}, {"checked by the program", names, true}, {"a copy", nav.load(1), false}});
  names.trigger();
  expect({{"chosen keeps its mark", names, true}});
  names.checked(false);
  names.trigger();
  load.trigger();
  expect({{"cleared", names, false}, {"a chosen plain entry", load, false}});
  names.checked(true);
  expect({{"checked again", names, true}});
}

// An entry wrapping a whole menu has no command to choose, so its Click comes from the menu's
// aboutToShow. The signal is emitted by hand, which spares opening the menu.
TEST(MenuItem, AMenuOfTheBarClicksWhenItOpens) {
  QMenuBar bar;
  QMenu* view = bar.addMenu("View");
  forms::MenuItem item(*view);
  int clicks = 0;
  item.Click.connect([&] { ++clicks; });
  emit view->aboutToShow();
  EXPECT_EQ(clicks, 1);
  // For such an entry the state lands on the menu's own action, the one standing in the bar.
  item.enabled(false);
  EXPECT_FALSE(view->menuAction()->isEnabled());
}

// Qt enables a submenu's entry whenever the menu or bar above it is enabled again; the program's state comes back
// instead, also one it gave while they were disabled.
TEST(MenuItem, AMenuOrBarEnabledAgainGivesEachEntryTheStateTheProgramGaveIt) {
  // The bar holds Edit and Help; Edit holds Special, More and the command Paste; More holds
  // Deeper. That gives a disabled and an enabled entry at several depths, so a restore that
  // reaches only the first level would show.
  QMenuBar bar;
  QMenu* edit = bar.addMenu("Edit");
  QMenu* help = bar.addMenu("Help");
  QMenu* special = edit->addMenu("Special");
  QMenu* more = edit->addMenu("More");
  QMenu* deeper = more->addMenu("Deeper");
  forms::MenuItem editMenu(*edit), helpMenu(*help), specialMenu(*special), moreMenu(*more), deeperMenu(*deeper);
  forms::MenuItem paste(*edit, "Paste"), selective(*special, "Selective");
  for (forms::MenuItem* item : {&helpMenu, &specialMenu, &paste}) item->enabled(false);
  struct Row {
    const char* name;
    const forms::MenuItem& item;
    bool enabled;
  };
  const auto expect = [&](const char* step, const std::vector<Row>& rows) {
    SCOPED_TRACE(step);
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      EXPECT_EQ(row.item.action()->isEnabled(), row.enabled);
      EXPECT_EQ(row.item.enabled(), row.enabled);
    }
  };
  // What the program asked for, before any menu or bar was switched. Both rounds of disabling and
  // enabling must lead back to exactly these states.
  const std::vector<Row> programs = {{"a menu of the bar", editMenu, true},   {"a disabled one", helpMenu, false},
                                     {"a disabled submenu", specialMenu, false}, {"a submenu", moreMenu, true},
                                     {"a submenu's submenu", deeperMenu, true},  {"a disabled command", paste, false},
                                     {"a command of a submenu", selective, true}};
  bar.setEnabled(false);
  EXPECT_FALSE(moreMenu.action()->isEnabled()) << "refused with its bar";
  bar.setEnabled(true);
  expect("the bar enabled again", programs);
  edit->setEnabled(false);
  edit->setEnabled(true);
  expect("a menu enabled again", programs);
  bar.setEnabled(false);
  // Both states are swapped while the bar is disabled. The action stays disabled and enabled()
  // already gives the new value, which reaches the action when the bar is enabled.
  specialMenu.enabled(true);
  moreMenu.enabled(false);
  EXPECT_FALSE(specialMenu.action()->isEnabled()) << "refused while its bar is";
  EXPECT_TRUE(specialMenu.enabled()) << "the program's state";
  bar.setEnabled(true);
  expect("states given while the bar was disabled",
         {{"enabled meanwhile", specialMenu, true}, {"disabled meanwhile", moreMenu, false},
          {"a submenu below it", deeperMenu, true}});
}

// Loading in the order 1, 3, 2 must still give 1, 2, 3 in the menu, directly after element 0 and
// before "After". Position follows the index, not the time of loading.
TEST(MenuItemArray, ElementsLoadInIndexOrderAndUnloadAgain) {
  QMenu menu;
  menu.addAction("Pause");
  menu.addSeparator();
  forms::MenuItemArray nav(menu, "Start of match");
  menu.addAction("After");
  for (int i : {1, 3, 2}) {
    forms::MenuItem& item = nav.load(i);
    // A loaded element starts hidden although element 0 is visible, and with element 0's caption.
    // The program fills it in before showing it.
    EXPECT_FALSE(item.visible());
    EXPECT_EQ(item.caption(), "Start of match");
    item.caption("Tor " + std::to_string(i));
    item.tag(std::to_string(i * 10));
    item.visible(true);
  }
  EXPECT_EQ(captions(menu),
            (std::vector<std::string>{"Pause", "-", "Start of match", "Tor 1", "Tor 2", "Tor 3", "After"}));
  std::vector<int> clicked;
  // The elements share one Click that carries the index, so a handler can tell which of them was
  // chosen.
  nav.Click.connect([&](int index) { clicked.push_back(index); });
  nav.item(2).trigger();
  nav.item(0).trigger();
  EXPECT_EQ(clicked, (std::vector<int>{2, 0}));
  EXPECT_EQ(nav.item(3).tag(), "30");
  EXPECT_EQ(nav.ubound(), 3);

  struct Row {
    const char* name;
    std::function<void()> call;
    int error;
  };
  // At this point 0 to 3 are loaded, which makes 4 and 7 missing. Element 0 belongs to the design
  // and cannot be unloaded.
  const Row rows[] = {
      {"load twice", [&] { nav.load(2); }, rt::err::ObjectAlreadyLoaded},
      {"unload design element", [&] { nav.unload(0); }, rt::err::DesignTimeControl},
      {"unload missing", [&] { nav.unload(7); }, rt::err::ControlArrayElementMissing},
      {"item missing", [&] { nav.item(4); }, rt::err::ControlArrayElementMissing},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(testing_support::errorOf(row.call), row.error);
  }
  nav.unload(2);
  nav.unload(1);
  // Unloading leaves a gap: element 3 keeps its index instead of moving down to 1.
  EXPECT_EQ(nav.indexes(), (std::vector<int>{0, 3}));
  EXPECT_EQ(captions(menu), (std::vector<std::string>{"Pause", "-", "Start of match", "Tor 3", "After"}));
}

// Controls unloaded, or a window's controls made afresh, from inside one of their own events: the control stays
// valid until the event has been delivered, hears nothing more and leaves the window at once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <memory>

#include "forms/ControlEvents.h"
#include "forms/CopyingArray.h"
#include "forms/Discard.h"
#include "forms/Drag.h"
#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "forms/MenuItemArray.h"
#include "forms/Twips.h"

namespace {

using Strings = std::vector<std::string>;

enum class Input { LeftPress, RightPress, Release, DoubleClick, Drop };
enum class Action { UnloadItself, UnloadAndLoadAgain, RebuildTheWindow };

// A window of three rows of an array, 100 x 16 pixels each, one below the other: rows 1 and 2 are loaded at run
// time as the bench rows of the editor are. Each row logs its events; the first handler of one event may unload.
class Unload : public ::testing::Test {
 protected:
  void SetUp() override {
    window.setGeometry(100, 100, 400, 300);
    makeHeading();
    makeRows();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }
  void TearDown() override { forms::cancelDrag(); }

  void makeHeading() {
    auto* heading = new forms::Label(&window, "heading");
    forms::setGeometry(*heading, {3000, 0, 1500, 240});
    heading->show();
  }

  void makeRows() {
    auto first = std::make_unique<forms::Label>(&window, "row");
    forms::setGeometry(*first, {0, 0, 1500, 240});
    first->show();
    rows = forms::copyingArray<forms::Label>(std::move(first), [this](forms::Label& row, int index) {
      row.setObjectName(QStringLiteral("row%1").arg(index));
      wire(row, index);
    });
    for (int i = 1; i <= 2; ++i) loadRow(i);
  }

  void loadRow(int index) {
    forms::Label& row = rows->load(index);
    forms::setTop(row, 240.0 * index);
    row.show();
  }

  void wire(forms::Label& row, int index) {
    forms::ControlEvents& e = forms::events(row);
    const std::string name = "row" + std::to_string(index);
    const auto mouse = [this, name, index](Input input, const char* what) {
      return [this, name, index, input, what](int button, int, double, double) {
        log.push_back(std::string(what) + " " + name + " " + std::to_string(button));
        if (input == trigger || (input == Input::LeftPress && trigger == Input::RightPress && button == 2)) act(index);
      };
    };
    e.MouseDown.connect(mouse(Input::LeftPress, "down"));
    e.MouseUp.connect(mouse(Input::Release, "up"));
    e.DblClick.connect([this, name, index] {
      log.push_back("dblclick " + name);
      if (trigger == Input::DoubleClick) act(index);
    });
    e.DragDrop.connect([this, name, index](QWidget&, double, double) {
      log.push_back("drop " + name);
      if (trigger == Input::Drop) act(index);
    });
    // A second handler of each event: it must not run for a control its first handler unloaded.
    e.MouseDown.connect([this, name](int, int, double, double) { log.push_back("second down " + name); });
    e.MouseUp.connect([this, name](int, int, double, double) { log.push_back("second up " + name); });
    e.DblClick.connect([this, name] { log.push_back("second dblclick " + name); });
    e.DragDrop.connect([this, name](QWidget&, double, double) { log.push_back("second drop " + name); });
  }

  void act(int index) {
    if (std::exchange(acted, true)) return;
    switch (action) {
      case Action::UnloadItself:
        if (index > 0) rows->unload(index);
        break;
      case Action::UnloadAndLoadAgain:  // as a bench refilled from the model
        for (int i = rows->ubound(); i >= 1; --i) rows->unload(i);
        for (int i = 1; i <= 2; ++i) loadRow(i);
        break;
      case Action::RebuildTheWindow:  // as a window that makes its controls afresh
        rows.reset();
        for (QWidget* w : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) forms::discard(*w);
        makeHeading();
        makeRows();
        break;
    }
    targetAfterAct = {!target.isNull(), target && target->isHidden(), target && window.isAncestorOf(target)};
  }

  // Through the window, as the window system delivers them: to the control under the pointer, or to the one that
  // took the press.
  QWindow* handle() { return window.windowHandle(); }

  QPoint centreOf(int row) const { return QPoint(50, 16 * row + 8); }

  void send(Input input, int row) {
    const QPoint at = centreOf(row);
    switch (input) {
      case Input::LeftPress:
        QTest::mousePress(handle(), Qt::LeftButton, {}, at);
        break;
      case Input::RightPress:
        QTest::mousePress(handle(), Qt::RightButton, {}, at);
        break;
      case Input::Release:
        QTest::mousePress(handle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, at);
        break;
      case Input::DoubleClick:
        QTest::mouseDClick(handle(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, at);
        break;
      case Input::Drop: {
        // Dragged from the first row, dropped on the row.
        forms::Label& from = rows->item(0);
        const rt::ScopedConnection starts =
            forms::events(from).MouseDown.connect([&from](int, int, double, double) { forms::drag(from); });
        QTest::mousePress(handle(), Qt::LeftButton, {}, centreOf(0));
        QTest::mouseMove(handle(), centreOf(0) + QPoint(1, 0));
        QTest::mouseMove(handle(), at);
        QTest::mouseRelease(handle(), Qt::LeftButton, {}, at);
        break;
      }
    }
    // The rest of a press: the release after it, as the user lets go.
    if (input == Input::LeftPress || input == Input::RightPress)
      QTest::mouseRelease(handle(), input == Input::LeftPress ? Qt::LeftButton : Qt::RightButton, {}, at);
  }

  std::vector<std::string> take() { return std::exchange(log, {}); }

  QWidget window;
  std::unique_ptr<forms::ControlArray<forms::Label>> rows;
  Input trigger = Input::LeftPress;
  Action action = Action::UnloadItself;
  bool acted = false;
  // The control whose event the handler answers, and how it stood right after the handler had unloaded it.
  QPointer<forms::Label> target;
  struct State {
    bool alive = false;
    bool hidden = false;
    bool inWindow = false;
  } targetAfterAct;
  std::vector<std::string> log;
};

struct Case {
  const char* name;
  Input input;
  Action action;
  int row;
  Strings heard;  // what the handlers heard, in order
};

std::string rowName(int row) { return "row" + std::to_string(row); }

TEST_F(Unload, AControlUnloadedInItsOwnEventStaysValidUntilTheEventIsDelivered) {
  const std::vector<Case> cases = {
      {"left press unloads the last row", Input::LeftPress, Action::UnloadItself, 2, {"down row2 1"}},
      {"left press unloads the middle row", Input::LeftPress, Action::UnloadItself, 1, {"down row1 1"}},
      {"right press unloads the last row", Input::RightPress, Action::UnloadItself, 2, {"down row2 2"}},
      {"release unloads the last row", Input::Release, Action::UnloadItself, 2, {"down row2 1", "second down row2",
                                                                                 "up row2 1"}},
      {"double-click unloads the last row", Input::DoubleClick, Action::UnloadItself, 2,
       {"down row2 1", "second down row2", "up row2 1", "second up row2", "dblclick row2"}},
      {"drop unloads the row dropped on", Input::Drop, Action::UnloadItself, 2,
       {"down row0 1", "second down row0", "drop row2"}},
      {"right press refills the rows below the first", Input::RightPress, Action::UnloadAndLoadAgain, 1,
       {"down row1 2"}},
      {"double-click refills the rows", Input::DoubleClick, Action::UnloadAndLoadAgain, 2,
       {"down row2 1", "second down row2", "up row2 1", "second up row2", "dblclick row2"}},
      {"left press on the first row rebuilds the window", Input::LeftPress, Action::RebuildTheWindow, 0,
       {"down row0 1"}},
      {"right press on the last row rebuilds the window", Input::RightPress, Action::RebuildTheWindow, 2,
       {"down row2 2"}},
      {"drop on the middle row rebuilds the window", Input::Drop, Action::RebuildTheWindow, 1,
       {"down row0 1", "second down row0", "drop row1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rows.reset();
    makeRows();
    trigger = c.input;
    action = c.action;
    acted = false;
    take();
    target = &rows->item(c.row);
    const bool goes = c.action != Action::UnloadItself || c.row > 0;

    send(c.input, c.row);

    EXPECT_EQ(take(), c.heard) << "a control unloaded by the first handler hears nothing more";
    ASSERT_TRUE(acted);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (goes) {
      EXPECT_TRUE(targetAfterAct.alive) << "not deleted while its event is delivered";
      EXPECT_TRUE(targetAfterAct.hidden);
      EXPECT_FALSE(targetAfterAct.inWindow) << "out of the window at once";
      EXPECT_FALSE(target) << "deleted once the event has been delivered";
    } else {
      EXPECT_TRUE(target) << "the design element stays";
    }
    EXPECT_EQ(window.findChildren<forms::Label*>().size(), c.action == Action::UnloadItself && goes ? 3u : 4u);

    // The rows there now take the next click at the same place.
    trigger = Input::LeftPress;
    acted = true;
    const int row = c.action == Action::UnloadItself && goes ? 0 : c.row;
    QTest::mouseClick(handle(), Qt::LeftButton, {}, centreOf(row));
    EXPECT_EQ(take(), (Strings{"down " + rowName(row) + " 1", "second down " + rowName(row), "up " + rowName(row) + " 1",
                               "second up " + rowName(row)}));
  }
}

TEST_F(Unload, AControlDeletedOutrightInItsOwnEventIsNotTouchedAgain) {
  forms::Label* victim = new forms::Label(&window, "victim");
  forms::setGeometry(*victim, {3000, 0, 1500, 240});
  victim->show();
  bool ran = false;
  forms::events(*victim).MouseDown.connect([&](int, int, double, double) {
    ran = true;
    delete victim;
  });
  QTest::mousePress(handle(), Qt::LeftButton, {}, QPoint(250, 8));
  QTest::mouseRelease(handle(), Qt::LeftButton, {}, QPoint(250, 8));
  EXPECT_TRUE(ran);
}

TEST(UnloadMenu, AnEntryUnloadedByItsOwnClickGoesOnceTheClickIsOver) {
  QMenu menu;
  forms::MenuItemArray entries(menu, "Team1");
  entries.load(1).visible(true);
  entries.load(2).visible(true);
  std::vector<int> heard;
  entries.Click.connect([&](int index) {
    heard.push_back(index);
    for (int i = entries.ubound(); i >= 1; --i) entries.unload(i);
  });
  QPointer<QAction> last = entries.item(2).action();
  last->trigger();
  EXPECT_EQ(heard, (std::vector<int>{2}));
  ASSERT_TRUE(last) << "alive while its click is delivered";
  EXPECT_FALSE(menu.actions().contains(last.data())) << "out of the menu at once";
  EXPECT_EQ(entries.count(), 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(last);
}

}  // namespace

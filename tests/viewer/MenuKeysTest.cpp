// Keys and clicks around the menus of both programs' windows, as a user's hand gives them on an X display under a
// window manager: the editor window on setup 1 of zolserver's demo team 7, the setup list of that team and the
// viewer playing a match. Each row starts the window afresh; an editor row ends with Abbrechen, and nothing of what
// it did may have reached the server or stayed in the setup.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <memory>
#include <vector>

#include "MatchViewer.h"
#include "MenuBarTitles.h"
#include "TeamSetupFixture.h"
#include "SliderThumb.h"
#include "ViewerFixtures.h"
#include "WindowManagerActions.h"
#include "XKeyboard.h"
#include "XPointer.h"
#include "forms/CheckBox.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/OptionButton.h"
#include "forms/Sound.h"
#include "forms/TextBox.h"

namespace key = testing_support::keyboard;
namespace pointer = testing_support::pointer;
namespace wm = testing_support::wm;

namespace {

using pointer::click;
using pointer::onScreen;
using testing_support::clickTitle;
using testing_support::highlighted;
using testing_support::holdsTheKeysOn;

// The last pixel of the control's middle line that the open menu leaves uncovered.
QPoint besideTheMenu(const QWidget& control) {
  // EXPECT, unlike ASSERT, may stand in a function that returns a value. With no menu open the
  // test fails here, but the loop still gives back its first pixel, so the row can go on.
  const QWidget* menu = QApplication::activePopupWidget();
  EXPECT_NE(menu, nullptr) << "a menu is open";
  // The search runs leftwards from 3 pixels inside the right edge, which keeps it off the border.
  // The menu's geometry is in screen coordinates because a popup is a window of its own, so each
  // pixel is mapped to the screen before the test.
  for (int x = control.width() - 3; x > 0; --x) {
    const QPoint pixel(x, control.height() / 2);
    if (!menu || !menu->geometry().contains(control.mapToGlobal(pixel))) return pixel;
  }
  ADD_FAILURE() << "the menu covers " << control.objectName().toStdString();
  return {};
}

// A pixel of the slider's track right of its thumb, where a click moves the thumb a page on.
QPoint rightOfTheThumb(const QSlider& slider) {
  // The pixel lies halfway between the thumb's right edge and the slider's end: with the thumb
  // ending at 20 on a slider 100 wide, x is 60.
  const QRect thumb = testing_support::thumbOf(slider);
  return {(thumb.right() + slider.width()) / 2, thumb.center().y()};
}

// The places of the positions for the cell that holds the ball, on the side shown.
std::vector<std::pair<double, double>> formationAtBall(const TeamSetup& w) {
  double x = w.relBallX();
  double y = w.relBallY();
  std::vector<std::pair<double, double>> out;
  const tactics::PosCollection places =
      w.FormSquadSetup->TacticalSetup()->GetPlayerPositionsByBallPos(x, y, w.ownPossession());
  // The collection counts from 1, so the loop includes count().
  for (int i = 1; i <= places.count(); ++i) out.emplace_back(places.item(i)->x(), places.item(i)->y());
  return out;
}

// The ball dragged with the pointer to the middle of a cell two columns towards the opponent's goal.
void dragTheBall(const TeamSetup& w) {
  const QPoint from = onScreen(*w.BallIcon, w.BallIcon->rect().center());
  // Up on the screen is towards the opponent's goal. The multiplication comes first, as 2 / 7
  // alone would be 0 in integers: a pitch 350 pixels high gives a drag of 100 pixels. The midpoint
  // between the two ends gives the drag a move on its way before the release.
  const QPoint to = from - QPoint(0, w.PicField->height() * 2 / 7);
  pointer::drag({from, (from + to) / 2, to});
}

enum class Window { Editor, SetupList, Viewer };

// The windows a row may work on; only that of its kind is shown.
struct Shown {
  // The pointers of the other kinds stay null, so a row's functions may follow only the one that
  // matches its Window.
  TeamSetup* editor = nullptr;
  frmSetupMaint* list = nullptr;
  MatchViewer* viewer = nullptr;
};

// One case of the table: hand gives the input, then expect checks the result while the window
// still exists. What both need to know, such as a formation noted before a drag, has to live
// outside the row and be captured by reference.
struct Row {
  const char* name;
  Window window;
  std::function<void(Shown&)> hand;
  std::function<void(Shown&)> expect;
};

class MenuKeys : public editor_test::TeamSetupFixture {
 protected:
  void run(const Row& row) {
    // Many checks sit in helpers shared by the rows; the trace adds the row's name to each
    // failure, which would otherwise show only the helper's line.
    SCOPED_TRACE(row.name);
    switch (row.window) {
      case Window::Editor:
        return runEditor(row);
      case Window::SetupList:
        return runList(row);
      case Window::Viewer:
        return runViewer(row);
    }
  }

 private:
  static void shownAndActive(QWidget& w) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // A window manager may still move or resize a window after it is mapped. Until Qt's idea of
    // the geometry agrees with the X server's, widget positions mapped to the screen could miss
    // their targets, so no click may come before this.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.geometry() == wm::innerOnServer(w); }));
    // The pointer starts at the window's middle, wherever the row before left it.
    pointer::moveTo(onScreen(w, w.rect().center()));
  }
  // An open menu closed and a menu bar's keyboard mode ended, so that the window is left as the row found it.
  static void leaveTheMenus(QMenuBar& bar) {
    // One Esc closes an open menu and the next takes the keys from the bar. The condition is
    // checked before each press, so no Esc is sent once both are done; in the editor a further one
    // would cancel the window. The limit of three ends the loop if the bar doesn't let go.
    for (int i = 0; i < 3 && (QApplication::activePopupWidget() || bar.hasFocus()); ++i) key::press({XK_Escape});
  }

  void runEditor(const Row& row) {
    auto setup = demoSetup(1);
    const std::string name = setup->TacticalSetup()->Name();
    // Cleared after the setup is fetched, so that the count checked at the end covers only what
    // happens from the opening of the editor on.
    server().clearReceivedRequests();
    editRemote(setup, [&](TeamSetup& w) {
      shownAndActive(w);
      Shown shown{&w};
      row.hand(shown);
      row.expect(shown);
      // Some rows cancel the editor themselves with Esc; then there is no window left to leave.
      // The checks after editRemote hold for both ways out.
      if (!w.isVisible()) return;
      leaveTheMenus(*w.menuBar());
      w.ComCancel->click();
    });
    EXPECT_EQ(requests(), 0u) << "nothing stored";
    EXPECT_EQ(setup->TacticalSetup()->Name(), name);
    EXPECT_FALSE(setup->Changed());
    EXPECT_EQ(takeBoxes(), "");
  }

  void runList(const Row& row) {
    frmSetupMaint list;
    std::optional<tactics::DatabaseKind> given = tactics::DatabaseKind(db);
    list.MaintainSetups(7, given);
    shownAndActive(list);
    Shown shown{nullptr, &list};
    row.hand(shown);
    row.expect(shown);
    list.close();
    EXPECT_EQ(takeBoxes(), "");
  }

  void runViewer(const Row& row) {
    QApplication::setApplicationName(QStringLiteral("FVMV"));
    MatchViewer viewer;
    // The interval is an hour in milliseconds, so the timer stays enabled, which expectPlaying
    // looks for, yet doesn't fire while a row runs.
    viewer.GameTick.interval(3600 * 1000);  // playing all along the row, never at its end
    viewer.SetRecordingFile(match_);
    viewer.showModeless();
    ASSERT_TRUE(viewer.FormRecording);
    shownAndActive(viewer);
    Shown shown{nullptr, nullptr, &viewer};
    row.hand(shown);
    row.expect(shown);
    leaveTheMenus(*viewer.menuBar());
    viewer.unload();
    // The name is global to the process, and rows for the other windows may follow in the same
    // test.
    QApplication::setApplicationName(QStringLiteral("FVTeamSetup"));
  }

  testing_support::TempDir dir_;
  // The initializer uses dir_, so dir_ must stay declared above it: members are initialised in the
  // order of their declaration. The match is written once per test and shared by its viewer rows.
  const std::string match_ = [this] {
    const std::string path = dir_.file("spiel.fvr");
    viewer_fixtures::writeMatch(path);
    return path;
  }();
  forms::RecordingSound quiet_;
  // Holds a reference to quiet_, which therefore has to be declared first and so is destroyed
  // last.
  forms::ScopedSoundService quietScope_{quiet_};
};

// Typed into the name box after its text.
void typeIntoName(TeamSetup& w, const std::string& text) {
  click(w.txtSetupName->editor(), w.txtSetupName->editor().rect().center());
  // The click gives the box the focus but may put the caret in the middle of the text; End moves
  // it behind the last letter. With an empty text the function only focuses the box and leaves
  // nothing selected.
  key::press({XK_End});
  key::type(text);
}

// The name edited, then Bearbeiten opened with Alt+B and closed with Esc.
void editThenOpenAndCloseBearbeiten(TeamSetup& w, const std::string& typed) {
  // Leaves the bar in its keyboard mode with the menu closed. A caller's next Esc therefore only
  // ends that mode, and the one after it is the first to reach the window itself.
  typeIntoName(w, typed);
  key::press({XK_Alt_L, XK_b});
  EXPECT_TRUE(w.MenuEditMenu->isVisible());
  key::press({XK_Escape});
  EXPECT_FALSE(w.MenuEditMenu->isVisible());
  EXPECT_TRUE(w.menuBar()->hasFocus()) << "the bar keeps the keys";
  EXPECT_TRUE(highlighted(*w.menuBar(), *w.MenuEditMenu)) << "on Bearbeiten";
}

void expectNameEdited(TeamSetup& w) {
  EXPECT_TRUE(w.isVisible());
  // The rows type " neu" at once, or " n" before the menu and "eu" after it. Both end in the same
  // name, so in the second case the text also proves that the later letters reached the box.
  EXPECT_EQ(w.txtSetupName->text(), "4-4-2 Grundordnung neu") << "the edit is kept";
  EXPECT_EQ(QApplication::focusWidget(), &w.txtSetupName->editor()) << "the keys are the box's again";
}

// The statistics window, while it is shown.
QWidget* statistics() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == QLatin1String("MatchStats") && w->isVisible()) return w;
  return nullptr;
}

// F2 opens the statistics window beside the viewer, which takes the keys until its close button closes it.
void statisticsOpenedAndClosed(MatchViewer& v) {
  key::press({XK_F2});
  // Both conditions are needed: a window that is visible but not yet active doesn't hold the keys.
  // The search is repeated on each poll because the window may not exist at first.
  ASSERT_TRUE(QTest::qWaitFor([] { return statistics() && statistics()->isActiveWindow(); })) << "the statistics";
  wm::close(*statistics());
  EXPECT_TRUE(QTest::qWaitForWindowActive(&v)) << "the viewer has the keys again";
}

// Another program's window.
struct OtherWindow : QWidget {
  // A plain top-level window of this same process; what counts for the viewer is that it stops
  // being the active window.
  OtherWindow() {
    setWindowTitle(QStringLiteral("Anderes Fenster"));
    setGeometry(900, 600, 240, 160);
  }
};

void expectTheFirstSetupChosen(Shown& s) {
  // Index and description are checked together, since a lost selection could show in either one
  // alone.
  EXPECT_EQ(s.list->lstSetup->listIndex(), 0) << "the selection stays";
  EXPECT_EQ(s.list->lblTacticsDescription->caption(),
            "Ausgewogen mit zwei Spitzen; die Außen rücken bei Ballbesitz weit auf.");
}

void expectPlaying(MatchViewer& v) {
  // Playing means both that the timer runs and that the pause box is 0; a paused viewer shows 1
  // there.
  EXPECT_TRUE(v.GameTick.enabled());
  EXPECT_EQ(v.PauseEnabled->value(), 0);
}

}  // namespace

TEST_F(MenuKeys, EachKeyAndClickGoesWhereTheUserAimsIt) {
  // The input goes through the X server and the window manager, so other Qt platforms such as
  // offscreen can't run these rows.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
  // Filled by a row's hand and compared in its expect. It is declared before the table because the
  // rows capture it by reference.
  std::vector<std::pair<double, double>> copied;
  const Row rows[] = {
      {"editor: Esc cancels", Window::Editor, [](Shown&) { key::press({XK_Escape}); },
       [](Shown& s) { EXPECT_FALSE(s.editor->isVisible()); }},
      {"editor: Alt+B, Esc, Esc leave it open with its edit", Window::Editor,
       [](Shown& s) {
         editThenOpenAndCloseBearbeiten(*s.editor, " neu");
         // The second Esc: the first closed the menu inside the helper, this one takes the keys
         // from the bar and must not cancel the editor.
         key::press({XK_Escape});
       },
       [](Shown& s) { expectNameEdited(*s.editor); }},
      {"editor: Alt+B, Esc, Esc, Esc: the third cancels", Window::Editor,
       [](Shown& s) {
         editThenOpenAndCloseBearbeiten(*s.editor, " neu");
         key::press({XK_Escape});
         // With menu and bar both left, this Esc is the window's own and cancels it.
         key::press({XK_Escape});
       },
       [](Shown& s) { EXPECT_FALSE(s.editor->isVisible()); }},
      {"editor: Alt alone, Esc leave it open", Window::Editor,
       [](Shown& s) {
         typeIntoName(*s.editor, " neu");
         key::press({XK_Alt_L});
         EXPECT_TRUE(s.editor->menuBar()->hasFocus()) << "the bar has the keys";
         EXPECT_TRUE(highlighted(*s.editor->menuBar(), *s.editor->MenuSetupMenu)) << "on Taktik";
         key::press({XK_Escape});
       },
       [](Shown& s) { expectNameEdited(*s.editor); }},
      {"editor: Alt+B, Esc, Enter open Bearbeiten and save nothing", Window::Editor,
       [](Shown& s) {
         editThenOpenAndCloseBearbeiten(*s.editor, " neu");
         // The bar still has the keys with Bearbeiten highlighted, so Enter must open that menu
         // again and not press a button of the window. runEditor closes the menu afterwards.
         key::press({XK_Return});
       },
       [](Shown& s) {
         EXPECT_TRUE(s.editor->isVisible());
         EXPECT_TRUE(s.editor->MenuEditMenu->isVisible());
       }},
      {"editor: after Alt+B, Esc and a click on the pitch, letters go to the name box", Window::Editor,
       [](Shown& s) {
         editThenOpenAndCloseBearbeiten(*s.editor, " n");
         // The pitch takes no focus itself, so once the bar lets go the keys belong to the name
         // box again.
         click(*s.editor->PicField, {4, 4});
         EXPECT_FALSE(s.editor->menuBar()->hasFocus()) << "the click ended the bar's keyboard mode";
         key::type("eu");
       },
       [](Shown& s) {
         expectNameEdited(*s.editor);
         EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
       }},
      {"editor: after Alt, Ctrl+M and Esc in the mirror dialog, letters go to the name box", Window::Editor,
       [this](Shown& s) {
         typeIntoName(*s.editor, " n");
         key::press({XK_Alt_L});
         // Registered before the shortcut, so that the answer is ready when the dialog appears;
         // pending() falling to 0 shows that it was used.
         driver.when("frmMirrorSetup", [](QWidget&) { key::press({XK_Escape}); });
         key::chord({XK_Control_L, XK_m});
         EXPECT_TRUE(QTest::qWaitFor([this] { return driver.pending() == 0; })) << "the mirror dialog opened";
         // Letters typed before the editor is active again would not reach it.
         EXPECT_TRUE(QTest::qWaitForWindowActive(s.editor));
         key::type("eu");
       },
       [](Shown& s) { expectNameEdited(*s.editor); }},
      {"editor: Ctrl+C in Taktikname, the ball moved, Ctrl+V paste the formation", Window::Editor,
       [&](Shown& s) {
         typeIntoName(*s.editor, "");
         copied = formationAtBall(*s.editor);
         key::press({XK_Control_L, XK_c});
         dragTheBall(*s.editor);
         // Without this the row could pass with no paste at all, if both cells had the same
         // places.
         EXPECT_NE(formationAtBall(*s.editor), copied) << "another cell";
         EXPECT_EQ(QApplication::focusWidget(), &s.editor->txtSetupName->editor()) << "the pitch takes no focus";
         key::press({XK_Control_L, XK_v});
       },
       [&](Shown& s) {
         EXPECT_EQ(formationAtBall(*s.editor), copied);
         EXPECT_EQ(s.editor->txtSetupName->text(), "4-4-2 Grundordnung") << "no text pasted";
       }},
      {"editor: Selbst, Alt+B, a click into Taktikname, Gegner", Window::Editor,
       [](Shown& s) {
         // Selbst is chosen first so that the later click on Gegner has something to change.
         click(*s.editor->optSelfPoss, {6, s.editor->optSelfPoss->height() / 2});
         key::press({XK_Alt_L, XK_b});
         QWidget& box = s.editor->txtSetupName->editor();
         click(box, besideTheMenu(box));
         EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the click closed the menu";
         // The click that closed the menu may be swallowed, but the next one must work as usual.
         click(*s.editor->optOppPoss, {6, s.editor->optOppPoss->height() / 2});
       },
       [](Shown& s) { EXPECT_TRUE(s.editor->optOppPoss->value()) << "the click after it acts"; }},
      {"editor: a menu opened by the mouse and closed by a click, a ball drag", Window::Editor,
       [&](Shown& s) {
         copied = formationAtBall(*s.editor);
         clickTitle(*s.editor->menuBar(), *s.editor->MenuEditMenu);
         QWidget& box = s.editor->txtSetupName->editor();
         click(box, besideTheMenu(box));
         dragTheBall(*s.editor);
       },
       [&](Shown& s) { EXPECT_NE(formationAtBall(*s.editor), copied) << "the ball is on another cell"; }},
      {"setup list: a left click below the entries", Window::SetupList,
       [](Shown& s) { click(*s.list->lstSetup->viewport(), {20, s.list->lstSetup->viewport()->height() - 6}); },
       expectTheFirstSetupChosen},
      {"setup list: Ctrl+click on the chosen entry", Window::SetupList,
       [](Shown& s) {
         forms::ListBox& list = *s.list->lstSetup;
         // visualItemRect is in the viewport's coordinates, so the click is aimed at the viewport.
         // In a Qt list with single selection, Ctrl+click on the selected entry would normally
         // deselect it.
         key::holding(XK_Control_L, [&] { click(*list.viewport(), list.visualItemRect(list.item(0)).center()); });
       },
       expectTheFirstSetupChosen},
      {"setup list: Ctrl+Space", Window::SetupList, [](Shown&) { key::press({XK_Control_L, XK_space}); },
       expectTheFirstSetupChosen},
      {"setup list: a right click below the entries", Window::SetupList,
       [](Shown& s) { click(*s.list->lstSetup->viewport(), {20, s.list->lstSetup->viewport()->height() - 6}, 3); },
       [](Shown& s) { EXPECT_EQ(s.list->lstSetup->listIndex(), 0) << "the selection stays"; }},
      {"viewer: Space pauses", Window::Viewer, [](Shown&) { key::press({XK_space}); },
       [](Shown& s) { EXPECT_EQ(s.viewer->PauseEnabled->value(), 1); }},
      {"viewer: Alt alone, Space", Window::Viewer,
       [](Shown&) {
         key::press({XK_Alt_L});
         key::press({XK_space});
       },
       [](Shown& s) {
         expectPlaying(*s.viewer);
         EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "Space opened the menu the bar had the keys on";
       }},
      {"viewer: Alt alone, P", Window::Viewer,
       [](Shown&) {
         key::press({XK_Alt_L});
         // The same key pauses the match when the bar doesn't hold the keys, as the test below
         // shows.
         key::press({XK_p});
       },
       [](Shown& s) { expectPlaying(*s.viewer); }},
      {"viewer: a menu opened by the mouse and closed by a click, a click on the speed slider", Window::Viewer,
       [](Shown& s) {
         clickTitle(*s.viewer->menuBar(), *s.viewer->MenuViewMenu);
         QWidget& pitch = s.viewer->client();
         click(pitch, besideTheMenu(pitch));
         EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the click closed the menu";
         click(*s.viewer->sldGameSpeed, rightOfTheThumb(*s.viewer->sldGameSpeed));
       },
       [](Shown& s) { EXPECT_EQ(s.viewer->sldGameSpeed->value(), 1) << "the click after it acts"; }},
      {"viewer: a menu opened by the mouse, Esc, Space", Window::Viewer,
       [](Shown& s) {
         clickTitle(*s.viewer->menuBar(), *s.viewer->MenuViewMenu);
         // Esc closes the menu but leaves the keys with the bar even though the mouse opened it,
         // so the Space that follows must not pause.
         key::press({XK_Escape});
         key::press({XK_space});
       },
       [](Shown& s) { expectPlaying(*s.viewer); }},
  };
  for (const Row& row : rows) run(row);
}

// The viewer sees each key first (P pauses) again once the menu bar has let the keys go, however it did.
TEST_F(MenuKeys, OnceTheMenuBarLetsGoTheViewerSeesTheKeysFirst) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
  // One way for the bar to lose the keys. The loop below turns each into a viewer row with a
  // common check, so only the input differs.
  struct Trigger {
    const char* name;
    std::function<void(MatchViewer&)> hand;
  };
  const Trigger triggers[] = {
      {"Alt, F2, the statistics closed",
       [](MatchViewer& v) {
         key::press({XK_Alt_L});
         EXPECT_TRUE(holdsTheKeysOn(*v.menuBar(), *v.MenuMatchViewerMenu));
         statisticsOpenedAndClosed(v);
       }},
      {"View opened by the mouse, Esc, F2, the statistics closed",
       [](MatchViewer& v) {
         clickTitle(*v.menuBar(), *v.MenuViewMenu);
         key::press({XK_Escape});
         EXPECT_TRUE(holdsTheKeysOn(*v.menuBar(), *v.MenuViewMenu));
         statisticsOpenedAndClosed(v);
       }},
      {"F10, Esc",
       [](MatchViewer& v) {
         key::press({XK_F10});
         EXPECT_TRUE(holdsTheKeysOn(*v.menuBar(), *v.MenuMatchViewerMenu));
         key::press({XK_Escape});
       }},
      {"F10, Right, Enter open View; Esc, Esc",
       [](MatchViewer& v) {
         key::press({XK_F10});
         // Moves from the first title to View, which Enter then opens. The two Esc after it close
         // the menu and then end the bar's mode.
         key::press({XK_Right});
         key::press({XK_Return});
         EXPECT_TRUE(v.MenuViewMenu->isVisible());
         key::press({XK_Escape});
         key::press({XK_Escape});
       }},
      {"Alt, another window active, a click back on a label",
       [](MatchViewer& v) {
         key::press({XK_Alt_L});
         OtherWindow other;
         other.show();
         // A click sent before the window is on the screen would land on whatever lies beneath it.
         ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
         click(other, other.rect().center());
         ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
         // The other window is still open here, so it is the click that brings the viewer back and
         // not the closing of its rival.
         click(*v.Label1, v.Label1->rect().center());
         EXPECT_TRUE(QTest::qWaitForWindowActive(&v));
       }},
  };
  for (const Trigger& trigger : triggers)
    run({trigger.name, Window::Viewer,
         [&](Shown& s) {
           trigger.hand(*s.viewer);
           // Checked before P is typed, so that the pause found afterwards can only come from P
           // and not from the trigger.
           expectPlaying(*s.viewer);
           key::type("p");
         },
         [](Shown& s) { EXPECT_EQ(s.viewer->PauseEnabled->value(), 1) << "P paused"; }});
}

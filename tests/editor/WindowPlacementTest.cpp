// The editor's windows as they open and as the user handles them through the window manager: the setup list and
// the editor window where the window manager places them, in their designed size, and there again at every open;
// what the user did to them kept over a minimise; the login and the number dialog centred; boxes on the window whose
// command shows them, also right after another box closed; the dialogs the editor places, on two screens; the player
// menu at the pointer, open until the user chooses. The same tests run offscreen and on an X display under a window
// manager (openbox, and twm for the menu), what needs the window manager only there, and what needs two screens
// offscreen on two.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <optional>

#include "PretendWindowManager.h"
#include "TeamSetupFixture.h"
#include "WindowFrames.h"
#include "WindowManagerActions.h"
#include "XPointer.h"
#include "forms/ListBox.h"
#include "forms/Twips.h"
#include "frmMirrorSetup.h"
#include "frmSetupPasteSelective.h"

using editor_test::TeamSetupFixture;
using testing_support::bareXDisplay;
using testing_support::centredOn;
using testing_support::framedDisplay;
using testing_support::frameShown;
namespace wm = testing_support::wm;

namespace {

class EditorWindows : public TeamSetupFixture {
 protected:
  // The window's frame where the window manager put it, its inner area in its designed size, as it appeared.
  QPoint expectShownInSize(QWidget& w, const QSize& inner) {
    EXPECT_TRUE(frameShown(w));
    EXPECT_EQ(w.size(), inner);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !paints.of(w).isNull(); }));
    EXPECT_EQ(paints.of(w), w.geometry()) << "it appeared as it is now";
    EXPECT_FALSE(w.testAttribute(Qt::WA_Moved)) << "the program gave it no place";
    return w.frameGeometry().topLeft();
  }

  // Closed with the frame's close button, which makes Qt let go of the window's native window.
  static void closeByItsFrame(QWidget& w) {
    if (framedDisplay())
      wm::close(w);
    else
      w.windowHandle()->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }));
  }

  // The frame around the window on the screen.
  static QRect frameOnScreen(const QWidget& w) { return framedDisplay() ? wm::drawnFrame(w) : w.frameGeometry(); }

  // The box is the window's: owned by it, and on a window manager's screen kept above and centred on it.
  static void expectOwnedBy(const QWidget& box, const QWidget& window) {
    EXPECT_EQ(box.parentWidget(), &window);
    if (framedDisplay()) {
      EXPECT_EQ(wm::transientFor(box), wm::idOf(window));
      EXPECT_TRUE(frameShown(box));
    }
    EXPECT_TRUE(centredOn(box, frameOnScreen(window)));
  }

  testing_support::FirstPaints paints;
};

}  // namespace

// Closed by its frame, Qt makes the window's native window anew at the next open, which then knows no frame yet.
TEST_F(EditorWindows, TheEditorWindowOpensWhereTheWindowManagerPlacesItInItsDesignedSizeAtEveryOpen) {
  std::optional<QPoint> first;
  for (int open = 1; open <= 5; ++open) {
    SCOPED_TRACE("open " + std::to_string(open));
    editRemote(demoSetup(1), [&](TeamSetup& w) {
      const QPoint corner = expectShownInSize(w, {661, 530});
      if (!first) first = corner;
      EXPECT_EQ(corner, *first) << "where it opened first";
      EXPECT_EQ(forms::width(w), forms::toTwips(w.frameGeometry().width())) << "the width read includes the frame";
      if (open == 1)
        w.ComCancel->click();
      else
        closeByItsFrame(w);
    });
  }
}

TEST_F(EditorWindows, TheEditorAndTheSetupListKeepWhatTheUserDidOverAMinimise) {
  if (!framedDisplay()) GTEST_SKIP() << "needs an X display with a window manager";
  const auto moveResizeMinimiseRestore = [](QWidget& w, const QRect& to) {
    ASSERT_TRUE(frameShown(w));
    ASSERT_NO_FATAL_FAILURE(wm::moveResizeMinimiseRestore(w, to));
    EXPECT_EQ(wm::innerOnServer(w), to);
    EXPECT_EQ(w.geometry(), to);
  };
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    SCOPED_TRACE("the editor window");
    moveResizeMinimiseRestore(w, {150, 100, 800, 640});
    EXPECT_EQ(w.picSubstitutes->geometry().bottom(), w.sbrStatus->geometry().top() - 13) << "the bench follows";
    w.ComCancel->click();
  });
  SCOPED_TRACE("the setup list");
  frmSetupMaint list;
  std::optional<tactics::DatabaseKind> given = tactics::DatabaseKind(db);
  list.MaintainSetups(7, given);
  moveResizeMinimiseRestore(list, {300, 200, 400, 300});
  list.close();
}

TEST_F(EditorWindows, TheSetupListTheLoginAndTheNumberDialogOpenWhereTheyBelong) {
  frmSetupMaint list;
  std::optional<QPoint> first;
  for (int open = 1; open <= 2; ++open) {
    SCOPED_TRACE(open == 1 ? "the setup list" : "the setup list again");
    std::optional<tactics::DatabaseKind> given = tactics::DatabaseKind(db);
    list.MaintainSetups(7, given);
    const QPoint corner = expectShownInSize(list, {312, 230});
    if (!first) first = corner;
    EXPECT_EQ(corner, *first) << "where the window manager placed it first";
    list.close();
  }

  std::optional<tactics::DatabaseKind> none;
  driver.when("frmLogin", [&](QWidget& w) {
    EXPECT_TRUE(frameShown(w));
    EXPECT_TRUE(centredOn(w, QGuiApplication::primaryScreen()->availableGeometry())) << "on the screen";
    w.close();
  });
  frmLogin::Login(none, "");

  editRemote(demoSetup(1), [&](TeamSetup& w) {
    ASSERT_TRUE(frameShown(w));
    changeNumber(*w.LabelPlayer[2], [&](frmChangePlayerNumber& d) {
      EXPECT_TRUE(frameShown(d));
      EXPECT_EQ(d.size(), QSize(336, 86));
      EXPECT_TRUE(centredOn(d, frameOnScreen(w))) << "on the editor window";
      d.bntCancel->click();
    });
    w.ComCancel->click();
  });
}

// On two screens side by side, the dialogs the editor places go where they belong on either screen: the mirror
// dialog beside the pitch on the screen that holds that place, also where the editor is mostly on the other one;
// "Selektives Einfügen" at the corner of the editor's screen; the number dialog centred on the editor.
TEST_F(EditorWindows, OnTwoScreensItsDialogsOpenBesideThePitchAtTheScreensCornerAndCentredOnIt) {
  const QList<QScreen*> screens = testing_support::screensLeftToRight();
  if (screens.size() < 2) GTEST_SKIP() << "needs two screens side by side";
  struct Row {
    const char* name;
    QPoint editorAt;  // its frame's corner
    int editorScreen;
  };
  const QRect left = screens[0]->geometry();
  const QRect right = screens[1]->geometry();
  const int top = std::max(left.top(), right.top());  // on both screens
  const Row rows[] = {{"across the border, mostly on the left", {right.left() - 430, top + 100}, 0},
                      {"on the left screen, the mirror dialog's place across the border",
                       {right.left() - 679, top + 60}, 0},
                      {"on the right screen", right.topLeft() + QPoint(300, 120), 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    editRemote(demoSetup(1), [&](TeamSetup& w) {
      ASSERT_TRUE(frameShown(w));
      const QRect moved = w.geometry().translated(row.editorAt - w.frameGeometry().topLeft());
      w.windowHandle()->setPosition(moved.topLeft());
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.geometry() == moved; }));

      const QPoint besideThePitch(
          forms::toPixels(forms::left(w) + forms::left(*w.PicField) + forms::width(*w.PicField)),
          forms::toPixels(forms::top(w) + forms::top(*w.PicField)));
      driver.when("frmMirrorSetup", [&](QWidget& d) {
        EXPECT_TRUE(frameShown(d));
        EXPECT_EQ(d.frameGeometry(), testing_support::keptOnScreen(QRect(besideThePitch, d.frameGeometry().size())))
            << "beside the pitch, on the screen of that place";
        static_cast<frmMirrorSetup&>(d).bntCancel->click();
      });
      w.MenuEditMirrorBallPos->trigger();

      w.MenuCopy->trigger();
      driver.when("frmSetupPasteSelective", [&](QWidget& d) {
        EXPECT_TRUE(frameShown(d));
        EXPECT_EQ(d.frameGeometry().topLeft(), screens[row.editorScreen]->availableGeometry().topLeft());
        static_cast<frmSetupPasteSelective&>(d).bntCancel->click();
      });
      w.MenuPasteSelektive->trigger();

      changeNumber(*w.LabelPlayer[2], [&](frmChangePlayerNumber& d) {
        EXPECT_TRUE(frameShown(d));
        EXPECT_TRUE(centredOn(d, w.frameGeometry()));
        EXPECT_TRUE(d.screen()->availableGeometry().contains(d.frameGeometry()));
        d.bntCancel->click();
      });
      EXPECT_EQ(driver.pending(), 0u) << "every dialog was shown";
      w.ComCancel->click();
    });
  }
}

// The window manager hands the activation back to the window only a while after a box closed: the box shown next
// is the window's all the same.
TEST_F(EditorWindows, TwoBoxesInARowAreBothOnTheWindowWhoseCommandShowsThem) {
  forms::QtMessageBox onScreen;
  forms::ScopedMessageBoxService scope{onScreen};
  const auto answered = [&](QWidget& window, const char* text) {
    driver.when("QMessageBox", [&window, text](QWidget& box) {
      SCOPED_TRACE(text);
      EXPECT_TRUE(static_cast<QMessageBox&>(box).text().startsWith(QString::fromUtf8(text)));
      expectOwnedBy(box, window);
      QTest::keyClick(&box, Qt::Key_Return);
    });
  };
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    w.txtSetupName->text("Gespeichert mit zwei Boxen");
    answered(w, "Upload dauerte ");
    answered(w, "Die Taktik wurde auf dem Server gespeichert.");
    w.ComOK->click();
  });

  frmSetupMaint list;
  std::optional<tactics::DatabaseKind> given = tactics::DatabaseKind(db);
  list.MaintainSetups(7, given);
  ASSERT_TRUE(frameShown(list));
  list.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
  const int entries = list.lstSetup->listCount();
  answered(list, "Sind Sie sicher, dass Sie die Aufstellung ");
  answered(list, "Das Löschen der Aufstellung kann einige Sekunden dauern. Bitte Geduld!");
  editor_test::press(list, "btnSetupDelete");
  EXPECT_EQ(list.lstSetup->listCount(), entries - 1) << "deleted";
  list.close();
}

// Dragged with the pointer as the X server moves it: where a press and a release land on the screen is for the X
// server to say, not for Qt, and the window takes them where they land, also when the window manager told it a false
// place as it framed it, as icewm before 3.3.4 tells the modal editor window (pretended on a display without one).
TEST_F(EditorWindows, APositionIconAndTheBallDraggedWithThePointerLandWhereTheyAreDropped) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
  std::optional<testing_support::PretendWindowManager> pretend;
  if (bareXDisplay()) {
    ASSERT_TRUE(pretend.emplace().running());
  }
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    ASSERT_TRUE(frameShown(w));
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.geometry() == wm::innerOnServer(w); }))
        << "Qt has it where the X server has it";
    struct Row {
      const char* name;
      QWidget* control;
      QPoint by;  // pixels
      int cell;   // the grid's cell size along each axis, pixels: the drop lands on its nearest point
    };
    const Row rows[] = {{"position icon 2", &w.NumberIcon->item(1), {-20, -96}, 14},
                        {"the ball", w.BallIcon, {40, 60}, 41}};
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      ASSERT_TRUE(row.control->isVisible());
      // The window's own pixels do not depend on where Qt has the window.
      const QPoint from = wm::innerOnServer(w).topLeft() + row.control->mapTo(&w, row.control->rect().center());
      const QPoint to = from + row.by;
      testing_support::pointer::drag({from, from + row.by / 4, from + row.by / 2, to});
      const QPoint landed = row.control->geometry().center();
      const QPoint dropped = row.control->parentWidget()->mapFrom(&w, to - wm::innerOnServer(w).topLeft());
      EXPECT_LE(std::abs(landed.x() - dropped.x()), row.cell / 2) << "across";
      EXPECT_LE(std::abs(landed.y() - dropped.y()), row.cell / 2) << "along";
    }
    EXPECT_TRUE(w.FormSquadSetup->Changed()) << "the position moved";
    w.ComCancel->click();
  });
}

// On a screen smaller than the editor, kwin maximises the window, too large by a frame the program could not know yet,
// and, once the program has ended that maximise, gives it two thirds of the screen a moment later: the window ends in
// its designed size cut to the screen's free area, its frame wholly on it, so that Speichern and Abbrechen are in
// reach. Its size cut to the screen is Qt's default size there: a size of the program's all the same.
TEST_F(EditorWindows, OnATinyScreenUnderAWindowManagerThatMaximisesWhatDoesNotFitTheEditorIsCutToTheScreen) {
  if (!bareXDisplay()) GTEST_SKIP() << "needs an X display without a window manager";
  if (QGuiApplication::primaryScreen()->availableGeometry().width() > 661)
    GTEST_SKIP() << "needs a screen narrower than the editor (the ctest EditorWindows.OnATinyScreen)";
  testing_support::PretendWindowManager pretend(testing_support::PretendWindowManager::Placing::Later, {1, 22, 1, 1},
                                                true);
  ASSERT_TRUE(pretend.running());
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    EXPECT_TRUE(frameShown(w));
    const QRect screen = w.screen()->availableGeometry();
    const auto cut = [&] { return wm::drawnFrame(w) == screen && !wm::maximisedAlongASide(w); };
    // On a busy machine the maximised frame may be seen before the program ends the maximise: the state that counts
    // is the one that holds once the window manager's own size has come.
    EXPECT_TRUE(QTest::qWaitFor(cut)) << "cut to the screen, its frame at " << wm::rectText(wm::drawnFrame(w));
    QTest::qWait(3 * testing_support::PretendWindowManager::RestoreMs);
    EXPECT_TRUE(QTest::qWaitFor(cut)) << "still cut to the screen, its frame at " << wm::rectText(wm::drawnFrame(w));
    const QRect buttons = QRect(w.ComCancel->mapTo(&w, QPoint(0, 0)), w.ComCancel->size());
    EXPECT_TRUE(QRect(QPoint(0, 0), wm::innerOnServer(w).size()).contains(buttons.center())) << "Abbrechen in reach";
    w.ComCancel->click();
  });
}

// Clicked quickly with the right button, as the X server sees the user's hand, a position row opens the player menu
// with its middle at the pointer, and it stays open for the user to choose an entry, whose dialog then takes the
// pointer. A menu shown after the click's release, under the pointer, once closed by itself under twm: twm gave the
// keyboard to the desktop as the pointer left the window's frame for the menu.
TEST_F(EditorWindows, AQuickRightClickOnAPositionRowOpensThePlayerMenuAtThePointerForTheUserToChooseFrom) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display";
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    ASSERT_TRUE(frameShown(w));
    const forms::Label& row = *w.LabelPlayer[4];
    ASSERT_FALSE(row.caption().empty());
    const QPoint at = wm::innerOnServer(w).topLeft() + row.mapTo(&w, row.rect().center());
    // The hand comes from beside the window: twm gives the window the X input focus as the pointer enters it.
    const QRect outer = frameOnScreen(w);
    testing_support::pointer::moveTo({outer.left() > 0 ? outer.left() - 1 : outer.right() + 1, at.y()});
    testing_support::pointer::moveTo(at);
    QMenu& menu = *w.MenuPlayerMenu;
    QRect shown;
    bool stayed = false;
    bool chosen = false;
    driver.when("frmChangePlayerNumber", [&](QWidget& d) {
      chosen = true;
      const QWidget& cancel = *static_cast<frmChangePlayerNumber&>(d).bntCancel;
      testing_support::pointer::moveTo(wm::innerOnServer(d).topLeft() + cancel.mapTo(&d, cancel.rect().center()));
      testing_support::pointer::click();
    });
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
      if (!menu.isVisible() || !menu.windowHandle()->isExposed()) return;
      look.stop();
      shown = wm::innerOnServer(menu);
      const QRect entry = menu.actionGeometry(w.MenuPlayerChangeNumber->action());
      testing_support::pointer::moveTo(shown.topLeft() + entry.center());
      QTest::qWait(1000);  // as long as a user takes to read it
      stayed = menu.isVisible();
      if (stayed) testing_support::pointer::click();
    });
    // The menu's loop runs inside the click; whatever keeps it open, the test goes on.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, [&] { menu.close(); });
    look.start();
    giveUp.start(10000);
    testing_support::pointer::click(3);
    ASSERT_FALSE(shown.isNull()) << "the menu opened";
    EXPECT_LE(std::abs(shown.center().x() - at.x()), 1) << "its middle at the pointer";
    EXPECT_EQ(shown.top(), at.y()) << "its top at the pointer";
    EXPECT_TRUE(stayed) << "it stayed open";
    EXPECT_TRUE(chosen) << "the entry clicked opened its dialog";
    EXPECT_FALSE(menu.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeModalWidget() == &w; }))
        << "the dialog took the click on its cancel button";
    w.ComCancel->click();
  });
}

// Windows placed by the frame the window system draws around them: offscreen, and on an X display with a window
// manager (the same tests, run once more under openbox).

#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QResizeEvent>
#include <QTimer>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include <xcb/xcb.h>

#include "HeldSlider.h"
#include "PretendWindowManager.h"
#include "WindowFrames.h"
#include "WindowManagerActions.h"
#include "forms/Form.h"
#include "forms/MessageBox.h"
#include "forms/ModalDriver.h"
#include "forms/OwnerCentred.h"
#include "forms/Twips.h"

using testing_support::bareXDisplay;
using testing_support::centredOn;
using testing_support::framedDisplay;
using testing_support::frameShown;
using testing_support::PretendWindowManager;
namespace wm = testing_support::wm;

namespace {

// A window whose load handling may place it, as a window that sizes itself to what it loaded does, and whose
// resize handling may size it, as a window that keeps its proportions does.
class PlacedForm : public forms::Form {
 public:
  std::function<void(PlacedForm&)> onLoad;
  std::function<void(PlacedForm&)> onResize;

 protected:
  void formLoad() override {
    if (onLoad) onLoad(*this);
  }
  void formResize() override {
    if (onResize) onResize(*this);
  }
};

// A test window as designed, named for the rows of a table.
struct Design {
  const char* name;
  std::function<void(PlacedForm&)> apply;
};

// In its designed inner size at the place given (twips, the frame's corner).
Design placedByTheProgram(double left, double top) {
  return {"placed by the program", [left, top](PlacedForm& w) {
            forms::setClientSize(w, 4680, 3450);
            forms::setLeft(w, left);
            forms::setTop(w, top);
          }};
}

const Design placedByTheWindowManager{"placed by the window manager",
                                      [](PlacedForm& w) { forms::setClientSize(w, 4680, 3450); }};

// The frame the window manager says a window has: as a window manager does when its theme changes.
void sayFrame(const QWidget& window, const QMargins& m) {
  const QString sides = QStringLiteral("%1,%2,%3,%4").arg(m.left()).arg(m.right()).arg(m.top()).arg(m.bottom());
  const int status = QProcess::execute("xprop", {"-id", QString::number(window.winId()), "-f", "_NET_FRAME_EXTENTS",
                                                 "32c", "-set", "_NET_FRAME_EXTENTS", sides});
  ASSERT_EQ(status, 0);
}

using wm::Owned;
using wm::serverSays;

bool viewable(xcb_connection_t* conn, xcb_window_t id) {
  const Owned<xcb_get_window_attributes_reply_t> reply(
      xcb_get_window_attributes_reply(conn, xcb_get_window_attributes(conn, id), nullptr), &std::free);
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// The window manager has let the window go: it tells no frame for it any more.
bool frameCleared(xcb_connection_t* conn, xcb_window_t id) {
  static const char name[] = "_NET_FRAME_EXTENTS";
  const Owned<xcb_intern_atom_reply_t> atom(
      xcb_intern_atom_reply(conn, xcb_intern_atom(conn, 1, sizeof name - 1, name), nullptr), &std::free);
  if (!atom) return false;
  const Owned<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(conn, xcb_get_property(conn, 0, id, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr),
      &std::free);
  if (!reply || xcb_get_property_value_length(reply.get()) != 16) return true;
  const auto* side = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return std::all_of(side, side + 4, [](std::uint32_t s) { return s == 0; });
}

// A window that boxes are shown from, active, as the user's window is.
void showActiveOwner(PlacedForm& owner) {
  forms::setGeometry(owner, {1500, 1200, 9000, 6000});
  owner.showModeless();
  ASSERT_TRUE(frameShown(owner));
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
}

// Closed with the frame's close button, which makes Qt let go of the window's native window.
void closeByItsFrame(QWidget& w) {
  if (framedDisplay())
    wm::close(w);
  else
    w.windowHandle()->close();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }));
}

// A window manager that offers to tell frames (it names itself and lists the request) and never answers, as
// fluxbox does: the properties set on the root window of a display that has no window manager.
class SilentWindowManager {
 public:
  SilentWindowManager() : check_(xcb_generate_id(wm::connection())) {
    xcb_connection_t* conn = wm::connection();
    xcb_create_window(conn, XCB_COPY_FROM_PARENT, check_, wm::root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t checkAtom = wm::atom("_NET_SUPPORTING_WM_CHECK");
    const xcb_atom_t offered = wm::atom("_NET_REQUEST_FRAME_EXTENTS");
    for (xcb_window_t on : {wm::root(), check_})
      xcb_change_property(conn, XCB_PROP_MODE_REPLACE, on, checkAtom, XCB_ATOM_WINDOW, 32, 1, &check_);
    xcb_change_property(conn, XCB_PROP_MODE_REPLACE, wm::root(), wm::atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32, 1,
                        &offered);
    xcb_flush(conn);
  }
  ~SilentWindowManager() {
    xcb_connection_t* conn = wm::connection();
    xcb_delete_property(conn, wm::root(), wm::atom("_NET_SUPPORTING_WM_CHECK"));
    xcb_delete_property(conn, wm::root(), wm::atom("_NET_SUPPORTED"));
    xcb_destroy_window(conn, check_);
    xcb_flush(conn);
  }
  SilentWindowManager(const SilentWindowManager&) = delete;
  SilentWindowManager& operator=(const SilentWindowManager&) = delete;

 private:
  const xcb_window_t check_;
};

}  // namespace

// The frame's corner lands where the twips put it, and the window appears in its final size: fitted to its
// frame before it is first exposed, also when its size was given, frame included, before the frame was known; and
// again when it opens after its frame's close button, when Qt has made its native window anew.
TEST(WindowFrame, AWindowAppearsWithItsFrameWhereItWasPlacedWithoutAJump) {
  struct Row {
    const char* name;
    std::function<void(PlacedForm&)> design;
    std::function<void(PlacedForm&)> load;
    QPoint corner;  // the frame's, in pixels
    QSize inner;    // empty: the outer size below
    QSize outer;
  };
  const Row rows[] = {
      {"a designed inner size", [](PlacedForm& w) { forms::setClientSize(w, 4680, 3450); forms::setLeft(w, 1500); },
       [](PlacedForm& w) { forms::setTop(w, 900); }, {100, 60}, {312, 230}, {}},
      {"an outer size given in code", [](PlacedForm& w) { forms::setGeometry(w, {1500, 900, 6000, 4500}); }, {},
       {100, 60}, {}, {400, 300}},
      {"an outer size given while loading", [](PlacedForm& w) { forms::setClientSize(w, 4680, 3450); },
       [](PlacedForm& w) {
         forms::setLeft(w, 0);
         forms::setTop(w, 0);
         forms::setHeight(w, 9000);
       },
       {0, 0}, {}, {0, 600}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing_support::FirstPaints paints;
    PlacedForm w;
    row.design(w);
    w.onLoad = row.load;
    for (const char* shown : {"first show", "shown again", "shown again after its frame's close button"}) {
      SCOPED_TRACE(shown);
      w.showModeless();
      ASSERT_TRUE(frameShown(w));
      ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.of(w).isNull(); }));
      EXPECT_EQ(w.frameGeometry().topLeft(), row.corner);
      if (!row.inner.isEmpty()) {
        EXPECT_EQ(w.size(), row.inner);
      }
      if (row.outer.width() > 0) {
        EXPECT_EQ(w.frameGeometry().width(), row.outer.width());
      }
      if (row.outer.height() > 0) {
        EXPECT_EQ(w.frameGeometry().height(), row.outer.height());
      }
      EXPECT_EQ(paints.of(w), w.geometry()) << "it appeared as it is now";
      EXPECT_EQ(forms::left(w), forms::toTwips(row.corner.x()));
      EXPECT_EQ(forms::width(w), forms::toTwips(w.frameGeometry().width())) << "the width read includes the frame";
      if (std::string(shown) == "first show") {
        w.unload();
      } else {
        closeByItsFrame(w);
      }
      ASSERT_TRUE(QTest::qWaitFor([&] { return !w.windowHandle() || !w.windowHandle()->isExposed(); }))
          << "closed, as a user would";
    }
  }
}

TEST(WindowFrame, DialogsAndBoxesAreCentredOnTheirOwnerByTheirFrame) {
  PlacedForm owner;
  forms::setGeometry(owner, {1500, 1200, 9000, 6000});
  owner.showModeless();
  ASSERT_TRUE(frameShown(owner));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  struct Row {
    const char* name;
    QWidget* parent;
    QRect around;
  };
  const Row rows[] = {{"on its owner", &owner, owner.frameGeometry()}, {"on the screen", nullptr, screen}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    forms::OwnerCentred<QDialog> dialog(row.parent);
    dialog.setFixedSize(160, 90);
    forms::ModalDriver driver;
    driver.when("QDialog", [&](QWidget& d) {
      EXPECT_TRUE(frameShown(d));
      EXPECT_TRUE(centredOn(d, row.around));
      static_cast<QDialog&>(d).accept();
    });
    forms::execModal(dialog);
    EXPECT_EQ(driver.pending(), 0u);
  }
  // A box, which Qt sizes to its text, over the active window.
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  forms::QtMessageBox onScreen;
  forms::ScopedMessageBoxService scope{onScreen};
  forms::ModalDriver driver;
  driver.when("QMessageBox", [&](QWidget& b) {
    EXPECT_TRUE(frameShown(b));
    EXPECT_TRUE(centredOn(b, owner.frameGeometry()));
    EXPECT_TRUE(screen.contains(b.frameGeometry())) << "a box is kept on the screen";
    QTest::keyClick(&b, Qt::Key_Return);
  });
  forms::msgBox("Die Aufstellung wurde gespeichert.", forms::style::Information, "Fulvanto");
  EXPECT_EQ(driver.pending(), 0u);
  owner.unload();
}

// Once shown in its frame, a window changes its place and size only when the program or the user changes them:
// not when the window manager tells another frame later (a theme changed), nor when it restores the window after a
// minimise; whether the program placed it or left that to the window manager.
TEST(WindowFrame, AShownWindowMovesOnlyWhenTheProgramOrTheUserMovesIt) {
  if (!framedDisplay()) GTEST_SKIP() << "needs an X display with a window manager";
  const Design rows[] = {
      placedByTheProgram(1500, 900),
      {"given its outer size", [](PlacedForm& w) { forms::setGeometry(w, {1500, 6000, 6000, 4500}); }},
      placedByTheWindowManager,
      // As the viewer's height follows its width: its resize handling runs as the window manager restores it,
      // which openbox animates, the window somewhere else on the X server for a moment.
      {"setting its height to what it is at every resize",
       [](PlacedForm& w) {
         placedByTheProgram(1500, 900).apply(w);
         w.onResize = [](PlacedForm& self) { forms::setHeight(self, forms::height(self)); };
       }},
  };
  for (const Design& row : rows) {
    SCOPED_TRACE(row.name);
    PlacedForm w;
    row.apply(w);
    w.showModeless();
    ASSERT_TRUE(frameShown(w));
    const QRect placed = wm::innerOnServer(w);
    const QMargins wider(5, 40, 5, 5);
    sayFrame(w, wider);
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms::frameMargins(w) == wider; }));
    QTest::qWait(100);
    EXPECT_EQ(wm::innerOnServer(w), placed) << "a frame told later moves nothing";
    EXPECT_EQ(forms::width(w), forms::toTwips(placed.width() + 10)) << "read with the frame it has now";

    const QRect resized(placed.x() + 30, placed.y() + 10, placed.width() + 40, placed.height() + 20);
    for (const QRect& moved : {resized, resized.translated(60, 40)}) {
      SCOPED_TRACE(moved == resized ? "moved and resized" : "moved");
      ASSERT_NO_FATAL_FAILURE(wm::moveResizeMinimiseRestore(w, moved));
      EXPECT_EQ(wm::innerOnServer(w), moved) << "restored where the user left it";
      EXPECT_EQ(w.geometry(), moved);
    }
    w.unload();
  }
}

// Closed again before the program looked at what the window manager reported meanwhile (a busy machine, a quick
// user): the frame the window manager gave up as it let the window go is none the window has when it is shown
// again, which appears in its frame from the start.
TEST(WindowFrame, AWindowClosedBeforeItsFrameReportsWereReadAppearsInItsFrameWhenShownAgain) {
  if (!testing_support::framedDisplay()) GTEST_SKIP() << "needs an X display with a window manager";
  testing_support::FirstPaints paints;
  PlacedForm w;
  forms::setClientSize(w, 4680, 3450);
  forms::setLeft(w, 0);
  forms::setTop(w, 0);
  w.showModeless();
  const QMargins frame = forms::frameMargins(w);
  ASSERT_FALSE(frame.isNull()) << "the window manager told the frame before the window appeared";
  ASSERT_TRUE(serverSays(w, viewable));
  w.unload();
  ASSERT_TRUE(serverSays(w, frameCleared));
  QCoreApplication::processEvents();  // the reports of the framing and of the letting go, in one go
  w.showModeless();
  const QRect inner(QPoint(frame.left(), frame.top()), QSize(312, 230));
  EXPECT_EQ(w.geometry(), inner) << "placed in its frame as shown";
  ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.of(w).isNull(); }));
  EXPECT_EQ(paints.of(w), inner) << "it appeared as it was placed";
  EXPECT_TRUE(serverSays(w, [&](xcb_connection_t*, xcb_window_t) {
    return wm::drawnFrame(w) == inner.marginsAdded(frame);
  })) << "the window manager draws the frame at the screen's corner";
  w.unload();
}

// The window manager hands the activation back to the window only a while after a box closed: a box the same
// command shows next is the window's all the same, not one of the screen's.
TEST(WindowFrame, ABoxShownRightAfterAnotherIsOnTheWindowWhoseCommandShowsIt) {
  PlacedForm owner;
  ASSERT_NO_FATAL_FAILURE(showActiveOwner(owner));
  forms::QtMessageBox onScreen;
  forms::ScopedMessageBoxService scope{onScreen};
  forms::ModalDriver driver;
  for (const char* text : {"Upload dauerte 1 Sekunden.", "Die Taktik wurde auf dem Server gespeichert."}) {
    driver.when("QMessageBox", [&, text](QWidget& b) {
      SCOPED_TRACE(text);
      EXPECT_EQ(b.parentWidget(), &owner);
      if (framedDisplay()) {
        EXPECT_EQ(wm::transientFor(b), wm::idOf(owner));
      }
      EXPECT_TRUE(frameShown(b));
      EXPECT_TRUE(centredOn(b, owner.frameGeometry()));
      QTest::keyClick(&b, Qt::Key_Return);
    });
  }
  QTimer::singleShot(0, &owner, [] {
    forms::msgBox("Upload dauerte 1 Sekunden.", forms::style::Information);
    forms::msgBox("Die Taktik wurde auf dem Server gespeichert.", forms::style::Information);
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return driver.pending() == 0; }, 10000));
  QTest::qWait(50);
  owner.unload();
}

// icewm before 3.3.4 tells a window it has just framed where it framed it before it placed it, and Qt believes what a
// window manager tells: once the window is framed and on the screen, Qt has it where the X server has it, whether the
// program or the window manager placed it, at every show, so that what Qt works out from it (a point of the window
// on the screen, a box centred on it) is where the window is.
TEST(WindowFrame, AWindowToldAFalsePlaceAsItIsFramedIsWhereTheScreenHasItForQt) {
  if (!bareXDisplay()) GTEST_SKIP() << "needs an X display without a window manager";
  PretendWindowManager pretend;
  ASSERT_TRUE(pretend.running());
  struct Row {
    Design design;
    QPoint inner;  // where the window ends up, fitted to its frame
  };
  const QPoint framed(PretendWindowManager::Frame.left(), PretendWindowManager::Frame.top());
  const Row rows[] = {{placedByTheProgram(6000, 4500), QPoint(400, 300) + framed},
                      {placedByTheWindowManager, PretendWindowManager::OwnPlace}};
  forms::QtMessageBox onScreen;
  forms::ScopedMessageBoxService scope{onScreen};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.design.name);
    PlacedForm w;
    w.setObjectName("framed");
    row.design.apply(w);
    for (const char* shown : {"first show", "shown again"}) {
      SCOPED_TRACE(shown);
      forms::ModalDriver driver;
      driver.when("framed", [&](QWidget&) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return wm::innerOnServer(w).topLeft() == row.inner; }));
        // A correction the X server took after the window manager's next word is sent again: Qt may have the
        // place it had before for a moment.
        EXPECT_TRUE(QTest::qWaitFor([&] {
          return w.geometry() == wm::innerOnServer(w) && w.mapToGlobal(QPoint(10, 20)) == row.inner + QPoint(10, 20);
        })) << "Qt has it where the X server has it";
        forms::msgBox("Die Aufstellung wurde gespeichert.", forms::style::Information, "Fulvanto");
        w.unload();
      });
      driver.when("QMessageBox", [&](QWidget& b) {
        EXPECT_TRUE(centredOn(b, wm::drawnFrame(w), &wm::drawnFrame));
        QTest::keyClick(&b, Qt::Key_Return);
      });
      w.showModal();
      EXPECT_EQ(driver.pending(), 0u);
    }
  }
}

// openbox at times tells a window its new place with the size it had before it was resized, a moment after the
// resize: Qt believes the size told, and the window's controls would be laid out for a size it no longer has.
TEST(WindowFrame, AWindowToldItsOldSizeAfterAResizeHasTheSizeTheScreenHasItInForQt) {
  if (!bareXDisplay()) GTEST_SKIP() << "needs an X display without a window manager";
  PretendWindowManager pretend;
  ASSERT_TRUE(pretend.running());
  PlacedForm w;
  placedByTheProgram(1500, 900).apply(w);
  w.showModeless();
  ASSERT_TRUE(frameShown(w));
  const QRect before = wm::innerOnServer(w);
  forms::setClientSize(w, 6000, 4500);
  ASSERT_TRUE(QTest::qWaitFor([&] { return wm::innerOnServer(w).size() != before.size(); }));
  const QRect resized = wm::innerOnServer(w);
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.geometry() == resized; }));

  xcb_configure_notify_event_t stale{};
  stale.response_type = XCB_CONFIGURE_NOTIFY;
  stale.event = stale.window = wm::idOf(w);
  stale.x = static_cast<std::int16_t>(resized.x());
  stale.y = static_cast<std::int16_t>(resized.y());
  stale.width = static_cast<std::uint16_t>(before.width());
  stale.height = static_cast<std::uint16_t>(before.height());
  xcb_send_event(wm::connection(), 0, stale.window, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&stale));
  xcb_flush(wm::connection());
  QTest::qWait(200);
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.geometry() == resized; }))
      << "Qt has it " << wm::rectText(w.geometry()) << ", the X server " << wm::rectText(resized);
  EXPECT_EQ(wm::innerOnServer(w), resized) << "nothing moved or sized it";
  w.unload();
}

// kwin tells no frame before a window is mapped, shows a new window at the screen's corner and places it a moment
// later: the first window of a run, centred on the screen by a frame it could only guess, and the false place told
// on the way, ends centred by its frame, as does one placed by the program at its place.
TEST(WindowFrame, AWindowPlacedBeforeItsFrameIsKnownIsFittedToItOnceTheWindowManagerHasPlacedIt) {
  if (!bareXDisplay()) GTEST_SKIP() << "needs an X display without a window manager";
  struct Row {
    const char* name;
    // Of another theme than the frames every window had before, so that none is guessed right.
    QMargins frame;
    std::function<void(PlacedForm&)> place;
    std::function<bool(const PlacedForm&)> fitted;
  };
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const Row rows[] = {
      {"centred with no owner", {2, 30, 2, 2}, [](PlacedForm& w) { forms::centreOnOwner(w); },
       [&](const PlacedForm& w) { return centredOn(w, screen, &wm::drawnFrame); }},
      {"placed by the program", {3, 26, 3, 3}, placedByTheProgram(1500, 900).apply,
       [](const PlacedForm& w) {
         return QTest::qWaitFor([&] { return wm::drawnFrame(w).topLeft() == QPoint(100, 60); });
       }},
      {"as high as the screen, which the window manager moves up by the frame it did not know", {1, 34, 1, 5},
       [](PlacedForm& w) { forms::setGeometry(w, {1500, 0, 4680, 60000}); },
       [&](const PlacedForm& w) {
         const QRect whole(QPoint(100, screen.top()), QSize(312, screen.height()));
         return QTest::qWaitFor([&] { return wm::drawnFrame(w) == whole; });
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PretendWindowManager pretend(PretendWindowManager::Placing::Later, row.frame);
    ASSERT_TRUE(pretend.running());
    PlacedForm w;
    forms::setClientSize(w, 4680, 3450);
    w.onLoad = row.place;
    w.showModeless();
    EXPECT_TRUE(row.fitted(w)) << "fitted to its frame";
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.geometry() == wm::innerOnServer(w); })) << "where Qt has it";
    w.unload();
  }
}

// As the original platform keeps a window: no larger than the screen's free area, frame included, and held to it
// with its frame on it, so that no window manager moves it to fit with its title bar off the screen. A window the
// program places, a dialog or a plain one, keeps its place where it fits and is moved just enough to have its frame
// on the free area where it does not, so that the user can reach it.
TEST(WindowFrame, AWindowHeldToTheScreenAndAWindowThePlaceGivesHaveTheirFrameOnTheFreeArea) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const double right = forms::toTwips(screen.right() + 1);
  const double bottom = forms::toTwips(screen.bottom() + 1);
  struct Row {
    const char* name;
    Qt::WindowType type;
    forms::TwipRect place;
    // The frame's corner, or one of its edges, where it must be: -1 for its right or bottom edge on the free area's.
    QPoint corner;
  };
  const Row rows[] = {
      {"a window larger than the screen at its corner", Qt::Window, {0, 0, 60000, 60000}, screen.topLeft()},
      {"a window larger than the screen elsewhere", Qt::Window, {1500, 900, 60000, 60000}, screen.topLeft()},
      {"a dialog that fits", Qt::Dialog, {1500, 900, 3000, 4800}, {100, 60}},
      {"a dialog over the right edge", Qt::Dialog, {right - 1500, 900, 3000, 4800}, {-1, 60}},
      {"a dialog over the bottom edge", Qt::Dialog, {1500, bottom - 1500, 3000, 4800}, {100, -1}},
      {"a window over the right edge", Qt::Window, {right - 1500, 900, 3000, 4800}, {-1, 60}},
      {"a window over the bottom right corner", Qt::Window, {right - 1500, bottom - 1500, 3000, 4800}, {-1, -1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PlacedForm w;
    w.setWindowFlag(row.type);
    forms::setGeometry(w, row.place);
    w.showModeless();
    ASSERT_TRUE(frameShown(w));
    const QRect frame = w.frameGeometry();
    if (row.place.width > 30000) {
      EXPECT_EQ(frame.size(), screen.size());
      EXPECT_EQ(forms::height(w), forms::toTwips(screen.height())) << "it reads the size it has";
    }
    EXPECT_EQ(row.corner.x() < 0 ? frame.right() : frame.left(), row.corner.x() < 0 ? screen.right() : row.corner.x());
    EXPECT_EQ(row.corner.y() < 0 ? frame.bottom() : frame.top(), row.corner.y() < 0 ? screen.bottom() : row.corner.y());
    w.unload();
  }
}

// A window opened right beside another, as the statistics window beside the viewer: where the screen has no room
// for it there, it overlaps the other one with its frame on the free area, and the user can reach its close button.
TEST(WindowFrame, AWindowPlacedBesideAnotherHasItsFrameOnTheFreeArea) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const double screenWidth = forms::toTwips(screen.width());
  struct Row {
    const char* name;
    double otherLeft;   // twips from the free area's left edge
    double otherWidth;  // twips, frame included, as both windows' widths
    bool room;          // the window fits right beside the other one
  };
  const Row rows[] = {
      {"room beside it", 1500, 4500, true},
      {"the other at the screen's right edge", screenWidth - 4500, 4500, false},
      {"the other at the corner of a screen too small for both", 0, screenWidth * 0.6, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PlacedForm other;
    forms::setGeometry(other, {forms::toTwips(screen.x()) + row.otherLeft, forms::toTwips(screen.y()) + 900,
                               row.otherWidth, 3000});
    other.showModeless();
    ASSERT_TRUE(frameShown(other));
    PlacedForm beside;
    forms::setGeometry(beside, {0, 0, row.otherWidth, 2400});
    forms::setLeft(beside, forms::left(other) + forms::width(other));
    forms::setTop(beside, forms::top(other));
    beside.showModeless();
    ASSERT_TRUE(frameShown(beside));
    const QRect frame = beside.frameGeometry();
    EXPECT_TRUE(screen.contains(frame)) << "its frame is on the free area";
    EXPECT_EQ(frame.top(), other.frameGeometry().top());
    if (row.room)
      EXPECT_EQ(frame.left(), other.frameGeometry().right() + 1) << "right beside it";
    else
      EXPECT_EQ(frame.right(), screen.right()) << "moved just enough";
    beside.unload();
    other.unload();
  }
}

// The viewer's height rule sets a height that its screen's free area cuts, at every resize: where the window has
// that height already, the user may have moved it partly off the screen, and it stays where the user left it.
TEST(WindowFrame, AWindowAsHighAsTheScreenStaysWhereTheUserMovedItWhenItsHeightIsSetAgain) {
  PlacedForm w;
  forms::setGeometry(w, {0, 0, 6000, 60000});
  w.showModeless();
  ASSERT_TRUE(frameShown(w));
  const QRect moved = w.geometry().translated(40, 60);
  if (framedDisplay()) {
    wm::moveResize(w, moved);
  } else {
    w.windowHandle()->setPosition(moved.topLeft());
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.geometry() == moved; }));
  forms::setHeight(w, 60000);
  forms::setHeight(w, forms::height(w));
  QTest::qWait(framedDisplay() ? 100 : 0);
  EXPECT_EQ(w.geometry(), moved);
  w.unload();
}

// The original platform does not move or size a maximised window; Qt would end the state at any change of the
// window's geometry. Some window managers (icewm, xfwm4) tell a window its maximised size before its state, so that
// a program's resize handling sets its size meanwhile, as the viewer's does: the window stays maximised.
TEST(WindowFrame, AMaximisedWindowKeepsItsSizeWhenTheProgramSetsIt) {
  const bool bareDisplay = bareXDisplay();
  if (QGuiApplication::platformName() == QLatin1String("xcb") && framedDisplay())
    GTEST_SKIP() << "runs offscreen and on an X display without a window manager";
  PlacedForm w;
  forms::setGeometry(w, {1500, 900, 6000, 4500});
  if (bareDisplay) {
    w.showModeless();
    ASSERT_TRUE(frameShown(w));
    // As the window manager sets it, read by the X server before Qt has read it.
    const std::array<xcb_atom_t, 2> maximised{wm::atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                                               wm::atom("_NET_WM_STATE_MAXIMIZED_HORZ")};
    xcb_change_property(wm::connection(), XCB_PROP_MODE_REPLACE, wm::idOf(w), wm::atom("_NET_WM_STATE"),
                        XCB_ATOM_ATOM, 32, 2, maximised.data());
    std::free(xcb_get_input_focus_reply(wm::connection(), xcb_get_input_focus(wm::connection()), nullptr));
  } else {
    w.showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.isMaximized(); }));
  }
  const QRect before = w.geometry();
  forms::setHeight(w, 3000);
  forms::setLeft(w, 0);
  EXPECT_EQ(w.geometry(), before);
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.isMaximized(); }, 1000)) << "as Qt reads the state";
  w.unload();
}

// A window manager that offers to tell frames before windows appear and never answers (fluxbox) costs the first
// window of the program a short wait, and the windows after it none; they are fitted once their frame is drawn.
TEST(WindowFrame, AWindowManagerThatNeverAnswersKeepsNoWindowWaitingLong) {
  if (!bareXDisplay()) GTEST_SKIP() << "needs an X display without a window manager";
  SilentWindowManager silent;
  PlacedForm first;
  PlacedForm second;
  for (PlacedForm* w : {&first, &second}) placedByTheProgram(1500, 900).apply(*w);
  QElapsedTimer shown;
  shown.start();
  first.showModeless();
  EXPECT_LT(shown.restart(), 700) << "the first window waited its while";
  second.showModeless();
  EXPECT_LT(shown.elapsed(), 200) << "no second wait";
  for (PlacedForm* w : {&first, &second}) {
    ASSERT_TRUE(frameShown(*w));
    EXPECT_EQ(w->frameGeometry().topLeft(), QPoint(100, 60));
    w->unload();
  }
}

// The release that ends a drag on a slider never comes once the window has lost the pointer: the slider is
// released where the drag brought it, and a late release changes nothing.
TEST(WindowFrame, AHeldSliderIsReleasedWhenItsWindowLosesThePointer) {
  struct Row {
    const char* name;
    std::function<void(PlacedForm&, QWidget& other)> lose;
    std::function<void(PlacedForm&)> regain;
  };
  const Row rows[] = {
      {"minimised", [](PlacedForm& w, QWidget&) { w.showMinimized(); },
       [](PlacedForm& w) { w.showNormal(); }},
      {"hidden", [](PlacedForm& w, QWidget&) { w.hide(); }, [](PlacedForm& w) { w.show(); }},
      {"another window activated",
       [](PlacedForm&, QWidget& other) {
         other.show();
         other.activateWindow();
         ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
       },
       [](PlacedForm&) {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PlacedForm w;
    forms::setGeometry(w, {1500, 900, 4500, 3000});
    HeldSlider held(w);
    QWidget other;
    other.setGeometry(600, 600, 100, 100);
    ASSERT_NO_FATAL_FAILURE(held.hold(w));
    row.lose(w, other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !held.slider->isSliderDown(); }));
    EXPECT_EQ(held.released, 1);
    row.regain(w);
    QTest::mouseRelease(held.slider, Qt::LeftButton, {}, QPoint(150, 10));  // too late: nothing more happens
    EXPECT_EQ(held.released, 1);
    EXPECT_EQ(held.slider->value(), held.value) << "where the drag had brought it";
    w.unload();
  }
}

// What the program sets of a shown window in one go reaches the window manager in one request, with the size the
// window ends with, while what it reads back, and the resize handling, see each side as it sets it.
TEST(WindowFrame, AShownWindowSizedAgainInOneGoIsAskedForItOnce) {
  if (!bareXDisplay()) GTEST_SKIP() << "needs an X display without a window manager";
  // The frame's sides, in twips: a side length set is the whole window's.
  const QMargins f = PretendWindowManager::Frame;
  const double across = forms::toTwips(f.left() + f.right());
  const double down = forms::toTwips(f.top() + f.bottom());
  struct Row {
    const char* name;
    std::function<void(PlacedForm&)> set;
    // The inner sizes the resize handling sees, in turn, the last one the window's.
    std::vector<QSize> seen;
  };
  const Row rows[] = {
      {"a width, then a height",
       [&](PlacedForm& w) {
         forms::setWidth(w, 7500 + across);
         EXPECT_EQ(forms::width(w), 7500 + across);
         forms::setHeight(w, 4500 + down);
         EXPECT_EQ(forms::width(w), 7500 + across);
         EXPECT_EQ(forms::height(w), 4500 + down);
       },
       {{500, 200}, {500, 300}}},
      {"a height of the inner area, then a width",
       [&](PlacedForm& w) {
         forms::setClientHeight(w, 4500);
         EXPECT_EQ(forms::height(w), 4500 + down);
         forms::setWidth(w, 7500 + across);
         EXPECT_EQ(forms::height(w), 4500 + down);
         EXPECT_EQ(forms::width(w), 7500 + across);
       },
       {{300, 300}, {500, 300}}},
      {"a width, and the height its resize handling keeps to it",
       [&](PlacedForm& w) {
         w.onResize = [](PlacedForm& resized) {
           forms::setClientHeight(resized, forms::toTwips(resized.width()) * 3 / 4);
         };
         forms::setWidth(w, 6000 + across);
         w.onResize = nullptr;
         EXPECT_EQ(forms::width(w), 6000 + across);
       },
       {{400, 200}, {400, 300}}},
      {"a width, then a place",
       [&](PlacedForm& w) {
         forms::setWidth(w, 7500 + across);
         forms::setLeft(w, 2250);
         EXPECT_EQ(forms::width(w), 7500 + across);
       },
       {{500, 200}}},
  };
  class Resizes : public QObject {
   public:
    std::vector<QSize> seen;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Resize) seen.push_back(static_cast<QResizeEvent*>(e)->size());
      return false;
    }
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PretendWindowManager pretend;
    ASSERT_TRUE(pretend.running());
    PlacedForm w;
    forms::setClientSize(w, 4500, 3000);
    forms::setLeft(w, 1500);
    forms::setTop(w, 900);
    w.showModeless();
    ASSERT_TRUE(frameShown(w));
    QTest::qWait(100);
    pretend.forgetRequests();
    Resizes resizes;
    w.installEventFilter(&resizes);
    row.set(w);
    w.removeEventFilter(&resizes);
    EXPECT_EQ(resizes.seen, row.seen) << "the resize handling, at once";
    const QSize inner = row.seen.back();
    EXPECT_EQ(w.size(), inner) << "Qt's widget, at once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return wm::innerOnServer(w).size() == inner; }))
        << "on the X server: " << wm::rectText(wm::innerOnServer(w));
    QTest::qWait(200);  // a later request would have come by now
    const auto requests = pretend.requestsOf(wm::idOf(w));
    EXPECT_EQ(requests.size(), 1u);
    if (!requests.empty()) {
      EXPECT_EQ(requests.front().asked.size(), inner) << "the first request";
    }
    EXPECT_EQ(wm::innerOnServer(w).size(), inner) << "and it stays so";
    w.unload();
  }
}

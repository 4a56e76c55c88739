// Windows placed by the frame the window system draws around them: offscreen, and on an X display with a window
// manager (the same tests, run once more under openbox).

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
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
#include "WindowFrames.h"
#include "forms/Form.h"
#include "forms/MessageBox.h"
#include "forms/ModalDriver.h"
#include "forms/OwnerCentred.h"
#include "forms/Twips.h"

using testing_support::centredOn;
using testing_support::frameShown;

namespace {

// A window whose load handling may place it, as a window that sizes itself to what it loaded does.
class PlacedForm : public forms::Form {
 public:
  std::function<void(PlacedForm&)> onLoad;

 protected:
  void formLoad() override {
    if (onLoad) onLoad(*this);
  }
};

// The frame the window manager says a window has: as a window manager does when its theme changes.
void sayFrame(const QWidget& window, const QMargins& m) {
  const QString sides = QStringLiteral("%1,%2,%3,%4").arg(m.left()).arg(m.right()).arg(m.top()).arg(m.bottom());
  const int status = QProcess::execute("xprop", {"-id", QString::number(window.winId()), "-f", "_NET_FRAME_EXTENTS",
                                                 "32c", "-set", "_NET_FRAME_EXTENTS", sides});
  ASSERT_EQ(status, 0);
}

// Waits, running no event loop, until the X server says what holds of the window: so that what the window
// system reports meanwhile is read later in one go, as on a busy machine.
bool serverSays(const QWidget& window, const std::function<bool(xcb_connection_t*, xcb_window_t)>& holds) {
  xcb_connection_t* conn = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  for (int tries = 0; tries < 200; ++tries) {
    if (holds(conn, id)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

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

// The frame the window manager draws around the window, on the screen: the window it put the window in.
QRect drawnFrame(xcb_connection_t* conn, xcb_window_t id) {
  const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(conn, xcb_query_tree(conn, id), nullptr), &std::free);
  if (!tree || tree->parent == tree->root) return {};
  const Owned<xcb_get_geometry_reply_t> frame(
      xcb_get_geometry_reply(conn, xcb_get_geometry(conn, tree->parent), nullptr), &std::free);
  return frame ? QRect(frame->x, frame->y, frame->width, frame->height) : QRect();
}

}  // namespace

// The frame's corner lands where the twips put it, and the window appears in its final size: fitted to its
// frame before it is first exposed, also when its size was given, frame included, before the frame was known.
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
    for (int shown = 1; shown <= 2; ++shown) {
      SCOPED_TRACE(shown == 1 ? "first show" : "shown again");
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
      w.unload();
      ASSERT_TRUE(QTest::qWaitFor([&] { return !w.windowHandle()->isExposed(); })) << "closed, as a user would";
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

// A window manager may tell another frame once the window is shown (a theme changed, or it could not say
// before): the window is fitted to it again, unless it was moved or resized since it was placed.
TEST(WindowFrame, AFrameToldLaterFitsTheWindowAgainUnlessItWasMoved) {
  if (!testing_support::framedDisplay()) GTEST_SKIP() << "needs an X display with a window manager";
  PlacedForm inner;
  forms::setClientSize(inner, 4680, 3450);
  forms::setLeft(inner, 1500);
  forms::setTop(inner, 900);
  PlacedForm outer;
  forms::setGeometry(outer, {1500, 6000, 6000, 4500});
  PlacedForm moved;
  forms::setGeometry(moved, {9000, 900, 6000, 4500});
  for (PlacedForm* w : {&inner, &outer, &moved}) {
    w->showModeless();
    ASSERT_TRUE(frameShown(*w));
  }
  moved.move(moved.pos() + QPoint(30, 10));  // as the user drags it
  ASSERT_TRUE(QTest::qWaitFor([&] { return forms::stillWherePlaced(moved) == false; }));
  const QRect movedBefore = moved.geometry();
  const QMargins wider(5, 40, 5, 5);
  for (PlacedForm* w : {&inner, &outer, &moved}) sayFrame(*w, wider);
  for (PlacedForm* w : {&inner, &outer, &moved})
    ASSERT_TRUE(QTest::qWaitFor([&] { return forms::frameMargins(*w) == wider; }));
  ASSERT_TRUE(QTest::qWaitFor([&] { return inner.geometry().topLeft() == QPoint(105, 100); }));
  EXPECT_EQ(inner.size(), QSize(312, 230));
  ASSERT_TRUE(QTest::qWaitFor([&] { return outer.geometry() == QRect(105, 440, 390, 255); }));
  EXPECT_EQ(forms::geometry(outer).height, 4500);
  EXPECT_EQ(moved.geometry(), movedBefore) << "left where the user put it";
}

// Closed again before the program looked at what the window manager reported meanwhile (a busy machine, a quick
// user): the frame the window manager gave up as it let the window go is none the window has when it is shown
// again, which appears in its frame from the start.
TEST(WindowFrame, AWindowClosedBeforeItsFrameReportsWereReadAppearsInItsFrameWhenShownAgain) {
  if (!testing_support::framedDisplay()) GTEST_SKIP() << "needs an X display with a window manager";
  testing_support::FirstPaints paints;
  PlacedForm w;
  forms::setClientSize(w, 4680, 3450);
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
  EXPECT_TRUE(serverSays(w, [&](xcb_connection_t* conn, xcb_window_t id) {
    return drawnFrame(conn, id) == inner.marginsAdded(frame);
  })) << "the window manager draws the frame at the screen's corner";
  w.unload();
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

// The viewer window as it opens, as from the file manager, with and without a match: its frame at the screen's
// top-left corner, so that its title bar is on the screen, sized to the pitch with its frame counted, and in that
// size from the moment it appears; as it is maximised and restored, and redrawn; the statistics window beside it, also
// on two screens; on Qt's Wayland platform. The same tests run offscreen and on an X display under a window manager
// (openbox, and twm, which tells no frame), what needs two screens offscreen on two, and what needs Wayland under a
// compositor.

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <functional>

#include "PretendWindowManager.h"
#include "Screenshot.h"
#include "ViewerTestSupport.h"
#include "WindowFrames.h"
#include "WindowManagerActions.h"
#include "basFVMVMain.h"
#include "forms/FileDialog.h"
#include "forms/ModalDriver.h"
#include "forms/Twips.h"

using testing_support::bareXDisplay;
using testing_support::centredOn;
using testing_support::framedDisplay;
using testing_support::frameShown;
using testing_support::PretendWindowManager;
namespace wm = testing_support::wm;

namespace {

class ViewerWindow : public viewer_support::ViewerTest {
 protected:
  // Runs the step in the viewer window opened on the test match, as from the file manager.
  void withMatch(const std::function<void(MatchViewer&)>& step) {
    forms::ModalDriver driver;
    driver.when("MatchViewer", [&](QWidget& w) {
      step(static_cast<MatchViewer&>(w));
      w.close();
    });
    Main({match});
    EXPECT_EQ(driver.pending(), 0u) << "the step ran";
    EXPECT_EQ(driver.unexpected(), std::vector<std::string>{}) << "the driver closed no window";
  }
};

}  // namespace

TEST_F(ViewerWindow, OpensWithItsFrameAtTheScreensCornerWithAndWithoutAMatch) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    bool match;
  };
  const Row rows[] = {{"with a match", {match}, true}, {"without a match", {}, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    testing_support::FirstPaints paints;
    forms::ModalDriver driver;
    driver.when("MatchViewer", [&](QWidget& w) {
      auto& viewer = static_cast<MatchViewer&>(w);
      EXPECT_TRUE(frameShown(viewer));
      EXPECT_EQ(viewer.frameGeometry().topLeft(), QPoint(0, 0)) << "the title bar on the screen";
      EXPECT_EQ(viewer.frameGeometry().width(), viewer.screen()->geometry().width() / 2)
          << "the strategic view takes half the screen, frame included";
      const double inner = forms::toTwips(viewer.client().height());
      if (row.match) {
        const double pitch = (viewer.PitchLength + 10) / (viewer.PitchWidth + 10);
        EXPECT_NEAR(inner, forms::width(viewer) * pitch, 15) << "the pitch fills the inner area";
      } else {
        EXPECT_EQ(inner, 4440) << "as designed below the menu bar";
      }
      EXPECT_TRUE(QTest::qWaitFor([&] { return !paints.of(viewer).isNull(); }));
      EXPECT_EQ(paints.of(viewer), viewer.geometry()) << "it appeared as it is now";
      viewer.close();
    });
    Main(row.arguments);
    EXPECT_EQ(driver.pending(), 0u) << "the step ran";
    EXPECT_EQ(driver.unexpected(), std::vector<std::string>{}) << "the driver closed no window";
  }
}

// A window manager that tells no frame (twm) draws one all the same: the window is fitted to it once it is known.
TEST_F(ViewerWindow, WithAMatchItsFrameReachesTheScreensCornerWhateverTheWindowManagerTells) {
  withMatch([](MatchViewer& viewer) {
    const auto atTheCorner = [&] {
      const QRect frame = framedDisplay() ? wm::drawnFrame(viewer) : viewer.frameGeometry();
      return frame.topLeft() == QPoint(0, 0) && frame.width() == viewer.screen()->geometry().width() / 2;
    };
    EXPECT_TRUE(QTest::qWaitFor(atTheCorner, 5000)) << "the title bar on the screen";
    if (framedDisplay()) {
      EXPECT_FALSE(forms::frameMargins(viewer).isNull()) << "the frame is known";
    }
    EXPECT_EQ(forms::left(viewer), 0);
    EXPECT_EQ(forms::top(viewer), 0);
  });
}

// Where the window manager tells the frame only once the window is on the screen (twm), the viewer is fitted to it
// in one step: the pitch's height rule keeps the inner height the fit leaves, with no second resize after it.
TEST_F(ViewerWindow, WithAMatchItIsFittedToAFrameToldLateInOneStep) {
  class Sizes : public QObject {
   public:
    std::vector<QSize> shown;
    bool eventFilter(QObject* watched, QEvent* e) override {
      auto* w = qobject_cast<QWidget*>(watched);
      if (w && w->objectName() == "MatchViewer" && w->isVisible() && e->type() == QEvent::Resize)
        shown.push_back(static_cast<QResizeEvent*>(e)->size());
      return false;
    }
  } sizes;
  QCoreApplication::instance()->installEventFilter(&sizes);
  withMatch([&](MatchViewer& viewer) {
    ASSERT_TRUE(frameShown(viewer));
    QTest::qWait(100);
    EXPECT_LE(sizes.shown.size(), 1u) << "resized " << sizes.shown.size() << " times once shown";
  });
  QCoreApplication::instance()->removeEventFilter(&sizes);
}

TEST_F(ViewerWindow, MaximisedAndRestoredThreeTimesItKeepsItsSizeAndPlace) {
  if (!framedDisplay()) GTEST_SKIP() << "needs an X display with a window manager";
  withMatch([](MatchViewer& viewer) {
    ASSERT_TRUE(frameShown(viewer));
    const QRect inner = wm::innerOnServer(viewer);
    const QRect frame = wm::drawnFrame(viewer);
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      wm::maximise(viewer, true);
      ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.isMaximized() && viewer.width() > inner.width(); }));
      wm::maximise(viewer, false);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.isMaximized() && viewer.width() < inner.width() + 10; }));
      QTest::qWait(200);  // the frame of the normal state, and the redraw
      EXPECT_EQ(wm::innerOnServer(viewer), inner);
      EXPECT_EQ(wm::drawnFrame(viewer), frame);
      EXPECT_EQ(viewer.geometry(), inner);
    }
  });
}

// The strategic view's height rule runs at every resize, also as the window manager restores the window from a
// minimise, which openbox animates, the window elsewhere on the X server for a moment: the window comes back where
// the user moved it, every time.
TEST_F(ViewerWindow, MovedMinimisedAndRestoredItComesBackWhereTheUserLeftIt) {
  if (!framedDisplay()) GTEST_SKIP() << "needs an X display with a window manager";
  withMatch([](MatchViewer& viewer) {
    ASSERT_TRUE(frameShown(viewer));
    const QRect inner = wm::innerOnServer(viewer);
    for (int round = 1; round <= 3; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      const QRect moved = inner.translated(100 + 10 * round, 40);
      ASSERT_NO_FATAL_FAILURE(wm::moveResizeMinimiseRestore(viewer, moved));
      EXPECT_EQ(wm::innerOnServer(viewer), moved);
      EXPECT_EQ(viewer.geometry(), moved);
    }
  });
}

// The open dialog is placed as every dialog of the program: centred on the window whose command shows it, by the
// frames the window manager draws, and on the screen.
TEST_F(ViewerWindow, TheOpenDialogIsCentredOnTheViewerWithItsFrameOnTheScreen) {
  forms::QtFileDialog onScreen;
  forms::ScopedFileDialogService scope{onScreen};
  const auto frameOf = [](const QWidget& w) { return framedDisplay() ? wm::drawnFrame(w) : w.frameGeometry(); };
  forms::ModalDriver driver;
  MatchViewer* shown = nullptr;
  driver.when("MatchViewer", [&](QWidget& w) {
    shown = &static_cast<MatchViewer&>(w);
    ASSERT_TRUE(frameShown(w));
    shown->MenuLoadMatch->trigger();
    w.close();
  });
  driver.when("QFileDialog", [&](QWidget& d) {
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Match laden"));
    EXPECT_TRUE(frameShown(d));
    EXPECT_TRUE(centredOn(d, frameOf(*shown)));
    EXPECT_TRUE(d.screen()->availableGeometry().contains(frameOf(d))) << "its title bar on the screen";
    static_cast<QDialog&>(d).reject();
  });
  Main({match});
  EXPECT_EQ(driver.pending(), 0u) << "both windows were shown";
}

// The statistics window opens right beside the viewer where the screen has room for it, and overlaps the viewer
// where it has not (at the screen's right edge, or on a small screen), with its frame and close button on the
// screen; opened again, it is the same size.
TEST_F(ViewerWindow, TheStatisticsOpenBesideItOnTheScreenInTheSameSizeEachTime) {
  const auto frameOf = [](const QWidget& w) { return framedDisplay() ? wm::drawnFrame(w) : w.frameGeometry(); };
  for (const bool atTheRightEdge : {false, true}) {
    SCOPED_TRACE(atTheRightEdge ? "the viewer moved to the screen's right edge" : "the viewer where it opens");
    std::vector<QSize> sizes;
    MatchViewer* shown = nullptr;
    forms::ModalDriver driver;
    driver.when("MatchViewer", [&](QWidget& w) {
      shown = &static_cast<MatchViewer&>(w);
      ASSERT_TRUE(frameShown(w));
      const QRect screen = w.screen()->availableGeometry();
      if (atTheRightEdge) {
        const QRect moved = w.geometry().translated(screen.right() - frameOf(w).right(), 40);
        if (framedDisplay())
          wm::moveResize(w, moved);
        else
          w.windowHandle()->setPosition(moved.topLeft());
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.geometry() == moved; }));
      }
      for (int opening = 0; opening < 2; ++opening) shown->MenuViewStats->trigger();
      w.close();
    });
    const auto besideTheViewer = [&](QWidget& stats) {
      EXPECT_TRUE(frameShown(stats));
      const QRect screen = stats.screen()->availableGeometry();
      const QRect frame = frameOf(stats);
      const QRect viewer = frameOf(*shown);
      EXPECT_TRUE(screen.contains(frame)) << "its frame on the screen";
      EXPECT_EQ(frame.top(), viewer.top());
      EXPECT_EQ(frame.left(), std::min(viewer.right() + 1, screen.right() + 1 - frame.width()));
      sizes.push_back(frame.size());
      stats.close();
    };
    driver.when("MatchStats", besideTheViewer);
    driver.when("MatchStats", besideTheViewer);
    Main({match});
    EXPECT_EQ(driver.pending(), 0u) << "both windows were shown";
    ASSERT_EQ(sizes.size(), 2u);
    EXPECT_EQ(sizes[1], sizes[0]) << "the same size at every opening";
  }
}

// On two screens side by side, the statistics window opens beside the viewer on the screen that holds the place
// beside it, also where the viewer is on the other screen or across the border, and overlaps the viewer on the
// viewer's screen where the place beside it lies off every screen.
TEST_F(ViewerWindow, OnTwoScreensTheStatisticsOpenBesideItOnTheScreenOfThatPlace) {
  const QList<QScreen*> screens = testing_support::screensLeftToRight();
  if (screens.size() < 2) GTEST_SKIP() << "needs two screens side by side";
  const QRect left = screens[0]->availableGeometry();
  const QRect right = screens[1]->availableGeometry();
  const int top = std::max(left.top(), right.top());  // on both screens
  struct Row {
    const char* name;
    // Where the viewer's frame goes, given its size.
    std::function<QPoint(const QSize&)> viewerAt;
  };
  const Row rows[] = {
      {"on the left screen", [&](const QSize&) { return left.topLeft() + QPoint(100, 40); }},
      {"on the right screen", [&](const QSize&) { return right.topLeft() + QPoint(100, 60); }},
      {"on the left screen, the place beside it across the border",
       [&](const QSize& s) { return QPoint(left.right() + 1 - s.width() - 150, top + 40); }},
      {"across the border, mostly on the right",
       [&](const QSize& s) { return QPoint(right.left() - s.width() / 4, top + 20); }},
      {"at the left screen's right edge", [&](const QSize& s) { return QPoint(left.right() + 1 - s.width(), top + 30); }},
      {"at the right screen's right edge", [&](const QSize& s) { return QPoint(right.right() + 1 - s.width(), top + 50); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QRect viewerFrame;
    forms::ModalDriver driver;
    driver.when("MatchViewer", [&](QWidget& w) {
      ASSERT_TRUE(frameShown(w));
      const QRect moved = w.geometry().translated(row.viewerAt(w.frameGeometry().size()) - w.frameGeometry().topLeft());
      w.windowHandle()->setPosition(moved.topLeft());
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.geometry() == moved; }));
      viewerFrame = w.frameGeometry();
      static_cast<MatchViewer&>(w).MenuViewStats->trigger();
      w.close();
    });
    driver.when("MatchStats", [&](QWidget& stats) {
      EXPECT_TRUE(frameShown(stats));
      const QRect frame = stats.frameGeometry();
      EXPECT_EQ(frame, testing_support::keptOnScreen(QRect(viewerFrame.topRight() + QPoint(1, 0), frame.size())))
          << "beside the viewer, on the screen of that place: " << wm::rectText(frame);
      stats.close();
    });
    Main({match});
    EXPECT_EQ(driver.pending(), 0u) << "both windows were shown";
  }
}

namespace {

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }
constexpr const char* kNeedsWayland =
    "needs Qt's Wayland platform under a compositor (the ctests ViewerWindow.OnWayland* run it under weston where it "
    "is installed)";

}  // namespace

// On Qt's Wayland platform, where Qt draws the frame itself (as under GNOME's mutter) and makes it only as it shows the
// window, the viewer is fitted to that frame before it appears: half the screen wide, frame included.
TEST_F(ViewerWindow, OnWaylandItIsFittedToTheFrameQtDrawsBeforeItAppears) {
  if (!onWayland()) GTEST_SKIP() << kNeedsWayland;
  testing_support::FirstPaints paints;
  MatchViewer viewer;
  viewer.SetRecordingFile(match);
  viewer.showModeless();
  viewer.GameTick.enabled(false);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  EXPECT_TRUE(QTest::qWaitFor([&] { return !paints.of(viewer).isNull(); }));
  EXPECT_EQ(viewer.frameGeometry().width(), viewer.screen()->geometry().width() / 2)
      << "the strategic view takes half the screen, frame included";
  EXPECT_EQ(paints.of(viewer), viewer.geometry()) << "it appeared as it is now";
  viewer.unload();
}

// The pseudo-3-D window is as tall as its drawing on Qt's Wayland platform: the whole window, frame included, where Qt
// draws the frame; where the compositor draws one that Qt does not tell (kwin, sway), the picture alone below the menu
// bar, with no band of the frame's height in it.
TEST_F(ViewerWindow, OnWaylandThePseudo3DWindowIsAsTallAsItsDrawing) {
  if (!onWayland()) GTEST_SKIP() << kNeedsWayland;
  MatchViewer viewer;
  viewer.SetRecordingFile(match);
  viewer.showModeless();
  viewer.GameTick.enabled(false);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&viewer));
  viewer.MenuViewPseudo3D->trigger();
  QTest::qWait(100);  // what the compositor makes of the size
  const bool qtsFrame = !forms::frameMargins(viewer).isNull();
  const double depth = viewer.PitchWidth * std::sin(viewer.ViewAngle);
  const double pixelsPerMetre = viewer.DrawScale / forms::TwipsPerPixel;
  if (qtsFrame)
    EXPECT_NEAR(viewer.frameGeometry().height(), (depth + 20) * pixelsPerMetre, 1) << "frame included";
  else
    EXPECT_NEAR(viewer.client().height(), (depth + 10) * pixelsPerMetre, 1) << "the pitch and its margins alone";
  testing_support::screenshot(viewer, qtsFrame ? "viewer-wayland-qt-frame-pseudo3d" : "viewer-wayland-pseudo3d");
  viewer.unload();
}

// The strategic view makes the window's height follow its width at every redraw: a redraw of the window as it is
// leaves it as it is.
TEST_F(ViewerWindow, RedrawnAsItIsItKeepsItsSize) {
  withMatch([](MatchViewer& viewer) {
    ASSERT_TRUE(frameShown(viewer));
    const QSize size = viewer.size();
    for (int redraw = 1; redraw <= 3; ++redraw) {
      SCOPED_TRACE("redraw " + std::to_string(redraw));
      QResizeEvent again(viewer.size(), viewer.size());
      QCoreApplication::sendEvent(&viewer, &again);
      EXPECT_EQ(viewer.size(), size);
    }
  });
}

namespace {

// The pseudo-3-D view's height, frame included, as its drawing sets it.
int pseudo3DHeight(const MatchViewer& viewer) {
  return forms::toPixels((viewer.PitchWidth * std::sin(viewer.ViewAngle) + 20) * viewer.DrawScale);
}

// The window's frame, as the window manager draws it, is as tall as the screen's free area, from its top.
// In the device's pixels, as the window manager draws the frame.
// At a fractional scale Qt asks the window manager to size a window in steps of its pixel's length on the device,
// rounded: a window as tall as it can be may be short of the screen by less than a step.
int sizeStep(const QWidget& w) { return std::max(1, qRound(w.windowHandle()->devicePixelRatio())); }

bool fillsTheScreensHeight(const QWidget& w) {
  const QRect screen = w.screen()->availableGeometry();
  const qreal ratio = w.windowHandle()->devicePixelRatio();
  return QTest::qWaitFor([&] {
    const QRect frame = wm::drawnFrame(w);
    const int short_ = qRound(screen.height() * ratio) - frame.height();
    return frame.top() == qRound(screen.top() * ratio) && short_ >= 0 && short_ < sizeStep(w);
  });
}

}  // namespace

// On the common screens the strategic view needs more height than the screen has. kwin answers a window whose frame
// is taller than the screen, by a frame the program could not know before the window appeared, with a maximise along
// that side: the viewer is taken out of it, fitted to its real frame, and every view switch sizes it; a maximise and a
// restore by the user change none of that.
TEST_F(ViewerWindow, AsTallAsTheScreenItStaysTheProgramsToSizeUnderAWindowManagerThatMaximisesWhatDoesNotFit) {
  if (!bareXDisplay()) GTEST_SKIP() << "needs an X display without a window manager";
  PretendWindowManager pretend(PretendWindowManager::Placing::Later, {0, 41, 0, 0}, true);
  ASSERT_TRUE(pretend.running());
  withMatch([](MatchViewer& viewer) {
    ASSERT_TRUE(frameShown(viewer));
    ASSERT_TRUE(fillsTheScreensHeight(viewer)) << "the strategic view as tall as the screen";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !wm::maximisedAlongASide(viewer); })) << "in its normal state";
    EXPECT_EQ(wm::drawnFrame(viewer).topLeft(), QPoint(0, 0));
    const auto pseudo3D = [&](const char* after) {
      SCOPED_TRACE(after);
      viewer.MenuViewPseudo3D->trigger();
      EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(wm::drawnFrame(viewer).height() - pseudo3DHeight(viewer)) <= 1; }))
          << "as tall as its drawing, frame included: " << wm::drawnFrame(viewer).height() << " for "
          << pseudo3DHeight(viewer) << " inner " << wm::innerOnServer(viewer).height() << " qt " << viewer.height();
      viewer.MenuViewStrategic->trigger();
      EXPECT_TRUE(fillsTheScreensHeight(viewer)) << "the strategic view as tall as the screen again";
      EXPECT_FALSE(wm::maximisedAlongASide(viewer));
    };
    pseudo3D("after the start");
    wm::maximise(viewer, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.isMaximized(); }));
    wm::maximise(viewer, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.isMaximized() && !wm::maximisedAlongASide(viewer); }));
    pseudo3D("after the user's maximise and restore");
  });
}

// kwin ends the maximise it made of a window too tall by a frame the program could not know yet by giving the window
// two thirds of the screen's height a moment later, a size of its own: the viewer is sized again once kwin is done, in
// every start (each with a title bar taller than the one guessed from the start before).
TEST_F(ViewerWindow, AsTallAsTheScreenInEveryStartAfterTheWindowManagerEndedItsOwnMaximise) {
  if (!bareXDisplay()) GTEST_SKIP() << "needs an X display without a window manager";
  for (int start = 1; start <= 20; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    PretendWindowManager pretend(PretendWindowManager::Placing::Later, {0, 20 + start, 0, 0}, true);
    ASSERT_TRUE(pretend.running());
    withMatch([](MatchViewer& viewer) {
      ASSERT_TRUE(frameShown(viewer));
      QTest::qWait(3 * PretendWindowManager::RestoreMs);  // the window manager's own size has come, if any
      EXPECT_TRUE(fillsTheScreensHeight(viewer)) << "as tall as the screen, its frame at " << wm::rectText(wm::drawnFrame(viewer));
      EXPECT_EQ(wm::drawnFrame(viewer).topLeft(), QPoint(0, 0));
      EXPECT_FALSE(wm::maximisedAlongASide(viewer));
    });
  }
}

// fluxbox on a busy machine frames the viewer, which its frame makes too tall for a small screen, moved up with its
// title bar off the screen, tells its frame only once the window is shown, and carries out the program's moves late:
// meanwhile Qt has the place from before them. The program puts the frame at the screen's corner all the same, in
// every start (each with a frame of another theme, every other one taller than the one before, so that the window is
// placed by a frame it could only guess, too short).
TEST_F(ViewerWindow, InEveryStartUnderABusyWindowManagerItsFrameIsWhollyOnTheScreen) {
  if (!bareXDisplay()) GTEST_SKIP() << "needs an X display without a window manager";
  for (int start = 1; start <= 20; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    const int titleBar = (start % 2 ? 16 : 36) + start / 2;
    PretendWindowManager pretend(PretendWindowManager::Placing::WhileBusy, {1, titleBar, 1, 1 + start % 3});
    ASSERT_TRUE(pretend.running());
    withMatch([](MatchViewer& viewer) {
      ASSERT_TRUE(frameShown(viewer));
      QTest::qWait(2 * PretendWindowManager::BusyMs);  // what it was asked last is carried out
      const QRect screen = viewer.screen()->availableGeometry();
      EXPECT_TRUE(QTest::qWaitFor([&] { return wm::drawnFrame(viewer).topLeft() == QPoint(0, 0); }))
          << "its frame at the screen's corner, not at " << wm::drawnFrame(viewer).x() << ","
          << wm::drawnFrame(viewer).y();
      EXPECT_TRUE(screen.contains(wm::drawnFrame(viewer))) << "wholly on the screen";
    });
  }
}

// The statistics window opens beside the viewer where the viewer is when the user asks for it, also right after the
// viewer was moved, before the program has read what the window manager told of the move.
TEST_F(ViewerWindow, TheStatisticsOpenBesideItRightAfterItWasMoved) {
  const auto frameOf = [](const QWidget& w) { return framedDisplay() ? wm::drawnFrame(w) : w.frameGeometry(); };
  MatchViewer* shown = nullptr;
  QRect moved;
  forms::ModalDriver driver;
  driver.when("MatchViewer", [&](QWidget& w) {
    shown = &static_cast<MatchViewer&>(w);
    ASSERT_TRUE(frameShown(w));
    moved = w.geometry().translated(0, 120);
    if (framedDisplay()) {
      wm::moveResize(w, moved);
      ASSERT_TRUE(wm::serverSays(w, [&](xcb_connection_t* conn, xcb_window_t id) {
        return wm::innerOnServer(conn, id) == moved;
      }));
    } else {
      w.windowHandle()->setPosition(moved.topLeft());
      ASSERT_TRUE(QTest::qWaitFor([&] { return w.geometry() == moved; }));
    }
    shown->MenuViewStats->trigger();
    w.close();
  });
  driver.when("MatchStats", [&](QWidget& stats) {
    EXPECT_TRUE(frameShown(stats));
    const QRect viewer = frameOf(*shown);
    const QRect frame = frameOf(stats);
    const QRect screen = stats.screen()->availableGeometry();
    EXPECT_EQ(frame.top(), viewer.top()) << "at the viewer's top, " << viewer.top() - moved.top() << " above its inner area";
    EXPECT_EQ(frame.left(), std::min(viewer.right() + 1, screen.right() + 1 - frame.width())) << "beside it";
    stats.close();
  });
  Main({match});
  EXPECT_EQ(driver.pending(), 0u) << "both windows were shown";
}

// At a desktop's scale of 125 % the X server and the window manager count the device's pixels, which Qt's logical
// ones cannot always name: the viewer's frame has its corner at the screen's corner all the same, the statistics
// window's frame its top at the viewer's, and the pseudo-3-D window, frame included, is as tall as its drawing. Each
// frame in a process of its own, as a desktop has one.
namespace {

void atADesktopScale(const std::string& match, const QMargins& frame) {
  PretendWindowManager pretend(PretendWindowManager::Placing::Later, frame, true);
  ASSERT_TRUE(pretend.running());
  MatchViewer* shown = nullptr;
  forms::ModalDriver driver;
  const auto views = [&](MatchViewer& w) {
    ASSERT_TRUE(frameShown(w));
    const qreal ratio = w.windowHandle()->devicePixelRatio();
    ASSERT_EQ(ratio, 1.25);
    QTest::qWait(3 * PretendWindowManager::RestoreMs);  // the window manager's own size after its maximise has come
    EXPECT_TRUE(QTest::qWaitFor([&] { return wm::drawnFrame(w).topLeft() == QPoint(0, 0); }))
        << "its frame at the screen's corner, not at " << wm::drawnFrame(w).x() << "," << wm::drawnFrame(w).y();
    w.MenuViewPseudo3D->trigger();
    const double drawing =
        (w.PitchWidth * std::sin(w.ViewAngle) + 20) * w.DrawScale / forms::TwipsPerPixel * ratio;
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::abs(wm::drawnFrame(w).height() - drawing) <= 1; }))
        << wm::drawnFrame(w).height() << " device pixels high for a drawing of " << drawing;
    EXPECT_EQ(wm::drawnFrame(w).topLeft(), QPoint(0, 0)) << "it stays at the corner";
    w.MenuViewStrategic->trigger();
    EXPECT_TRUE(fillsTheScreensHeight(w)) << "the strategic view's frame at " << wm::rectText(wm::drawnFrame(w));
    w.MenuViewStats->trigger();
  };
  // Closed whatever the views showed, so that a failure ends the test.
  driver.when("MatchViewer", [&](QWidget& w) {
    shown = &static_cast<MatchViewer&>(w);
    views(*shown);
    w.close();
  });
  driver.when("MatchStats", [&](QWidget& stats) {
    EXPECT_TRUE(frameShown(stats));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wm::drawnFrame(stats).top() == wm::drawnFrame(*shown).top(); }))
        << "at the viewer's top: " << wm::drawnFrame(stats).top() << " for " << wm::drawnFrame(*shown).top();
    EXPECT_EQ(wm::drawnFrame(stats).left(), wm::drawnFrame(*shown).right() + 1) << "right beside it";
    stats.close();
  });
  Main({match});
  EXPECT_EQ(driver.pending(), 0u) << "both windows were shown";
}

}  // namespace

TEST_F(ViewerWindow, AtADesktopScaleUnderATitleBarItsFrameIsAtTheScreensCornerAndItsViewsAsTallAsTheirDrawing) {
  if (!bareXDisplay()) GTEST_SKIP() << "needs an X display without a window manager";
  atADesktopScale(match, {0, 37, 0, 0});
}

TEST_F(ViewerWindow, AtADesktopScaleUnderAFrameWithBordersItsFrameIsAtTheScreensCornerAndItsViewsAsTallAsTheirDrawing) {
  if (!bareXDisplay()) GTEST_SKIP() << "needs an X display without a window manager";
  atADesktopScale(match, {1, 22, 1, 5});
}

// At a desktop's scale the frame's borders are fractions of Qt's pixels: the statistics window's frame starts at the
// X server's pixel after the viewer's frame, with no gap, under a frame with borders as openbox draws it.
TEST_F(ViewerWindow, AtADesktopScaleTheStatisticsOpenRightBesideTheViewer) {
  if (!bareXDisplay()) GTEST_SKIP() << "needs an X display without a window manager";
  PretendWindowManager pretend(PretendWindowManager::Placing::Later, {1, 22, 1, 5}, true);
  ASSERT_TRUE(pretend.running());
  MatchViewer* shown = nullptr;
  forms::ModalDriver driver;
  driver.when("MatchViewer", [&](QWidget& w) {
    shown = &static_cast<MatchViewer&>(w);
    EXPECT_TRUE(frameShown(w));
    QTest::qWait(3 * PretendWindowManager::RestoreMs);
    shown->MenuViewPseudo3D->trigger();
    shown->MenuViewStats->trigger();
    w.close();
  });
  driver.when("MatchStats", [&](QWidget& stats) {
    EXPECT_TRUE(frameShown(stats));
    const QRect viewer = wm::drawnFrame(*shown);
    EXPECT_TRUE(QTest::qWaitFor([&] { return wm::drawnFrame(stats).left() == viewer.right() + 1; }))
        << wm::rectText(wm::drawnFrame(stats)) << " beside " << wm::rectText(viewer);
    stats.close();
  });
  Main({match});
  EXPECT_EQ(driver.pending(), 0u) << "both windows were shown";
}

// After the user has moved the window, its place is the user's: a view switch sets only its width and height, and
// moves it only as far as its frame would leave the screen's free area, whatever the window manager told of the place
// the program gave it before; the statistics window opens beside it there. Under a frame of a title bar alone, as
// kwin draws it (and a maximise of what does not fit), and one with borders, as openbox draws it.
TEST_F(ViewerWindow, AfterAMoveByTheUserAViewSwitchKeepsItsPlaceAndTheStatisticsOpenBesideIt) {
  if (!bareXDisplay()) GTEST_SKIP() << "needs an X display without a window manager";
  struct Row {
    const char* name;
    QMargins frame;
  };
  const Row rows[] = {{"a title bar alone", {0, 41, 0, 0}}, {"a title bar and borders", {1, 22, 1, 5}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PretendWindowManager pretend(PretendWindowManager::Placing::Later, row.frame, true);
    ASSERT_TRUE(pretend.running());
    MatchViewer* shown = nullptr;
    forms::ModalDriver driver;
    driver.when("MatchViewer", [&](QWidget& w) {
      shown = &static_cast<MatchViewer&>(w);
      ASSERT_TRUE(frameShown(w));
      const qreal ratio = w.windowHandle()->devicePixelRatio();
      // The pseudo-3-D window's frame is as tall as its drawing, in the X server's pixels.
      const auto asTallAsItsDrawing = [&] {
        const double drawing =
            (shown->PitchWidth * std::sin(shown->ViewAngle) + 20) * shown->DrawScale / forms::TwipsPerPixel * ratio;
        return QTest::qWaitFor([&] { return std::abs(wm::drawnFrame(w).height() - drawing) <= sizeStep(w); });
      };
      QTest::qWait(3 * PretendWindowManager::RestoreMs);
      shown->MenuViewPseudo3D->trigger();
      EXPECT_TRUE(asTallAsItsDrawing());
      // Dragged by its title bar so that its frame is at 500,300 (the X server's pixels).
      const QPoint frameAt(500, 300);
      const QRect inner = wm::innerOnServer(w);
      wm::moveResize(w, QRect(frameAt + (inner.topLeft() - wm::drawnFrame(w).topLeft()), inner.size()));
      ASSERT_TRUE(QTest::qWaitFor([&] { return wm::drawnFrame(w).topLeft() == frameAt; }))
          << "moved: " << wm::rectText(wm::drawnFrame(w));
      QTest::qWait(50);
      shown->MenuViewStrategic->trigger();
      EXPECT_TRUE(fillsTheScreensHeight(w)) << "as tall as the screen: " << wm::rectText(wm::drawnFrame(w));
      EXPECT_EQ(wm::drawnFrame(w).left(), frameAt.x()) << "where the user put it, moved up only";
      QTest::qWait(3 * PretendWindowManager::RestoreMs);
      EXPECT_EQ(wm::drawnFrame(w).left(), frameAt.x()) << "and it stays there";
      shown->MenuViewPseudo3D->trigger();
      EXPECT_TRUE(asTallAsItsDrawing());
      EXPECT_EQ(wm::drawnFrame(w).topLeft(), QPoint(frameAt.x(), 0)) << "the pseudo-3-D window where it was";
      shown->MenuViewStats->trigger();
      w.close();
    });
    driver.when("MatchStats", [&](QWidget& stats) {
      EXPECT_TRUE(frameShown(stats));
      const QRect viewer = wm::drawnFrame(*shown);
      const qreal ratio = stats.windowHandle()->devicePixelRatio();
      const QRect screen = stats.screen()->geometry();
      const int right = qRound((screen.right() + 1) * ratio);
      EXPECT_TRUE(QTest::qWaitFor([&] { return wm::drawnFrame(stats).top() == viewer.top(); }))
          << "at the viewer's top: " << wm::rectText(wm::drawnFrame(stats)) << " beside " << wm::rectText(viewer);
      EXPECT_EQ(wm::drawnFrame(stats).left(), std::min(viewer.right() + 1, right - wm::drawnFrame(stats).width()))
          << "right beside it, or moved onto the screen";
      stats.close();
    });
    Main({match});
    EXPECT_EQ(driver.pending(), 0u) << "both windows were shown";
  }
}

// A view switch changes the window's width and height in one request to the window manager, which names the size the
// window ends with: the window never has the new width at the old height for a moment. At the scale the process runs
// at (Qt's own, and a desktop's 150 %).
TEST_F(ViewerWindow, OneRequestPerViewSwitchWithTheSizeItEndsWith) {
  if (!bareXDisplay()) GTEST_SKIP() << "needs an X display without a window manager";
  PretendWindowManager pretend(PretendWindowManager::Placing::Later, {1, 22, 1, 5});
  ASSERT_TRUE(pretend.running());
  withMatch([&](MatchViewer& viewer) {
    ASSERT_TRUE(frameShown(viewer));
    const xcb_window_t id = wm::idOf(viewer);
    // What the window manager's placing and the program's answers to it asked for has all come.
    std::size_t seen = pretend.requestsOf(id).size();
    ASSERT_TRUE(QTest::qWaitFor([&] {
      const std::size_t before = seen;
      QTest::qWait(300);
      seen = pretend.requestsOf(id).size();
      return seen == before;
    }));
    struct Row {
      const char* name;
      forms::MenuItem* entry;
    };
    const Row rows[] = {{"to the pseudo-3-D view", viewer.MenuViewPseudo3D.get()},
                        {"to the strategic view", viewer.MenuViewStrategic.get()},
                        {"to the pseudo-3-D view again", viewer.MenuViewPseudo3D.get()},
                        {"to the strategic view again", viewer.MenuViewStrategic.get()}};
    for (const Row& row : rows) {
      SCOPED_TRACE(row.name);
      pretend.forgetRequests();
      const QRect before = wm::innerOnServer(viewer);
      row.entry->trigger();
      ASSERT_TRUE(QTest::qWaitFor([&] { return wm::innerOnServer(viewer).size() != before.size(); }))
          << "resized from " << wm::rectText(before);
      QTest::qWait(300);  // a later request would have come by now
      const auto requests = pretend.requestsOf(id);
      std::string asked;
      for (const auto& r : requests) {
        const bool place = r.mask & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y);
        const bool size = r.mask & (XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT);
        asked += place && size ? " " + wm::rectText(r.asked)
                 : place       ? " to " + std::to_string(r.asked.x()) + "," + std::to_string(r.asked.y())
                 : size ? " " + std::to_string(r.asked.width()) + "x" + std::to_string(r.asked.height())
                        : " nothing";
      }
      EXPECT_EQ(requests.size(), 1u) << "asked for" << asked;
      if (!requests.empty()) {
        // Less what the window manager's steps take off it.
        const QSize off = requests.front().asked.size() - wm::innerOnServer(viewer).size();
        EXPECT_TRUE(off.width() >= 0 && off.height() >= 0 && off.width() < sizeStep(viewer) &&
                    off.height() < sizeStep(viewer))
            << "asked for" << asked << ", has " << wm::rectText(wm::innerOnServer(viewer));
      }
    }
  });
}

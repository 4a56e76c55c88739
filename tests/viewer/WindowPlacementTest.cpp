// The viewer window as it opens, as from the file manager, with and without a match: its frame at the screen's
// top-left corner, so that its title bar is on the screen, sized to the pitch with its frame counted, and in that
// size from the moment it appears. The same tests run offscreen and on an X display under a window manager.

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>

#include "ViewerTestSupport.h"
#include "WindowFrames.h"
#include "basFVMVMain.h"
#include "forms/ModalDriver.h"
#include "forms/Twips.h"

using testing_support::frameShown;

namespace {

class ViewerWindow : public viewer_support::ViewerTest {};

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
    EXPECT_EQ(driver.pending(), 0u) << "the window was shown";
  }
}

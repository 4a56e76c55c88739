/*
 * Loads the generated demo match into the viewer and compares the window with the data it came
 * from: navigation points, slider range, title and single pixels of the pitch in both views. The
 * match is generated and written once for the suite, while each test gets its own viewer with
 * scripted boxes, dialogs and sound. The drawing checks turn pitch coordinates into window pixels
 * with onShot and probe a screenshot there, so they follow the viewer's current scale and angle.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "MatchGenerator.h"
#include "Presentation.h"
#include "Screenshot.h"
#include "ViewerTestSupport.h"
#include "forms/Twips.h"

using viewer_support::navigationPoints;

namespace {

// The demo match of ./run.sh, generated once for all tests of this file.
class DemoMatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing_support::TempDir;
    // Ownership passes to the static pointer, which TearDownTestSuite deletes.
    demo_ = matchgen::generateMatch(matchgen::Options{}).release();
    matchgen::writeMatch(*demo_, folder_->file("Demo.fvr"));
  }
  static void TearDownTestSuite() {
    delete demo_;
    delete folder_;
  }
  // The navigation points the generated events call for: "Start of match", then one per goal.
  static std::vector<std::string> expectedPoints(const ClassMatchRecording& rec) {
    std::vector<std::string> out{"Start of match|1"};
    // Skips the first event, which is listed as "Start of match", and the last, which ends the
    // match. A goal at event k leads to scene k - 1, the scene in which it fell: a goal at event 3
    // ends in "|2".
    for (int k = 2; k <= rec.Events().count() - 1; ++k)
      if (rec.Events().item(k)->EventType() == MatchEventType::Goal)
        out.push_back(rec.Events().item(k)->EventText() + "|" + std::to_string(k - 1));
    return out;
  }

  DemoMatch() { QCoreApplication::setApplicationName("FVMV"); }
  ~DemoMatch() override { viewer.unload(); }

  static testing_support::TempDir* folder_;
  static matchgen::GeneratedMatch* demo_;
  // The scripts and their scopes come before viewer on purpose: they are in place when the window
  // is built and, since members are destroyed in reverse order, outlive it.
  forms::ScriptedMessageBox boxes;
  forms::ScopedMessageBoxService boxScope{boxes};
  forms::ScriptedFileDialog dialogs;
  forms::ScopedFileDialogService dialogScope{dialogs};
  forms::RecordingSound quiet;
  forms::ScopedSoundService quietScope{quiet};
  MatchViewer viewer;
};

testing_support::TempDir* DemoMatch::folder_ = nullptr;
matchgen::GeneratedMatch* DemoMatch::demo_ = nullptr;

}  // namespace

TEST_F(DemoMatch, LoadingGivesOneNavigationPointPerGoalAndAReloadReplacesThem) {
  viewer.SetRecordingFile(folder_->file("Demo.fvr"));
  QElapsedTimer clock;
  clock.start();
  viewer.showModeless();
  std::cout << "loading the demo match took " << clock.elapsed() << " ms\n";
  // A box here means the load failed; its text then goes into the failure message.
  ASSERT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
  const std::vector<std::string> points = expectedPoints(demo_->recording);
  ASSERT_GE(points.size(), 2u) << "the demo match has goals";
  EXPECT_EQ(navigationPoints(viewer), points);
  const auto& scenes = demo_->recording.Scenes();
  EXPECT_EQ(viewer.MatchSlider->minimum(), scenes.item(1)->MinAbsTickNo());
  EXPECT_EQ(viewer.MatchSlider->maximum(), scenes.item(scenes.count())->MaxAbsTickNo());
  EXPECT_EQ(viewer.FormMatchLog->Entries().count(), demo_->log.Entries().count());

  // A shorter match with options of its own, so that its navigation points differ from the demo's.
  // The last check relies on that difference: equal lists couldn't show that the old points were
  // replaced.
  const auto other = matchgen::generateMatch(matchgen::Options{12, 10, 7});
  matchgen::writeMatch(*other, folder_->file("Kurz.fvr"));
  dialogs.queuePath(folder_->file("Kurz.fvr"));
  viewer.MenuLoadMatch->trigger();
  EXPECT_EQ(navigationPoints(viewer), expectedPoints(other->recording));
  EXPECT_NE(navigationPoints(viewer), points);
}

TEST_F(DemoMatch, TheWindowAfterLoadingTheDemoMatch) {
  viewer.SetRecordingFile(folder_->file("Demo.fvr"));
  viewer.showModeless();
  const QImage shot = testing_support::screenshot(viewer, "viewer-demo-loaded");
  EXPECT_EQ(viewer.windowTitle().toStdString(),
            demo_->match.Squad(0).TeamName() + " - " + demo_->match.Squad(1).TeamName() + "  0:0");
  // The middle of the window lies on the pitch and must be close to the grass colour.
  EXPECT_TRUE(
      testing_support::near(testing_support::probe(shot, viewer.width() / 2, viewer.height() / 2), QColor(0, 128, 0)));
  EXPECT_FALSE(viewer.LoadingLabel->isVisible());
  EXPECT_FALSE(viewer.ProgressBar->isVisible());
}

namespace {

// Where a pitch point lies in the picture of the window (the drawing sits below the menu bar).
QPoint onShot(const MatchViewer& v, double x, double y) {
  return v.client().mapTo(&v, QPoint(int(std::lround(v.frame().pixelX(x))), int(std::lround(v.frame().pixelY(y)))));
}

// A line of one or two pixels lies within a pixel of where its coordinates round to.
bool whiteAt(const QImage& shot, QPoint p) {
  // Searches the 3 by 3 pixels around p and accepts the first bright one.
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      if (testing_support::probe(shot, p.x() + dx, p.y() + dy).lightness() > 200) return true;
  return false;
}

}  // namespace

TEST_F(DemoMatch, BothViewsInMidMatch) {
  viewer.SetRecordingFile(folder_->file("Demo.fvr"));
  viewer.showModeless();
  viewer.FormRecording->FindTickScene(27000 + 600);    // ten minutes into the second half
  forms::setWidth(viewer, forms::width(viewer) - 15);  // a redraw at the new place
  const double W = viewer.PitchWidth;
  const double L = viewer.PitchLength;
  QImage shot = testing_support::screenshot(viewer, "viewer-demo-strategic");
  // In this view x runs across the pitch and y along it, so the halfway line is at y = L / 2 and a
  // touchline at x = 0.
  EXPECT_TRUE(whiteAt(shot, onShot(viewer, W / 4, L / 2))) << "the halfway line";
  EXPECT_TRUE(whiteAt(shot, onShot(viewer, 0, L / 4))) << "a touchline";
  EXPECT_TRUE(testing_support::near(
      testing_support::probe(shot, onShot(viewer, W / 4, L / 4).x(), onShot(viewer, W / 4, L / 4).y()),
      QColor(0, 128, 0), 30))
      << "grass";
  int discs = 0;
  for (const forms::Shape* d : viewer.shpPlayer) discs += d->isVisible();
  // Two full squads make 22 discs, one sending-off leaves 21.
  EXPECT_GE(discs, 21) << "a sending-off may leave one squad with ten";

  viewer.MenuViewPseudo3D->trigger();
  shot = testing_support::screenshot(viewer, "viewer-demo-pseudo3d");
  // In this view x runs along the pitch and y is depth: the width is foreshortened by the sine of
  // the angle, which is in radians.
  const double depth = W * std::sin(viewer.ViewAngle);
  // The halfway line stands upright at every depth, so x stays L / 2 without PerspectiveX, which
  // the far touchline's point below needs.
  EXPECT_TRUE(whiteAt(shot, onShot(viewer, L / 2, depth * 0.95))) << "the upright halfway line";
  EXPECT_TRUE(whiteAt(shot, onShot(viewer, PerspectiveX(10, W, L), depth))) << "the far touchline";
  EXPECT_TRUE(testing_support::near(
      testing_support::probe(shot, onShot(viewer, 30, depth * 0.75).x(), onShot(viewer, 30, depth * 0.75).y()),
      QColor(0, 140, 0), 30))
      << "the pseudo-3-D grass";
  int icons = 0;
  for (const forms::Picture* p : viewer.PlrIcon) icons += p->isVisible();
  EXPECT_GE(icons, 21);
}

TEST_F(DemoMatch, ThePseudo3DViewAtItsAngles) {
  viewer.SetRecordingFile(folder_->file("Demo.fvr"));
  viewer.showModeless();
  viewer.FormRecording->FindTickScene(9000);
  viewer.MenuViewPseudo3D->trigger();
  const double W = viewer.PitchWidth;
  const double L = viewer.PitchLength;
  for (const int degrees : {0, 17, 60}) {
    SCOPED_TRACE(degrees);
    viewer.AlphaSlider->setValue(degrees);
    const QImage shot = testing_support::screenshot(viewer, "viewer-pseudo3d-" + std::to_string(degrees));
    const double depth = W * std::sin(viewer.ViewAngle);
    // The window's height must follow the angle. For a width of 68 the depth is 0 at 0 degrees,
    // about 19.9 at 17 and about 58.9 at 60, with 20 added for the rest of the drawing.
    EXPECT_NEAR(forms::height(viewer), (depth + 20) * viewer.DrawScale, 15);
    EXPECT_TRUE(whiteAt(shot, onShot(viewer, 8, 0))) << "the near touchline";
    EXPECT_TRUE(whiteAt(shot, onShot(viewer, PerspectiveX(0, W, L) + 8, depth))) << "the far touchline";
    // A goal is 7.32 m wide, so a post stands 3.66 m from the middle: 34 - 3.66 = 30.34 for a
    // width of 68.
    const double postY = W / 2 - 3.66;
    // Aims 1.5 m up the post. Distance on the ground counts with the sine of the angle and height
    // with its cosine: at 60 degrees 30.34 * 0.866 + 1.5 * 0.5, about 27.0. At 0 degrees just the
    // height of 1.5 is left.
    const QPoint post = onShot(viewer, PerspectiveX(0, postY, L),
                               postY * std::sin(viewer.ViewAngle) + 1.5 * std::cos(viewer.ViewAngle));
    EXPECT_TRUE(whiteAt(shot, post)) << "a goal post";
  }
}

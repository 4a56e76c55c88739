#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "MatchGenerator.h"
#include "Screenshot.h"
#include "ViewerTestSupport.h"

using viewer_support::navigationPoints;

namespace {

// The demo match of ./run.sh, generated once for all tests of this file.
class DemoMatch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing_support::TempDir;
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
    for (int k = 2; k <= rec.Events().count() - 1; ++k)
      if (rec.Events().item(k)->EventType() == MatchEventType::Goal)
        out.push_back(rec.Events().item(k)->EventText() + "|" + std::to_string(k - 1));
    return out;
  }

  DemoMatch() { QCoreApplication::setApplicationName("FVMV"); }
  ~DemoMatch() override { viewer.unload(); }

  static testing_support::TempDir* folder_;
  static matchgen::GeneratedMatch* demo_;
  forms::ScriptedMessageBox boxes;
  forms::ScopedMessageBoxService boxScope{boxes};
  forms::ScriptedFileDialog dialogs;
  forms::ScopedFileDialogService dialogScope{dialogs};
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
  ASSERT_TRUE(boxes.shown().empty()) << boxes.shown()[0].text;
  const std::vector<std::string> points = expectedPoints(demo_->recording);
  ASSERT_GE(points.size(), 2u) << "the demo match has goals";
  EXPECT_EQ(navigationPoints(viewer), points);
  const auto& scenes = demo_->recording.Scenes();
  EXPECT_EQ(viewer.MatchSlider->minimum(), scenes.item(1)->MinAbsTickNo());
  EXPECT_EQ(viewer.MatchSlider->maximum(), scenes.item(scenes.count())->MaxAbsTickNo());
  EXPECT_EQ(viewer.FormMatchLog->Entries().count(), demo_->log.Entries().count());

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
  EXPECT_TRUE(testing_support::near(testing_support::probe(shot, viewer.width() / 2, viewer.height() / 2),
                                    QColor(0, 128, 0)));
  EXPECT_FALSE(viewer.LoadingLabel->isVisible());
  EXPECT_FALSE(viewer.ProgressBar->isVisible());
}

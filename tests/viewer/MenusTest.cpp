#include <gtest/gtest.h>

#include <QMenu>
#include <algorithm>
#include <map>
#include <QTest>

#include "Screenshot.h"
#include "ViewerTestSupport.h"

namespace {

// Whether the entry's row begins with a mark that stands apart from its caption (a tick, or a box): a narrow
// group of inked columns, then more blank columns than any gap between the words of a caption.
bool marked(const QImage& shot, const QRect& row) {
  std::map<QRgb, int> counts;
  for (int x = row.left(); x <= row.right(); ++x)
    for (int y = row.top(); y <= row.bottom(); ++y) ++counts[testing_support::probe(shot, x, y).rgb()];
  const QColor background(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                            return a.second < b.second;
                          })->first);
  std::string columns;
  for (int x = row.left(); x <= row.right(); ++x) {
    bool ink = false;
    for (int y = row.top(); y <= row.bottom() && !ink; ++y)
      ink = !testing_support::near(testing_support::probe(shot, x, y), background, 60);
    columns += ink ? '#' : '.';
  }
  const std::size_t first = columns.find('#');
  if (first == std::string::npos) return false;
  const std::size_t gap = columns.find('.', first);
  const std::size_t next = columns.find('#', gap);
  return next != std::string::npos && gap - first <= 20 && next - gap >= 6;
}

class Menus : public viewer_support::ViewerTest {
 protected:
  ~Menus() override { viewer.unload(); }

  // Opens the menu, saves its picture and returns the captions of the entries that show a check box.
  std::vector<std::string> boxedEntries(QMenu& menu, const std::string& shotName) {
    menu.popup(viewer.mapToGlobal(QPoint(0, 0)));
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&menu));
    const QImage shot = testing_support::screenshot(menu, shotName);
    std::vector<std::string> boxed;
    for (QAction* action : menu.actions()) {
      if (action->isSeparator() || !action->isVisible()) continue;
      const QRect row = menu.actionGeometry(action).adjusted(2, 2, -2, -2);  // inside the menu's frame
      if (marked(shot, row)) boxed.push_back(action->text().toStdString());
    }
    menu.hide();
    return boxed;
  }

  MatchViewer viewer;
};

}  // namespace

using Captions = std::vector<std::string>;

TEST_F(Menus, OnlyCheckedEntriesShowTheirMark) {
  viewer.SetRecordingFile(match);
  viewer.showModeless();
  ASSERT_TRUE(viewer.FormRecording);
  EXPECT_EQ(boxedEntries(*viewer.MenuMatchViewerMenu, "viewer-menu-matchviewer"), Captions{});
  EXPECT_EQ(boxedEntries(*viewer.MenuViewMenu, "viewer-menu-view"), (Captions{"Strategic", "Spielernamen anzeigen"}));
  EXPECT_EQ(boxedEntries(*viewer.MenuNavigationMenu, "viewer-menu-navigation"), Captions{});
  EXPECT_EQ(boxedEntries(*viewer.MenuHelpMenu, "viewer-menu-help"), Captions{});

  viewer.MenuPauseMatch->trigger();
  viewer.MenuViewPseudo3D->trigger();
  viewer.MenuViewPlayerNames->trigger();
  EXPECT_EQ(boxedEntries(*viewer.MenuNavigationMenu, "viewer-menu-navigation-paused"), Captions{"Pause"});
  EXPECT_EQ(boxedEntries(*viewer.MenuViewMenu, "viewer-menu-view-pseudo3d"), Captions{"Pseudo-3D"});
}

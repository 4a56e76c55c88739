// The editor's windows as they open: the frame of each where the window is placed (the screen's top-left
// corner, or centred on its owner or the screen), the inner area in its designed size, and in that size and
// place from the moment the window appears. The same tests run offscreen and on an X display under a window
// manager.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "TeamSetupFixture.h"
#include "WindowFrames.h"
#include "forms/Twips.h"

using editor_test::TeamSetupFixture;
using testing_support::centredOn;
using testing_support::frameShown;

namespace {

class EditorWindows : public TeamSetupFixture {
 protected:
  // The window's frame where it was placed, its inner area in pixels, as it appeared.
  void expectPlaced(QWidget& w, const QPoint& corner, const QSize& inner) {
    ASSERT_TRUE(frameShown(w));
    EXPECT_EQ(w.frameGeometry().topLeft(), corner);
    EXPECT_EQ(w.size(), inner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.of(w).isNull(); }));
    EXPECT_EQ(paints.of(w), w.geometry()) << "it appeared as it is now";
  }

  testing_support::FirstPaints paints;
};

}  // namespace

TEST_F(EditorWindows, TheEditorWindowOpensTwiceAtTheScreensCornerInItsDesignedSize) {
  for (int open = 1; open <= 2; ++open) {
    SCOPED_TRACE(open == 1 ? "first open" : "second open");
    editRemote(demoSetup(1), [&](TeamSetup& w) {
      expectPlaced(w, {0, 0}, {661, 530});
      EXPECT_EQ(forms::width(w), forms::toTwips(w.frameGeometry().width())) << "the width read includes the frame";
      w.ComCancel->click();
    });
  }
}

TEST_F(EditorWindows, TheSetupListTheLoginAndTheNumberDialogOpenWhereTheyBelong) {
  frmSetupMaint list;
  for (int open = 1; open <= 2; ++open) {
    SCOPED_TRACE(open == 1 ? "the setup list" : "the setup list again");
    std::optional<tactics::DatabaseKind> given = tactics::DatabaseKind(db);
    list.MaintainSetups(7, given);
    expectPlaced(list, {0, 0}, {312, 230});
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
      EXPECT_TRUE(centredOn(d, w.frameGeometry())) << "on the editor window";
      d.bntCancel->click();
    });
    w.ComCancel->click();
  });
}

// Mirroring and the possession copies in the editor window, on setup 1 of zolserver's demo team 7.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <functional>

#include "FormationTestSupport.h"
#include "TeamSetupFixture.h"
#include "CellColumns.h"
#include "forms/MessageBox.h"
#include "frmMirrorSetup.h"

using editor_test::clickCentre;
using editor_test::placeBall;
using editor_test::pointKey;
using editor_test::Points;
using editor_test::TeamSetupFixture;

namespace {

// Written in the format takeBoxes() produces: text, then style and title in brackets, then a
// newline. Comparing against it therefore also proves that exactly one box was shown.
const char* const kMirrorWarning =
    "Vorsicht, die Positionierung der ausgewählten Spieler wird für die gespiegelte Ball-Position überschrieben. "
    "Sind Sie sicher dass Sie die Operation durchführen wollen? [52, Formation Spiegeln]\n";

class TeamSetupMirror : public TeamSetupFixture {
 public:
  // Runs the mirror command with the rows checked (a pair named twice), answering the warning.
  void mirror(TeamSetup& w, std::vector<std::pair<int, int>> pairs, int answer = forms::answer::Yes) {
    // The dialog step and the answer to the warning must both be registered before the trigger,
    // because the dialog and the box run inside trigger(). The pairs are captured by value, so the
    // step does not depend on this call's parameter.
    driver.when("frmMirrorSetup", [pairs](QWidget& dialog) {
      auto& d = static_cast<frmMirrorSetup&>(dialog);
      // Positions count from 1, controls and list entries from 0: the pair {2, 5} checks item 1
      // and selects entry 4 in its target box.
      for (const auto& [row, partner] : pairs) {
        d.chkMirrorPos.item(row - 1).value(1);
        d.cmbTarget.item(row - 1).listIndex(partner - 1);
      }
      clickCentre(*d.btnOK);
    });
    boxes.queueAnswer(answer);
    w.MenuEditMirrorBallPos->trigger();
    // By now the command has returned, so a pending step means that the dialog never opened.
    EXPECT_EQ(driver.pending(), 0u);
  }
};

// The mirrored place of a position's place.
void mirrored(Points& p, int from, const std::string& source, int to, const std::string& target) {
  // Places are fractions of the pitch: x stays and y is reflected, so 0.1 becomes 0.9. The source
  // is read from the same map that is written, so it must not have been overwritten by an earlier
  // call.
  const auto [x, y] = p.at(pointKey(true, from, source));
  p[pointKey(true, to, target)] = {x, 1 - y};
}

}  // namespace

// The ball in the right-hand ball column (cell 2#0) unless the row says otherwise.
TEST_F(TeamSetupMirror, MirrorsTheBallsCellAcrossThePitch) {
  struct Row {
    const char* name;
    std::vector<std::pair<int, int>> pairs;
    int answer;
    // Ball rows run from 0 to 4 across the pitch, and mirroring takes row r to 4 - r. Row 2 is its
    // own mirror image, so in that case neither the ball nor any place moves.
    int ballRow;           // before
    int ballRowAfter;      // where the ball lies afterwards
    std::function<void(Points&)> expected;
    bool setupChanged;     // the tactical setup's own flag
    std::string boxes;
  };
  const Row rows[] = {
      {"pair 2 and 5", {{2, 5}}, forms::answer::Yes, 0, 4,
       [](Points& p) {
         // A pair changes roles: in 2#4 position 5 gets the reflected place of 2, and position 2
         // gets the reflected place of 5. Both sources lie in 2#0, which keeps its values.
         const Points before = p;
         mirrored(p, 2, "2#0", 5, "2#4");
         p[pointKey(true, 2, "2#4")] = {before.at(pointKey(true, 5, "2#0")).first,
                                       1 - before.at(pointKey(true, 5, "2#0")).second};
       },
       true, kMirrorWarning},
      {"a position naming itself", {{9, 9}}, forms::answer::Yes, 0, 4,
       [](Points& p) { mirrored(p, 9, "2#0", 9, "2#4"); }, true, kMirrorWarning},
      {"nothing checked: the ball moves only", {}, forms::answer::Yes, 0, 4, [](Points&) {}, true, kMirrorWarning},
      {"middle strip", {{2, 5}}, forms::answer::Yes, 2, 2, [](Points&) {}, false, kMirrorWarning},
      {"warning declined", {{2, 5}}, forms::answer::No, 0, 0, [](Points&) {}, false, kMirrorWarning},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The window is shared by all rows of the table, so each row loads its own setup and starts
    // with clear change flags.
    auto setup = demoSetup(1);
    editRemote(setup, [&](TeamSetup& w) {
      placeBall(w, 2, row.ballRow);
      // Taken after the ball is placed and before the command, so the comparison covers every
      // point and also catches a change outside the mirrored cell.
      Points expected = editor_test::pointsOf(*setup->TacticalSetup());
      row.expected(expected);
      mirror(w, row.pairs, row.answer);
      EXPECT_EQ(editor_test::pointsOf(*setup->TacticalSetup()), expected);
      EXPECT_EQ(takeBoxes(), row.boxes);
      // The ball lies at the centre of its cell on a grid of 7 columns and 5 rows: row 4 gives 4.5
      // / 5 = 0.9, row 0 gives 0.1, and column 2 gives 2.5 / 7.
      EXPECT_DOUBLE_EQ(w.relBallY(), (row.ballRowAfter + 0.5) / 5);
      EXPECT_DOUBLE_EQ(w.relBallX(), 2.5 / 7);
      EXPECT_EQ(setup->TacticalSetup()->Changed(), row.setupChanged);
      // The two flags differ for the middle strip: a confirmed warning marks the whole setup as
      // changed, although the tactical setup stays unmarked because nothing in it moved.
      EXPECT_EQ(setup->Changed(), row.answer == forms::answer::Yes);
      EXPECT_FALSE(w.comRestoreOriginal->isEnabled());
      // Closing the window ends its modal loop; editRemote() returns only after that.
      w.ComCancel->click();
    });
  }
}

TEST_F(TeamSetupMirror, ADeclinedWarningKeepsThePairsForTheNextTime) {
  auto setup = demoSetup(1);
  editRemote(setup, [&](TeamSetup& w) {
    placeBall(w, 2, 0);
    // Only row 2 is filled in here. The second opening below expects row 5 to be checked as well,
    // with 2 as its partner.
    mirror(w, {{2, 5}}, forms::answer::No);
    ASSERT_TRUE(w.MirrorSettings);
    // Beside the pitch: the window's left plus the pitch's right edge, the window's top plus the pitch's top.
    const double left = forms::left(w) + forms::left(*w.PicField) + forms::width(*w.PicField);
    const double top = forms::top(w) + forms::top(*w.PicField);
    driver.when("frmMirrorSetup", [left, top](QWidget& dialog) {
      auto& d = static_cast<frmMirrorSetup&>(dialog);
      EXPECT_EQ(d.chkMirrorPos.item(1).value(), 1);
      // The entry's item data holds the position number itself, counted from 1, unlike the list
      // index.
      EXPECT_EQ(d.cmbTarget.item(1).itemData(d.cmbTarget.item(1).listIndex()), 5);
      EXPECT_EQ(d.chkMirrorPos.item(4).value(), 1);
      EXPECT_EQ(d.cmbTarget.item(4).itemData(d.cmbTarget.item(4).listIndex()), 2);
      EXPECT_DOUBLE_EQ(forms::left(d), left);
      EXPECT_DOUBLE_EQ(forms::top(d), top);
      // Closed without OK, so no second warning appears and takeBoxes() below finds just the one
      // from the declined run.
      d.close();
    });
    QApplication::setActiveWindow(&w);  // back from the dialog, as the window system does it
    // This time the command is reached by its shortcut, Ctrl+M. The key goes to the focused
    // widget, or to the window if none has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_EQ(takeBoxes(), kMirrorWarning);
    w.ComCancel->click();
  });
}

// The entries of the extended functions chosen by their access keys in the image button's popup.
TEST_F(TeamSetupMirror, PossessionCopiesByTheirCaptions) {
  struct Row {
    const char* name;
    Qt::Key accessKey;
    int answer;
    bool offToDef;
    std::string box;
  };
  const std::string toDef =
      "Die defensiven Formationen für alle Ball-Positionen werden bei diesem Vorgang überschrieben. Sind Sie "
      "sicher dass Sie die Operation durchführen wollen? [52, Offensiv nach Defensiv kopieren]\n";
  const std::string toOff =
      "Die offensiven Formationen für alle Ball-Positionen werden bei diesem Vorgang überschrieben. Sind Sie "
      "sicher dass Sie die Operation durchführen wollen? [52, Defensiv nach Offensiv kopieren]\n";
  const Row rows[] = {
      {"Offensiv nach &Defensiv kopieren, Ja", Qt::Key_D, forms::answer::Yes, true, toDef},
      {"Offensiv nach &Defensiv kopieren, Nein", Qt::Key_D, forms::answer::No, true, toDef},
      {"Defensiv nach &Offensiv kopieren, Ja", Qt::Key_O, forms::answer::Yes, false, toOff},
      {"Defensiv nach &Offensiv kopieren, Nein", Qt::Key_O, forms::answer::No, false, toOff},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto setup = demoSetup(1);
    editRemote(setup, [&](TeamSetup& w) {
      placeBall(w, 4, 1);
      Points expected = editor_test::pointsOf(*setup->TacticalSetup());
      // After a Yes each cell is copied onto the same cell of the other possession, for instance
      // own 2#0 onto the opponent's 2#0. After a No the expected points stay as they were read.
      if (row.answer == forms::answer::Yes)
        for (const std::string& cell : editor_test::allCells())
          editor_test::copyCell(expected, row.offToDef, cell, !row.offToDef, {cell});
      boxes.queueAnswer(row.answer);
      // Queued before the click, so that the key arrives while the popup opened by that click is
      // handling events.
      QTimer::singleShot(0, w.MenuEditExtFuncMenu, [&] { QTest::keyClick(w.MenuEditExtFuncMenu, row.accessKey); });
      clickCentre(*w.btnExtFunc);
      EXPECT_EQ(takeBoxes(), row.box);
      EXPECT_EQ(editor_test::pointsOf(*setup->TacticalSetup()), expected);
      EXPECT_EQ(setup->Changed(), row.answer == forms::answer::Yes);
      EXPECT_FALSE(w.comRestoreOriginal->isEnabled());
      if (row.answer == forms::answer::Yes) {
        // Both sides now show the same formation: switching moves no icon.
        std::vector<forms::TwipRect> before;
        for (int i = 0; i < 11; ++i) before.push_back(forms::geometry(w.NumberIcon->item(i)));
        clickCentre(row.offToDef ? *w.optOppPoss : *w.optSelfPoss);
        clickCentre(row.offToDef ? *w.optSelfPoss : *w.optOppPoss);
        for (int i = 0; i < 11; ++i) {
          const forms::TwipRect now = forms::geometry(w.NumberIcon->item(i));
          EXPECT_EQ(std::make_pair(now.left, now.top), std::make_pair(before[i].left, before[i].top)) << i;
        }
      }
      w.ComCancel->click();
    });
  }
}

TEST_F(TeamSetupMirror, AFailingMirrorChangesNothingAndShowsOneBox) {
  auto setup = demoSetup(1);
  editRemote(setup, [&](TeamSetup& w) {
    placeBall(w, 2, 0);
    // With the ball in 2#0 the mirror writes to 2#4, so taking that cell from position 11 makes
    // the pair 10 and 11 fail, while 2 and 5 on their own could be mirrored.
    auto& cells = setup->TacticalSetup()->OffCoords()->item("11");
    const auto removed = cells.item("2#4");
    cells.remove("2#4");
    mirror(w, {{2, 5}, {10, 11}});
    // Put back before the window is used further; the second mirror below runs on the complete
    // setup.
    cells.add(removed, "2#4");
    const auto shown = boxes.shown();
    // The first box is the usual warning, the second reports the error.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].style, 16);
    EXPECT_EQ(shown[1].title, "Fehler");
    boxes.clear();
    EXPECT_FALSE(setup->Changed());
    EXPECT_DOUBLE_EQ(w.relBallY(), 0.1) << "the ball stays";
    // The window goes on: the next mirror runs.
    mirror(w, {{2, 5}});
    EXPECT_TRUE(setup->TacticalSetup()->Changed());
    EXPECT_EQ(takeBoxes(), kMirrorWarning);
    w.ComCancel->click();
  });
}

// A paste for all cells and a mirror, then "Speichern": the server's cell columns hold the new places.
TEST_F(TeamSetupMirror, PastedAndMirroredPlacesReachTheServer) {
  auto setup = demoSetup(1);
  Points saved;
  editRemote(setup, [&](TeamSetup& w) {
    placeBall(w, 3, 0);
    w.MenuCopy->trigger();
    // The copy was taken from own possession in cell 3#0. The paste needs the opponent's side
    // showing, and the mirror needs the own side again, since its result is checked there.
    clickCentre(*w.optOppPoss);
    w.MenuPasteForAllBallPos->trigger();
    clickCentre(*w.optSelfPoss);
    mirror(w, {{2, 5}});
    boxes.clear();
    // Read before saving, so the database is compared with what the editor held and not with a
    // setup loaded again.
    saved = editor_test::pointsOf(*setup->TacticalSetup());
    clickCentre(*w.ComOK);
  });
  EXPECT_FALSE(window.isVisible());
  for (bool own : {true, false})
    for (int i = 1; i <= 11; ++i) {
      // Each position has one record per possession, with an x and a y column for each of the 35
      // cells.
      const auto rs = query(std::string("SELECT * FROM ") + (own ? "SetupOffPosition" : "SetupDefPosition") +
                            " WHERE TeamID = 7 AND SetupNo = 1 AND PosNo = " + std::to_string(i));
      ASSERT_FALSE(rs.Eof());
      for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 5; ++r) {
          SCOPED_TRACE(pointKey(own, i, tactics::cellKey(c, r)));
          const auto [x, y] = saved.at(pointKey(own, i, tactics::cellKey(c, r)));
          EXPECT_DOUBLE_EQ(rs.Fields().Item(tactics::posXColumn(c, r)).Value().toDouble(), x);
          EXPECT_DOUBLE_EQ(rs.Fields().Item(tactics::posYColumn(c, r)).Value().toDouble(), y);
        }
    }
  // What the test made of it: every opponent cell holds the copied cell, and the mirror wrote 2 and 5 in 3#4.
  EXPECT_EQ(saved.at(pointKey(false, 4, "6#4")), saved.at(pointKey(true, 4, "3#0")));
  // Checks the editor's result itself, as the loop above would also pass if the mirror had written
  // nothing.
  EXPECT_DOUBLE_EQ(saved.at(pointKey(true, 5, "3#4")).second, 1 - saved.at(pointKey(true, 2, "3#0")).second);
}

TEST_F(TeamSetupMirror, TheEntryWithoutCaptionDoesNothing) {
  auto setup = demoSetup(1);
  editRemote(setup, [&](TeamSetup& w) {
    EXPECT_EQ(w.MenuEditMirrorToLeft->caption(), "");
    EXPECT_TRUE(w.MenuEditExtFunc->enabled());
    const Points before = editor_test::pointsOf(*setup->TacticalSetup());
    // Triggered directly, so the command's handler is tested even though the entry has no caption
    // to choose it by.
    w.MenuEditMirrorToLeft->trigger();
    EXPECT_EQ(editor_test::pointsOf(*setup->TacticalSetup()), before);
    EXPECT_FALSE(setup->Changed());
    EXPECT_EQ(takeBoxes(), "");
    w.ComCancel->click();
  });
}

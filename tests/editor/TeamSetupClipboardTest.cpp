// Copy and paste of formations in the editor window, on setup 1 of zolserver's demo team 7.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <functional>
#include <map>

#include "FormationTestSupport.h"
#include "TeamSetupFixture.h"
#include "forms/Twips.h"
#include "frmSetupPasteSelective.h"

using editor_test::clickCentre;
using editor_test::placeBall;
using editor_test::Points;
using editor_test::TeamSetupFixture;
using tactics::cellKey;

namespace {

class TeamSetupClipboard : public TeamSetupFixture {
 public:
  // Opens the selective paste dialog through its menu entry and runs step in it.
  void pasteSelective(TeamSetup& w, std::function<void(frmSetupPasteSelective&)> step) {
    driver.when("frmSetupPasteSelective", [step](QWidget& dialog) { step(static_cast<frmSetupPasteSelective&>(dialog)); });
    w.MenuPasteSelektive->trigger();
    EXPECT_EQ(driver.pending(), 0u);
  }
};

void check(frmSetupPasteSelective& d, std::initializer_list<int> positions) {
  for (int p : positions) d.chkPosNo.item(p - 1).value(1);
}

}  // namespace

// Each row: where the ball lies and which side is shown at the copy and at the paste, the paste command, and the
// places expected afterwards, built from the places before.
TEST_F(TeamSetupClipboard, PastesTheCopiedPlacesWhereTheRowSays) {
  struct Row {
    const char* name;
    std::function<void(TeamSetupClipboard&, TeamSetup&)> steps;
    std::function<void(Points&)> expected;
  };
  const Row rows[] = {
      {"copy in A, paste in B",
       [](auto&, TeamSetup& w) {
         placeBall(w, 5, 1);
         w.MenuCopy->trigger();
         placeBall(w, 2, 3);
         w.MenuPaste->trigger();
       },
       [](Points& p) { editor_test::copyCell(p, true, "5#1", true, {"2#3"}); }},
      {"A's icons moved after the copy: B still gets the copied places",
       [](auto&, TeamSetup& w) {
         placeBall(w, 5, 1);
         clickCentre(*w.btnCopy);
         double x = w.relBallX(), y = w.relBallY();
         w.FormSquadSetup->MovePosition(4, ClassCoordinates(0.9, 0.1, 0), x, y, true);
         placeBall(w, 2, 3);
         clickCentre(*w.btnPaste);
       },
       [](Points& p) {
         editor_test::copyCell(p, true, "5#1", true, {"2#3"});
         p["off 4 5#1"] = {0.9, 0.1};
       }},
      {"the ball between two centres: the cell holding it is copied",
       [](auto&, TeamSetup& w) {
         editor_test::placeBallAt(w, 0.55, 0.25);  // in cell 3#1, between the centres of 3#1 and 4#1
         w.MenuCopy->trigger();
         placeBall(w, 0, 0);
         w.MenuPaste->trigger();
       },
       [](Points& p) { editor_test::copyCell(p, true, "3#1", true, {"0#0"}); }},
      {"copied under Selbst, pasted for all under Gegner",
       [](auto&, TeamSetup& w) {
         placeBall(w, 4, 3);
         w.MenuCopy->trigger();
         clickCentre(*w.optOppPoss);
         w.MenuPasteForAllBallPos->trigger();
       },
       [](Points& p) { editor_test::copyCell(p, true, "4#3", false, editor_test::allCells()); }},
      {"selective 3 and 7 for the ball's cell",
       [](auto& t, TeamSetup& w) {
         placeBall(w, 1, 4);
         w.MenuCopy->trigger();
         placeBall(w, 6, 0);
         t.pasteSelective(w, [](auto& d) {
           check(d, {3, 7});
           clickCentre(*d.btnOK);
         });
       },
       [](Points& p) { editor_test::copyCell(p, true, "1#4", true, {"6#0"}, {3, 7}); }},
      {"selective 3 and 7 for all cells",
       [](auto& t, TeamSetup& w) {
         placeBall(w, 1, 4);
         w.MenuCopy->trigger();
         t.pasteSelective(w, [](auto& d) {
           check(d, {3, 7});
           clickCentre(*d.optAllBallPos);
           clickCentre(*d.btnOK);
         });
       },
       [](Points& p) { editor_test::copyCell(p, true, "1#4", true, editor_test::allCells(), {3, 7}); }},
      {"nothing checked and OK",
       [](auto& t, TeamSetup& w) {
         w.MenuCopy->trigger();
         placeBall(w, 6, 0);
         t.pasteSelective(w, [](auto& d) { clickCentre(*d.btnOK); });
       },
       [](Points&) {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto setup = demoSetup(1);
    editRemote(setup, [&](TeamSetup& w) {
      Points expected = editor_test::pointsOf(*setup->TacticalSetup());
      row.expected(expected);
      row.steps(*this, w);
      EXPECT_EQ(editor_test::pointsOf(*setup->TacticalSetup()), expected);
      EXPECT_TRUE(setup->TacticalSetup()->Changed());
      EXPECT_TRUE(w.comRestoreOriginal->isEnabled());
      EXPECT_EQ(takeBoxes(), "");
      w.ComCancel->click();
    });
  }
}

TEST_F(TeamSetupClipboard, TheNextDialogOffersTheLastChoiceAndCancelKeepsIt) {
  auto setup = demoSetup(1);
  editRemote(setup, [&](TeamSetup& w) {
    w.MenuCopy->trigger();
    pasteSelective(w, [](auto& d) {
      check(d, {3, 7});
      clickCentre(*d.optAllBallPos);
      clickCentre(*d.btnOK);
    });
    const Points pasted = editor_test::pointsOf(*setup->TacticalSetup());
    pasteSelective(w, [](auto& d) {
      for (int i = 0; i < 11; ++i) EXPECT_EQ(d.chkPosNo.item(i).value(), i == 2 || i == 6 ? 1 : 0) << i;
      EXPECT_TRUE(d.optCurrentBallPos->value());
      clickCentre(d.chkPosNo.item(4));
      clickCentre(*d.bntCancel);
    });
    EXPECT_EQ(editor_test::pointsOf(*setup->TacticalSetup()), pasted);
    pasteSelective(w, [](auto& d) {
      EXPECT_EQ(d.chkPosNo.item(4).value(), 0);
      EXPECT_EQ(d.chkPosNo.item(6).value(), 1);
      d.close();
    });
    w.ComCancel->click();
  });
  // The next edit drops the choice and starts with the paste commands disabled until the next copy.
  editRemote(demoSetup(2), [&](TeamSetup& w) {
    EXPECT_FALSE(w.PosToCopyCollection);
    EXPECT_FALSE(w.MirrorSettings);
    EXPECT_FALSE(w.btnPaste->isEnabled());
    EXPECT_FALSE(w.btnPasteSpecial->isEnabled());
    EXPECT_FALSE(w.MenuPaste->enabled());
    EXPECT_FALSE(w.MenuPasteSpecial->enabled());
    EXPECT_TRUE(w.MenuPasteSelektive->enabled());
    clickCentre(*w.btnCopy);
    EXPECT_TRUE(w.btnPaste->isEnabled());
    EXPECT_TRUE(w.btnPasteSpecial->isEnabled());
    EXPECT_TRUE(w.MenuPaste->enabled());
    EXPECT_TRUE(w.MenuPasteSpecial->enabled());
    w.ComCancel->click();
  });
}

// A menu entry's key runs its command whatever control has the focus, the text boxes too, and only while the entry
// is enabled; a key with no enabled entry behind it stays the box's. The boxes copy, cut and paste their text with
// Ctrl+Insert, Shift+Del and Shift+Insert.
TEST_F(TeamSetupClipboard, AnEntrysKeyRunsItsCommandWhateverControlHasTheFocus) {
  auto setup = demoSetup(1);
  editRemote(setup, [&](TeamSetup& w) {
    const auto press = [](QWidget& target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
      target.setFocus();
      QTest::keyClick(&target, key, modifiers);
    };
    const Points stored = editor_test::pointsOf(*setup->TacticalSetup());
    const std::string name = setup->TacticalSetup()->Name();
    QWidget& nameBox = w.txtSetupName->editor();
    QWidget& description = w.txtSetupDescription->editor();
    QApplication::clipboard()->setText(QStringLiteral("Zwischenablage"));
    press(*w.ComCancel, Qt::Key_V);  // nothing copied yet: the entry is disabled
    EXPECT_FALSE(setup->Changed());
    press(description, Qt::Key_End);
    press(description, Qt::Key_V);
    EXPECT_EQ(w.txtSetupDescription->text().find("Zwischenablage") != std::string::npos, true)
        << "no enabled entry: the box pastes";
    press(nameBox, Qt::Key_A);
    press(nameBox, Qt::Key_C);
    EXPECT_TRUE(w.MenuPaste->enabled()) << "the formation is copied from the text box";
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Zwischenablage");
    press(nameBox, Qt::Key_Insert);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), name);
    placeBall(w, 0, 0);
    press(description, Qt::Key_V);
    Points expected = stored;
    editor_test::copyCell(expected, true, "3#2", true, {"0#0"});
    EXPECT_EQ(editor_test::pointsOf(*setup->TacticalSetup()), expected) << "the formation is pasted";
    press(description, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(w.txtSetupDescription->text().find(name) != std::string::npos, true);
    boxes.queueAnswer(forms::answer::Cancel);
    press(nameBox, Qt::Key_X);
    EXPECT_EQ(takeBoxes(),
              "Sie haben Änderungen vorgenommen, aber noch nicht gespeichert. Wollen Sie vor dem Verlassen speichern? "
              "[35, FVTeamSetup]\n")
        << "Be&enden asks";
    EXPECT_EQ(w.txtSetupName->text(), name) << "nothing cut";
    press(nameBox, Qt::Key_A);
    press(nameBox, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(w.txtSetupName->text(), "");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), name);
    EXPECT_TRUE(w.isVisible());
    w.txtSetupName->text(name);
    w.ComCancel->click();
  });
}

TEST_F(TeamSetupClipboard, AFailureShowsOneErrorBoxAndTheWindowGoesOn) {
  auto setup = demoSetup(1);
  editRemote(setup, [&](TeamSetup& w) {
    auto& cells = setup->TacticalSetup()->OffCoords()->item("11");
    const auto removed = cells.item("3#2");
    cells.remove("3#2");
    w.MenuCopy->trigger();
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].style, 16);
    EXPECT_EQ(boxes.shown()[0].title, "Fehler");
    boxes.clear();
    EXPECT_FALSE(w.MenuPaste->enabled());
    cells.add(removed, "3#2");
    w.MenuCopy->trigger();
    w.MenuPaste->trigger();
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_TRUE(w.comRestoreOriginal->isEnabled());
    // Without a setup shown no command runs, and none fails.
    const auto shown = w.FormSquadSetup;
    w.FormSquadSetup.reset();
    w.MenuPaste->Click();
    w.MenuCopy->Click();
    w.MenuEditMirrorBallPos->Click();
    w.MenuEditDefAsOff->Click();
    EXPECT_EQ(takeBoxes(), "");
    w.FormSquadSetup = shown;
    w.ComCancel->click();
  });
}

// Moving players between the position and bench lists of the editor window with the mouse, on zolserver's demo
// team 7: setup 1 seats 701..711 on positions 1..11 (numbers 1, 2, 4, 5, 3, 7, 6, 8, 11, 9, 10), the bench holds
// 712..716 (numbers 12, 14, 15, 17, 19).

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>

#include "Screenshot.h"
#include "TeamSetupFixture.h"
#include "forms/CommandButton.h"
#include "forms/Drag.h"
#include "forms/FileDialog.h"
#include "forms/ListBox.h"
#include "forms/MousePointer.h"
#include "forms/Tag.h"
#include "forms/Twips.h"
#include "frmSetupSelect.h"

namespace {

using editor_test::TeamSetupFixture;

// A row's place where the mouse grips it, in the row's pixels.
const QPoint kGrip(20, 8);

class PlayerMoves : public TeamSetupFixture {
 public:
  // Presses the left button on from, moves onto to and releases there.
  static void dragOnto(QWidget& from, QWidget& to, QPoint on = kGrip) {
    QTest::mousePress(&from, Qt::LeftButton, {}, kGrip);
    QTest::mouseMove(&from, kGrip + QPoint(2, 0));
    const QPoint target = from.mapFromGlobal(to.mapToGlobal(on));
    QTest::mouseMove(&from, target);
    QTest::mouseRelease(&from, Qt::LeftButton, {}, target);
  }
  // As the window system sends a double-click, through the row's window: press, release, double-click, release.
  // The row may be gone before the last release, as the player it showed moved.
  static void doubleClick(QWidget& row) {
    QWindow* window = row.window()->windowHandle();
    const QPoint at = row.mapTo(row.window(), kGrip);
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
    QTest::mouseRelease(window, Qt::LeftButton, {}, at);
  }

  // The line-up in the model: "position:ID" of each occupied position, then "|" and the bench in its order.
  static std::string model(const TeamSetup& w) {
    std::string out;
    for (std::int16_t p = 1; p <= w.FormSquadSetup->AllowedPlayers(); ++p)
      if (const auto player = w.FormSquadSetup->GetPositionPlayer(p))
        out += std::to_string(p) + ":" + player->PlayerID() + " ";
    out += "|";
    for (const auto& player : w.FormSquadSetup->Substitutes()) out += " " + player->PlayerID();
    return out;
  }
  // The bench list's tags, top to bottom.
  static std::string benchRows(const TeamSetup& w) {
    std::string out;
    if (w.LabelSubstPlayer->item(0).isHidden()) return out;
    for (int i = 0; i <= w.LabelSubstPlayer->ubound(); ++i)
      out += (i ? " " : "") + forms::tag(w.LabelSubstPlayer->item(i));
    return out;
  }
  static std::string text(const ClassPlayerFile& p) {
    return p.PlayerName() + " (" + std::to_string(p.PlayerNumber()) + ")";
  }
  // Every player of the model stands on exactly one row with his text, the bench rows in shirt-number order.
  static void expectListsShowModel(const TeamSetup& w) {
    const ClassSquadSetup& s = *w.FormSquadSetup;
    for (int i = 0; i < s.AllowedPlayers(); ++i) {
      const auto p = s.GetPositionPlayer(static_cast<std::int16_t>(i + 1));
      EXPECT_EQ(w.LabelPlayer[i]->caption(), p ? text(*p) : "") << "row " << i;
      EXPECT_EQ(forms::tag(*w.LabelPlayer[i]), p ? p->PlayerID() : "") << "row " << i;
      EXPECT_EQ(forms::tag(w.NumberIcon->item(i)), p ? p->PlayerID() : "") << "icon " << i;
      EXPECT_EQ(w.FitnessLabel[i]->isVisible(), p != nullptr) << "row " << i;
    }
    const int rows = w.LabelSubstPlayer->item(0).isHidden() ? 0 : w.LabelSubstPlayer->ubound() + 1;
    ASSERT_EQ(rows, s.Substitutes().count());
    int previous = -1000;
    for (int i = 0; i < rows; ++i) {
      const auto& row = w.LabelSubstPlayer->item(i);
      ASSERT_TRUE(s.Substitutes().contains(forms::tag(row))) << "bench row " << i << ": " << benchRows(w);
      const auto& p = *s.Substitutes().item(forms::tag(row));
      EXPECT_EQ(row.caption(), text(p));
      EXPECT_TRUE(w.FitnessSubstLabel->item(i).isVisible());
      EXPECT_LE(previous, p.PlayerNumber()) << "bench row " << i;
      previous = p.PlayerNumber();
    }
  }
  // The bench panel below its last row.
  static QPoint belowTheRows(const TeamSetup& w) { return {40, w.picSubstitutes->height() - 10}; }
};

struct Drop {
  const char* name;
  std::function<void(ClassSquadSetup&)> prepare;
  std::function<void(TeamSetup&)> drag;
  const char* model;
  bool restore;  // comRestoreOriginal enabled afterwards
};

const char* const kLoaded = "1:701 2:702 3:703 4:704 5:705 6:706 7:707 8:708 9:709 10:710 11:711 | 712 713 714 715 716";

TEST_F(PlayerMoves, EveryDropOfTheTable) {
  const auto asLoaded = [](ClassSquadSetup&) {};
  const auto fifthEmpty = [](ClassSquadSetup& s) { s.MovePlayerToSubstitute(5); };
  const auto bench = [](TeamSetup& w, int i) -> QWidget& { return w.LabelSubstPlayer->item(i); };
  const auto fromPitch = [](TeamSetup& w, QWidget& target) {
    w.DragSource = w.PicField;
    forms::drag(w.NumberIcon->item(4));
    const QPoint at = w.NumberIcon->item(4).mapFromGlobal(target.mapToGlobal(kGrip));
    QTest::mouseMove(&w.NumberIcon->item(4), at);
    QTest::mouseRelease(&w.NumberIcon->item(4), Qt::LeftButton, {}, at);
  };
  const Drop rows[] = {
      {"position row onto itself", asLoaded, [](TeamSetup& w) { dragOnto(*w.LabelPlayer[2], *w.LabelPlayer[2]); },
       kLoaded, false},
      {"position row onto an empty one", fifthEmpty,
       [](TeamSetup& w) { dragOnto(*w.LabelPlayer[2], *w.LabelPlayer[4]); },
       "1:701 2:702 4:704 5:703 6:706 7:707 8:708 9:709 10:710 11:711 | 712 713 714 715 716 705", true},
      {"position row onto an occupied one", asLoaded,
       [](TeamSetup& w) { dragOnto(*w.LabelPlayer[2], *w.LabelPlayer[6]); },
       "1:701 2:702 3:707 4:704 5:705 6:706 7:703 8:708 9:709 10:710 11:711 | 712 713 714 715 716", true},
      {"bench row onto an empty position", fifthEmpty,
       [&](TeamSetup& w) { dragOnto(bench(w, 1), *w.LabelPlayer[4]); },
       "1:701 2:702 3:703 4:704 5:712 6:706 7:707 8:708 9:709 10:710 11:711 | 713 714 715 716 705", true},
      {"bench row onto an occupied position", asLoaded, [&](TeamSetup& w) { dragOnto(bench(w, 0), *w.LabelPlayer[0]); },
       "1:712 2:702 3:703 4:704 5:705 6:706 7:707 8:708 9:709 10:710 11:711 | 713 714 715 716 701", true},
      {"position row onto a bench row that moves down", asLoaded,
       [&](TeamSetup& w) { dragOnto(*w.LabelPlayer[0], bench(w, 3)); },
       "1:715 2:702 3:703 4:704 5:705 6:706 7:707 8:708 9:709 10:710 11:711 | 712 713 714 716 701", true},
      {"position row onto the bench panel", asLoaded,
       [](TeamSetup& w) { dragOnto(*w.LabelPlayer[2], *w.picSubstitutes, belowTheRows(w)); },
       "1:701 2:702 4:704 5:705 6:706 7:707 8:708 9:709 10:710 11:711 | 712 713 714 715 716 703", true},
      {"bench row onto a bench row", asLoaded, [&](TeamSetup& w) { dragOnto(bench(w, 0), bench(w, 2)); }, kLoaded,
       false},
      {"bench row onto the bench panel", asLoaded,
       [&](TeamSetup& w) { dragOnto(bench(w, 0), *w.picSubstitutes, belowTheRows(w)); }, kLoaded, false},
      {"pitch onto a position row", asLoaded, [&](TeamSetup& w) { fromPitch(w, *w.LabelPlayer[1]); }, kLoaded, false},
      {"pitch onto a bench row", asLoaded, [&](TeamSetup& w) { fromPitch(w, bench(w, 1)); }, kLoaded, false},
      {"pitch onto the bench panel", asLoaded, [&](TeamSetup& w) { fromPitch(w, *w.picSubstitutes); }, kLoaded, false},
  };
  for (const Drop& r : rows) {
    SCOPED_TRACE(r.name);
    auto setup = demoSetup(1);
    r.prepare(*setup);
    editRemote(setup, [&](TeamSetup& w) {
      r.drag(w);
      EXPECT_EQ(model(w), r.model);
      expectListsShowModel(w);
      EXPECT_EQ(w.comRestoreOriginal->isEnabled(), r.restore);
      for (int i = 0; i < TeamSetup::kRows; ++i)
        EXPECT_EQ(w.LabelPlayer[i]->backColor(), w.NormalRowColor) << "row " << i;
      EXPECT_EQ(forms::dragSource(), nullptr);
      w.ComCancel->click();
    });
    EXPECT_EQ(takeBoxes(), "");
  }
}

TEST_F(PlayerMoves, SavedMovesReachTheServerAndAnEmptiedPositionStoresNone) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    dragOnto(*w.LabelPlayer[2], *w.LabelPlayer[6]);                        // 703 and 707 swap
    dragOnto(w.LabelSubstPlayer->item(0), *w.LabelPlayer[0]);              // 712 in, 701 out
    dragOnto(*w.LabelPlayer[4], *w.picSubstitutes, belowTheRows(w));       // 705 out
    EXPECT_TRUE(w.FormSquadSetup->Changed());
    w.ComOK->click();
  });
  takeBoxes();
  const auto rs = query("SELECT PosNo, PlayerID FROM SetupOffPosition WHERE TeamID=7 AND SetupNo=1 ORDER BY PosNo");
  std::string stored;
  for (bool on = !rs.Eof(); on; on = rs.MoveNext())
    stored += rs.Fields().Item("PosNo").Value().toString() + ":" + rs.Fields().Item("PlayerID").Value().toString() + " ";
  EXPECT_EQ(stored, "1:712 2:702 3:707 4:704 5:0 6:706 7:703 8:708 9:709 10:710 11:711 ");
}

TEST_F(PlayerMoves, ADoubleClickSendsToTheFirstFreePositionOrToTheBench) {
  struct Row {
    const char* name;
    std::function<void(ClassSquadSetup&)> prepare;
    std::function<QWidget&(TeamSetup&)> row;
    const char* model;
  };
  const Row rows[] = {
      {"bench player to the first free position", [](ClassSquadSetup& s) { s.MovePlayerToSubstitute(5), s.MovePlayerToSubstitute(3); },
       [](TeamSetup& w) -> QWidget& { return w.LabelSubstPlayer->item(2); },  // 705 (3), 703 (4), then 712
       "1:701 2:702 3:712 4:704 6:706 7:707 8:708 9:709 10:710 11:711 | 713 714 715 716 705 703"},
      {"the bottom bench row to the position just freed", [](ClassSquadSetup& s) { s.MovePlayerToSubstitute(2); },
       [](TeamSetup& w) -> QWidget& { return w.LabelSubstPlayer->item(5); },  // 702 (2) on top, 716 (19) at the bottom
       "1:701 2:716 3:703 4:704 5:705 6:706 7:707 8:708 9:709 10:710 11:711 | 712 713 714 715 702"},
      {"bench player with every position taken", [](ClassSquadSetup&) {},
       [](TeamSetup& w) -> QWidget& { return w.LabelSubstPlayer->item(0); }, kLoaded},
      {"position player to the bench", [](ClassSquadSetup&) {}, [](TeamSetup& w) -> QWidget& { return *w.LabelPlayer[1]; },
       "1:701 3:703 4:704 5:705 6:706 7:707 8:708 9:709 10:710 11:711 | 712 713 714 715 716 702"},
      {"an empty position row", [](ClassSquadSetup& s) { s.MovePlayerToSubstitute(4); },
       [](TeamSetup& w) -> QWidget& { return *w.LabelPlayer[3]; },
       "1:701 2:702 3:703 5:705 6:706 7:707 8:708 9:709 10:710 11:711 | 712 713 714 715 716 704"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto setup = demoSetup(1);
    r.prepare(*setup);
    editRemote(setup, [&](TeamSetup& w) {
      doubleClick(r.row(w));
      EXPECT_EQ(model(w), r.model);
      expectListsShowModel(w);
      EXPECT_FALSE(w.comRestoreOriginal->isEnabled()) << "a double-click does not enable it";
      w.ComCancel->click();
    });
    EXPECT_EQ(takeBoxes(), "");
  }
}

TEST_F(PlayerMoves, AClickWithoutMovingHighlightsTheRowUntilTheRelease) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    for (QWidget* row : {static_cast<QWidget*>(w.LabelPlayer[3]), static_cast<QWidget*>(&w.LabelSubstPlayer->item(1))}) {
      auto& label = static_cast<forms::Label&>(*row);
      QTest::mousePress(row, Qt::LeftButton, {}, kGrip);
      EXPECT_EQ(label.backColor(), w.HighlightColor);
      EXPECT_EQ(forms::dragSource(), w.DragLabel);
      EXPECT_EQ(w.DraggedPlayerID, forms::tag(label));
      QTest::mouseRelease(row, Qt::LeftButton, {}, kGrip);
      EXPECT_EQ(label.backColor(), w.NormalRowColor) << "dropped on itself";
    }
    EXPECT_EQ(w.DragSource, w.picSubstitutes);
    EXPECT_EQ(model(w), kLoaded);
    EXPECT_FALSE(w.comRestoreOriginal->isEnabled());
    w.ComCancel->click();
  });
}

// A quick hand: the first move leaves the pressed row at once, far out of it. The drags follow one another in one
// window, as the user made them.
TEST_F(PlayerMoves, AQuickFirstMoveOutOfTheRowLeavesNoRowInTheHighlight) {
  struct Step {
    const char* name;
    std::function<QWidget&(TeamSetup&)> from;
    std::function<QWidget&(TeamSetup&)> onto;
    std::function<QPoint(TeamSetup&)> on;
    const char* model;
  };
  const auto grip = [](TeamSetup&) { return kGrip; };
  const Step steps[] = {
      {"the first bench row onto position row 3", [](TeamSetup& w) -> QWidget& { return w.LabelSubstPlayer->item(0); },
       [](TeamSetup& w) -> QWidget& { return *w.LabelPlayer[2]; }, grip,
       "1:701 2:702 3:712 4:704 5:705 6:706 7:707 8:708 9:709 10:710 11:711 | 713 714 715 716 703"},
      {"position row 3 back onto the bench", [](TeamSetup& w) -> QWidget& { return *w.LabelPlayer[2]; },
       [](TeamSetup& w) -> QWidget& { return *w.picSubstitutes; }, belowTheRows,
       "1:701 2:702 4:704 5:705 6:706 7:707 8:708 9:709 10:710 11:711 | 713 714 715 716 703 712"},
      {"the bottom bench row onto position row 3",
       [](TeamSetup& w) -> QWidget& { return w.LabelSubstPlayer->item(w.LabelSubstPlayer->ubound()); },
       [](TeamSetup& w) -> QWidget& { return *w.LabelPlayer[2]; }, grip,
       "1:701 2:702 3:716 4:704 5:705 6:706 7:707 8:708 9:709 10:710 11:711 | 713 714 715 703 712"},
  };
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    for (const Step& step : steps) {
      SCOPED_TRACE(step.name);
      QWidget& from = step.from(w);
      QWidget& onto = step.onto(w);
      const QPoint target = from.mapFromGlobal(onto.mapToGlobal(step.on(w)));
      QTest::mousePress(&from, Qt::LeftButton, {}, kGrip);
      QTest::mouseMove(&from, kGrip + QPoint(30, 30));
      QTest::mouseMove(&from, target);
      QTest::mouseRelease(&from, Qt::LeftButton, {}, target);
      EXPECT_EQ(model(w), step.model);
      const QImage shot = testing_support::screenshot(w, "TeamSetup_quick_drag");
      for (int i = 0; i < TeamSetup::kRows; ++i) {
        EXPECT_EQ(w.LabelPlayer[i]->backColor(), w.NormalRowColor) << "position row " << i;
        const QPoint p = w.LabelPlayer[i]->mapTo(&w, QPoint(w.LabelPlayer[i]->width() - 4, 4));
        EXPECT_TRUE(testing_support::near(testing_support::probe(shot, p.x(), p.y()), QColor(0, 128, 0), 0))
            << "position row " << i;
      }
      for (int i = 0; i <= w.LabelSubstPlayer->ubound(); ++i)
        EXPECT_EQ(w.LabelSubstPlayer->item(i).backColor(), w.NormalRowColor) << "bench row " << i;
    }
    w.ComCancel->click();
  });
}

// Bench rows are made as copies of the first: a highlight it shows is none of theirs.
TEST_F(PlayerMoves, ABenchRowMadeLaterStartsInTheDesignColour) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    w.LabelSubstPlayer->item(0).backColor(w.HighlightColor);
    doubleClick(*w.LabelPlayer[1]);  // 702 to the bench, on a row of its own
    ASSERT_EQ(w.LabelSubstPlayer->ubound(), 5);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(w.LabelSubstPlayer->item(i).backColor(), w.NormalRowColor) << i;
    w.ComCancel->click();
  });
}

TEST_F(PlayerMoves, RowsLightUpUnderADragAndThePointerSaysWhereItCannotDrop) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    QWidget& from = *w.LabelPlayer[2];
    const auto moveOnto = [&](QWidget& to) { QTest::mouseMove(&from, from.mapFromGlobal(to.mapToGlobal(kGrip))); };
    QTest::mousePress(&from, Qt::LeftButton, {}, kGrip);
    QTest::mouseMove(&from, kGrip + QPoint(2, 0));
    EXPECT_EQ(w.LabelPlayer[2]->backColor(), w.HighlightColor) << "its own row";
    moveOnto(*w.LabelPlayer[5]);
    EXPECT_EQ(w.LabelPlayer[2]->backColor(), w.NormalRowColor) << "left";
    EXPECT_EQ(w.LabelPlayer[5]->backColor(), w.HighlightColor);
    EXPECT_EQ(forms::mousePointer(*w.DragLabel), 0);
    moveOnto(*w.LabelPlayer[2]);
    EXPECT_EQ(w.LabelPlayer[2]->backColor(), w.NormalRowColor) << "back over its own row: unchanged";
    EXPECT_EQ(w.LabelPlayer[5]->backColor(), w.NormalRowColor);
    moveOnto(w.LabelSubstPlayer->item(1));
    EXPECT_EQ(w.LabelSubstPlayer->item(1).backColor(), w.HighlightColor);
    EXPECT_EQ(forms::mousePointer(*w.DragLabel), 0) << "a position player may go to the bench";
    forms::cancelDrag();
    EXPECT_EQ(model(w), kLoaded);

    QWidget& bench = w.LabelSubstPlayer->item(0);
    QTest::mousePress(&bench, Qt::LeftButton, {}, kGrip);
    QTest::mouseMove(&bench, bench.mapFromGlobal(w.LabelSubstPlayer->item(2).mapToGlobal(kGrip)));
    EXPECT_EQ(forms::mousePointer(*w.DragLabel), 12) << "no drop from the bench onto the bench";
    QTest::mouseMove(&bench, bench.mapFromGlobal(w.LabelPlayer[4]->mapToGlobal(kGrip)));
    EXPECT_EQ(forms::mousePointer(*w.DragLabel), 0);
    EXPECT_EQ(w.LabelPlayer[4]->backColor(), w.HighlightColor);
    forms::cancelDrag();
    w.ComCancel->click();
  });
}

TEST_F(PlayerMoves, TheBenchStaysInShirtNumberOrder) {
  // The bench 712..716 wears 30, 5, 30, 30, 1 (in the order added); 701 and 702 wear 99 and 30.
  auto setup = demoSetup(1);
  for (auto [id, number] : {std::pair{"712", 30}, {"713", 5}, {"714", 30}, {"715", 30}, {"716", 1}})
    setup->Substitutes().item(id)->PlayerNumber(static_cast<std::int16_t>(number));
  setup->Players().item("701")->PlayerNumber(99);
  setup->Players().item("702")->PlayerNumber(30);
  editRemote(setup, [&](TeamSetup& w) {
    EXPECT_EQ(benchRows(w), "716 713 712 714 715") << "lowest first, equal numbers in the order added";
    dragOnto(*w.LabelPlayer[0], *w.picSubstitutes, belowTheRows(w));
    EXPECT_EQ(benchRows(w), "716 713 712 714 715 701") << "the highest at the bottom";
    dragOnto(*w.LabelPlayer[1], *w.picSubstitutes, belowTheRows(w));
    EXPECT_EQ(benchRows(w), "716 713 712 714 715 702 701") << "a fourth 30 below the three";
    EXPECT_EQ(forms::top(w.LabelSubstPlayer->item(6)), 6 * 240);
    expectListsShowModel(w);
    w.ComCancel->click();
  });
}

TEST_F(PlayerMoves, BenchRowsCloseUpAndTheLastOneHides) {
  // 705 and 713..716 leave the team: position 5 stays empty and the bench holds 712 alone.
  for (const char* id : {"705", "713", "714", "715", "716"})
    setColumn(std::string("SELECT * FROM Player WHERE PlayerID=") + id, "TeamID", 8);
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    doubleClick(*w.LabelPlayer[0]);
    doubleClick(*w.LabelPlayer[1]);
    ASSERT_EQ(benchRows(w), "701 702 712");
    doubleClick(w.LabelSubstPlayer->item(0));
    EXPECT_EQ(benchRows(w), "702 712") << "the top of three removed";
    EXPECT_EQ(w.LabelSubstPlayer->ubound(), 1);
    EXPECT_EQ(w.GoalieSubstLabel->ubound(), 1);
    EXPECT_EQ(forms::top(w.LabelSubstPlayer->item(1)), 240);
    doubleClick(w.LabelSubstPlayer->item(0));
    doubleClick(w.LabelSubstPlayer->item(0));
    EXPECT_EQ(model(w), "1:701 2:702 3:703 4:704 5:712 6:706 7:707 8:708 9:709 10:710 11:711 |");
    EXPECT_TRUE(w.LabelSubstPlayer->item(0).isHidden()) << "the only one removed";
    EXPECT_EQ(w.LabelSubstPlayer->count(), 1);
    EXPECT_TRUE(w.FitnessSubstLabel->item(0).isHidden());
    w.ComCancel->click();
  });
  setColumn("SELECT * FROM Player WHERE PlayerID=712", "TeamID", 8);
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    EXPECT_TRUE(w.LabelSubstPlayer->item(0).isHidden()) << "an empty bench cleared again";
    EXPECT_EQ(w.LabelSubstPlayer->count(), 1);
    EXPECT_EQ(w.DefensiveSubstLabel->count(), 1);
    w.ComCancel->click();
  });
}

TEST_F(PlayerMoves, RowsBeyondTheSetupsPositionsTakeNoPlayerAndStartNoDrag) {
  testing_support::TempDir files;
  auto nine = editor_test::nineOf(*demoSetup(1), files.file("nine.fvs"));
  editLocal(nine, {}, [&](TeamSetup& w) {
    ASSERT_EQ(w.FormSquadSetup->AllowedPlayers(), 9);
    const std::string before = model(w);
    dragOnto(w.LabelSubstPlayer->item(0), *w.LabelPlayer[9]);
    doubleClick(*w.LabelPlayer[10]);
    EXPECT_EQ(model(w), before);
    EXPECT_EQ(w.LabelPlayer[9]->caption(), "");
    EXPECT_FALSE(w.comRestoreOriginal->isEnabled());
    w.LabelPlayer[10]->caption("Altlast (99)");  // a row the refresh left alone
    forms::tag(*w.LabelPlayer[10], "710");
    QTest::mousePress(w.LabelPlayer[10], Qt::LeftButton, {}, kGrip);
    EXPECT_EQ(forms::dragSource(), nullptr);
    QTest::mouseRelease(w.LabelPlayer[10], Qt::LeftButton, {}, kGrip);
    dragOnto(w.LabelSubstPlayer->item(0), *w.LabelPlayer[8]);
    EXPECT_NE(model(w), before) << "the last position takes him";
    w.ComCancel->click();
  });
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(PlayerMoves, AnInconsistentSetupShowsTheErrorBoxAndTheListsAgain) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    forms::tag(*w.LabelPlayer[3], "999");
    dragOnto(*w.LabelPlayer[3], *w.picSubstitutes, belowTheRows(w));
    EXPECT_EQ(takeBoxes(),
              "Es ist ein Fehler aufgetreten.\r\rTechnische Informationen:\r5: Invalid procedure call or argument "
              "[16, Fehler]\n");
    forms::tag(w.LabelSubstPlayer->item(1), "999");
    dragOnto(*w.LabelPlayer[0], w.LabelSubstPlayer->item(4));  // 701 inserted above the row naming nobody
    EXPECT_NE(takeBoxes(), "");
    expectListsShowModel(w);
    w.ComCancel->click();
  });
}

TEST_F(PlayerMoves, SkillColoursRunFromRedOverYellowToGreen) {
  struct Row {
    double v;
    QColor colour;
  };
  for (const Row& r : {Row{0, {255, 0, 0}}, Row{0.25, {255, 128, 0}}, Row{0.5, {255, 255, 0}}, Row{0.75, {128, 255, 0}},
                       Row{1, {0, 255, 0}}, Row{-0.2, {255, 0, 0}}, Row{1.3, {0, 255, 0}}}) {
    SCOPED_TRACE(r.v);
    EXPECT_EQ(TeamSetup::SkillColor(r.v), r.colour);
  }
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    const QImage shot = testing_support::screenshot(w, "TeamSetup_skill_labels");
    const ClassPlayerFile& p = *w.FormSquadSetup->Substitutes().item("714");
    const int row = 2;  // 712, 713, 714
    const std::pair<forms::Label*, double> labels[] = {
        {&w.FitnessSubstLabel->item(row), p.Fitness()},         {&w.TeamSkillSubstLabel->item(row), p.TeamSkill()},
        {&w.OffensiveSubstLabel->item(row), p.OffensiveSkill()}, {&w.BallControlSubstLabel->item(row), p.MidfieldSkill()},
        {&w.DefensiveSubstLabel->item(row), p.DefensiveSkill()}, {&w.GoalieSubstLabel->item(row), p.GoalieSkill()}};
    for (const auto& [label, skill] : labels) {
      const QPoint corner = label->mapTo(&w, QPoint(1, 1));
      EXPECT_TRUE(testing_support::near(testing_support::probe(shot, corner.x(), corner.y()), TeamSetup::SkillColor(skill), 0))
          << label->objectName().toStdString();
    }
    w.ComCancel->click();
  });
}

TEST_F(PlayerMoves, ARowDragShowsItsOutlineAndTheRowUnderThePointer) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    QWidget& from = w.LabelSubstPlayer->item(1);
    QTest::mousePress(&from, Qt::LeftButton, {}, kGrip);
    QTest::mouseMove(&from, kGrip + QPoint(2, 0));
    const QPoint over = from.mapFromGlobal(w.LabelPlayer[6]->mapToGlobal(kGrip));
    QTest::mouseMove(&from, over);
    const double h = forms::height(*w.DragLabel);
    EXPECT_GT(h, 0);
    EXPECT_LT(h, 240) << "one text line high";
    EXPECT_EQ(forms::width(*w.DragLabel), forms::width(from));
    const QImage shot = testing_support::screenshot(w, "TeamSetup_row_drag");
    const QPoint target = w.LabelPlayer[6]->mapTo(&w, QPoint(60, 4));
    const QPoint source = from.mapTo(&w, QPoint(120, 4));
    EXPECT_TRUE(testing_support::near(testing_support::probe(shot, target.x(), target.y()), QColor(0, 255, 0), 0));
    EXPECT_TRUE(testing_support::near(testing_support::probe(shot, source.x(), source.y()), QColor(0, 128, 0), 0))
        << "the source row left";
    QTest::mouseRelease(&from, Qt::LeftButton, {}, over);
    EXPECT_EQ(w.FormSquadSetup->GetPositionPlayer(7)->PlayerID(), "713");
    w.ComCancel->click();
  });
}

// The desktop's font is the application's default; the window's controls have the font they were designed with.
TEST_F(PlayerMoves, ABenchRowsOutlineIsOneLineOfTheWindowsFontWhateverTheDesktopsFont) {
  struct Row {
    const char* name;
    const char* family;
    int pixels;
  };
  const Row rows[] = {{"a large serif font", "Liberation Serif", 40}, {"a small fixed font", "Liberation Mono", 6}};
  struct RestoreFont {
    QFont font = QApplication::font();
    ~RestoreFont() { QApplication::setFont(font); }
  } restore;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    QFont font(QString::fromLatin1(r.family));
    font.setPixelSize(r.pixels);
    QApplication::setFont(font);
    editRemote(demoSetup(1), [&](TeamSetup& w) {
      const double line = forms::toTwips(QFontMetrics(w.lblSetupName->font()).height());
      QWidget& from = w.LabelSubstPlayer->item(1);
      QTest::mousePress(&from, Qt::LeftButton, {}, kGrip);
      EXPECT_DOUBLE_EQ(forms::height(*w.DragLabel), line);
      EXPECT_DOUBLE_EQ(forms::top(*w.DragLabel) + line / 2,
                       forms::top(*w.picSubstitutes) + forms::top(from) + forms::toTwips(kGrip.y()))
          << "centred on the pointer";
      QTest::mouseRelease(&from, Qt::LeftButton, {}, kGrip);
      w.ComCancel->click();
    });
  }
}

}  // namespace

// The commands that put a new setup on the window while its controls are switched off for the server: each bench row
// made meanwhile is as usable as the first.
TEST_F(PlayerMoves, BenchRowsMadeWhileTheWindowWaitsForTheServerTakeDrags) {
  forms::ScriptedFileDialog files;
  forms::ScopedFileDialogService fileScope{files};
  testing_support::TempDir dir;
  setting("LastWorkingPath", dir.path().string());
  const std::string file = dir.file("eins.fvs");
  demoSetup(1)->SaveSetupToFile(file);
  struct Row {
    const char* name;
    std::shared_ptr<ClassSquadSetup> opened;  // none: the window creates a new setup as it opens
    std::function<void(TeamSetup&)> command;
  };
  const Row rows[] = {
      {"file load as a new setup", demoSetup(2),
       [&](TeamSetup& w) {
         boxes.queueAnswer(forms::answer::No);
         files.queuePath(file);
         w.MenuFileLoad->trigger();
       }},
      {"download", demoSetup(2),
       [&](TeamSetup& w) {
         driver.when("frmSetupSelect", [](QWidget& shown) {
           auto& chooser = static_cast<frmSetupSelect&>(shown);
           chooser.lstSetup->listIndex(0);
           chooser.btnOK->click();
         });
         w.MenuInternetDownload->trigger();
       }},
      {"create new from the menu", demoSetup(2), [](TeamSetup& w) { w.MenuSetupCreate->trigger(); }},
      {"create new as the window opens", nullptr, [](TeamSetup&) {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    whenShown([&](TeamSetup& w) {
      r.command(w);
      ASSERT_GE(w.LabelSubstPlayer->ubound(), 2) << "three or more bench players";
      for (int i = 0; i <= w.LabelSubstPlayer->ubound(); ++i)
        for (const auto* column : {&w.LabelSubstPlayer, &w.FitnessSubstLabel, &w.TeamSkillSubstLabel,
                                   &w.OffensiveSubstLabel, &w.BallControlSubstLabel, &w.DefensiveSubstLabel,
                                   &w.GoalieSubstLabel})
          EXPECT_TRUE((*column)->item(i).isEnabled()) << (*column)->item(i).objectName().toStdString();
      const std::string second = forms::tag(w.LabelSubstPlayer->item(1));
      dragOnto(w.LabelSubstPlayer->item(1), *w.LabelPlayer[0]);
      EXPECT_EQ(forms::tag(*w.LabelPlayer[0]), second) << "bench row 2 dragged onto position 1";
      expectListsShowModel(w);
      std::string shot = std::string("TeamSetup_bench_after_") + r.name;
      std::replace(shot.begin(), shot.end(), ' ', '_');
      testing_support::screenshot(w, shot);
      boxes.queueAnswer(forms::answer::Yes);  // leave without storing
      w.ComCancel->click();
    });
    std::shared_ptr<ClassSquadSetup> opened = r.opened;
    window.EditSetup(tactics::DatabaseKind(localDatabase()), opened, 7, "FC Beispiel", db);
    takeBoxes();
  }
}

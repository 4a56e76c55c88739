// The shirt-number change from the player menu of the editor window's rows, against zolserver's demo team 7 (bench
// 712..716 wearing 12, 14, 15, 17, 19) and on the local demo database.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "TeamSetupFixture.h"
#include "dao/Recordset.h"
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include "forms/Tag.h"
#include "frmChangePlayerNumber.h"

namespace {

using editor_test::TeamSetupFixture;
using Step = std::function<void(frmChangePlayerNumber&)>;

// Reduces what a test compares to short strings, so that one failed expectation shows the whole
// order or several numbers at once. A changed number has to agree in three places: the bench rows
// of the window, the player objects in memory and the Player table.
class PlayerNumber : public TeamSetupFixture {
 public:
  // Picks by place in the list, which starts at number 1: choose(20) sets index 19.
  static Step choose(int number) {
    return [number](frmChangePlayerNumber& d) {
      d.cmbPlayerNumbers->listIndex(number - 1);
      d.btnOK->click();
    };
  }
  // The player ids in the order of the rows, taken from the rows' tags. ubound is itself a valid
  // index, so the loop includes it.
  static std::string benchRows(const TeamSetup& w) {
    std::string out;
    for (int i = 0; i <= w.LabelSubstPlayer->ubound(); ++i)
      out += (i ? " " : "") + forms::tag(w.LabelSubstPlayer->item(i));
    return out;
  }
  // The shirt numbers of the players, in memory and on the server.
  static std::string inMemory(const TeamSetup& w, const std::vector<std::string>& ids) {
    std::string out;
    // Each pair ends with a blank, the last one too, so the expected strings need it as well:
    // "712:12 713:14 ".
    for (const auto& id : ids) out += id + ":" + std::to_string(w.FormSquadSetup->Substitutes().item(id)->PlayerNumber()) + " ";
    return out;
  }
  // The entries of the menus and their submenus that refuse the user, each after its menu's.
  static std::string disabledEntries(const QWidget& menu) {
    std::string out = "|";
    for (const QAction* a : menu.actions()) {
      if (!a->isSeparator() && !a->isEnabled()) out += a->text().toStdString() + "|";
      // The submenu's text begins with its own bar, which is cut off as this one already ends with
      // a bar: "|A|" and "|B|" give "|A|B|". A submenu with nothing disabled returns "|" and so
      // adds nothing.
      if (a->menu()) out += disabledEntries(*a->menu()).substr(1);
    }
    return out;
  }
  std::string onServer(const std::vector<std::string>& ids) {
    std::string out;
    for (const auto& id : ids) out += id + ":" + value("SELECT * FROM Player WHERE PlayerID=" + id, "ShirtNumber") + " ";
    return out;
  }
};

TEST_F(PlayerNumber, EachChoiceIsWrittenAtOnceAndTheBenchSortedAgain) {
  // Each row opens the window anew, right-clicks the first bench row, player 712, and answers the
  // dialog with its step.
  struct Row {
    const char* name;
    Step step;
    const char* numbers;  // of 712 and 713 afterwards
    const char* bench;
    std::size_t requests;
  };
  // The bench is ordered by shirt number, so 712 with 20 goes behind 716 with 19. Taking 14 from
  // 713 swaps the two: 713 gets 12 and leads. A written player costs two requests, hence four for
  // the swap; leaving the dialog without a choice costs none.
  const Row rows[] = {
      {"a free number", choose(20), "712:20 713:14 ", "713 714 715 716 712", 2},
      {"the number of another player", choose(14), "712:14 713:12 ", "713 712 714 715 716", 4},
      {"Enter: his own number, written all the same",
       [](frmChangePlayerNumber& d) { QTest::keyClick(d.cmbPlayerNumbers, Qt::Key_Return); }, "712:12 713:14 ",
       "712 713 714 715 716", 2},
      {"Cancel", [](frmChangePlayerNumber& d) { d.bntCancel->click(); }, "712:12 713:14 ", "712 713 714 715 716", 0},
      {"Esc", [](frmChangePlayerNumber& d) { QTest::keyClick(d.cmbPlayerNumbers, Qt::Key_Escape); }, "712:12 713:14 ",
       "712 713 714 715 716", 0},
      {"the close box", [](frmChangePlayerNumber& d) { d.close(); }, "712:12 713:14 ", "712 713 714 715 716", 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    editRemote(demoSetup(1), [&](TeamSetup& w) {
      // Forgets the requests made while the window opened, so that the count below covers the
      // number change alone.
      server().clearReceivedRequests();
      changeNumber(w.LabelSubstPlayer->item(0), r.step);
      EXPECT_EQ(requests(), r.requests);
      EXPECT_EQ(inMemory(w, {"712", "713"}), r.numbers);
      EXPECT_EQ(onServer({"712", "713"}), r.numbers);
      EXPECT_EQ(benchRows(w), r.bench);
      // The player remembered for the menu is cleared after a written change and after a cancelled
      // one; a failed write keeps it.
      EXPECT_EQ(w.MenuPlayerID, "");
      // The number is in the database already, so it does not count as an unsaved change of the
      // setup.
      EXPECT_FALSE(w.FormSquadSetup->Changed());
      // A disabled Qt button ignores click(), so the button is enabled by hand to have the restore
      // run at all.
      w.comRestoreOriginal->setEnabled(true);
      w.comRestoreOriginal->click();
      EXPECT_EQ(inMemory(w, {"712", "713"}), r.numbers) << "a restore keeps the numbers";
      w.ComCancel->click();
    });
    EXPECT_EQ(takeBoxes(), "");
    // The rows of the table share one database: without this the Enter row would find 712 wearing
    // 14 instead of 12.
    setColumn("SELECT * FROM Player WHERE PlayerID=712", "ShirtNumber", 12);
    setColumn("SELECT * FROM Player WHERE PlayerID=713", "ShirtNumber", 14);
  }
}

// The refresh after the change makes the bench rows afresh, the right-clicked one among them, while its click is
// still being delivered.
TEST_F(PlayerNumber, TheMiddleAndTheBottomBenchRowChangeTheirNumberAndTheWindowGoesOn) {
  struct Row {
    const char* name;
    // Counted from 0: row 2 is player 714 and row 4 is 716.
    int row;
    Step step;
    const char* numbers;  // of 714 and 716 afterwards
    const char* bench;
  };
  const Step enter = [](frmChangePlayerNumber& d) { QTest::keyClick(d.cmbPlayerNumbers, Qt::Key_Return); };
  // Numbers that move the row both ways: 714 with 20 goes to the end, while 716 with 13 lands
  // between 712 with 12 and 713 with 14. Enter keeps the number and the order, yet the rows are
  // still made afresh.
  const Row rows[] = {
      {"middle row, OK", 2, choose(20), "714:20 716:19 ", "712 713 715 716 714"},
      {"middle row, Enter", 2, enter, "714:15 716:19 ", "712 713 714 715 716"},
      {"bottom row, OK", 4, choose(13), "714:15 716:13 ", "712 716 713 714 715"},
      {"bottom row, Enter", 4, enter, "714:15 716:19 ", "712 713 714 715 716"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    editRemote(demoSetup(1), [&](TeamSetup& w) {
      changeNumber(w.LabelSubstPlayer->item(r.row), r.step);
      EXPECT_EQ(inMemory(w, {"714", "716"}), r.numbers);
      EXPECT_EQ(onServer({"714", "716"}), r.numbers);
      EXPECT_EQ(benchRows(w), r.bench);
      // The row at the same place is a new one, and it answers the next click.
      changeNumber(w.LabelSubstPlayer->item(r.row), [](frmChangePlayerNumber& d) { d.bntCancel->click(); });
      EXPECT_EQ(benchRows(w), r.bench);
      w.ComCancel->click();
    });
    EXPECT_EQ(takeBoxes(), "");
    setColumn("SELECT * FROM Player WHERE PlayerID=714", "ShirtNumber", 15);
    setColumn("SELECT * FROM Player WHERE PlayerID=716", "ShirtNumber", 19);
  }
}

// While the change waits for the server the window takes no command: a second number change and the mirror's keys
// do nothing, and no box tells of a busy connection.
TEST_F(PlayerNumber, TheWindowTakesNoCommandWhileTheChangeWaitsForTheServer) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    // Keeps the change waiting until release() below, which makes room for the tries in between.
    holdNextAnswer();
    bool tried = false;
    int hourglass = 0;
    // changeNumber does not return before the change is over, so the tries have to come from a
    // timer that fires during the wait.
    auto* poll = new QTimer(&w);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, &w, [&] {
      if (server().receivedRequests().empty()) return;
      // Stopped before the clicks, as they can run an event loop in which the timer would fire
      // again.
      poll->stop();
      tried = true;
      hourglass = w.mousePointer();
      // Queued before the right click, because an open popup menu may hold up the code after it.
      // Should a menu appear, this picks an entry and so brings up the second dialog the test
      // looks for; otherwise it does nothing.
      QTimer::singleShot(0, [] {
        if (QWidget* menu = QApplication::activePopupWidget()) {
          QTest::keyClick(menu, Qt::Key_Down);
          QTest::keyClick(menu, Qt::Key_Return);
        }
      });
      // Sent to the window and not to the label, so that Qt finds the widget under the pointer
      // itself, as with a user's click.
      QTest::mouseClick(w.windowHandle(), Qt::RightButton, {}, w.LabelPlayer[4]->mapTo(&w, QPoint(20, 8)));
      QApplication::setActiveWindow(&w);  // as the user's window is again once the dialog has gone
      QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
      // Comes last, so that both tries fall within the wait.
      server().release();
    });
    poll->start();
    changeNumber(*w.LabelPlayer[2], choose(20));
    // Without this the checks below could pass although nothing had been tried during the wait.
    EXPECT_TRUE(tried);
    EXPECT_EQ(hourglass, 11);
    EXPECT_EQ(driver.unexpected(), std::vector<std::string>{}) << "no second dialog";
    // 705 is the player of the row clicked during the wait; his 3 shows that the second change did
    // not happen.
    EXPECT_EQ(onServer({"703", "705"}), "703:20 705:3 ");
    EXPECT_EQ(w.LabelPlayer[2]->caption(), "Stefan Weiß (20)");
    // The wait has to be undone completely: the window takes input again and the pointer is back
    // to normal.
    EXPECT_TRUE(w.client().isEnabled());
    EXPECT_EQ(w.mousePointer(), 0);
    w.ComCancel->click();
  });
  EXPECT_EQ(takeBoxes(), "");
}

// The window refuses its menus while the change waits for the server; afterwards each entry and submenu has the
// state the program gave it, "Er&weitertes Einfügen" disabled until a copy among them.
TEST_F(PlayerNumber, AfterTheWaitForTheServerEveryMenuEntryIsAsTheProgramGaveIt) {
  struct Row {
    const char* name;
    int passing;  // the requests answered before one fails; -1: none fails
    const char* numbers;
  };
  const Row rows[] = {
      {"a written change", -1, "712:20 "},
      {"a change the server refuses", 1, "712:12 "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    editRemote(demoSetup(1), [&](TeamSetup& w) {
      const std::string before = disabledEntries(*w.menuBar());
      // Makes sure that at least one entry is disabled beforehand; otherwise enabling everything
      // after the wait would go unnoticed.
      EXPECT_NE(before.find("|Er&weitertes Einfügen|"), std::string::npos) << before;
      afterRequest([&](int ended) {
        // With 1 the first request is answered and the second one, which would write the number,
        // fails. The count does not reach -1, so that row runs through.
        if (ended == r.passing) failNextRequest();
      });
      changeNumber(w.LabelSubstPlayer->item(0), choose(20));
      // An empty function takes the hook away before the window is closed.
      afterRequest({});
      EXPECT_EQ(inMemory(w, {"712"}), r.numbers);
      EXPECT_EQ(disabledEntries(*w.menuBar()), before);
      w.ComCancel->click();
    });
    takeBoxes();
    setColumn("SELECT * FROM Player WHERE PlayerID=712", "ShirtNumber", 12);
  }
}

TEST_F(PlayerNumber, APositionPlayersNumberChangesFromHisRow) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    // Row 1 is a position row, but the swap reaches the bench: 716 gets the 2 in return and moves
    // from the last bench row to the first.
    changeNumber(*w.LabelPlayer[1], choose(19));  // 702 takes 716's 19
    EXPECT_EQ(w.LabelPlayer[1]->caption(), "Jürgen Müller (19)");
    EXPECT_EQ(benchRows(w), "716 712 713 714 715");
    EXPECT_EQ(onServer({"702", "716"}), "702:19 716:2 ");
    w.ComCancel->click();
  });
}

TEST_F(PlayerNumber, AFailedSecondWriteLeavesBothNumbersAsTheyWere) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    afterRequest([this](int ended) {
      // Three requests pass and the fourth fails. The first of the two writes has been answered by
      // then, so the old 12 found on the server below means that it did not stay.
      if (ended == 3) failNextRequest();  // the holder's update
    });
    changeNumber(w.LabelSubstPlayer->item(0), choose(14));
    afterRequest({});
    EXPECT_NE(takeBoxes().find("[16, Fehler]"), std::string::npos);
    EXPECT_EQ(inMemory(w, {"712", "713"}), "712:12 713:14 ");
    EXPECT_EQ(onServer({"712", "713"}), "712:12 713:14 ");
    EXPECT_EQ(w.LabelSubstPlayer->item(0).caption(), "Timo Schulz (12)");
    EXPECT_EQ(w.MenuPlayerID, "712") << "kept after a failure";
    w.ComCancel->click();
  });
}

TEST_F(PlayerNumber, APlayerWithoutARowIsReportedAndNothingWritten) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    // The window has loaded the player already, so he still has a bench row to click while his
    // database row is gone.
    deleteRows("SELECT * FROM Player WHERE PlayerID=712");
    server().clearReceivedRequests();
    changeNumber(w.LabelSubstPlayer->item(0), choose(14));
    EXPECT_EQ(takeBoxes(),
              "Es ist ein Fehler aufgetreten.\r\rTechnische Informationen:\r2009: PlayerID=712 does not exist in the "
              "database! [16, Fehler]\n");
    // A single query and no write: the change ends at the missing row, before 713, who wears the
    // chosen 14, is touched.
    EXPECT_EQ(scripts(), std::vector<std::string>{"ExecuteQuery.php"});
    EXPECT_EQ(inMemory(w, {"712", "713"}), "712:12 713:14 ");
    w.ComCancel->click();
  });
}

TEST_F(PlayerNumber, InLocalModeTheLocalRowIsWritten) {
  editLocal(localSetup(), {}, [&](TeamSetup& w) {
    ASSERT_FALSE(w.LabelSubstPlayer->item(0).isHidden());
    // Read before the change, since the first row shows another player once the bench is sorted
    // again.
    const std::string id = forms::tag(w.LabelSubstPlayer->item(0));
    changeNumber(w.LabelSubstPlayer->item(0), choose(42));
    // Asks the database itself, so the check does not rest on the player object in memory.
    auto rs = localDatabase()->OpenRecordset("SELECT ShirtNumber FROM Player WHERE PlayerID=?", {rt::Variant(id).toInt32()});
    EXPECT_EQ(rs->Fields(0).Value().toInt32(), 42);
    EXPECT_EQ(forms::tag(w.LabelSubstPlayer->item(w.LabelSubstPlayer->ubound())), id) << "now the highest";
    w.ComCancel->click();
  });
  EXPECT_EQ(takeBoxes(), "");
}

}  // namespace

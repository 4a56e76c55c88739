/*
 * Runs the two modal dialogs that choose among a squad's eleven positions, one for pasting
 * selectively and one for mirroring, and checks their answers, rules and looks. A test registers a
 * handler with a ModalDriver under the dialog's name and then calls the dialog's Get method, which
 * blocks while the handler checks and operates the open window. The handler therefore has to be
 * registered first and has to close the dialog itself. Afterwards pending() at 0 proves that the
 * handler ran, and the returned collection is compared as text. A null answer means cancelled,
 * while an empty collection means accepted with nothing checked.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QScreen>
#include <QTest>

#include <functional>

#include "ClassSquadSetup.h"
#include "ErrorOf.h"
#include "MapRecord.h"
#include "Screenshot.h"
#include "TacticsTestSupport.h"
#include "forms/Frame.h"
#include "forms/ModalDriver.h"
#include "forms/OptionButton.h"
#include "forms/Twips.h"
#include "frmMirrorSetup.h"
#include "frmSetupPasteSelective.h"

namespace {

// Entry i belongs to position i + 1; the pair of empty strings is the unoccupied position 4.
const char* const kNames[][2] = {{"Oliver", "Kahn"},  {"Jörg", "Müller"},   {"Ümit", "Öztürk"}, {"", ""},
                                 {"Fritz", "Walter"}, {"Lothar", "Matthäus"}, {"Uwe", "Seeler"}, {"Gerd", "Müller"},
                                 {"Jürgen", "Klinsmann"}, {"Miroslav", "Klose"}, {"Rudi", "Völler"}};

// Eleven positions with distinct points; position 4 is empty.
std::shared_ptr<ClassSquadSetup> namedSquad() {
  auto squad = std::make_shared<ClassSquadSetup>();
  tactics_test::initDistinct(*squad->TacticalSetup());
  for (int i = 1; i <= 11; ++i) {
    if (i == 4) continue;
    auto row = tactics_test::playerRow(0.5, 1.8);
    row.fields["PlayerID"] = std::int32_t{100 + i};
    row.fields["FirstName"] = kNames[i - 1][0];
    row.fields["LastName"] = kNames[i - 1][1];
    auto player = std::make_shared<ClassPlayerFile>();
    player->ReadFromRec(row);
    squad->AddToSubstitutes(player);
    // A player reaches a position by way of the substitutes, so he is added there first and then
    // moved by his id. Position 7, for example, holds player 107.
    squad->MoveSubstituteToPlayer(100 + i, static_cast<std::int16_t>(i));
  }
  return squad;
}

// Writes "key>item" in the order of the collection, which counts from 1. For the mirror pairs the
// key is the row and the item the position it names, so "2>5" means that row 2 names 5.
template <class T>
std::vector<std::string> keysOf(const rt::Collection<T>& c) {
  std::vector<std::string> out;
  for (int i = 1; i <= c.count(); ++i) out.push_back(c.keyAt(i).value_or("") + ">" + std::to_string(c.item(i)));
  return out;
}

// A key typed into the window, to the control with the focus.
void type(QWidget& window, Qt::Key key) {
  QWidget* focused = QApplication::focusWidget();
  // The focus decides what Enter does, as a focused Cancel button takes it for itself. If the
  // focus lies outside this window, the window gets the key.
  QTest::keyClick(focused && focused->window() == &window ? focused : &window, key);
}

// The lowest lightness inside the rectangle of the image.
int darkest(const QImage& image, const QRect& r) {
  // Starts at the highest lightness, so an empty rectangle gives 255. The right and bottom of a
  // QRect still belong to it, hence <= in the loops.
  int least = 255;
  for (int x = r.left(); x <= r.right(); ++x)
    for (int y = r.top(); y <= r.bottom(); ++y) least = std::min(least, testing_support::probe(image, x, y).lightness());
  return least;
}

void clickCentre(QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, w.rect().center()); }

// Opens the list's drop-down, moves to the entry of the position and takes it with Enter, as a user chooses one.
void choose(forms::ComboBox& list, int position) {
  QTest::mouseClick(&list, Qt::LeftButton, {}, list.rect().center());
  QAbstractItemView* view = list.view();
  // A failed ASSERT leaves this helper but not the test that called it, so the caller goes on with
  // its next step.
  ASSERT_TRUE(view->isVisible());
  // Looks the entry up by its item data, the position number, and not by its place in the list.
  view->setCurrentIndex(view->model()->index(list.findData(position, forms::ItemDataRole), 0));
  QTest::keyClick(view, Qt::Key_Return);
  ASSERT_FALSE(view->isVisible());
}

// "r+t" for a checked row r naming t, "r t" for an unchecked one.
std::string rowsOf(const frmMirrorSetup& d) {
  std::string out;
  for (int i : d.chkMirrorPos.indexes()) {
    if (!out.empty()) out += " ";
    const forms::ComboBox& list = d.cmbTarget.item(i);
    // Checks a rule in passing: a row's list is enabled exactly while its box is checked. Every
    // test that compares rows through this function therefore tests the rule too.
    EXPECT_EQ(list.isEnabled(), d.chkMirrorPos.item(i).value() == 1) << "row " << i + 1;
    out += std::to_string(i + 1) + (d.chkMirrorPos.item(i).value() == 1 ? "+" : " ") +
           (list.listIndex() < 0 ? std::string("-") : std::to_string(list.itemData(list.listIndex())));
  }
  return out;
}

}  // namespace

TEST(PositionDialogs, OpenOnlyThroughTheirMethod) {
  frmSetupPasteSelective paste;
  frmMirrorSetup mirror;
  struct Row {
    const char* name;
    forms::Form* dialog;
    std::int32_t number;
    const char* source;
    const char* description;
  };
  // The two dialogs report different numbers for the same mistake. The first does not fit into a
  // positive 32-bit integer, so the cast turns it into the negative value that number() returns.
  const Row rows[] = {
      {"paste", &paste, static_cast<std::int32_t>(0x800407D9), "frmSetupPasteSelective",
       "Form must be called via the GetSettings()-method!"},
      {"mirror", &mirror, 2009, "frmMirrorSetup", "Form must be called via the GetMirrorSettings()-method!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const rt::Error e = testing_support::errorFrom([&] { row.dialog->showModal(); });
    EXPECT_EQ(e.number(), row.number);
    EXPECT_EQ(e.source(), row.source);
    EXPECT_EQ(e.description(), row.description);
    // The refusal comes before anything is shown, and it leaves no loaded form behind.
    EXPECT_FALSE(row.dialog->isVisible());
    EXPECT_FALSE(row.dialog->isLoaded());
  }
}

// Each dialog opened with row 2 checked (and "alle Ballpositionen" chosen), then closed in each way.
TEST(PositionDialogs, WaysToCloseThem) {
  using Close = std::function<void(PositionDialog&)>;
  const auto squad = namedSquad();
  // The answer as text: the keys and the for-all answer, "none" when cancelled.
  const auto paste = [&](const Close& close) {
    frmSetupPasteSelective dialog;
    forms::ModalDriver driver;
    driver.when("frmSetupPasteSelective", [&](QWidget&) {
      // Items count from 0, so this is the box of position 2.
      dialog.chkPosNo.item(1).value(1);
      dialog.optAllBallPos->value(true);
      close(dialog);
    });
    bool forAll = false;
    const auto chosen = dialog.GetSetting(*squad, forAll, nullptr, 1500, 3000);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_FALSE(dialog.isVisible());
    // A cancelled dialog has to leave forAll false although "all" was chosen in it: the expected
    // text is then "none" and not "none all". at(0) throws on an empty collection, so an accepted
    // answer without the checked row fails the test.
    return (chosen ? keysOf(*chosen).at(0) : std::string("none")) + (forAll ? " all" : "");
  };
  const auto mirror = [&](const Close& close) {
    frmMirrorSetup dialog;
    forms::ModalDriver driver;
    driver.when("frmMirrorSetup", [&](QWidget&) {
      dialog.chkMirrorPos.item(1).value(1);
      close(dialog);
    });
    const auto pairs = dialog.GetMirrorSetting(*squad, nullptr, 0, 0);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_FALSE(dialog.isVisible());
    // Row 2 was checked without choosing a target, so it names itself and gives "2>2".
    return pairs ? keysOf(*pairs).at(0) : std::string("none");
  };
  struct Row {
    const char* name;
    Close close;
    const char* paste;
    const char* mirror;
  };
  // Enter accepts the dialog unless Cancel has the focus. Esc, the Cancel button and the close box
  // all give the cancelled answer.
  const Row rows[] = {
      {"Enter", [](auto& d) { type(d, Qt::Key_Return); }, "2>2 all", "2>2"},
      {"Enter on Cancel",
       [](auto& d) {
         d.bntCancel->setFocus();
         type(d, Qt::Key_Return);
       },
       "none", "none"},
      {"Esc", [](auto& d) { type(d, Qt::Key_Escape); }, "none", "none"},
      {"Cancel", [](auto& d) { clickCentre(*d.bntCancel); }, "none", "none"},
      {"close box", [](auto& d) { d.close(); }, "none", "none"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(paste(row.close), row.paste);
    EXPECT_EQ(mirror(row.close), row.mirror);
  }
}

TEST(frmSetupPasteSelective, RowsShowThePlayersAndThePreviousChoice) {
  const auto squad = namedSquad();
  frmSetupPasteSelective dialog;
  tactics::PosToCopyCollection previous;
  // The item and its key are the same position number here, as in the dialog's own answer, which
  // can thus be passed in again as the previous choice.
  previous.add(3, "3");
  previous.add(7, "7");
  forms::ModalDriver driver;
  driver.when("frmSetupPasteSelective", [&](QWidget& w) {
    EXPECT_TRUE(w.isModal());
    EXPECT_EQ(w.windowTitle().toStdString(), "Selektives Einfügen");
    EXPECT_EQ(w.frameGeometry().topLeft(), w.screen()->geometry().topLeft());  // -1, -1 twips
    EXPECT_EQ(dialog.chkPosNo.count(), 11);
    for (int i = 0; i < 11; ++i) {
      SCOPED_TRACE(i);
      const forms::CheckBox& box = dialog.chkPosNo.item(i);
      const forms::Label& name = dialog.lblPosPlayer.item(i);
      EXPECT_EQ(box.text().toStdString(), std::to_string(i + 1));
      EXPECT_TRUE(box.isVisible());
      EXPECT_TRUE(name.isVisible());
      // Indexes 2 and 6 are the positions 3 and 7 of the previous choice.
      EXPECT_EQ(box.value(), i == 2 || i == 6 ? 1 : 0);
      // The empty position shows an empty caption, not the blank that joins first and last name.
      const std::string expected = i == 3 ? "" : std::string(kNames[i][0]) + " " + kNames[i][1];
      EXPECT_EQ(name.caption(), expected);
      // Positions are in twips, 15 to a pixel here: the rows are 17 pixels apart, and each name
      // sits one pixel lower than its box.
      EXPECT_DOUBLE_EQ(forms::top(box), 480 + 255 * i);
      EXPECT_DOUBLE_EQ(forms::left(box), 120);
      EXPECT_DOUBLE_EQ(forms::top(name), 495 + 255 * i);
      EXPECT_DOUBLE_EQ(forms::left(name), 705);
    }
    EXPECT_TRUE(dialog.optCurrentBallPos->value());
    // Clicks toggle the boxes: position 4 is added and the preset 7 taken out, which leaves 3 and
    // 4.
    clickCentre(dialog.chkPosNo.item(3));  // the empty position can be chosen too
    clickCentre(dialog.chkPosNo.item(6));
    clickCentre(*dialog.optAllBallPos);
    clickCentre(*dialog.btnOK);
  });
  bool forAll = false;
  const auto chosen = dialog.GetSetting(*squad, forAll, &previous, -1, -1);
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(keysOf(*chosen), (std::vector<std::string>{"3>3", "4>4"}));
  EXPECT_TRUE(forAll);
  EXPECT_FALSE(dialog.isVisible());

  // The next opening offers that choice, with the option back at the current ball position.
  frmSetupPasteSelective next;
  // The driver has used up its first handler, so the second dialog needs one of its own.
  driver.when("frmSetupPasteSelective", [&](QWidget&) {
    EXPECT_EQ(next.chkPosNo.item(3).value(), 1);
    EXPECT_EQ(next.chkPosNo.item(6).value(), 0);
    EXPECT_TRUE(next.optCurrentBallPos->value());
    clickCentre(*next.btnOK);
  });
  EXPECT_EQ(keysOf(*next.GetSetting(*squad, forAll, chosen.get(), -1, -1)),
            (std::vector<std::string>{"3>3", "4>4"}));
  // forAll was still true from the first call, so this shows that the dialog writes its answer in
  // both cases and not just when "all" is chosen.
  EXPECT_FALSE(forAll);
}

TEST(frmSetupPasteSelective, LooksAsDesigned) {
  const auto squad = namedSquad();
  frmSetupPasteSelective dialog;
  forms::ModalDriver driver;
  driver.when("frmSetupPasteSelective", [&](QWidget&) {
    const QImage shot = testing_support::screenshot(dialog, "frmSetupPasteSelective");
    const QColor background = testing_support::probe(shot, 2, 2);
    // The last row's check box and name lie above the frame, the frame above the buttons, all inside.
    const QRect lastBox = dialog.chkPosNo.item(10).geometry();
    const QRect frame = dialog.fraPasteFor->geometry();
    EXPECT_LT(lastBox.bottom(), frame.top());
    EXPECT_LT(frame.bottom(), dialog.btnOK->geometry().top());
    EXPECT_LE(dialog.btnOK->geometry().bottom(), dialog.client().height());
    // Dark text of the last name on the background beside the last box.
    const QRect lastName = dialog.lblPosPlayer.item(10).geometry();
    // The lightness of the name is compared with the background of the same picture, not with a
    // fixed colour. At least one point of the text has to be more than 80 levels darker.
    EXPECT_LT(darkest(shot, lastName), background.lightness() - 80);
    EXPECT_TRUE(testing_support::near(testing_support::probe(shot, 180, lastBox.center().y()), background));
    clickCentre(*dialog.bntCancel);
  });
  bool forAll = false;
  dialog.GetSetting(*squad, forAll, nullptr, 0, 0);
  EXPECT_EQ(driver.pending(), 0u);
}

TEST(frmMirrorSetup, EveryRowNamesItselfAtFirst) {
  const auto squad = namedSquad();
  frmMirrorSetup dialog;
  forms::ModalDriver driver;
  driver.when("frmMirrorSetup", [&](QWidget& w) {
    EXPECT_TRUE(w.isModal());
    EXPECT_EQ(w.windowTitle().toStdString(), "Aufstellung spiegeln");
    // 4500 and 1500 twips at 15 to a pixel make the offset of 300 and 100, counted from the corner
    // of the screen.
    EXPECT_EQ(w.frameGeometry().topLeft(), w.screen()->geometry().topLeft() + QPoint(300, 100));
    // No row is checked, and each list is preset to the number of its own row.
    EXPECT_EQ(rowsOf(dialog), "1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 11 11");
    for (int i = 0; i < 11; ++i) {
      SCOPED_TRACE(i);
      const forms::ComboBox& list = dialog.cmbTarget.item(i);
      ASSERT_EQ(list.listCount(), 11);
      for (int n = 0; n < 11; ++n) {
        EXPECT_EQ(list.list(n), std::to_string(n + 1));
        EXPECT_EQ(list.itemData(n), n + 1);
      }
      EXPECT_TRUE(list.isVisible());
      EXPECT_TRUE(dialog.chkMirrorPos.item(i).isVisible());
      EXPECT_DOUBLE_EQ(forms::top(dialog.chkMirrorPos.item(i)), 480 + 315 * i);
      EXPECT_DOUBLE_EQ(forms::top(list), 450 + 315 * i);
      EXPECT_DOUBLE_EQ(forms::left(list), 750);
    }
    type(w, Qt::Key_Return);
  });
  const auto pairs = dialog.GetMirrorSetting(*squad, nullptr, 4500, 1500);
  EXPECT_EQ(driver.pending(), 0u);
  // Accepting without a checked row still returns a collection; null would mean that the dialog
  // was cancelled.
  ASSERT_TRUE(pairs);
  EXPECT_EQ(pairs->count(), 0);
}

TEST(frmMirrorSetup, OffersTheLastPairsAgain) {
  const auto squad = namedSquad();
  tactics::MirrorSettings last;
  // The item comes first and the key second: row 2 names 5, row 5 names 2, and row 7 names itself.
  last.add(5, "2");
  last.add(2, "5");
  last.add(7, "7");
  frmMirrorSetup dialog;
  forms::ModalDriver driver;
  driver.when("frmMirrorSetup", [&](QWidget&) {
    EXPECT_EQ(rowsOf(dialog), "1 1 2+5 3 3 4 4 5+2 6 6 7+7 8 8 9 9 10 10 11 11");
    clickCentre(*dialog.btnOK);
  });
  const auto pairs = dialog.GetMirrorSetting(*squad, &last, 0, 0);
  EXPECT_EQ(driver.pending(), 0u);
  ASSERT_TRUE(pairs);
  // The answer follows the order of the rows, whatever order the rows were worked on.
  EXPECT_EQ(keysOf(*pairs), (std::vector<std::string>{"2>5", "5>2", "7>7"}));
}

TEST(frmMirrorSetup, RowRules) {
  struct Row {
    const char* name;
    std::function<void(frmMirrorSetup&)> steps;
    std::string rows;
    std::vector<std::string> pairs;
  };
  // Both helpers count from 1 like the numbers on the screen and subtract 1 for the control
  // arrays. A second check of the same position unchecks it.
  const auto check = [](frmMirrorSetup& d, int position) { clickCentre(d.chkMirrorPos.item(position - 1)); };
  const auto pick = [](frmMirrorSetup& d, int row, int position) { choose(d.cmbTarget.item(row - 1), position); };
  const Row rows[] = {
      {"check 2, choose 5",
       [&](auto& d) {
         check(d, 2);
         // Choosing 5 in row 2 also checks row 5 and lets it name 2, so one choice gives both
         // directions of the swap.
         pick(d, 2, 5);
       },
       "1 1 2+5 3 3 4 4 5+2 6 6 7 7 8 8 9 9 10 10 11 11", {"2>5", "5>2"}},
      {"uncheck 2 of the pair",
       [&](auto& d) {
         check(d, 2);
         pick(d, 2, 5);
         // Unchecking one half of the pair releases the other: row 5 is unchecked and names itself
         // again. Row 2 goes on showing 5 in its disabled list, but an unchecked row adds nothing
         // to the answer.
         check(d, 2);
       },
       "1 1 2 5 3 3 4 4 5 5 6 6 7 7 8 8 9 9 10 10 11 11", {}},
      {"a row choosing its own number releases the rows naming it",
       [&](auto& d) {
         check(d, 2);
         pick(d, 2, 5);
         check(d, 7);
         pick(d, 7, 5);
         // Rows 2 and 7 have both chosen 5 by now. When 5 turns to itself, both are unchecked and
         // go back to their own numbers, which leaves "5>5" alone.
         pick(d, 5, 5);
       },
       "1 1 2 2 3 3 4 4 5+5 6 6 7 7 8 8 9 9 10 10 11 11", {"5>5"}},
      {"row 2 choosing 7 while paired with 5",
       [&](auto& d) {
         check(d, 2);
         pick(d, 2, 5);
         // The new partner 7 is checked and names 2, but the former partner 5 keeps naming 2. The
         // pairs therefore need not be mutual: three checked rows give three entries.
         pick(d, 2, 7);
       },
       "1 1 2+7 3 3 4 4 5+2 6 6 7+2 8 8 9 9 10 10 11 11", {"2>7", "5>2", "7>2"}},
      {"a position naming itself", [&](auto& d) { check(d, 9); }, "1 1 2 2 3 3 4 4 5 5 6 6 7 7 8 8 9+9 10 10 11 11",
       {"9>9"}},
  };
  const auto squad = namedSquad();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    frmMirrorSetup dialog;
    forms::ModalDriver driver;
    driver.when("frmMirrorSetup", [&](QWidget&) {
      row.steps(dialog);
      // Compared before OK, while the dialog is still open; the pairs returned afterwards come
      // from the checked rows alone.
      EXPECT_EQ(rowsOf(dialog), row.rows);
      clickCentre(*dialog.btnOK);
    });
    const auto pairs = dialog.GetMirrorSetting(*squad, nullptr, 0, 0);
    EXPECT_EQ(driver.pending(), 0u);
    ASSERT_TRUE(pairs);
    EXPECT_EQ(keysOf(*pairs), row.pairs);
  }
}

TEST(frmMirrorSetup, LooksAsDesigned) {
  const auto squad = namedSquad();
  tactics::MirrorSettings last;
  // Pairing 10 with 11 enables the last list while the first stays disabled, so a single picture
  // shows both looks.
  last.add(11, "10");
  last.add(10, "11");
  frmMirrorSetup dialog;
  forms::ModalDriver driver;
  driver.when("frmMirrorSetup", [&](QWidget&) {
    const QImage shot = testing_support::screenshot(dialog, "frmMirrorSetup");
    const QRect lastList = dialog.cmbTarget.item(10).geometry();
    EXPECT_LT(lastList.bottom(), dialog.btnOK->geometry().top());
    EXPECT_LE(dialog.btnOK->geometry().bottom(), dialog.client().height());
    // The number in an enabled list is dark; in a disabled one it is greyed.
    const QRect firstList = dialog.cmbTarget.item(0).geometry();
    // Leaves out 2 pixels of border and 20 on the right, where the drop-down arrow is, so that the
    // number itself is measured.
    EXPECT_LT(darkest(shot, lastList.adjusted(2, 2, -20, -2)), 100);
    const int greyed = darkest(shot, firstList.adjusted(2, 2, -20, -2));
    // Bounded on both sides: a darker value would look like an enabled list, and a lighter one
    // would mean that the number can hardly be seen.
    EXPECT_GT(greyed, 110);
    EXPECT_LT(greyed, 230);
    clickCentre(*dialog.bntCancel);
  });
  dialog.GetMirrorSetting(*squad, &last, 0, 0);
  EXPECT_EQ(driver.pending(), 0u);
}

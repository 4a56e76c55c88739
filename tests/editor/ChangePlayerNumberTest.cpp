// The shirt-number dialog on the local demo team 1 (16 players wearing 1 to 16), stepped by the modal driver.

#include <gtest/gtest.h>

#include <QApplication>
#include "forms/ComboBox.h"
#include "forms/CommandButton.h"
#include <QTest>
#include <functional>

#include "ClassSquadSetup.h"
#include "ErrorOf.h"
#include "LocalDemo.h"
#include "Screenshot.h"
#include "TempDir.h"
#include "dao/Database.h"
#include "forms/Label.h"
#include "forms/MessageBox.h"
#include "forms/ModalDriver.h"
#include "forms/Twips.h"
#include "frmChangePlayerNumber.h"

namespace {

using testing_support::probe;

class ChangePlayerNumber : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto db = demo::createLocalDemoDatabase(dir.file("local.db"));
    squad.LoadStandardSetupFromDB(*db, 1);
    owner.setGeometry(200, 150, 600, 450);
    owner.show();
  }

  // The player wearing the number.
  ClassPlayerFile& wearer(std::int16_t number) { return *squad.GetPlayerByNumber(number); }

  // Opens the dialog for the player and runs step in it; the number it hands back.
  std::int16_t choose(const ClassPlayerFile& player, std::function<void(frmChangePlayerNumber&)> step) {
    frmChangePlayerNumber dialog(&owner);
    driver.when("frmChangePlayerNumber", [&](QWidget&) { step(dialog); });
    const std::int16_t n = dialog.GetNumber(squad, player);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_TRUE(driver.unexpected().empty());
    EXPECT_FALSE(dialog.isVisible());
    return n;
  }

  // Dark pixels (text) somewhere in the rectangle of the shot.
  static bool hasText(const QImage& shot, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x)
        if (probe(shot, x, y).lightness() < 80) return true;
    return false;
  }

  static void select(frmChangePlayerNumber& d, std::int16_t number) {
    d.cmbPlayerNumbers->listIndex(number - 1);
  }

  testing_support::TempDir dir;
  ClassSquadSetup squad;
  QWidget owner;
  forms::ModalDriver driver;
  forms::ScriptedMessageBox boxes;
  forms::ScopedMessageBoxService service{boxes};
};

TEST_F(ChangePlayerNumber, ListsEveryNumberWithItsWearerAndSelectsThePlayersOwn) {
  ClassPlayerFile& player = wearer(5);
  choose(player, [&](frmChangePlayerNumber& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Rückennummer einstellen");
    EXPECT_TRUE(d.isModal());
    EXPECT_EQ(d.lblText->caption(), "Rückennummer für " + player.PlayerName() + " angeben:");
    forms::ComboBox& list = *d.cmbPlayerNumbers;
    EXPECT_FALSE(list.isEditable());
    ASSERT_EQ(list.listCount(), 99);
    EXPECT_EQ(list.list(0), "1 (" + wearer(1).PlayerName() + ")");
    EXPECT_EQ(list.list(15), "16 (" + wearer(16).PlayerName() + ")");
    EXPECT_EQ(list.list(16), "17 (frei)");
    EXPECT_EQ(list.list(98), "99 (frei)");
    for (int i = 0; i < 99; ++i) EXPECT_EQ(list.itemData(i), i + 1);
    EXPECT_EQ(list.listIndex(), 4);
    EXPECT_EQ(d.size(), QSize(336, 86)) << "the inner area as designed, 5040 x 1290 twips; the frame goes around it";
    const QRect o = owner.frameGeometry();
    const QRect w = d.frameGeometry();
    EXPECT_LE(std::abs(w.center().x() - o.center().x()), 1) << "centred on its owner";
    EXPECT_LE(std::abs(w.center().y() - o.center().y()), 1);

    for (auto [control, place] : {std::pair<QWidget*, forms::TwipRect>{d.lblText, {120, 120, 4215, 255}},
                                  {d.cmbPlayerNumbers, {120, 360, 4815, 315}},
                                  {d.btnOK, {1440, 840, 975, 375}},
                                  {d.bntCancel, {2520, 840, 975, 375}}}) {
      const forms::TwipRect at = forms::geometry(*control);
      EXPECT_EQ(std::tuple(at.left, at.top, at.width, at.height),
                std::tuple(place.left, place.top, place.width, place.height))
          << control->objectName().toStdString();
    }
    const QImage shot = testing_support::screenshot(d, "change_player_number");
    EXPECT_TRUE(hasText(shot, d.lblText->geometry())) << "the caption";
    EXPECT_TRUE(hasText(shot, d.cmbPlayerNumbers->geometry().adjusted(4, 4, -24, -4))) << "the selected entry";
    EXPECT_TRUE(hasText(shot, d.btnOK->geometry().adjusted(15, 5, -15, -5))) << "OK";
    EXPECT_FALSE(hasText(shot, QRect(2, 62, 80, 20))) << "nothing left of the buttons";
    d.bntCancel->click();
  });
}

TEST_F(ChangePlayerNumber, EachWayOutHandsBackTheNumberOrNone) {
  struct Row {
    const char* name;
    std::function<void(frmChangePlayerNumber&)> step;
    std::int16_t number;
  };
  const Row rows[] = {
      {"a free number and OK", [](frmChangePlayerNumber& d) { select(d, 20); d.btnOK->click(); }, 20},
      {"another player's number", [](frmChangePlayerNumber& d) { select(d, 2); d.btnOK->click(); }, 2},
      {"Enter takes the own number", [](frmChangePlayerNumber& d) { QTest::keyClick(d.cmbPlayerNumbers, Qt::Key_Return); }, 5},
      {"Cancel", [](frmChangePlayerNumber& d) { select(d, 20); d.bntCancel->click(); }, 0},
      {"Esc", [](frmChangePlayerNumber& d) { select(d, 20); QTest::keyClick(d.cmbPlayerNumbers, Qt::Key_Escape); }, 0},
      {"the close box", [](frmChangePlayerNumber& d) { select(d, 20); d.close(); }, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(choose(wearer(5), r.step), r.number);
    EXPECT_EQ(wearer(5).PlayerNumber(), 5) << "the dialog changes no number";
  }
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(ChangePlayerNumber, APlayerWithoutANumberInTheListMustChooseOne) {
  ClassPlayerFile& player = wearer(7);
  for (std::int16_t number : {0, -3, 100}) {
    SCOPED_TRACE(number);
    player.PlayerNumber(number);
    const std::int16_t chosen = choose(player, [&](frmChangePlayerNumber& d) {
      EXPECT_EQ(d.cmbPlayerNumbers->listIndex(), -1);
      d.btnOK->click();
      EXPECT_EQ(boxes.shown(), (std::vector<forms::MessageRequest>{
                                   {"Sie haben noch keine Nummer ausgewählt!", forms::style::OkOnly,
                                    QApplication::applicationName().toStdString()}}));
      EXPECT_TRUE(d.isVisible()) << "the dialog stays";
      select(d, 7);
      d.btnOK->click();
    });
    EXPECT_EQ(chosen, 7);
    boxes.clear();
  }
}

TEST_F(ChangePlayerNumber, OfTwoPlayersWithOneNumberThePositionPlayerIsNamed) {
  const auto benchPlayer = squad.Substitutes().item(1);
  const auto positionPlayer = squad.GetPositionPlayer(3);
  benchPlayer->PlayerNumber(positionPlayer->PlayerNumber());
  choose(*benchPlayer, [&](frmChangePlayerNumber& d) {
    EXPECT_EQ(d.cmbPlayerNumbers->list(d.cmbPlayerNumbers->listIndex()),
              std::to_string(positionPlayer->PlayerNumber()) + " (" + positionPlayer->PlayerName() + ")");
    d.bntCancel->click();
  });
}

TEST_F(ChangePlayerNumber, OpenedAnyOtherWayItRefusesToLoad) {
  frmChangePlayerNumber dialog(&owner);
  const rt::Error e = testing_support::errorFrom([&] { dialog.showModal(); });
  EXPECT_EQ(e.number(), 2009);
  EXPECT_EQ(e.source(), "frmChangePlayerNumber");
  EXPECT_EQ(e.description(), "Form must be called via GetNumber() method!");
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(driver.unexpected().empty());
}

}  // namespace

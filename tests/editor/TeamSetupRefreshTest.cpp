#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "Screenshot.h"
#include "TeamSetupFixture.h"
#include "forms/Tag.h"
#include "forms/Twips.h"

using editor_test::TeamSetupFixture;

namespace {

class TeamSetupRefresh : public TeamSetupFixture {};

// The selected button of a taker column (1..10), 0 for none.
int selected(const TeamSetup::TakerButtons& column) {
  for (int i = 1; i <= 10; ++i)
    if (column[i]->value()) return i;
  return 0;
}

}  // namespace

TEST(TeamSetupSkillColor, RunsFromRedOverYellowToGreen) {
  struct Row {
    const char* name;
    double v;
    QColor colour;
  };
  const Row rows[] = {
      {"0", 0, {255, 0, 0}},           {"0.25", 0.25, {255, 128, 0}}, {"0.5", 0.5, {255, 255, 0}},
      {"0.75", 0.75, {128, 255, 0}},   {"1", 1, {0, 255, 0}},         {"below 0", -0.5, {255, 0, 0}},
      {"above 1", 1.5, {0, 255, 0}},   {"nan", std::nan(""), {255, 0, 0}},
      {"2.5 to even", 2.5 / 511, {255, 2, 0}},  {"3.5 to even", 3.5 / 511, {255, 4, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TeamSetup::SkillColor(row.v), row.colour);
  }
}

TEST_F(TeamSetupRefresh, ShowsEveryRowTakerAndDistanceOfTheSetup) {
  auto setup = demoSetup(1);
  editRemote(setup, [&](TeamSetup& w) {
    for (int i = 0; i < 11; ++i) {
      SCOPED_TRACE(i);
      const auto player = setup->GetPositionPlayer(static_cast<std::int16_t>(i + 1));
      const std::string text = player->PlayerName() + " (" + std::to_string(player->PlayerNumber()) + ")";
      EXPECT_EQ(w.LabelPlayer[i]->caption(), text);
      EXPECT_EQ(forms::tag(*w.LabelPlayer[i]), player->PlayerID());
      EXPECT_EQ(w.NumberIcon->item(i).toolTip().toStdString(), text);
      EXPECT_EQ(forms::tag(w.NumberIcon->item(i)), player->PlayerID());
      EXPECT_FALSE(w.NumberIcon->item(i).isHidden());
      EXPECT_FALSE(w.GoalieLabel[i]->isHidden());
      EXPECT_EQ(w.GoalieLabel[i]->backColor(), TeamSetup::SkillColor(player->GoalieSkill()));
      EXPECT_EQ(w.BallControlLabel[i]->backColor(), TeamSetup::SkillColor(player->MidfieldSkill()));
      EXPECT_EQ(w.TeamSkillLabel[i]->backColor(), TeamSetup::SkillColor(player->TeamSkill()));
    }
    // The icons stand where the own-possession formation of the middle cell puts them.
    for (int i = 0; i < 11; ++i) {
      double x = 0.5, y = 0.5;
      const auto p = setup->GetPlayerPos(static_cast<std::int16_t>(i + 1), x, y, true);
      const forms::TwipRect r = forms::geometry(w.NumberIcon->item(i));
      EXPECT_NEAR(r.left + r.width / 2, 3015 - 3015 * p->y(), 1e-9);
      EXPECT_NEAR(r.top + r.height / 2, 4335 - 4335 * p->x(), 1e-9);
    }
    EXPECT_EQ(w.relBallX(), 0.5);
    EXPECT_EQ(w.relBallY(), 0.5);
    EXPECT_FALSE(w.BallIcon->isHidden());
    EXPECT_TRUE(w.PicField->isEnabled());
    EXPECT_TRUE(w.btnCopy->isEnabled());
    EXPECT_TRUE(w.MenuCopy->enabled());
    EXPECT_FALSE(w.btnPaste->isEnabled());
    EXPECT_FALSE(w.comRestoreOriginal->isEnabled());
    EXPECT_FALSE(w.MenuInternet->visible());
    EXPECT_EQ(w.SliderPassLength->value(), 35);
    EXPECT_EQ(w.SliderMaxShotDist->value(), 25);
    EXPECT_FALSE(setup->Changed()) << "the refresh writes nothing";
    w.ComCancel->click();
  });
}

TEST_F(TeamSetupRefresh, TheBenchIsSortedByShirtNumberEqualNumbersInTheOrderAdded) {
  auto setup = demoSetup(1);
  const std::int16_t numbers[] = {30, 5, 40, 5, 1};
  std::vector<std::string> ids;
  int k = 0;
  for (const auto& player : setup->Substitutes()) {
    player->PlayerNumber(numbers[k++]);
    ids.push_back(player->PlayerID());
  }
  editRemote(setup, [&](TeamSetup& w) {
    ASSERT_EQ(w.LabelSubstPlayer->ubound(), 4);
    const std::string expected[] = {ids[4], ids[1], ids[3], ids[0], ids[2]};
    for (int row = 0; row < 5; ++row) {
      SCOPED_TRACE(row);
      const forms::Label& label = w.LabelSubstPlayer->item(row);
      EXPECT_EQ(forms::tag(label), expected[row]);
      EXPECT_EQ(forms::top(label), 240.0 * row);
      EXPECT_FALSE(label.isHidden());
      const auto& player = *setup->Substitutes().item(expected[row]);
      EXPECT_EQ(label.caption(), player.PlayerName() + " (" + std::to_string(player.PlayerNumber()) + ")");
      EXPECT_EQ(w.FitnessSubstLabel->item(row).backColor(), TeamSetup::SkillColor(player.Fitness()));
      EXPECT_EQ(forms::top(w.GoalieSubstLabel->item(row)), 240.0 * row);
    }
    w.ComCancel->click();
  });
}

TEST_F(TeamSetupRefresh, TakersWithoutAButtonLeaveTheirColumnAndOutOfRangeDistancesShowTheirValue) {
  auto setup = demoSetup(1);
  auto& tactics = *setup->TacticalSetup();
  tactics.KickOffPlayerIndex(0, 5);
  tactics.KickOffPlayerIndex(1, 8);
  tactics.CornerPlayerIndex(0, 1);
  tactics.CornerPlayerIndex(1, 12);
  setup->MaxPassLength(80);
  setup->MaxShootingDistance(2);
  editRemote(setup, [&](TeamSetup& w) {
    EXPECT_EQ(selected(w.optKickOff1), 4);
    EXPECT_EQ(selected(w.optKickOff2), 7);
    EXPECT_EQ(selected(w.optCornerLeft), 0) << "the design selects none";
    EXPECT_EQ(selected(w.optCornerRight), 0);
    EXPECT_EQ(w.SliderPassLength->value(), 70);
    EXPECT_EQ(w.lblPassLength->caption(), "80 m");
    EXPECT_EQ(w.SliderMaxShotDist->value(), 5);
    EXPECT_EQ(w.lblMaxShotDist->caption(), "2 m");
    EXPECT_EQ(tactics.CornerPlayerIndex(0), 1) << "nothing written";
    EXPECT_EQ(tactics.CornerPlayerIndex(1), 12);
    EXPECT_EQ(setup->MaxPassLength(), 80);
    EXPECT_EQ(setup->MaxShootingDistance(), 2);
    w.ComCancel->click();
  });
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(TeamSetupRefresh, WithoutASetupTheWindowIsEmptyAndDisabled) {
  driver.when("frmLogin", [](QWidget& dialog) { editor_test::press(dialog, "btnCancel"); });
  std::shared_ptr<ClassSquadSetup> none;
  const auto result = editLocal(none, {}, [&](TeamSetup& w) {
    EXPECT_EQ(w.windowTitle(), "Mannschaftstaktik für FC Vastrel 04") << "the team name current before";
    EXPECT_EQ(w.FormTeamID, -1);
    EXPECT_EQ(w.FormTeamName, "");
    for (int i = 0; i < 11; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(w.LabelPlayer[i]->caption(), "");
      EXPECT_FALSE(w.LabelPlayer[i]->isHidden());
      EXPECT_TRUE(w.FitnessLabel[i]->isHidden());
      EXPECT_FALSE(w.NumberIcon->item(i).isHidden());
      EXPECT_EQ(w.NumberIcon->item(i).toolTip(), "");
    }
    EXPECT_FALSE(w.PicField->isEnabled());
    EXPECT_FALSE(w.picPlayers->isEnabled());
    EXPECT_FALSE(w.picSubstitutes->isEnabled());
    EXPECT_FALSE(w.picCornerLeft->isEnabled());
    EXPECT_FALSE(w.SliderPassLength->isEnabled());
    EXPECT_FALSE(w.fmePossession->isEnabled());
    EXPECT_TRUE(w.BallIcon->isHidden());
    EXPECT_TRUE(w.LabelSubstPlayer->item(0).isHidden());
    EXPECT_EQ(w.LabelSubstPlayer->count(), 1);
    EXPECT_EQ(w.lblPassLength->caption(), "35 m");
    EXPECT_EQ(w.lblMaxShotDist->caption(), "25 m");
    EXPECT_FALSE(w.btnCopy->isEnabled());
    EXPECT_FALSE(w.MenuEditExtFunc->enabled());
    EXPECT_TRUE(w.txtSetupName->isEnabled());
    EXPECT_EQ(w.mousePointer(), 0);
    // Without a setup the fields store nothing and the restore does nothing.
    w.txtSetupName->setFocus();
    QTest::keyClicks(&w.txtSetupName->editor(), "Name");
    QTest::keyClick(&w.txtSetupName->editor(), Qt::Key_Tab);
    w.comRestoreOriginal->setEnabled(true);
    QTest::mouseClick(w.comRestoreOriginal, Qt::LeftButton);
    QTest::mouseClick(w.ComOK, Qt::LeftButton);
  });
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(takeBoxes(), "") << "no question, no missing-object box";
}


TEST_F(TeamSetupRefresh, ASetupOfNinePositionsLeavesTheOtherRowsAndHidesTheirIcons) {
  testing_support::TempDir files;
  auto nine = editor_test::nineOf(*demoSetup(1), files.file("nine.fvs"));
  ASSERT_EQ(nine->AllowedPlayers(), 9);
  editLocal(nine, {}, [&](TeamSetup& w) {
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(w.NumberIcon->item(i).isHidden()) << i;
    for (int i = 9; i < 11; ++i) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(w.NumberIcon->item(i).isHidden()) << "no place for it in the setup";
      EXPECT_EQ(w.LabelPlayer[i]->caption(), "");
      for (const forms::Label* skill : {w.FitnessLabel[i], w.TeamSkillLabel[i], w.OffensiveLabel[i],
                                        w.BallControlLabel[i], w.DefensiveLabel[i], w.GoalieLabel[i]})
        EXPECT_TRUE(skill->isHidden()) << "no skills of a missing player: " << skill->objectName().toStdString();
    }
    const QImage shot = testing_support::screenshot(w, "teamsetup_nine_positions");
    const QPoint lastSkill = w.GoalieLabel[10]->mapTo(&w, QPoint(8, 8));
    EXPECT_TRUE(testing_support::near(testing_support::probe(shot, lastSkill.x(), lastSkill.y()), QColor(0, 128, 0)))
        << "the panel's green where row 11's goalie skill stood";
    EXPECT_EQ(w.LabelPlayer[8]->caption(), demoSetup(1)->GetPositionPlayer(9)->PlayerName() + " (" +
                                               std::to_string(demoSetup(1)->GetPositionPlayer(9)->PlayerNumber()) +
                                               ")");
    EXPECT_FALSE(w.FormSquadSetup->Changed());
    w.ComCancel->click();
  });
  EXPECT_EQ(takeBoxes(), "");
}

#include <gtest/gtest.h>

#include <QTest>
#include <QWheelEvent>

#include "TeamSetupFixture.h"
#include "forms/Twips.h"

using editor_test::TeamSetupFixture;

namespace {

class TeamSetupTakers : public TeamSetupFixture {
 protected:
  std::string stored(const char* column) {
    return value(std::string("SELECT ") + column + " FROM TeamSetup WHERE TeamID=7 AND SetupNo=1", column);
  }
};

// The centre of each position icon, in twips of the pitch.
std::vector<std::pair<double, double>> iconCentres(TeamSetup& w) {
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < 11; ++i) {
    const forms::TwipRect r = forms::geometry(w.NumberIcon->item(i));
    out.emplace_back(r.left + r.width / 2, r.top + r.height / 2);
  }
  return out;
}

}  // namespace

TEST_F(TeamSetupTakers, ButtonIStoresPositionIPlusOneInEachColumn) {
  auto setup = demoSetup(1);
  editRemote(setup, [&](TeamSetup& w) {
    auto& tactics = *w.FormSquadSetup->TacticalSetup();
    QTest::mouseClick(w.optKickOff1[9], Qt::LeftButton);  // the stored taker again
    EXPECT_FALSE(w.FormSquadSetup->Changed()) << "choosing the selected button changes nothing";
    struct Column {
      const char* name;
      TeamSetup::TakerButtons& buttons;
      std::function<int()> read;
    };
    const Column columns[] = {
        {"kick-off 1", w.optKickOff1, [&] { return tactics.KickOffPlayerIndex(0); }},
        {"kick-off 2", w.optKickOff2, [&] { return tactics.KickOffPlayerIndex(1); }},
        {"corner left", w.optCornerLeft, [&] { return tactics.CornerPlayerIndex(0); }},
        {"corner right", w.optCornerRight, [&] { return tactics.CornerPlayerIndex(1); }},
    };
    for (const Column& column : columns) {
      SCOPED_TRACE(column.name);
      for (int i = 1; i <= 10; ++i) {
        QTest::mouseClick(column.buttons[i], Qt::LeftButton);
        EXPECT_EQ(column.read(), i + 1);
      }
    }
    EXPECT_TRUE(w.FormSquadSetup->Changed());
    QTest::mouseClick(w.optKickOff2[1], Qt::LeftButton);
    QTest::mouseClick(w.ComOK, Qt::LeftButton);
  });
  EXPECT_EQ(stored("KickOffPos1"), "11");
  EXPECT_EQ(stored("KickOffPos2"), "2");
  EXPECT_EQ(stored("CornerLeftPos"), "11");
  EXPECT_EQ(stored("CornerRightPos"), "11");
}

TEST_F(TeamSetupTakers, EveryUserChangeOfASliderReachesTheServerWithinItsLimits) {
  auto setup = demoSetup(1);
  editRemote(setup, [&](TeamSetup& w) {
    forms::Slider& pass = *w.SliderPassLength;
    forms::Slider& shot = *w.SliderMaxShotDist;
    pass.setFocus();
    QTest::keyClick(&pass, Qt::Key_End);
    EXPECT_EQ(w.FormSquadSetup->MaxPassLength(), 70);
    EXPECT_EQ(w.lblPassLength->caption(), "70 m");
    QTest::keyClick(&pass, Qt::Key_Right);
    EXPECT_EQ(pass.value(), 70) << "no further than 70 m";
    QTest::keyClick(&pass, Qt::Key_PageDown);
    EXPECT_EQ(w.FormSquadSetup->MaxPassLength(), 65);
    shot.setFocus();
    QTest::keyClick(&shot, Qt::Key_Home);
    EXPECT_EQ(w.FormSquadSetup->MaxShootingDistance(), 5);
    QTest::keyClick(&shot, Qt::Key_Left);
    EXPECT_EQ(shot.value(), 5) << "no shorter than 5 m";
    QTest::keyClick(&shot, Qt::Key_End);
    EXPECT_EQ(shot.value(), 50) << "no further than 50 m";
    QWheelEvent wheel(QPointF(10, 5), shot.mapToGlobal(QPointF(10, 5)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&shot, &wheel);
    EXPECT_LT(shot.value(), 50);
    EXPECT_EQ(w.FormSquadSetup->MaxShootingDistance(), shot.value());
    EXPECT_EQ(w.lblMaxShotDist->caption(), std::to_string(shot.value()) + " m");
    QTest::mouseClick(w.ComOK, Qt::LeftButton);
  });
  EXPECT_EQ(stored("MaxPassLength"), "65");
  EXPECT_EQ(stored("MaxShotDist"), std::to_string(setup->MaxShootingDistance()));
}

TEST_F(TeamSetupTakers, ThePossessionSwitchShowsTheOtherSidesFormationAndChangesNothing) {
  auto setup = demoSetup(1);
  editRemote(setup, [&](TeamSetup& w) {
    const auto own = iconCentres(w);
    QTest::mouseClick(w.optOppPoss, Qt::LeftButton);
    EXPECT_EQ(w.BallIcon->BackColor(), forms::rgb(255, 160, 160));
    const auto opponent = iconCentres(w);
    for (int i = 0; i < 11; ++i) {
      double x = 0.5, y = 0.5;
      const auto p = setup->GetPlayerPos(static_cast<std::int16_t>(i + 1), x, y, false);
      EXPECT_NEAR(opponent[i].first, 3015 - 3015 * p->y(), 1e-9);
      EXPECT_NEAR(opponent[i].second, 4335 - 4335 * p->x(), 1e-9);
    }
    EXPECT_NE(own, opponent);
    const QImage shot = w.PicField->grab().toImage();
    const QPoint ball = w.BallIcon->geometry().center();
    EXPECT_EQ(QColor(shot.pixel(ball)), QColor(255, 160, 160));
    QTest::mouseClick(w.optSelfPoss, Qt::LeftButton);
    EXPECT_EQ(w.BallIcon->BackColor(), forms::White);
    EXPECT_EQ(iconCentres(w), own);
    EXPECT_EQ(w.relBallX(), 0.5) << "the ball stays";
    EXPECT_FALSE(w.FormSquadSetup->Changed());
    w.ComCancel->click();
  });
}

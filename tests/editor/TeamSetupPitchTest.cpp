// The editor window's pitch: grids, position icons and their coordinates, dragging positions and the ball.

#include <gtest/gtest.h>

#include <QTest>
#include <cmath>

#include "FormationTestSupport.h"
#include "Screenshot.h"
#include "TeamSetupFixture.h"
#include "forms/Drag.h"
#include "forms/MousePointer.h"
#include "forms/Tag.h"
#include "forms/Twips.h"
#include "runtime/Convert.h"

using editor_test::dragAlong;
using editor_test::on;
using editor_test::pitchPixelOf;
using editor_test::TeamSetupFixture;
using testing_support::near;
using testing_support::probe;

namespace {

constexpr double W = 3015;
constexpr double H = 4335;

// The snap point of player cell (c, r) as relative coordinates.
double snapX(int r) { return (20.5 - r) / 21; }
double snapY(int c) { return (14.5 - c) / 15; }

int visibleLines(const forms::LineArray& lines) {
  int n = 0;
  for (int i : lines.indexes()) n += lines.item(i).Visible() ? 1 : 0;
  return n;
}
int visibleLines(TeamSetup& w) {
  return visibleLines(*w.linBallX) + visibleLines(*w.linBallY) + visibleLines(*w.linPlayerX) +
         visibleLines(*w.linPlayerY);
}
int visiblePlayerLines(TeamSetup& w) { return visibleLines(*w.linPlayerX) + visibleLines(*w.linPlayerY); }

// A control's centre in the pitch's twips.
QPointF centre(const QWidget& c) {
  return {forms::left(c) + forms::width(c) / 2, forms::top(c) + forms::height(c) / 2};
}

class TeamSetupPitch : public TeamSetupFixture {
 protected:
  // Position 6 of stored setup 1 stands on snap point (c, r) when the ball is in cell 3#2, on both sides.
  void placePosition6(int c, int r) {
    for (const char* table : {"SetupOffPosition", "SetupDefPosition"}) {
      const std::string rows = std::string("SELECT * FROM ") + table + " WHERE TeamID=7 AND SetupNo=1 AND PosNo=6";
      setColumn(rows, "PosX_3_2", snapX(r));
      setColumn(rows, "PosY_3_2", snapY(c));
    }
  }
  // All cell columns of both position tables of stored setup 1, as text.
  std::vector<std::string> storedCells() {
    std::vector<std::string> out;
    for (const char* table : {"SetupOffPosition", "SetupDefPosition"}) {
      const auto rs = query(std::string("SELECT * FROM ") + table + " WHERE TeamID=7 AND SetupNo=1 ORDER BY PosNo");
      for (; !rs.Eof(); rs.MoveNext())
        for (int x = 0; x < 7; ++x)
          for (int y = 0; y < 5; ++y)
            for (const char* axis : {"PosX_", "PosY_"}) {
              const std::string column = axis + std::to_string(x) + "_" + std::to_string(y);
              out.push_back(std::string(table) + " " + rs.Fields().Item("PosNo").Value().toString() + " " + column +
                            " " + rs.Fields().Item(column.c_str()).Value().toString());
            }
    }
    return out;
  }
  // The cell columns whose stored values differ from those of an earlier storedCells.
  std::vector<std::string> changedCells(const std::vector<std::string>& before) {
    const std::vector<std::string> now = storedCells();
    EXPECT_EQ(now.size(), before.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < now.size() && i < before.size(); ++i)
      if (now[i] != before[i]) changed.push_back(now[i].substr(0, now[i].rfind(' ')));
    return changed;
  }
};

void expectAt(const ClassCoordinates& p, double x, double y, const std::string& what) {
  EXPECT_NEAR(p.x(), x, 1e-9) << what;
  EXPECT_NEAR(p.y(), y, 1e-9) << what;
}

}  // namespace

TEST_F(TeamSetupPitch, GridLinesIconsAndTheirCoordinates) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    EXPECT_EQ(w.linBallY->count() + w.linBallX->count() + w.linPlayerY->count() + w.linPlayerX->count(), 48);
    EXPECT_EQ(visibleLines(w), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(w.linBallY->item(i).X1(), (i + 0.5) * 603) << i;
    EXPECT_DOUBLE_EQ(w.linBallX->item(6).Y2(), 6.5 * H / 7);
    EXPECT_DOUBLE_EQ(w.linPlayerY->item(14).X1(), 14.5 * 201);
    EXPECT_DOUBLE_EQ(w.linPlayerX->item(20).Y1(), 20.5 * H / 21);
    EXPECT_EQ(w.linPlayerX->item(20).X2(), 3000) << "copies keep the design's extent";
    EXPECT_EQ(w.linBallY->item(3).Y2(), 4440);
    EXPECT_EQ(w.linBallX->item(2).BorderColor(), forms::rgb(255, 192, 192));
    EXPECT_EQ(w.linPlayerY->item(7).BorderColor(), forms::rgb(192, 192, 192));
    w.ShowGridLines(true, true);
    EXPECT_EQ(visiblePlayerLines(w), 36);
    EXPECT_EQ(visibleLines(w), 36) << "the ball lines are left alone";
    w.ShowGridLines(false, true);
    EXPECT_EQ(visibleLines(w), 48);
    w.ShowGridLines(false, false);
    EXPECT_EQ(visibleLines(w), 36) << "the ball lines only";
    w.ShowGridLines(true, false);

    EXPECT_DOUBLE_EQ(w.relBallX(), 0.5);
    EXPECT_DOUBLE_EQ(w.relBallY(), 0.5);
    const ClassCoordinates& keeper = *w.FormSquadSetup->TacticalSetup()->OffCoords()->item("1").item("3#2");
    expectAt(*w.IconCoordinates(0), keeper.x(), keeper.y(), "the loaded window shows ball cell 3#2");

    for (int c = 0; c < 15; ++c)
      for (int r = 0; r < 21; ++r) {
        double ballX = 0.5;
        double ballY = 0.5;
        w.FormSquadSetup->MovePosition(6, ClassCoordinates(snapX(r), snapY(c), 0), ballX, ballY, true);
        w.ShowFormation(0.5, 0.5, true);
        const std::string at = std::to_string(c) + "," + std::to_string(r);
        expectAt(*w.IconCoordinates(5), snapX(r), snapY(c), at);
        const QPointF middle = centre(w.NumberIcon->item(5));
        EXPECT_EQ(std::floor(middle.x() / W * 15), c) << at;
        EXPECT_EQ(std::floor(middle.y() / H * 21), r) << at;
      }
    forms::Picture& icon = w.NumberIcon->item(5);
    forms::setGeometry(icon, {-127.5, -127.5, 255, 255});
    expectAt(*w.IconCoordinates(5), 1, 1, "the top-left corner");
    forms::setGeometry(icon, {W - 127.5, H - 127.5, 255, 255});
    expectAt(*w.IconCoordinates(5), 0, 0, "the bottom-right corner");

    w.CreateNumberIcons();
    EXPECT_EQ(w.NumberIcon->count(), 11);
    for (int i : w.NumberIcon->indexes()) EXPECT_TRUE(w.NumberIcon->item(i).isHidden()) << i;
    w.ComCancel->click();
  });
}

namespace {

// One drop of position icon 5 (position 6), which starts on snap point (c0, r0) with the ball in cell 3#2.
struct IconDrop {
  const char* name;
  int c0, r0;
  bool own;
  QPoint grab;  // the pixel of the icon pressed
  // The release point on the pitch in pixels (possibly beyond it).
  std::function<QPoint(TeamSetup&)> release;
  int c, r;  // where position 6 stands afterwards
  bool recorded;
};

QPoint iconPixel(TeamSetup& w, int icon, QPoint pixel) { return pitchPixelOf(w.NumberIcon->item(icon), w, pixel); }

}  // namespace

TEST_F(TeamSetupPitch, IconDrops) {
  const std::vector<IconDrop> rows = {
      {"own cell over itself", 4, 13, true, {8, 8}, [](TeamSetup& w) { return iconPixel(w, 5, {10, 9}); }, 4, 13,
       false},
      {"own cell on the bare pitch", 4, 13, true, {16, 8}, [](TeamSetup& w) { return iconPixel(w, 5, {18, 8}); }, 4,
       13, true},
      {"own cell on the bare pitch, opponent side", 4, 13, false, {16, 8},
       [](TeamSetup& w) { return iconPixel(w, 5, {18, 8}); }, 4, 13, true},
      {"past the left edge", 4, 13, true, {16, 8}, [](TeamSetup&) { return QPoint(2, 185); }, 0, 13, true},
      {"past the bottom edge", 4, 13, true, {8, 1}, [](TeamSetup&) { return QPoint(60, 287); }, 4, 20, true},
      {"the last column over itself", 14, 13, true, {3, 8}, [](TeamSetup&) { return QPoint(199, 185); }, 14, 13,
       false},
      {"onto another icon's cell", 4, 13, true, {8, 8},
       [](TeamSetup& w) { return iconPixel(w, 2, {8, 8}) + QPoint(0, 0); }, 4, 13, false},
      {"onto another icon with the centre in the next cell", 4, 13, true, {0, 8},
       [](TeamSetup& w) { return iconPixel(w, 2, {12, 8}); }, 10, 17, true},
      {"onto the goalkeeper", 4, 13, true, {8, 8}, [](TeamSetup& w) { return iconPixel(w, 0, {8, 8}); }, 4, 13,
       false},
      {"onto the ball", 4, 13, true, {8, 8}, [](TeamSetup& w) { return pitchPixelOf(*w.BallIcon, w, {4, 4}); }, 7,
       10, true},
      {"onto a position row", 4, 13, true, {8, 8},
       [](TeamSetup& w) { return pitchPixelOf(*w.LabelPlayer[3], w, {20, 5}); }, 4, 13, false},
  };
  for (const IconDrop& row : rows) {
    SCOPED_TRACE(row.name);
    placePosition6(row.c0, row.r0);
    editRemote(demoSetup(1), [&](TeamSetup& w) {
      if (!row.own) w.optOppPoss->value(true);
      forms::Picture& icon = w.NumberIcon->item(5);
      QTest::mousePress(&icon, Qt::LeftButton, {}, row.grab);
      EXPECT_EQ(forms::dragSource(), &icon);
      EXPECT_EQ(visiblePlayerLines(w), 36) << "the player grid while an icon is dragged";
      const QPoint to = row.release(w);
      QTest::mouseMove(&icon, on(icon, w, to));
      QTest::mouseRelease(&icon, Qt::LeftButton, {}, on(icon, w, to));
      EXPECT_EQ(forms::dragSource(), nullptr);
      double ballX = 0.5;
      double ballY = 0.5;
      expectAt(*w.FormSquadSetup->GetPlayerPos(6, ballX, ballY, row.own), snapX(row.r), snapY(row.c), "stored");
      expectAt(*w.FormSquadSetup->GetPlayerPos(6, ballX, ballY, !row.own), snapX(row.r0), snapY(row.c0),
               "the other side");
      expectAt(*w.IconCoordinates(5), snapX(row.r), snapY(row.c), "the icon on the stored point");
      EXPECT_EQ(w.FormSquadSetup->Changed(), row.recorded);
      EXPECT_EQ(w.comRestoreOriginal->isEnabled(), row.recorded);
      EXPECT_EQ(visibleLines(w), 0);
      EXPECT_EQ(forms::mousePointer(icon), 0);
      w.ComCancel->click();
    });
  }
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(TeamSetupPitch, TheGoalkeeperCannotBePickedUpAndADropWithoutAPickUpDoesNothing) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    forms::Picture& keeper = w.NumberIcon->item(0);
    const QPointF before = centre(keeper);
    dragAlong(w, keeper, {8, 8}, {{60, 60}});
    EXPECT_EQ(centre(keeper), before);
    EXPECT_EQ(visibleLines(w), 0);
    forms::Picture& icon = w.NumberIcon->item(5);
    const QPointF place = centre(icon);
    forms::drag(icon);  // not picked up by the window
    QTest::mouseMove(w.PicField, {60, 60});
    QTest::mouseRelease(w.PicField, Qt::LeftButton, {}, {60, 60});
    EXPECT_EQ(centre(icon), place);
    EXPECT_FALSE(w.FormSquadSetup->Changed());
    EXPECT_FALSE(w.comRestoreOriginal->isEnabled());
    w.ComCancel->click();
  });
}

TEST_F(TeamSetupPitch, TheBallPreviewsAndDropsOnCellCentres) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    const auto formationAt = [&](double ballX, double ballY, bool own, const std::string& what) {
      for (int i = 0; i < 11; ++i) {
        double x = ballX;
        double y = ballY;
        const auto p = w.FormSquadSetup->GetPlayerPos(static_cast<std::int16_t>(i + 1), x, y, own);
        expectAt(*w.IconCoordinates(static_cast<std::int16_t>(i)), p->x(), p->y(), what + " " + std::to_string(i));
      }
    };
    forms::PictureBox& ball = *w.BallIcon;
    // Grabbed 3 pixels right and below its top-left corner: the ball's centre lies 2 pixels up and left.
    QTest::mousePress(&ball, Qt::LeftButton, {}, {3, 3});
    EXPECT_EQ(visibleLines(w), 12) << "the ball grid";
    const QPointF grip = QPointF(pitchPixelOf(ball, w, {3, 3})) * 15 - centre(ball);
    QTest::mouseMove(&ball, on(ball, w, {40, 60}));
    formationAt(1 - 900.0 / H, 1 - 600.0 / W, true, "over the bare pitch: the pointer");
    const QPoint onIcon = iconPixel(w, 2, {8, 8});
    QTest::mouseMove(&ball, on(ball, w, onIcon));
    formationAt(1 - (onIcon.y() * 15 - grip.y()) / H, 1 - (onIcon.x() * 15 - grip.x()) / W, true,
                "over an icon: the ball's would-be centre");
    const QImage during = testing_support::screenshot(w, "TeamSetup_ball_drag");
    const QPoint line = w.PicField->mapTo(&w, QPoint(30, static_cast<int>(309.6 / 15)));
    EXPECT_TRUE(near(probe(during, line.x(), line.y()), QColor(255, 192, 192), 0)) << "a ball line";
    QTest::mouseRelease(&ball, Qt::LeftButton, {}, on(ball, w, onIcon));
    // The would-be centre under icon 2 (where the preview had put it) lies in column 2 (y index 2), row 4 (x
    // index 2).
    EXPECT_DOUBLE_EQ(centre(ball).x(), 2.5 * 603);
    EXPECT_DOUBLE_EQ(centre(ball).y(), 4.5 * H / 7);
    formationAt(w.relBallX(), w.relBallY(), true, "the cell's stored formation");
    EXPECT_EQ(visibleLines(w), 0);
    const QImage after = testing_support::screenshot(w, "TeamSetup_ball_dropped");
    EXPECT_TRUE(near(probe(after, line.x(), line.y()), QColor(0, 128, 0), 0)) << "no grid after the drop";

    struct Drop {
      const char* name;
      QPoint grab, release;
      int column, row;
    };
    const std::vector<Drop> drops = {
        {"a cell on the bare pitch", {5, 5}, {180, 30}, 4, 0},
        {"past the left edge", {9, 5}, {0, 150}, 0, 3},
        {"past the right edge", {0, 5}, {200, 150}, 4, 3},
        {"past the top edge", {5, 9}, {150, 0}, 3, 0},
        {"past the bottom edge", {5, 0}, {150, 288}, 3, 6},
    };
    for (const Drop& d : drops) {
      SCOPED_TRACE(d.name);
      dragAlong(w, ball, d.grab, {d.release});
      EXPECT_DOUBLE_EQ(centre(ball).x(), (d.column + 0.5) * 603);
      EXPECT_DOUBLE_EQ(centre(ball).y(), (d.row + 0.5) * H / 7);
      formationAt(w.relBallX(), w.relBallY(), true, "stored formation");
    }
    EXPECT_FALSE(w.FormSquadSetup->Changed()) << "the ball never changes the setup";

    // Abandoned over the window outside the pitch: the no-drop sign there, then the cell's formation again.
    QTest::mousePress(&ball, Qt::LeftButton, {}, {5, 5});
    QTest::mouseMove(&ball, on(ball, w, {40, 60}));
    QTest::mouseMove(&ball, on(ball, w, {-20, 60}));
    EXPECT_EQ(forms::mousePointer(ball), 12);
    QTest::mouseRelease(&ball, Qt::LeftButton, {}, on(ball, w, {-20, 60}));
    EXPECT_EQ(forms::mousePointer(ball), 0);
    EXPECT_EQ(visibleLines(w), 0);
    formationAt(w.relBallX(), w.relBallY(), true, "abandoned on the window");
    QTest::mousePress(&ball, Qt::LeftButton, {}, {5, 5});
    QTest::mouseMove(&ball, on(ball, w, {40, 60}));
    QTest::mouseRelease(&ball, Qt::LeftButton, {}, on(ball, w, {40, 2000}));
    EXPECT_EQ(visibleLines(w), 0);
    formationAt(w.relBallX(), w.relBallY(), true, "abandoned outside the window");

    w.optOppPoss->click();
    dragAlong(w, ball, {5, 5}, {{40, 60}, {20, 250}});
    formationAt(w.relBallX(), w.relBallY(), false, "the opponent's formation");
    w.optSelfPoss->click();
    formationAt(w.relBallX(), w.relBallY(), true, "and back");
    w.ComCancel->click();
  });
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(TeamSetupPitch, DragsOnBothSidesAndInTheTopLeftCellAreStored) {
  const std::vector<std::string> before = storedCells();
  QImage during;
  QImage after;
  QPoint line;
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    line = w.PicField->mapTo(&w, QPoint(30, static_cast<int>(0.5 * H / 21 / 15)));  // player line 0
    forms::Picture& icon = w.NumberIcon->item(5);
    // Own side, ball cell 3#2: position 6 one snap column to the left of where it is.
    const QPoint start = iconPixel(w, 5, {8, 8});
    QTest::mousePress(&icon, Qt::LeftButton, {}, {8, 8});
    QTest::mouseMove(&icon, on(icon, w, start + QPoint(-40, 0)));
    during = testing_support::screenshot(w, "TeamSetup_icon_drag");
    QTest::mouseRelease(&icon, Qt::LeftButton, {}, on(icon, w, start + QPoint(-40, 0)));
    after = testing_support::screenshot(w, "TeamSetup_icon_dropped");
    // The ball into the top-left cell 6#4, then position 6 on the opponent side there.
    dragAlong(w, *w.BallIcon, {5, 5}, {{10, 10}});
    w.optOppPoss->click();
    dragAlong(w, w.NumberIcon->item(5), {8, 8}, {{100, 100}});
    server().clearReceivedRequests();
    QTest::mouseClick(w.ComOK, Qt::LeftButton);
  });
  EXPECT_EQ(changedCells(before), (std::vector<std::string>{"SetupOffPosition 6 PosX_3_2", "SetupOffPosition 6 PosY_3_2",
                                               "SetupDefPosition 6 PosX_6_4", "SetupDefPosition 6 PosY_6_4"}));

  EXPECT_TRUE(near(probe(during, line.x(), line.y()), QColor(192, 192, 192), 0)) << "a player line";
  EXPECT_TRUE(near(probe(after, line.x(), line.y()), QColor(0, 128, 0), 0));
}

TEST_F(TeamSetupPitch, HoveringAnIconHighlightsItsRow) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    forms::tag(w.NumberIcon->item(8), "");  // as the position list shows an empty position
    const QColor normal = w.LabelPlayer[0]->backColor();
    QTest::mouseMove(&w.NumberIcon->item(3), {8, 8});
    EXPECT_EQ(w.HighlightedRow, 3);
    EXPECT_EQ(w.LabelPlayer[3]->backColor(), QColor(0, 255, 0));
    QTest::mouseMove(&w.NumberIcon->item(8), {8, 8});
    EXPECT_EQ(w.HighlightedRow, -1) << "an empty position's icon sets none";
    EXPECT_EQ(w.LabelPlayer[3]->backColor(), normal);
    QTest::mouseMove(&w.NumberIcon->item(3), {8, 8});
    QTest::mouseMove(w.PicField, {5, 5});
    EXPECT_EQ(w.HighlightedRow, -1) << "the bare pitch";
    QTest::mouseMove(&w.NumberIcon->item(3), {8, 8});
    QTest::mouseMove(&w.client(), {10, 5});
    EXPECT_EQ(w.HighlightedRow, -1) << "the bare window";
    EXPECT_EQ(w.LabelPlayer[3]->backColor(), normal);
    w.ComCancel->click();
  });
}

TEST_F(TeamSetupPitch, AFormationTheSetupLacksEndsTheDragWithOneBox) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    tactics::PositionCollection& positions = *w.FormSquadSetup->TacticalSetup()->OffCoords();
    const tactics::CellCollection fourth = positions.item("4");
    positions.remove("4");
    forms::PictureBox& ball = *w.BallIcon;
    const QPointF before = centre(w.NumberIcon->item(3));
    QTest::mousePress(&ball, Qt::LeftButton, {}, {5, 5});
    QTest::mouseMove(&ball, on(ball, w, {75, 144}));  // the ball's centre over cell 3#3
    EXPECT_EQ(forms::dragSource(), nullptr);
    QTest::mouseMove(&ball, on(ball, w, {70, 144}));
    QTest::mouseRelease(&ball, Qt::LeftButton, {}, on(ball, w, {70, 144}));
    EXPECT_EQ(centre(w.NumberIcon->item(3)), before);
    EXPECT_EQ(visibleLines(w), 0);
    EXPECT_EQ(forms::mousePointer(ball), 0);
    EXPECT_FALSE(w.FormSquadSetup->Changed());
    positions.add(fourth, "4");
    w.ComCancel->click();
  });
  const std::string shown = takeBoxes();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
  EXPECT_NE(shown.find("[16, Fehler]"), std::string::npos) << shown;
}

TEST_F(TeamSetupPitch, PointsOffThePitchStandOnItsOutermostSnapPointsWithoutABox) {
  struct Row {
    const char* name;
    double value;  // position 4's x in cell 3#3, y 0.5
    int r;         // the snap row its icon stands on
  };
  const Row rows[] = {{"NaN", std::nan(""), 20}, {"1e300", 1e300, 0}, {"minus infinity", -INFINITY, 20}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    editRemote(demoSetup(1), [&](TeamSetup& w) {
      w.FormSquadSetup->TacticalSetup()->OffCoords()->item("4").item("3#3")->SetCoordinates(row.value, 0.5, 0);
      dragAlong(w, *w.BallIcon, {5, 5}, {{75, 144}});  // through the cells around, then onto 3#3
      EXPECT_NEAR(centre(w.NumberIcon->item(3)).x(), W / 2, 1e-9);
      EXPECT_NEAR(centre(w.NumberIcon->item(3)).y(), (row.r + 0.5) * H / 21, 1e-9);
      EXPECT_FALSE(w.FormSquadSetup->Changed());
      w.ComCancel->click();
    });
    EXPECT_EQ(takeBoxes(), "");
  }
}

TEST_F(TeamSetupPitch, AStoredPointOffThePitchOpensOnItsEdgeAndIsStoredOnceDraggedBack) {
  struct Row {
    const char* name;
    const char* column;  // position 6's offensive cell 3#2, which stands on snap point (4, 13) otherwise
    double value;
    int c, r;  // where its icon stands
  };
  const Row rows[] = {{"5 along the pitch", "PosX_3_2", 5, 4, 0},
                      {"1E+308 across", "PosY_3_2", 1e308, 0, 13},
                      {"-5 along", "PosX_3_2", -5, 4, 20}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    placePosition6(4, 13);
    const std::string position6 = "SELECT * FROM SetupOffPosition WHERE TeamID=7 AND SetupNo=1 AND PosNo=6";
    setColumn(position6, row.column, row.value);
    setColumn(position6, "PosY_0_0", row.value);  // a cell not shown
    const std::vector<std::string> before = storedCells();
    QImage shot;
    QPoint blue;
    editRemote(demoSetup(1), [&](TeamSetup& w) {
      forms::Picture& icon = w.NumberIcon->item(5);
      EXPECT_NEAR(centre(icon).x(), (row.c + 0.5) * W / 15, 1e-9);
      EXPECT_NEAR(centre(icon).y(), (row.r + 0.5) * H / 21, 1e-9);
      double ballX = 0.5;
      double ballY = 0.5;
      const auto stored = w.FormSquadSetup->GetPlayerPos(6, ballX, ballY, true);
      EXPECT_EQ(row.column[3] == 'X' ? stored->x() : stored->y(), row.value) << "kept until dragged";
      shot = testing_support::screenshot(w, std::string("TeamSetup_off_pitch_") + row.column + "_" +
                                                rt::formatDouble(row.value));
      blue = icon.mapTo(&w, icon.rect().center() + QPoint(-4, 5));
      // Dragged back to snap point (7, 10) with the mouse, and stored.
      dragAlong(w, icon, {8, 8}, {{60, 100}, {100, 144}});
      expectAt(*w.IconCoordinates(5), snapX(10), snapY(7), "dropped");
      server().clearReceivedRequests();
      QTest::mouseClick(w.ComOK, Qt::LeftButton);
    });
    EXPECT_TRUE(near(probe(shot, blue.x(), blue.y()), QColor(0, 0, 255))) << "the icon shows on the pitch";
    EXPECT_EQ(takeBoxes().find("[16, Fehler]"), std::string::npos);
    EXPECT_EQ(changedCells(before), (std::vector<std::string>{"SetupOffPosition 6 PosX_3_2", "SetupOffPosition 6 PosY_3_2"}))
        << "the cell not shown keeps its value";
    EXPECT_DOUBLE_EQ(rt::parseDouble(value(position6, "PosX_3_2")), snapX(10));
    EXPECT_DOUBLE_EQ(rt::parseDouble(value(position6, "PosY_3_2")), snapY(7));
  }
}

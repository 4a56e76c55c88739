/*
 * Drives a real viewer window over small planned matches and checks what it shows in the strategic
 * and the pseudo-3-D view. Each test describes players and ball in a ScenePlan, which show()
 * writes to a recording, loads and freezes on its first picture. Tests then switch views through
 * the menu actions and compare controls or drawn pixels with places computed from pitch metres.
 * Controls for players are numbered in two blocks, 0 to 10 for squad 0 and from 11 for squad 1.
 */
#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <cmath>

#include "Presentation.h"
#include "Screenshot.h"
#include "ViewerTestSupport.h"
#include "forms/Twips.h"

using viewer_fixtures::PlayerAt;
using viewer_fixtures::ScenePlan;

namespace {

constexpr double W = 68;
constexpr double L = 105;

// Holds the viewer as a member of the derived class, so it is built after the base's scripted
// boxes, dialogs and sound and destroyed before them.
class Views : public viewer_support::ViewerTest {
 protected:
  ~Views() override { viewer.unload(); }
  // Writes the plan and a commentary under one base name, then loads them by showing the window.
  // The file must be set before the window is shown. A failed assertion leaves this function, not
  // the test that called it. To load another plan into the same viewer, unload it first.
  void show(const std::vector<ScenePlan>& plan, std::int16_t length = 105, std::int16_t width = 68) {
    viewer_fixtures::writePlan(dir.file("plan.fvr"), plan, length, width);
    viewer_fixtures::writeCommentary(dir.file("plan.fvl"));
    viewer.SetRecordingFile(dir.file("plan.fvr"));
    viewer.showModeless();
    ASSERT_TRUE(viewer.FormRecording) << (boxes.shown().empty() ? "" : boxes.shown()[0].text);
    // The views are checked on the tick the load shows: a slow machine would otherwise play on to the end
    // of these short matches and show the match-over box.
    viewer.GameTick.enabled(false);
  }
  // Both switches go through the menu action, so they also exercise the handling of a view that is
  // already chosen.
  void pseudo3D() { viewer.MenuViewPseudo3D->trigger(); }
  void strategic() { viewer.MenuViewStrategic->trigger(); }
  double widthTwips() const { return forms::width(viewer); }
  double heightTwips() const { return forms::height(viewer); }
  double halfScreen() const { return forms::toTwips(viewer.screen()->geometry().width()) / 2; }
  // The centre of a control in pixels of the drawing.
  static QPointF centreOf(const QWidget& w) { return QRectF(w.geometry()).center(); }
  // Takes drawing coordinates, not pitch coordinates: the pseudo-3-D tests pass projected values,
  // the strategic tests pass (pitch y, pitch x) because that view stands upright.
  QPointF pixelOf(double x, double y) const { return {viewer.frame().pixelX(x), viewer.frame().pixelY(y)}; }

  MatchViewer viewer;
};

// Two players against one, with the ball left at the plan's default, the centre spot of a 105 by
// 68 pitch.
const ScenePlan kSimple{{{{"1", 20, 30}, {"2", 40, 10}}, {{"21", 80, 40}}}};

}  // namespace

TEST_F(Views, WindowSizesAndViewSwitches) {
  show({kSimple});
  const double designWidth = 11025;
  // Start: strategic, narrowed to half the screen, the pseudo-3-D width remembered.
  EXPECT_FALSE(viewer.Pseudo3DView);
  EXPECT_EQ(widthTwips(), halfScreen());
  EXPECT_EQ(viewer.Pseudo3DWidth, designWidth);
  EXPECT_FALSE(viewer.AlphaSlider->isVisible());
  // The strategic height: the inner area takes the pitch's proportions, which fills it (a < r).
  EXPECT_EQ(viewer.frame().left(), W + 5);
  // Negative extents turn both axes round. Horizontally the frame runs from 73 down to -5, which
  // is the 68 m width with 5 m of margin on either side; larger pitch y therefore lies further
  // left and larger pitch x further up.
  EXPECT_EQ(viewer.frame().width(), -(W + 10));
  EXPECT_EQ(viewer.frame().height(), -(L + 10));
  // The scale is in twips per metre, here the inner width shared among 78 m.
  EXPECT_DOUBLE_EQ(viewer.DrawScale, forms::width(viewer.client()) / (W + 10));

  struct Row {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
  };
  const double angle = 17 / 90.0 * pitch::Pi / 2;
  // The rows form one sequence: every act starts from the window the previous row left behind.
  // Reordering them or dropping one changes the widths that later rows expect.
  const Row rows[] = {
      {"pseudo-3-D restores the remembered width and sets the height", [&] { pseudo3D(); },
       [&] {
         EXPECT_TRUE(viewer.Pseudo3DView);
         EXPECT_EQ(widthTwips(), designWidth);
         EXPECT_DOUBLE_EQ(viewer.DrawScale, designWidth / (L + 10));
         // At 17 degrees the height is 19.88 + 20 = 39.88 m. With 11025 / 115 = 95.87 twips per
         // metre that makes about 3823 twips; the tolerance of 15 is one pixel.
         EXPECT_NEAR(heightTwips(), (W * std::sin(angle) + 20) * viewer.DrawScale, 15);
         EXPECT_TRUE(viewer.AlphaSlider->isVisible());
         EXPECT_EQ(viewer.frame().top(), W * std::sin(angle) + 5);
       }},
      {"a narrow window is widened to 30 twips per metre", [&] { forms::setWidth(viewer, 2000); },
       [&] {
         // The minimum is 30 twips for each of the 115 m across, 3450 in all.
         EXPECT_EQ(widthTwips(), 3450);
         EXPECT_EQ(viewer.DrawScale, 30);
         EXPECT_NEAR(heightTwips(), (W * std::sin(angle) + 20) * 30, 15);
       }},
      {"strategic at most half the screen wide keeps width and remembered width",
       [&] {
         // This resize happens while the pseudo-3-D view is showing, so it already stores 4500 as
         // the remembered width. The switch must then leave both values alone.
         forms::setWidth(viewer, 4500);
         strategic();
       },
       [&] {
         EXPECT_EQ(widthTwips(), 4500);
         EXPECT_EQ(viewer.Pseudo3DWidth, 4500) << "the pseudo-3-D resize kept it";
       }},
      {"choosing the view already shown does nothing",
       [&] {
         // A magenta pixel serves as a marker: any redraw would paint over it.
         viewer.surface().drawing().PSet(0, 0, forms::rgb(255, 0, 255));
         strategic();
       },
       [&] {
         const QPointF p = pixelOf(0, 0);
         EXPECT_EQ(viewer.surface().drawing().image().pixelColor(int(p.x()), int(p.y())), QColor(255, 0, 255))
             << "not redrawn";
         EXPECT_EQ(widthTwips(), 4500);
       }},
      {"a width never remembered keeps the window's width",
       [&] {
         // Zero stands for a width that was never remembered; taking it literally would shrink the
         // window to the minimum.
         viewer.Pseudo3DWidth = 0;
         pseudo3D();
       },
       [&] { EXPECT_EQ(widthTwips(), 4500); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    row.act();
    row.check();
  }
}

TEST_F(Views, AMaximisedWindowKeepsItsSizeAndTheStrategicViewFitsByHeight) {
  show({kSimple});
  const QSize normal = viewer.size();
  viewer.showMaximized();
  // The window system may apply the new size later, so wait for it before taking the size that
  // must not change.
  ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.size() != normal; }));
  ASSERT_TRUE(viewer.isMaximized());
  const QSize before = viewer.size();
  pseudo3D();
  EXPECT_EQ(viewer.size(), before);
  EXPECT_EQ(viewer.frame().width(), L + 10) << "the whole inner area";
  strategic();
  EXPECT_EQ(viewer.size(), before);
  const double innerW = forms::width(viewer.client());
  const double innerH = forms::height(viewer.client());
  // Makes sure height is the limit on this screen: the inner area must be flatter than 115 / 78,
  // about 1.47. Otherwise the scale would come from the width and the checks below would not
  // apply.
  ASSERT_LT(innerH / innerW, (L + 10) / (W + 10));
  EXPECT_DOUBLE_EQ(viewer.DrawScale, innerH / (L + 10));
  // For an inner area of 1500 by 1150 the scale would be 10 and the frame 150 m wide, 72 m more
  // than the pitch and its margins need.
  EXPECT_DOUBLE_EQ(viewer.frame().width(), -innerW / viewer.DrawScale) << "the extra width lies right of the pitch";
  EXPECT_EQ(viewer.frame().height(), -(L + 10));
}

namespace {

// Every kind of picture choice: standing facing the ball, moving left or right, prone, the goalkeeper.
const ScenePlan kPictures{
    {{{"1", 20, 30}, {"2", 30, 10, -1, 0}, {"3", 35, 20, 0, 1}, {"4", 40, 40}, {"5", 50, 50, 1, 0, true}},
     {{"21", 90, 34, 0, 0, true}, {"22", 60, 20}, {"23", 10, 20}}},
    40,
    34,
    2};

}  // namespace

TEST_F(Views, EachPlayerGetsThePictureOfWhatHeDoes) {
  show({kPictures});
  pseudo3D();
  struct Row {
    const char* name;
    int index;
    const QPixmap& picture;
  };
  // The ball is at x = 40. Whoever stands still looks towards it, so the player at 60 faces left
  // and the one at 10 faces right; equal x counts as left. Movement decides by the sign of vx,
  // with zero counting as right, and lying prone overrides both. The image arrays are indexed by
  // squad.
  const Row rows[] = {
      {"the first of a squad is the goalkeeper, facing the ball", 0, viewer.ImgGoalieRunningRight[0]},
      {"moving left", 1, viewer.ImgRunningLeft[0]},
      {"moving straight across counts as right", 2, viewer.ImgRunningRight[0]},
      {"standing level with the ball faces left", 3, viewer.ImgRunningLeft[0]},
      {"prone while moving", 4, viewer.ImgProne[0]},
      {"a prone goalkeeper", 11, viewer.ImgGoalieProne[1]},
      {"standing, ball on his left", 12, viewer.ImgRunningLeft[1]},
      {"standing, ball on his right", 13, viewer.ImgRunningRight[1]},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Copies of a pixmap share its cache key, so equal keys show that the icon holds this very
    // picture without comparing pixels.
    EXPECT_EQ(viewer.PlrIcon[row.index]->picture().cacheKey(), row.picture.cacheKey());
    EXPECT_TRUE(viewer.PlrIcon[row.index]->isVisible());
  }
  EXPECT_EQ(viewer.PlrIcon[11]->size(), QSize(35, 25));
  EXPECT_FALSE(viewer.PlrIcon[5]->isVisible()) << "squad 0 has five players";
  EXPECT_EQ(viewer.PlrIcon[0]->toolTip().toStdString(), "Spieler 1 (1)");
  // Control 12 is the second of squad 1, as 12 - 11 = 1; the number in brackets is the shirt
  // number.
  EXPECT_EQ(viewer.lblPlayerName->item(12).caption(), "Spieler 22 (2)");
}

TEST_F(Views, PlacesInThePseudo3DView) {
  show({kPictures});
  pseudo3D();
  // Screen height gained per metre of pitch depth, about 0.292 at 17 degrees.
  const double rise = std::sin(viewer.ViewAngle);
  struct Row {
    const char* name;
    int index;
    double x, y;
  };
  const Row rows[] = {{"near the near touchline", 1, 30, 10}, {"far out", 3, 40, 40}, {"squad 1", 13, 10, 20}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const QWidget& icon = *viewer.PlrIcon[row.index];
    // The player at (40, 40) lands at x = 40 + 0.238 * 11.43 = 42.72 and at height 0.292 * 40 =
    // 11.69.
    const QPointF ground = pixelOf(PerspectiveX(row.x, row.y, L), rise * row.y);
    EXPECT_NEAR(centreOf(icon).x(), ground.x(), 1);
    EXPECT_NEAR(icon.y() + 0.7 * icon.height(), ground.y(), 1) << "the ground point 70 % down the figure";
    const QWidget& name = viewer.lblPlayerName->item(row.index);
    EXPECT_NEAR(centreOf(name).x(), ground.x(), 1);
    EXPECT_NEAR(name.y(), ground.y(), 1) << "the name hangs from the ground point";
  }
  // The ball 2 m up: lifted by cos(angle) * 2, its shadow on the ground.
  const QPointF ball = pixelOf(PerspectiveX(40, 34, L), rise * 34 + std::cos(viewer.ViewAngle) * 2);
  EXPECT_NEAR(centreOf(*viewer.BallIcon).x(), ball.x(), 1);
  EXPECT_NEAR(centreOf(*viewer.BallIcon).y(), ball.y(), 1);
  // The shadow's upper edge, not its centre, lies on the ground line, and the ball's height does
  // not enter.
  EXPECT_NEAR(viewer.BallShadowIcon->y(), pixelOf(0, rise * 34).y(), 1);
  EXPECT_TRUE(viewer.BallShadowIcon->isVisible());
  EXPECT_FALSE(viewer.shpBallShadow->isVisible());
}

TEST_F(Views, PlacesInTheStrategicView) {
  show({kPictures});
  struct Row {
    const char* name;
    int index;
    double x, y;
    QColor border;
  };
  const Row rows[] = {{"standing", 0, 20, 30, Qt::black},
                      {"prone: a white border", 4, 50, 50, Qt::white},
                      {"squad 1 prone", 11, 90, 34, Qt::white},
                      {"squad 1", 13, 10, 20, Qt::black}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const forms::Shape& disc = *viewer.shpPlayer[row.index];
    // Pitch y goes across and pitch x goes up, hence the swapped arguments.
    const QPointF at = pixelOf(row.y, row.x);
    EXPECT_NEAR(centreOf(disc).x(), at.x(), 1);
    EXPECT_NEAR(centreOf(disc).y(), at.y(), 1);
    // Dividing by 15 turns twips into pixels.
    EXPECT_NEAR(disc.width(), viewer.frame().twipsX(1) / 15, 1) << "one metre across";
    EXPECT_EQ(disc.borderColor(), row.border);
    EXPECT_EQ(disc.fillColor(), row.index < 11 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    EXPECT_TRUE(disc.isVisible());
    EXPECT_FALSE(viewer.PlrIcon[row.index]->isVisible());
    const QWidget& name = viewer.lblPlayerName->item(row.index);
    // QRect::bottom() is the last row inside the disc, so one more pixel gives the first row below
    // it.
    EXPECT_NEAR(name.y(), disc.geometry().bottom() + 1, 1) << "the name under the disc";
  }
  // A ball 2 m up casts its shadow 1.41 m per metre further down the screen.
  EXPECT_NEAR(centreOf(*viewer.BallIcon).y(), pixelOf(34, 40).y(), 1);
  // Two metres of height shift the shadow by 2 * 1.41 = 2.82. The value is subtracted because
  // pitch x falls towards the bottom of the screen; sideways the shadow stays under the ball.
  EXPECT_NEAR(centreOf(*viewer.shpBallShadow).y(), pixelOf(34, 40 - 2.82).y(), 1);
  EXPECT_NEAR(centreOf(*viewer.shpBallShadow).x(), pixelOf(34, 40).x(), 1);
}

TEST_F(Views, ABallBehindEitherGoalLineIsDrawnUnderTheGoalFrame) {
  // One metre outside the pitch at either end, level with the middle of the goal.
  for (const double x : {-1.0, L + 1}) {
    SCOPED_TRACE(x);
    ScenePlan behind = kSimple;
    behind.ballX = x;
    show({behind});
    pseudo3D();
    EXPECT_TRUE(boxes.shown().empty()) << (boxes.shown().empty() ? "" : boxes.shown()[0].text);
    // The crossbar over the ball is white on the drawing.
    const QPointF bar =
        pixelOf(PerspectiveX(x < 0 ? 0 : L, 34, L), std::sin(viewer.ViewAngle) * 34 + std::cos(viewer.ViewAngle) * 2.2);
    // The tested point is the middle of the crossbar: halfway between the posts at depth 34,
    // raised by cos(angle) * 2.2.
    EXPECT_EQ(viewer.surface().drawing().image().pixelColor(int(bar.x()), int(std::lround(bar.y()))),
              QColor(Qt::white));
    // The same viewer loads the next recording, so this one has to be released first.
    viewer.unload();
  }
}

TEST_F(Views, TheControlsFollowTheScenesPlayers) {
  ScenePlan before = kSimple;
  before.squads[0].push_back({"3", 60, 60});
  ScenePlan after = kSimple;
  after.squads[0] = {{"1", 20, 30}, {"4", 45, 15}};  // "2" replaced by "4", "3" sent off
  show({before, after});
  EXPECT_TRUE(viewer.shpPlayer[2]->isVisible());
  // Each planned scene has two ticks numbered from 1, so tick 3 is the first of the second scene.
  // The controls change with the redraw that the resize below sets off.
  viewer.FormRecording->FindTickScene(3);
  forms::setWidth(viewer, forms::width(viewer) - 150);  // a redraw
  // The newcomer takes over control 1 with his own name and shirt number. Control 2 has no player
  // any more and must be hidden, since it would otherwise keep its last place.
  EXPECT_EQ(viewer.lblPlayerName->item(1).caption(), "Spieler 4 (4)");
  EXPECT_EQ(viewer.PlrIcon[1]->toolTip().toStdString(), "Spieler 4 (4)");
  EXPECT_FALSE(viewer.shpPlayer[2]->isVisible()) << "nobody stands frozen where the sent-off player was";
  EXPECT_FALSE(viewer.lblPlayerName->item(2).isVisible());
  EXPECT_NEAR(centreOf(*viewer.shpPlayer[1]).y(), pixelOf(15, 45).y(), 1);
}

TEST_F(Views, MoreThanElevenPlayersShowTheFirstEleven) {
  ScenePlan crowded = kSimple;
  crowded.squads[0].clear();
  // Players stand 5 m apart from x = 10, so the eleventh is at 60 and the twelfth at 65.
  for (int k = 0; k < 12; ++k) crowded.squads[0].push_back({std::to_string(k + 1), 10.0 + 5 * k, 30});
  show({crowded});
  for (int i = 0; i < 11; ++i) EXPECT_TRUE(viewer.shpPlayer[i]->isVisible()) << i;
  EXPECT_NEAR(centreOf(*viewer.shpPlayer[10]).y(), pixelOf(30, 60).y(), 1) << "the eleventh";
  // Control 11 must show squad 1's player at (80, 40). Had the twelfth player spilled over, it
  // would sit at 65 instead.
  EXPECT_NEAR(centreOf(*viewer.shpPlayer[11]).y(), pixelOf(40, 80).y(), 1) << "squad 1 keeps its own block";
  EXPECT_EQ(viewer.lblPlayerName->item(11).caption(), "Spieler 21 (1)");
}

TEST_F(Views, APitchSizeThatCannotBeDrawnIsNotDrawn) {
  // Zero and negative lengths must both load and survive the view switches without a message box.
  for (const std::int16_t length : {0, -20}) {
    SCOPED_TRACE(length);
    show({kSimple}, length);
    pseudo3D();
    strategic();
    EXPECT_TRUE(boxes.shown().empty()) << (boxes.shown().empty() ? "" : boxes.shown()[0].text);
    // A drawing would replace the surface's default twips scale with one in metres, so an
    // untouched scale shows that none took place. The green centre pixel below confirms the bare
    // background.
    EXPECT_EQ(viewer.frame().isTwips(), true) << "no drawing set its scale";
    const QImage image = viewer.surface().drawing().image();
    EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0, 128, 0));
    viewer.unload();
  }
}

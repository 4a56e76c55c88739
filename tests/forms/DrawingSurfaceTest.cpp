/*
 * Checks drawing at three levels: the radii worked out from a radius and an aspect, the text that
 * a recording surface gives for its shapes, and the pixels of a real picture. The tests set
 * colours, line width and fill first, because a shape drawn later takes whichever of these are
 * current and not given in the call. Recorded shapes are compared as one text in call order, while
 * pictures are read back pixel by pixel. Angles are in radians, and failures are compared by the
 * error number that errorOf yields.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <cmath>
#include <limits>
#include <numbers>

#include "ErrorOf.h"
#include "forms/PictureSurface.h"
#include "forms/RecordingSurface.h"

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// QColor, which a Qt build may place in one of its own. With it a failed pixel comparison prints a
// colour such as #008000.
QT_BEGIN_NAMESPACE
void PrintTo(const QColor& c, std::ostream* os) { *os << c.name().toStdString(); }
QT_END_NAMESPACE

namespace {

using forms::Colour;
using forms::LineStyle;
using forms::RecordingSurface;
using testing_support::errorOf;
constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr Colour kGreen = forms::rgb(0, 128, 0);
constexpr Colour kRed = forms::rgb(255, 0, 0);

TEST(DrawingSurface, EllipseRadiiFollowTheAspect) {
  struct Row {
    const char* name;
    double radius, aspect, horizontal, vertical;
  };
  // The radius is the longer half-axis. An aspect below 1 shortens the vertical one (10 * 0.5 =
  // 5), an aspect above 1 the horizontal one (10 / 2 = 5). The last row, 8 * 0.999 = 7.992, holds
  // the first rule right up to 1.
  const Row rows[] = {{"circle", 10, 1, 10, 10},      {"flat", 10, 0.5, 10, 5},     {"tall", 10, 2, 5, 10},
                      {"zero", 0, 3, 0, 0},           {"just below 1", 8, 0.999, 8, 7.992}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const forms::EllipseRadii r = forms::ellipseRadii(row.radius, row.aspect);
    EXPECT_DOUBLE_EQ(r.horizontal, row.horizontal);
    EXPECT_DOUBLE_EQ(r.vertical, row.vertical);
  }
  for (double bad : {-1.0, kNaN, kInf}) EXPECT_EQ(errorOf([&] { forms::ellipseRadii(bad, 1); }), 5);
  // Zero is refused as an aspect, although it is a valid radius.
  for (double bad : {0.0, -1.0, kNaN}) EXPECT_EQ(errorOf([&] { forms::ellipseRadii(1, bad); }), 5);
}

TEST(DrawingSurface, ResolvesColoursFillsAndShapes) {
  RecordingSurface s(700, 900);
  EXPECT_EQ(s.ScaleWidth(), 700);
  EXPECT_EQ(s.ScaleHeight(), 900);
  EXPECT_EQ(s.DrawWidth(), 1);
  EXPECT_EQ(s.FillStyle(), forms::Fill::Transparent);
  EXPECT_EQ(errorOf([&] { s.DrawWidth(0); }), rt::err::InvalidPropertyValue);

  // The background colour comes before Cls, since the clearing records the colour current at that
  // moment. Width 2 and white then hold for the later shapes that name no colour.
  s.BackColor(kGreen);
  s.Cls();
  s.DrawWidth(2);
  s.ForeColor(forms::White);
  s.Line(0, 450, 700, 450);
  s.Line(10, 20, 30, 40, forms::Black, LineStyle::Box);
  // A FilledBox is filled with its own line colour even while FillStyle is Transparent. The plain
  // Box three calls on is filled because the style is Solid by then, and it takes FillColor while
  // its outline stays white.
  s.Line(10, 20, 30, 40, kRed, LineStyle::FilledBox);
  s.FillStyle(forms::Fill::Solid);
  s.FillColor(kRed);
  s.Line(1, 2, 3, 4, std::nullopt, LineStyle::Box);
  s.Circle(350, 450, 91.5);
  s.FillStyle(forms::Fill::Transparent);
  // Aspect 2 keeps the 10 as vertical radius and halves the horizontal one, hence "5 10". The fill
  // is gone again because the style was set back first.
  s.Circle(350, 450, 10, std::nullopt, std::nullopt, std::nullopt, 2);
  // An arc is recorded with both angles to three decimals: 3 * pi / 2 gives 4.712 and 2 * pi gives
  // 6.283. The next call leaves out the end, which then counts as 2 * pi.
  s.Circle(0, 0, 15, std::nullopt, 3 * kPi / 2, 2 * kPi);
  s.Circle(5, 6, 7, std::nullopt, kPi);
  // Radius 0 is recorded as a dot, whatever the aspect.
  s.Circle(350, 110, 0, std::nullopt, std::nullopt, std::nullopt, 0.5);
  s.PSet(1, 1, kRed);
  EXPECT_EQ(s.text(),
            "clear #008000\n"
            "line 0 450 700 450 w2 #ffffff\n"
            "box 10 20 30 40 w2 #000000\n"
            "box 10 20 30 40 w2 #ff0000 fill #ff0000\n"
            "box 1 2 3 4 w2 #ffffff fill #ff0000\n"
            "ellipse 350 450 91.5 91.5 w2 #ffffff fill #ff0000\n"
            "ellipse 350 450 5 10 w2 #ffffff\n"
            "arc 0 0 15 15 4.712 6.283 w2 #ffffff\n"
            "arc 5 6 7 7 3.142 6.283 w2 #ffffff\n"
            "dot 350 110 w2 #ffffff\n"
            "dot 1 1 w2 #ff0000\n");
}

TEST(DrawingSurface, RefusesWhatCannotBeDrawn) {
  RecordingSurface s(100, 100);
  EXPECT_EQ(errorOf([&] { s.Line(0, kNaN, 1, 1); }), 5);
  EXPECT_EQ(errorOf([&] { s.Circle(kInf, 0, 1); }), 5);
  EXPECT_EQ(errorOf([&] { s.Circle(0, 0, -1); }), 5);
  // The end angle 7.0 lies beyond 2 * pi, about 6.283. Angles below 0 are refused as well, as the
  // next line shows.
  EXPECT_EQ(errorOf([&] { s.Circle(0, 0, 1, std::nullopt, 0.0, 7.0); }), 5);
  EXPECT_EQ(errorOf([&] { s.Circle(0, 0, 1, std::nullopt, -0.5); }), 5);
  EXPECT_EQ(errorOf([&] { s.Circle(0, 0, 1, std::nullopt, std::nullopt, std::nullopt, 0); }), 5);
  EXPECT_EQ(errorOf([&] { RecordingSurface(0, 10); }), 5);
  // Arguments are checked before anything is recorded, so a refused call leaves no partial shape
  // behind.
  EXPECT_TRUE(s.shapes().empty());
}

// A 100 x 100 pixel picture of 1500 x 1500 twips.
class PictureSurfaceTest : public ::testing::Test {
 protected:
  PictureSurfaceTest() {
    s.BackColor(kGreen);
    s.Cls();
    s.ForeColor(forms::White);
    s.DrawWidth(2);
  }
  QColor at(int x, int y) const { return s.image().pixelColor(x, y); }
  // Pixel size first, then the size in scale units: 1500 / 100 gives 15 units to a pixel. A
  // coordinate of 300 is therefore pixel 20, and 750 is pixel 50.
  forms::PictureSurface s{100, 100, 1500, 1500};
};

TEST_F(PictureSurfaceTest, ClearsToTheBackgroundAndDrawsLinesInScaleUnits) {
  EXPECT_EQ(s.image().size(), QSize(100, 100));
  EXPECT_EQ(at(50, 50), forms::toQColor(kGreen));
  s.Line(0, 750, 1500, 750);  // pixel row 50
  EXPECT_EQ(at(20, 50), Qt::white);
  // Four rows above the middle of the line, out of reach of a pen 2 pixels wide.
  EXPECT_EQ(at(20, 46), forms::toQColor(kGreen));
  s.Cls();
  EXPECT_EQ(at(20, 50), forms::toQColor(kGreen));
}

TEST_F(PictureSurfaceTest, BoxesAreOutlinedOrFilled) {
  s.Line(300, 300, 1200, 1200, std::nullopt, LineStyle::Box);  // pixels 20 .. 80
  EXPECT_EQ(at(20, 50), Qt::white);
  EXPECT_EQ(at(80, 50), Qt::white);
  EXPECT_EQ(at(50, 20), Qt::white);
  EXPECT_EQ(at(50, 50), forms::toQColor(kGreen));
  // 450 / 15 = 30 and 1050 / 15 = 70, so the filled box ends short of the outline at 20. Column 25
  // lies between the two and must keep the background.
  s.Line(450, 450, 1050, 1050, kRed, LineStyle::FilledBox);
  EXPECT_EQ(at(50, 50), Qt::red);
  EXPECT_EQ(at(25, 50), forms::toQColor(kGreen));
  // 1500 / 15 = 100 is one past the last row, 99. The pen's width still reaches that row.
  s.Line(0, 1500, 1500, 1500, forms::Black, LineStyle::Box);  // a box of no height: a segment on the bottom edge
  EXPECT_EQ(at(50, 99), Qt::black);
}

TEST_F(PictureSurfaceTest, EllipsesArcsAndDots) {
  s.Circle(750, 750, 600, std::nullopt, std::nullopt, std::nullopt, 0.5);  // 40 px across, 20 px up and down
  EXPECT_EQ(at(50, 50), forms::toQColor(kGreen));
  EXPECT_EQ(at(90, 50), Qt::white);
  EXPECT_EQ(at(50, 30), Qt::white);
  EXPECT_EQ(at(50, 20), forms::toQColor(kGreen));  // where a circle would be

  // A second surface left at its defaults, so the arc is seen in black on white. Angles run
  // anticlockwise from the right: 0 is at (90, 50) and pi / 2 at (50, 10), while the left and
  // bottom points stay white.
  forms::PictureSurface arcs(100, 100, 1500, 1500);
  arcs.Circle(750, 750, 600, forms::Black, 0.0, kPi / 2);  // the upper right quarter only
  EXPECT_EQ(arcs.image().pixelColor(50, 10), Qt::black);
  EXPECT_EQ(arcs.image().pixelColor(90, 50), Qt::black);
  EXPECT_EQ(arcs.image().pixelColor(10, 50), Qt::white);
  EXPECT_EQ(arcs.image().pixelColor(50, 90), Qt::white);

  s.Circle(150, 150, 0);  // a dot of the line width: pixels 9 and 10 both ways
  for (int x : {9, 10})
    for (int y : {9, 10}) EXPECT_EQ(at(x, y), Qt::white) << x << "," << y;
  EXPECT_EQ(at(11, 10), forms::toQColor(kGreen));
  EXPECT_EQ(at(8, 10), forms::toQColor(kGreen));
}

}  // namespace

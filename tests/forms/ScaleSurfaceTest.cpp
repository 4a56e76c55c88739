/*
 * Checks the mapping from world coordinates to pixels on a drawing surface, by drawing in white on
 * green and reading single pixels back. Scales may run either way along each axis, and dots,
 * circles and arcs must land accordingly. The last tests change the size, of a bare surface and of
 * a picture box that follows its own size, and tell apart what stretches, what stays and what is
 * measured anew.
 */
#include <gtest/gtest.h>

#include <memory>
#include <numbers>

#include "ErrorOf.h"
#include "forms/PictureBox.h"
#include "forms/PictureSurface.h"

using testing_support::errorOf;

namespace {

constexpr forms::Colour kGreen = forms::rgb(0, 128, 0);

// The back colour is set before Cls so that the whole image is cleared to it; the white set
// afterwards applies to what the test draws.
std::unique_ptr<forms::PictureSurface> greenSurface(int w, int h) {
  auto s = std::make_unique<forms::PictureSurface>(w, h, w, h);
  s->BackColor(kGreen);
  s->Cls();
  s->ForeColor(forms::White);
  return s;
}

bool white(const forms::PictureSurface& s, int x, int y) { return s.image().pixelColor(x, y) == Qt::white; }

}  // namespace

// In the first row x runs from -5 to 110 over 115 pixels, so 0 lands at 5. y runs from 73 down to
// -5 over 78 pixels, so 0 lands 73 below the top. An axis running backwards simply has a negative
// extent.
TEST(ScaledSurface, WorldCoordinatesWithAxesEitherWay) {
  struct Row {
    const char* name;
    int w, h;               // pixels
    double x1, y1, x2, y2;  // the corners' world coordinates
    double x, y;            // a dot
    int px, py;             // where it lands
  };
  const Row rows[] = {
      {"y up", 115, 78, -5, 73, 110, -5, 0, 0, 5, 73},
      {"x to the left, y up", 78, 115, 73, 110, -5, -5, 68, 0, 5, 110},
      {"plain", 115, 78, 0, 0, 115, 78, 10, 20, 10, 20},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto owned = greenSurface(row.w, row.h);
    auto& s = *owned;
    s.Scale(row.x1, row.y1, row.x2, row.y2);
    EXPECT_EQ(s.ScaleLeft(), row.x1);
    EXPECT_EQ(s.ScaleWidth(), row.x2 - row.x1);
    // A dot of one pixel, so that a position off by one cannot pass.
    s.DrawWidth(1);
    s.PSet(row.x, row.y);
    EXPECT_TRUE(white(s, row.px, row.py));
  }
}

TEST(ScaledSurface, CirclesStayRoundAndArcsTurnAsOnTheScreen) {
  auto owned = greenSurface(100, 100);
  auto& s = *owned;
  s.Scale(0, 50, 100, 0);  // one unit across is one pixel, one unit up is two
  s.Circle(50, 25, 20);    // 20 units along x: 20 pixels both ways
  EXPECT_TRUE(white(s, 70, 50));
  EXPECT_TRUE(white(s, 50, 30));
  EXPECT_TRUE(white(s, 50, 70));
  // An upward unit is two pixels here, so a radius scaled along y would reach 40 pixels up, to
  // (50, 10). That pixel must stay green.
  EXPECT_FALSE(white(s, 50, 10));
  auto ownedArcs = greenSurface(100, 100);
  auto& arcs = *ownedArcs;
  arcs.Scale(100, 50, 0, 0);                                         // both axes backwards
  // Angles go by the screen, not by the axes: from 0 to a quarter turn the arc runs from the right
  // at (70, 50) to the top at (50, 30), although x grows to the left here.
  arcs.Circle(50, 25, 20, std::nullopt, 0.0, std::numbers::pi / 2);  // the screen's upper right quarter
  EXPECT_TRUE(white(arcs, 70, 50));
  EXPECT_TRUE(white(arcs, 50, 30));
  EXPECT_FALSE(white(arcs, 30, 50));
  EXPECT_FALSE(white(arcs, 50, 70));
  EXPECT_EQ(errorOf([&] { s.Scale(0, 0, 0, 10); }), 5);
  // Each corner is a valid double, but their distance of 2e308 overflows to infinity, so checking
  // the corners alone would not be enough.
  EXPECT_EQ(errorOf([&] { s.Scale(-1e308, 0, 1e308, 10); }), 5) << "an extent beyond the doubles";
  EXPECT_EQ(s.ScaleWidth(), 100) << "a refused scale changes nothing";
}

// With 50 pixels for 10 units the dot at (5, 5) lands on (25, 25). At 100 by 60 a unit is 10
// pixels across and 6 down, so the same call now lands on (50, 30).
TEST(ScaledSurface, AResizeKeepsTheDrawingAndTheScale) {
  auto owned = greenSurface(50, 50);
  auto& s = *owned;
  s.Scale(0, 10, 10, 0);
  s.DrawWidth(3);
  s.PSet(5, 5);
  s.resize(100, 60);
  EXPECT_TRUE(white(s, 25, 25)) << "what was drawn stays where it was";
  // The area gained by growing takes the back colour.
  EXPECT_EQ(s.image().pixelColor(90, 55), forms::toQColor(kGreen));
  EXPECT_EQ(s.ScaleHeight(), -10);
  s.PSet(5, 5);
  EXPECT_TRUE(white(s, 50, 30)) << "the units stretched";
}

TEST(PictureBox, FollowingItsSizeATwipsScaleGrowsAlongASetScaleKeepsItsValues) {
  forms::PictureBox box;
  box.followSize(true);
  box.resize(200, 100);
  box.BackColor(forms::rgb(0, 140, 0));
  // No scale call came before: drawing() makes the surface itself, with 200 pixels times 15 twips
  // giving 3000.
  EXPECT_EQ(box.drawing().ScaleWidth(), 3000) << "made in twips";
  EXPECT_TRUE(box.frame().isTwips());
  box.drawing().DrawWidth(3);
  box.drawing().ForeColor(forms::White);
  // 150 twips are 10 pixels, which is where the dot is looked for after the resize.
  box.drawing().PSet(150, 150);
  box.resize(400, 100);
  EXPECT_EQ(box.drawing().ScaleWidth(), 6000);
  EXPECT_EQ(box.drawing().image().pixelColor(10, 10), QColor(Qt::white)) << "kept";
  // From here on the extent is the program's, 110 - (-5) = 115, and halving the width changes the
  // pixels a unit takes but not the extent. In twips it was the extent that grew.
  box.scale(-5, 73, 110, -5);
  box.resize(200, 100);
  EXPECT_EQ(box.drawing().ScaleWidth(), 115);
  const forms::ScaleFrame f = box.frame();
  EXPECT_EQ(f.left(), -5);
  EXPECT_EQ(f.height(), -78);
  EXPECT_EQ(f.pixels(), QSize(200, 100));
  // Back to twips, measured from the present size: 100 pixels high give 1500.
  box.scaleTwips();
  EXPECT_EQ(box.drawing().ScaleHeight(), 1500);
  EXPECT_EQ(box.grab().toImage().pixelColor(100, 50), QColor(0, 140, 0));
}

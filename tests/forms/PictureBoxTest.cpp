/*
 * Checks a picture box from outside, by the pixels in a screenshot of its window and by the
 * coordinates its mouse events deliver. Setting a scale creates the drawing surface with one image
 * pixel for each pixel of the box, and from then on both drawing and mouse positions use the
 * scale's units. A later resize leaves the surface alone until the next scale call.
 */
#include "forms/PictureBox.h"

#include <gtest/gtest.h>

#include <QTest>

#include "ErrorOf.h"
#include "Screenshot.h"
#include "forms/ControlEvents.h"

namespace {

using testing_support::errorOf;
using testing_support::near;
using testing_support::probe;

constexpr forms::Colour kGreen = forms::rgb(0, 128, 0);

TEST(PictureBox, KeepsWhatWasDrawnOnItsScale) {
  QWidget window;
  forms::PictureBox box(&window);
  box.setGeometry(10, 10, 150, 210);
  box.BackColor(kGreen);
  box.ForeColor(forms::White);
  EXPECT_EQ(box.surface(), nullptr);
  // 150 pixels over 15 units and 210 over 21 make 10 pixels a unit both ways. The colours set on
  // the box earlier, when it had no surface, are handed to the new one.
  forms::PictureSurface& s = box.scale(15, 21);
  EXPECT_EQ(&s, box.surface());
  EXPECT_EQ(s.image().size(), QSize(150, 210)) << "one pixel of the image for each of the box";
  EXPECT_EQ(s.BackColor(), kGreen);
  EXPECT_EQ(s.ForeColor(), forms::White);
  // The cell from 1 to 2 covers box pixels 10 to 20, so it is probed at 15; the line at 10.5 lies
  // at pixel 105. The probes add 10 for the box's place in the window.
  s.Line(1, 1, 2, 2, forms::rgb(0, 255, 0), forms::LineStyle::FilledBox);
  s.Line(0, 10.5, 15, 10.5);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QImage shot = testing_support::screenshot(window, "picturebox");
  EXPECT_TRUE(near(probe(shot, 10 + 15, 10 + 15), QColor(0, 255, 0), 0)) << "a cell in scale units";
  EXPECT_TRUE(near(probe(shot, 10 + 100, 10 + 105), Qt::white, 0)) << "the line in the drawing colour";
  EXPECT_TRUE(near(probe(shot, 10 + 100, 10 + 50), QColor(0, 128, 0), 0)) << "cleared to the back colour";

  box.resize(60, 90);
  EXPECT_EQ(box.surface()->image().size(), QSize(150, 210)) << "the drawing stays until a new scale";
  EXPECT_EQ(box.scale(15, 21).image().size(), QSize(60, 90));
  // Both refusals come before the old surface is replaced: a width of no pixels and a scale of no
  // extent raise the same error, and the 60 by 90 image is still there.
  box.resize(0, 90);
  EXPECT_EQ(errorOf([&] { box.scale(15, 21); }), rt::err::InvalidArgument) << "no pixels to draw on";
  box.resize(60, 90);
  EXPECT_EQ(errorOf([&] { box.scale(0, 21); }), rt::err::InvalidArgument);
  EXPECT_EQ(box.surface()->image().size(), QSize(60, 90)) << "a refused scale keeps the drawing";
}

// Before the scale, 30 and 42 pixels arrive as 450 and 630, at 15 twips a pixel. Afterwards 10
// pixels make a unit, so (75, 105) arrives as (7.5, 10.5).
TEST(PictureBox, MouseMovesArriveInScaleUnits) {
  QWidget window;
  forms::PictureBox box(&window);
  box.setGeometry(0, 0, 150, 210);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  std::vector<std::pair<double, double>> moves;
  forms::events(box).MouseMove.connect([&](int, int, double x, double y) { moves.emplace_back(x, y); });
  QTest::mouseMove(&box, QPoint(30, 42));
  box.scale(15, 21);
  QTest::mouseMove(&box, QPoint(75, 105));
  QTest::mouseMove(&box, QPoint(10, 200));
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(moves[0], std::make_pair(450.0, 630.0)) << "twips before a scale is set";
  EXPECT_EQ(moves[1], std::make_pair(7.5, 10.5));
  EXPECT_EQ(moves[2], std::make_pair(1.0, 20.0));
}

}  // namespace

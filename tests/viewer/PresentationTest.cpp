/*
 * Checks the geometry behind both pitch drawings against numbers worked out by hand, without
 * opening a window. PerspectiveX and ProjectPoint are called directly, while the two pitch classes
 * draw onto a RecordingSurface whose list of shapes is then read back. Shapes are picked by their
 * place in that list, so the order of drawing is part of what is tested. Pitch x runs along the
 * length L and pitch y across the width W, counted from the near touchline.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ErrorOf.h"
#include "PerspectivePitch.h"
#include "Presentation.h"
#include "StrategicPitch.h"
#include "forms/RecordingSurface.h"

using testing_support::errorOf;

namespace {
constexpr double W = 68;
constexpr double L = 105;
// Converts to radians, so 90 gives Pi / 2 and 60 gives Pi / 3.
double degrees(double d) { return d / 90 * pitch::Pi / 2; }
}  // namespace

TEST(PerspectiveX, KeepsTheNearLineAndTheHalfwayLineAndInsetsTheFarLine) {
  struct Row {
    const char* name;
    double x, y, result;
  };
  // All rows fit x + (1 - 2x / L) * 2y / 7: the inset grows with depth and shrinks to nothing at
  // the halfway line. For x = 26.25 and y = 34 that is 26.25 + 0.5 * 9.714 = 31.107.
  const Row rows[] = {
      {"near corner left", 0, 0, 0},
      {"near corner right", L, 0, L},
      {"near line keeps x", 37.5, 0, 37.5},
      {"far corner left: 2W/7", 0, W, 2 * W / 7},
      {"far corner right", L, W, L - 2 * W / 7},
      {"far touchline from 19.43", 0, 68, 19.428571428571427},
      {"halfway line at depth 10", L / 2, 10, L / 2},
      {"halfway line at depth 68", L / 2, 68, L / 2},
      {"halfway line behind the pitch", L / 2, 80, L / 2},
      {"a quarter at half depth", L / 4, W / 2, 9.714285714285714 + L / 4 * (L - 19.428571428571427) / L},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(PerspectiveX(row.x, row.y, L), row.result, 1e-9);
  }
  // The pitch length is a divisor, so a length of zero must raise the runtime error instead of
  // yielding infinity.
  EXPECT_EQ(errorOf([] { PerspectiveX(1, 1, 0); }), rt::err::DivisionByZero);
}

TEST(ProjectPoint, ProjectsFromTheEyeOntoTheGround) {
  struct Row {
    const char* name;
    ClassCoordinates point;
    double angle;
    float eye;
    double x, y;
  };
  // The scale is eye / (eye - z). A height of 50 under an eye at 100 doubles x and y, and a depth
  // of -100 halves them.
  const Row rows[] = {
      {"on the ground", {12, -3, 0}, 0, 100, 12, -3},
      {"half way up", {10, 5, 50}, 0, 100, 20, 10},
      {"the angle has no effect", {10, 5, 50}, 1.2, 100, 20, 10},
      {"below the ground", {10, 5, -100}, 0, 100, 5, 2.5},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto p = ProjectPoint(row.point, row.angle, row.eye);
    EXPECT_DOUBLE_EQ(p->x(), row.x);
    EXPECT_DOUBLE_EQ(p->y(), row.y);
    EXPECT_EQ(p->Z(), 0);
  }
  // With z equal to the eye height the divisor 100 - 100 is zero.
  const ClassCoordinates atTheEye(1, 1, 100);
  EXPECT_EQ(errorOf([&] { ProjectPoint(atTheEye, 0, 100); }), rt::err::DivisionByZero);
  EXPECT_EQ(atTheEye.x(), 1) << "the point itself stays";
}

namespace {

// The markings of the pseudo-3-D view at an angle, as the surface receives them.
std::vector<forms::RecordingSurface::Shape> markings(double angle) {
  forms::RecordingSurface s(100, 100);
  PerspectivePitch(W, L, angle).DrawMarkings(s);
  return s.shapes();
}

}  // namespace

TEST(PerspectivePitch, TheWorkedValuesAtSeventeenNoughtAndSixtyDegrees) {
  using Kind = forms::RecordingSurface::Kind;
  struct Row {
    const char* name;
    double degrees;
    double depth;       // the far touchline's height on the screen
    double goalHeight;  // the posts' length on the screen
    bool flatCircle;    // the centre circle is a line
  };
  // Depth is 68 * sin(angle) and post length 2.2 * cos(angle): at 17 degrees 68 * 0.29237 = 19.881
  // and 2.2 * 0.9563 = 2.104. At 0 degrees the pitch collapses to a line while the posts keep
  // their full length.
  const Row rows[] = {
      {"17 degrees", 17, 19.881, 2.104, false},
      {"0 degrees", 0, 0, 2.2, true},
      {"60 degrees", 60, 58.890, 1.1, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto shapes = markings(degrees(row.degrees));
    // Outline: the far touchline (second line) runs from 19.43 to 85.57 at the depth.
    ASSERT_GE(shapes.size(), 4u);
    const auto& far = shapes[1];
    EXPECT_NEAR(far.x1, 19.4286, 1e-4);
    EXPECT_NEAR(far.x2, 85.5714, 1e-4);
    EXPECT_NEAR(far.y1, row.depth, 1e-3);
    const auto& circle = shapes[4];
    if (row.flatCircle) {
      EXPECT_EQ(circle.kind, Kind::Line);
      EXPECT_NEAR(circle.x2 - circle.x1, 2 * 6.83, 5e-3);
    } else {
      EXPECT_EQ(circle.kind, Kind::Ellipse);
      EXPECT_NEAR(circle.radii.horizontal, 6.83, 5e-3) << "9.15 * 100 / 134";
      // Tilting shortens just the vertical radius, by sin(angle). At 0 degrees that radius would
      // be zero, which is why the flat row expects a line.
      EXPECT_NEAR(circle.radii.vertical / circle.radii.horizontal, std::sin(degrees(row.degrees)), 1e-9);
      EXPECT_NEAR(circle.y1, 34 * std::sin(degrees(row.degrees)), 1e-9);
    }
    const auto& halfway = shapes[5];
    EXPECT_EQ(halfway.x1, L / 2);
    EXPECT_EQ(halfway.x2, L / 2) << "the halfway line stands upright";
    // The last three lines: the second goal's posts and crossbar, three pixels wide.
    const auto& post = shapes[shapes.size() - 3];
    EXPECT_EQ(post.pen.width, 3);
    EXPECT_EQ(post.x1, post.x2);
    EXPECT_NEAR(post.y2 - post.y1, row.goalHeight, 1e-3);
  }
}

TEST(PerspectivePitch, TheGoalFrameOverABallBehindAGoalLine) {
  struct Row {
    const char* name;
    double ballY;
    int posts;     // lines after the two crossbars
    double postY;  // the pitch y of the posts drawn
  };
  const double m = W / 2;
  // With m = 34 the posts stand at 30.34 and 37.66. Both comparisons are strict: a ball at exactly
  // 37.66 still gets the near posts, and one at exactly 30.34 gets none.
  const Row rows[] = {
      {"beyond the far post", m + 5, 2, m + 3.66}, {"exactly at the far post: near posts", m + 3.66, 2, m - 3.66},
      {"between the posts", m, 2, m - 3.66},       {"exactly at the near post: no posts", m - 3.66, 0, 0},
      {"wide of the near post", 2, 0, 0},
  };
  const double a = degrees(17);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    forms::RecordingSurface s(100, 100);
    PerspectivePitch(W, L, a).DrawGoalFrame(s, row.ballY);
    // The two crossbars come first whatever the ball's place, then one post per goal where posts
    // are due. Stopping here on a wrong count keeps the indexing below in range.
    ASSERT_EQ(s.shapes().size(), 2u + row.posts);
    const auto& bar = s.shapes()[0];
    EXPECT_NEAR(bar.y1, std::sin(a) * (m - 3.66) + std::cos(a) * 2.2, 1e-9);
    EXPECT_EQ(bar.pen.width, 3);
    EXPECT_NEAR(s.shapes()[1].x1, PerspectiveX(L, m - 3.66, L), 1e-9) << "the second crossbar at the far goal";
    // The first post belongs to the goal at x = 0, the second to the one at x = L.
    for (int i = 0; i < row.posts; ++i) {
      const auto& post = s.shapes()[2 + i];
      EXPECT_NEAR(post.y1, std::sin(a) * row.postY, 1e-9);
      EXPECT_NEAR(post.x1, PerspectiveX(i == 0 ? 0 : L, row.postY, L), 1e-9);
    }
  }
}

TEST(StrategicPitch, MarkingsInTheirOrder) {
  forms::RecordingSurface s(100, 100);
  // The colours and width set here must reappear below: the outline takes the fore colour and
  // width 2, the penalty area is filled with the back colour, #008000.
  s.ForeColor(forms::White);
  s.BackColor(forms::rgb(0, 128, 0));
  s.DrawWidth(2);
  StrategicPitch(W, L).DrawMarkings(s);
  const std::string text = s.text();
  EXPECT_EQ(text.substr(0, text.find('\n')), "box 0 0 68 105 w2 #ffffff");
  // The pitch stands upright here, width across and length down. The box spans 34 - 20.16 to 34 +
  // 20.16 and is 16.5 deep.
  EXPECT_NE(text.find("box 13.84 0 54.16 16.5 w2 #008000 fill #008000"), std::string::npos) << text;
  EXPECT_NE(text.find("box 30.34 0 37.66 0 w2 #000000"), std::string::npos) << "the goals in black";
  for (const auto& shape : s.shapes()) {
    if (shape.kind == forms::RecordingSurface::Kind::Ellipse) {
      EXPECT_EQ(shape.radii.horizontal, shape.radii.vertical) << "circles only";
    }
  }
  EXPECT_EQ(s.shapes().size(), 19u);
}

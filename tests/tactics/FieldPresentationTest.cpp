#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <cmath>

#include "ClassFieldPresentation.h"
#include "ClassSoccerField.h"
#include "ErrorOf.h"
#include "forms/PictureSurface.h"
#include "forms/RecordingSurface.h"
#include "runtime/Error.h"

QT_BEGIN_NAMESPACE
void PrintTo(const QColor& c, std::ostream* os) { *os << c.name().toStdString(); }
QT_END_NAMESPACE

namespace {

using forms::RecordingSurface;
using testing_support::errorOf;
using Kind = RecordingSurface::Kind;
constexpr forms::Colour kGreen = forms::rgb(0, 128, 0);

std::string draw(RecordingSurface& s, ClassSoccerField* arena = nullptr) {
  ClassFieldPresentation f;
  f.PicBox(&s);
  f.SoccerField(arena);
  s.BackColor(kGreen);
  f.DrawFieldLines();
  return s.text();
}

TEST(ClassFieldPresentation, DrawsTheMarkingsInOrder) {
  RecordingSurface s(700, 900);
  EXPECT_EQ(draw(s),
            "clear #008000\n"
            "box 0 0 700 900 w2 #ffffff\n"
            "line 0 450 700 450 w2 #ffffff\n"
            "ellipse 350 450 91.5 91.5 w2 #ffffff\n"
            "ellipse 350 110 91.5 91.5 w2 #ffffff\n"
            "ellipse 350 790 91.5 91.5 w2 #ffffff\n"
            "box 148.4 0 551.6 165 w2 #008000 fill #008000\n"
            "box 148.4 900 551.6 735 w2 #008000 fill #008000\n"
            "box 148.4 0 551.6 165 w2 #ffffff\n"
            "box 148.4 900 551.6 735 w2 #ffffff\n"
            "box 258.4 0 441.6 55 w2 #ffffff\n"
            "box 258.4 900 441.6 845 w2 #ffffff\n"
            "dot 350 110 w2 #ffffff\n"
            "dot 350 790 w2 #ffffff\n"
            "box 313.4 0 386.6 0 w2 #000000\n"
            "box 313.4 900 386.6 900 w2 #000000\n"
            "arc 0 0 15 15 4.712 6.283 w2 #ffffff\n"
            "arc 0 900 15 15 0 1.571 w2 #ffffff\n"
            "arc 700 0 15 15 3.142 4.712 w2 #ffffff\n"
            "arc 700 900 15 15 1.571 3.142 w2 #ffffff\n");
  EXPECT_EQ(s.DrawWidth(), 2);
  EXPECT_EQ(s.ForeColor(), forms::White);
  EXPECT_EQ(s.FillStyle(), forms::Fill::Transparent);
}

TEST(ClassFieldPresentation, CircleRadiiFollowTheAspectRule) {
  struct Row {
    const char* name;
    double width, height;
    double centreAcross, centreAlong, cornerAcross, cornerAlong;
  };
  const Row rows[] = {
      // q = c / a >= 1: the radius 9.15 a runs along the pitch, across it is 9.15 a / q.
      {"editor pitch 3015 x 4335", 3015, 4335, 352.41, 394.10, 57.77, 64.61},
      {"700 x 900", 700, 900, 91.5, 91.5, 15, 15},
      // q < 1: 9.15 a across, 9.15 c along.
      {"wider than 70:90", 1400, 900, 183, 91.5, 30, 15},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RecordingSurface s(row.width, row.height);
    draw(s);
    const auto& shapes = s.shapes();
    ASSERT_EQ(shapes.size(), 20u);
    EXPECT_EQ(shapes[3].kind, Kind::Ellipse);
    EXPECT_NEAR(shapes[3].radii.horizontal, row.centreAcross, 0.005);
    EXPECT_NEAR(shapes[3].radii.vertical, row.centreAlong, 0.005);
    for (int i = 16; i < 20; ++i) {
      EXPECT_EQ(shapes[i].kind, Kind::Arc);
      EXPECT_NEAR(shapes[i].radii.horizontal, row.cornerAcross, 0.005);
      EXPECT_NEAR(shapes[i].radii.vertical, row.cornerAlong, 0.005);
    }
  }
}

TEST(ClassFieldPresentation, AnArenaGivesTheProportions) {
  ClassSoccerField arena;
  arena.FieldWidth(60);
  arena.FieldLength(100);
  RecordingSurface s(600, 1000);
  draw(s, &arena);
  const auto& shapes = s.shapes();
  EXPECT_EQ(shapes[3].x1, 300);
  EXPECT_EQ(shapes[3].y1, 500);
  EXPECT_DOUBLE_EQ(shapes[3].radii.vertical, 91.5);
  EXPECT_DOUBLE_EQ(shapes[5].y1, 890);  // lower penalty spot's arc
  EXPECT_NEAR(shapes[8].x1, 98.4, 1e-9);
  EXPECT_NEAR(shapes[8].x2, 501.6, 1e-9);
  EXPECT_DOUBLE_EQ(shapes[8].y2, 165);
  EXPECT_DOUBLE_EQ(shapes[19].radii.horizontal, 15);

  RecordingSurface unset(700, 900);
  ClassFieldPresentation f;
  f.PicBox(&unset);
  f.SoccerField(&arena);
  f.SoccerField(nullptr);  // back to 70 x 90
  f.DrawFieldLines();
  EXPECT_DOUBLE_EQ(unset.shapes()[3].radii.vertical, 91.5);
}

TEST(ClassFieldPresentation, RefusesWithoutPictureOrWithAPitchOfNoSize) {
  ClassFieldPresentation f;
  try {
    f.DrawFieldLines();
    FAIL() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), 2009);
    EXPECT_EQ(e.source(), "ClassFieldPresentation");
    EXPECT_EQ(e.description(), "No PictureBox control assigned");
  }
  ClassSoccerField arena;
  arena.FieldWidth(0);
  RecordingSurface s(700, 900);
  f.PicBox(&s);
  f.SoccerField(&arena);
  EXPECT_EQ(errorOf([&] { f.DrawFieldLines(); }), rt::err::DivisionByZero);
  EXPECT_TRUE(s.shapes().empty());
}

TEST(ClassFieldPresentation, DrawingTwiceGivesTheSamePicture) {
  RecordingSurface s(3015, 4335);
  const std::string once = draw(s);
  ClassFieldPresentation f;
  f.PicBox(&s);
  f.DrawFieldLines();
  EXPECT_EQ(s.text(), once + once);
}

// The editor's pitch: 3015 x 4335 twips, 201 x 289 pixels.
TEST(ClassFieldPresentation, PaintsTheEditorsPitch) {
  forms::PictureSurface s(201, 289, 3015, 4335);
  s.BackColor(kGreen);
  ClassFieldPresentation f;
  f.PicBox(&s);
  f.DrawFieldLines();
  const QString png = QDir::current().absoluteFilePath("pitch-3015x4335.png");
  ASSERT_TRUE(s.image().save(png));
  std::cout << "pitch picture: " << png.toStdString() << "\n";

  const QColor green = forms::toQColor(kGreen);
  auto at = [&](int x, int y) { return s.image().pixelColor(x, y); };
  struct Probe {
    const char* name;
    int x, y;
    QColor colour;
  };
  // Pixels: a = 43.07 twips (2.87 px) per metre across, c = 48.17 twips (3.21 px) along.
  const Probe probes[] = {
      {"left border", 0, 200, Qt::white},
      {"right border", 200, 200, Qt::white},
      {"bottom border", 30, 288, Qt::white},
      {"halfway line", 40, 144, Qt::white},
      {"centre circle top", 100, 118, Qt::white},
      {"centre circle left", 77, 144, Qt::white},
      {"inside the centre circle", 100, 130, green},
      {"no centre spot", 100, 140, green},
      {"upper goal", 100, 0, Qt::black},
      {"lower goal", 100, 288, Qt::black},
      {"goal line beside the goal", 40, 0, Qt::white},
      {"upper penalty area edge", 60, 53, Qt::white},
      {"upper penalty area side", 42, 30, Qt::white},
      {"upper goal area edge", 90, 18, Qt::white},
      {"penalty arc below the area", 100, 61, Qt::white},
      {"penalty circle erased inside the area", 80, 45, green},
      {"upper penalty spot", 100, 35, Qt::white},
      {"lower penalty spot", 100, 253, Qt::white},
      {"lower penalty area edge", 140, 235, Qt::white},
      {"field between the areas", 50, 90, green},
      {"field beside the lower area", 20, 260, green},
      {"beside the upper corner arc", 6, 6, green},
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << "," << p.y;
  }
  // Each corner arc leaves white pixels inside its corner, off the border lines.
  for (auto [cx, cy, dx, dy] : {std::array{0, 0, 1, 1}, std::array{200, 0, -1, 1}, std::array{0, 288, 1, -1},
                                std::array{200, 288, -1, -1}}) {
    int white = 0;
    for (int i = 2; i <= 5; ++i)
      for (int j = 2; j <= 5; ++j) white += at(cx + dx * i, cy + dy * j) == Qt::white;
    EXPECT_GT(white, 0) << "corner " << cx << "," << cy;
  }
}

}  // namespace

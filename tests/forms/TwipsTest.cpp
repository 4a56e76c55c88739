#include <gtest/gtest.h>

#include <QWidget>
#include <cmath>

#include "ErrorOf.h"
#include "forms/Form.h"
#include "forms/ScaleFrame.h"
#include "forms/Twips.h"

using forms::TwipRect;

TEST(Twips, ValuesReadBackAsSetWhileThePixelsStayTheSame) {
  QWidget parent;
  QWidget w(&parent);
  struct Row {
    const char* name;
    TwipRect set;
    QRect pixels;
  };
  const Row rows[] = {
      {"whole pixels", {1440, 120, 4335, 315}, {96, 8, 289, 21}},
      {"fractions round half to even", {7.5, 22.5, 97.5, 0}, {0, 2, 6, 0}},
      {"negative place", {-300, -15, 15, 15}, {-20, -1, 1, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    forms::setGeometry(w, row.set);
    EXPECT_EQ(w.geometry(), row.pixels);
    const TwipRect back = forms::geometry(w);
    EXPECT_EQ(back.left, row.set.left);
    EXPECT_EQ(back.top, row.set.top);
    EXPECT_EQ(back.width, row.set.width);
    EXPECT_EQ(back.height, row.set.height);
  }
}

TEST(Twips, AWidgetMovedByOthersReadsItsNewPixels) {
  QWidget parent;
  QWidget w(&parent);
  forms::setGeometry(w, {100, 100, 1000, 1000});
  w.resize(10, 67);
  EXPECT_EQ(forms::left(w), 100);
  EXPECT_EQ(forms::width(w), 150);
  EXPECT_EQ(forms::height(w), 1000) << "67 pixels are still what 1000 twips give";
  forms::setWidth(w, 1500);
  EXPECT_EQ(forms::geometry(w).width, 1500);
  EXPECT_EQ(w.width(), 100);
}

TEST(Twips, BadValuesAreRefusedAndChangeNothing) {
  QWidget parent;
  QWidget w(&parent);
  forms::setGeometry(w, {15, 30, 45, 60});
  struct Row {
    const char* name;
    std::function<void()> set;
    int error;
  };
  const Row rows[] = {
      {"negative width", [&] { forms::setWidth(w, -1); }, rt::err::InvalidPropertyValue},
      {"negative height", [&] { forms::setHeight(w, -15); }, rt::err::InvalidPropertyValue},
      {"nan left", [&] { forms::setLeft(w, std::nan("")); }, rt::err::InvalidPropertyValue},
      {"infinite top", [&] { forms::setTop(w, HUGE_VAL); }, rt::err::InvalidPropertyValue},
      {"beyond int", [&] { forms::setLeft(w, 1e12); }, rt::err::Overflow},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(testing_support::errorOf(row.set), row.error);
    EXPECT_EQ(w.geometry(), QRect(1, 2, 3, 4));
  }
}

TEST(Twips, AWindowIsPlacedByItsFrameAlsoWhenTheFrameAppearsOnShowing) {
  forms::Form window;
  forms::setGeometry(window, {60, 1635, 11025, 4440});
  window.show();
  EXPECT_EQ(forms::left(window), 60);
  EXPECT_EQ(forms::width(window), 11025);
  EXPECT_EQ(forms::height(window), 4440);
  EXPECT_EQ(window.frameGeometry(), QRect(4, 109, 735, 296));
  EXPECT_LE(window.width(), 735);
}

TEST(ScaleFrame, CoordinatesAndSizesMapOntoTheInnerPixels) {
  struct Row {
    const char* name;
    forms::ScaleFrame frame;
    double x, y;    // a point
    double px, py;  // where it lies in pixels
    double units;   // 150 twips (10 pixels) across, in frame units
  };
  const QSize inner(700, 300);
  const Row rows[] = {
      {"twips", forms::ScaleFrame(inner), 1500, 150, 100, 10, 150},
      {"metres, y up", forms::ScaleFrame(-5, 73, 115, -78, inner), 52.5, 34, 350, 150, 115.0 / 70},
      {"metres, x right to left", forms::ScaleFrame(110, -5, -115, 78, inner), 52.5, 34, 350, 150, 115.0 / 70},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_DOUBLE_EQ(row.frame.pixelX(row.x), row.px);
    EXPECT_DOUBLE_EQ(row.frame.pixelY(row.y), row.py);
    EXPECT_DOUBLE_EQ(row.frame.scaleX(row.px), row.x);
    EXPECT_DOUBLE_EQ(row.frame.scaleY(row.py), row.y);
    EXPECT_DOUBLE_EQ(row.frame.unitsX(150), row.units);
    EXPECT_DOUBLE_EQ(row.frame.twipsX(row.units), 150);
  }
  EXPECT_EQ(testing_support::errorOf([&] { forms::ScaleFrame(0, 0, 0, 1, inner); }), rt::err::InvalidArgument);
  EXPECT_EQ(forms::ScaleFrame(inner).resized({10, 20}).width(), 150) << "a twips frame grows with the window";
  EXPECT_EQ(forms::ScaleFrame(-5, 73, 115, -78, inner).resized({10, 20}).width(), 115) << "a set scale stays";
}

TEST(ScaleFrame, ControlsArePlacedByCoordinateAndSize) {
  QWidget parent;
  QWidget label(&parent);
  const forms::ScaleFrame metres(-5, 73, 115, -78, QSize(700, 300));
  // On the bottom edge: its top lies one label height above the frame's bottom coordinate.
  const double height = metres.unitsY(255);
  forms::placeIn(label, metres, {-5 + 30.0 / 15 * 115 / 700, 73 - 78 + height, 50, height});
  EXPECT_EQ(label.geometry(), QRect(2, 283, 304, 17));
  const forms::TwipRect back = forms::placeIn(label, metres);
  EXPECT_NEAR(back.top, 73 - 78 + height, 1e-9);
  EXPECT_NEAR(back.width, 50, 1e-9);
  EXPECT_EQ(testing_support::errorOf([&] {
              forms::placeIn(label, metres, {0, 0, -1, 1});
            }),
            rt::err::InvalidPropertyValue);
  forms::placeIn(label, forms::ScaleFrame(QSize(700, 300)), {1320, 0, 6015, 255});
  EXPECT_EQ(forms::placeIn(label, forms::ScaleFrame(QSize(700, 300))).width, 6015);
}

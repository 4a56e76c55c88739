/*
 * Checks the form controls one by one: which events they raise, which values they refuse, and how
 * they draw or size themselves. The slider tests share a fixture that writes events into two
 * texts, so that both the order and the number of events are compared in one step. The other tests
 * build their control on a plain widget and compare its state, its error number or the pixels of a
 * grabbed picture.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>
#include <QTest>
#include <QWidget>

#include "ErrorOf.h"
#include "forms/CheckBox.h"
#include "forms/ControlArray.h"
#include "forms/IntervalTimer.h"
#include "forms/Label.h"
#include "forms/Picture.h"
#include "forms/ProgressBar.h"
#include "forms/Shape.h"
#include "forms/Slider.h"

namespace {

// A slider on a shown window with a log of its events.
struct SliderFixture {
  QWidget window;
  forms::Slider slider{&window};
  std::string log;
  std::string clicks;  // the user's changes
  SliderFixture() {
    window.resize(400, 60);
    slider.setGeometry(0, 0, 400, 30);
    slider.setRange(0, 100);
    // Each entry is the event's letter and the value at that moment, so "S11 C11 " also proves
    // that the value had already moved when Scroll was raised.
    slider.Scroll.connect([this] { log += "S" + std::to_string(slider.value()) + " "; });
    slider.Change.connect([this] { log += "C" + std::to_string(slider.value()) + " "; });
    slider.Click.connect([this] { clicks += std::to_string(slider.value()) + " "; });
    window.show();
    slider.setFocus();
  }
  QPoint onTrack(int value) const {
    // The style needs the slider's current state to tell where the groove lies. The height comes
    // from the groove, since a click above or below it might miss; the horizontal place is the
    // estimate of thumbAt.
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = Qt::Horizontal;
    option.maximum = slider.maximum();
    option.sliderPosition = slider.value();
    option.tickPosition = slider.tickPosition();
    const QRect groove = slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider);
    return {thumbAt(value).x(), groove.center().y()};
  }
  QPoint thumbAt(int value) const {
    // With a width of 400 the span is 380: value 30 lies at x = 10 + 114 = 124 and value 60 at x =
    // 238. The style's real thumb may differ by a little, so tests compare dragged values with
    // loose bounds.
    const int span = slider.width() - 20;  // thumb half-widths at both ends, roughly
    return {10 + span * value / 100, slider.height() / 2};
  }
};

}  // namespace

TEST(Slider, TheProgramsOwnChangesRaiseOnlyChange) {
  SliderFixture f;
  f.slider.setValue(40);
  f.slider.setValue(40);
  // The value 40 is below the new minimum and becomes 50, which is a change; widening the range
  // afterwards leaves 50 alone. The repeated setValue(40) is silent too.
  f.slider.setRange(50, 60);  // moves the value into the new range
  f.slider.setRange(0, 100);  // does not move it
  EXPECT_EQ(f.log, "C40 C50 ");
}

TEST(Slider, KeysRaiseScrollThenChange) {
  SliderFixture f;
  f.slider.smallChange(1);
  f.slider.largeChange(5);
  // Moves away from the minimum and then drops the log entry this makes. From 10 the keys give 10
  // + 1 = 11, 11 + 5 = 16 and 0, each with a Scroll and a Change, while the closing setValue(3)
  // adds a lone C3.
  f.slider.setValue(10);
  f.log.clear();
  QTest::keyClick(&f.slider, Qt::Key_Right);
  QTest::keyClick(&f.slider, Qt::Key_PageUp);
  QTest::keyClick(&f.slider, Qt::Key_Home);
  QTest::keyClick(&f.slider, Qt::Key_Home);  // already there: nothing
  f.slider.setValue(3);
  EXPECT_EQ(f.log, "S11 C11 S16 C16 S0 C0 C3 ");
}

TEST(Slider, ADragScrollsAsItMovesAndChangesOnceOnRelease) {
  SliderFixture f;
  const QRect handle = f.slider.rect();
  (void)handle;
  QTest::mousePress(&f.slider, Qt::LeftButton, {}, f.thumbAt(0));
  QTest::mouseMove(&f.slider, f.thumbAt(30));
  QTest::mouseMove(&f.slider, f.thumbAt(60));
  QTest::mouseRelease(&f.slider, Qt::LeftButton, {}, f.thumbAt(60));
  ASSERT_FALSE(f.log.empty());
  // Every step of the drag scrolls, the release changes once, at the value where it ended.
  const std::string change = "C" + std::to_string(f.slider.value()) + " ";
  EXPECT_TRUE(f.log.ends_with(change)) << f.log;
  // The first C in the log must start where the last entry starts, which leaves room for one
  // Change and no more.
  EXPECT_EQ(f.log.find('C'), f.log.size() - change.size()) << f.log;
  EXPECT_GE(std::count(f.log.begin(), f.log.end(), 'S'), 2) << f.log;
  EXPECT_GT(f.slider.value(), 40);
}

TEST(Slider, ClickFollowsEveryChangeTheUserMadeAndNoneOfTheProgramsOwn) {
  SliderFixture f;
  f.slider.smallChange(1);
  f.slider.largeChange(5);
  f.slider.setValue(40);
  // Forces 40 up to 50, the starting point for the keys: 50 - 1 = 49, 49 - 5 = 44, then 0.
  f.slider.setRange(50, 60);
  f.slider.setRange(0, 100);
  EXPECT_EQ(f.clicks, "") << "the program's own settings";
  QTest::keyClick(&f.slider, Qt::Key_Left);
  QTest::keyClick(&f.slider, Qt::Key_PageDown);
  QTest::keyClick(&f.slider, Qt::Key_Home);
  QTest::keyClick(&f.slider, Qt::Key_Home);  // already there: no change
  EXPECT_EQ(f.clicks, "49 44 0 ");
  f.clicks.clear();
  // One notch of 120 units upwards. How far a notch moves the slider depends on the platform's
  // settings, so the test asks for a rise from 0 and one click carrying the new value, not for a
  // fixed number.
  QWheelEvent wheel(QPointF(200, 15), f.slider.mapToGlobal(QPointF(200, 15)), {}, QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&f.slider, &wheel);
  EXPECT_GT(f.slider.value(), 0);
  EXPECT_EQ(f.clicks, std::to_string(f.slider.value()) + " ");
  f.clicks.clear();
  // Wherever the wheel left the thumb, a click far to its right moves by one largeChange of 5
  // instead of jumping to the pointer.
  const int before = f.slider.value();
  QTest::mouseClick(&f.slider, Qt::LeftButton, {}, f.onTrack(95));  // a page beyond the thumb
  EXPECT_EQ(f.slider.value(), before + 5);
  EXPECT_EQ(f.clicks, std::to_string(before + 5) + " ");
}

TEST(Slider, ADragClicksOnceWhenItEnds) {
  SliderFixture f;
  QTest::mousePress(&f.slider, Qt::LeftButton, {}, f.thumbAt(0));
  QTest::mouseMove(&f.slider, f.thumbAt(30));
  QTest::mouseMove(&f.slider, f.thumbAt(60));
  // Unlike Scroll, Click stays silent until the button is released, though the value has been
  // moving.
  EXPECT_EQ(f.clicks, "");
  QTest::mouseRelease(&f.slider, Qt::LeftButton, {}, f.thumbAt(60));
  EXPECT_GT(f.slider.value(), 40);
  EXPECT_EQ(f.clicks, std::to_string(f.slider.value()) + " ");
}

TEST(ProgressBar, APositionOutsideTheRangeIsRefused) {
  QWidget w;
  forms::ProgressBar bar(&w);
  bar.position(33.5);
  EXPECT_EQ(bar.position(), 33.5);
  // The exact position is kept as a double, while the bar itself works in whole steps and cuts
  // 33.5 down to 33.
  EXPECT_EQ(bar.value(), 33);
  // NaN is in the list because every ordered comparison with it is false, so a plain test for too
  // small or too large would let it through. A refusal must leave the old 33.5 in place.
  for (double bad : {-0.1, 100.1, std::nan("")}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(testing_support::errorOf([&] { bar.position(bad); }), rt::err::InvalidPropertyValue);
    EXPECT_EQ(bar.position(), 33.5);
  }
  bar.position(100);
  EXPECT_EQ(bar.value(), 100);
  EXPECT_FALSE(bar.isTextVisible());
}

TEST(CheckBox, EveryChangeOfTheValueClicks) {
  QWidget w;
  forms::CheckBox box(&w, "Pause");
  int clicks = 0;
  box.Click.connect([&] { ++clicks; });
  box.value(1);
  box.value(1);
  box.value(0);
  w.show();
  QTest::mouseClick(&box, Qt::LeftButton);
  EXPECT_EQ(box.value(), 1);
  // Setting 1, setting 0 and the mouse click make three; the second value(1) changes nothing and
  // does not count.
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(testing_support::errorOf([&] { box.value(2); }), rt::err::InvalidPropertyValue);
}

TEST(IntervalTimer, FiresOnlyWhileOnWithAnInterval) {
  forms::IntervalTimer timer(nullptr, 0);
  int ticks = 0;
  timer.Timer.connect([&] { ++ticks; });
  timer.enabled(true);
  QTest::qWait(20);
  EXPECT_EQ(ticks, 0) << "an interval of 0 never fires";
  timer.interval(5);
  // Waits for a number of ticks with a generous limit, so a slow machine does not fail the test.
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
  timer.enabled(false);
  const int stopped = ticks;
  // Four intervals of 5 ms pass here, enough for a timer that was still running to show itself.
  QTest::qWait(20);
  EXPECT_EQ(ticks, stopped);
  EXPECT_EQ(timer.interval(), 5);
}

TEST(Label, ShowsPlainTextAndSizesItselfWhenAsked) {
  QWidget w;
  forms::Label label(&w, "<b>x</b>");
  // Markup in a caption is to appear letter for letter.
  EXPECT_EQ(label.textFormat(), Qt::PlainText);
  label.setGeometry(0, 0, 5, 5);
  label.caption("Pause");
  EXPECT_EQ(label.size(), QSize(5, 5));
  label.autoSize(true);
  const QSize small = label.size();
  label.caption("Eine viel längere Pause");
  EXPECT_GT(label.width(), small.width());
  EXPECT_EQ(label.caption(), "Eine viel längere Pause");
}

TEST(ControlArray, ElementsAreMadeByTheFactoryAndOwnedByTheArray) {
  QWidget window;
  auto first = std::make_unique<forms::Label>(&window, "Name");
  // The array is declared after the window and so destroyed before it. The other way round, the
  // window would delete its child labels while the array still owned them.
  forms::ControlArray<forms::Label> names(std::move(first), [&](int index) {
    auto made = std::make_unique<forms::Label>(&window, "copy " + std::to_string(index));
    made->hide();
    return made;
  });
  names.load(3);
  names.load(1);
  EXPECT_EQ(names.indexes(), (std::vector<int>{0, 1, 3}));
  EXPECT_EQ(names.item(3).caption(), "copy 3");
  // Index 2 was not loaded, so the neighbour below 3 is 1: gaps are skipped.
  EXPECT_EQ(names.before(3).caption(), "copy 1");
  EXPECT_EQ(window.findChildren<forms::Label*>().size(), 3);
  EXPECT_EQ(testing_support::errorOf([&] { names.item(2); }), rt::err::ControlArrayElementMissing);
  EXPECT_EQ(testing_support::errorOf([&] { names.load(1); }), rt::err::ObjectAlreadyLoaded);
  // Element 0 was passed in at construction and can't be unloaded.
  EXPECT_EQ(testing_support::errorOf([&] { names.unload(0); }), rt::err::DesignTimeControl);
  names.unload(3);
  EXPECT_EQ(window.findChildren<forms::Label*>().size(), 2) << "an unloaded element is gone from the window";
  EXPECT_EQ(names.ubound(), 1);
}

TEST(Shape, AFilledCircleWithItsBorder) {
  QWidget window;
  window.resize(40, 40);
  forms::Shape disc(&window);
  disc.setGeometry(10, 10, 11, 11);
  // The disc fills pixels 10 to 20 both ways: (15, 15) is its centre, (15, 10) the top of its
  // border, and (10, 10) a corner of the box outside the circle.
  disc.fillColor(Qt::red);
  disc.borderColor(Qt::white);
  window.show();
  const QImage shot = window.grab().toImage();
  EXPECT_EQ(shot.pixelColor(15, 15), QColor(Qt::red));
  EXPECT_EQ(shot.pixelColor(15, 10), QColor(Qt::white));
  EXPECT_NE(shot.pixelColor(10, 10), QColor(Qt::red)) << "the corners of the box stay free";
}

TEST(Picture, TakesThePicturesSize) {
  QWidget window;
  forms::Picture icon(&window);
  icon.move(5, 6);
  QPixmap figure(25, 35);
  figure.fill(Qt::blue);
  icon.picture(figure);
  EXPECT_EQ(icon.geometry(), QRect(5, 6, 25, 35));
  // Equal cache keys mean that the same picture data is handed back, not a redrawn copy.
  EXPECT_EQ(icon.picture().cacheKey(), figure.cacheKey());
}

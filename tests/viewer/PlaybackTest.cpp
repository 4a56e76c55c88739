/*
 * Drives a MatchViewer through recordings written on the spot and checks what playback does to the
 * cursor, sliders, timer, sounds, message boxes and captions. A test describes a match as a list
 * of scenes, show() writes it with a commentary and opens it, and ticks() fires the game timer by
 * hand. The timer's own interval is an hour, so steps are exact until a test moves the speed
 * slider; from then on real ticks also arrive through the event loop. In plans written by show()
 * the cursor starts at 1 and a scene lasts two ticks, so the scene at index k covers ticks 2k+1
 * and 2k+2.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>
#include <functional>
#include <tuple>

#include "Screenshot.h"
#include "SliderThumb.h"
#include "Speed.h"
#include "ViewerTestSupport.h"
#include "WindowFrames.h"
#include "forms/ModalDriver.h"
#include "forms/Sound.h"

using viewer_fixtures::PlayerAt;
using viewer_fixtures::ScenePlan;
using testing_support::thumbOf;

TEST(GameSpeed, TheSpeedTable) {
  struct Row {
    int value;
    int interval;
    const char* label;
  };
  // Each step up doubles the speed, so the interval is 100 ms divided by 2 to the power of the
  // value, with the fraction dropped: value 3 gives 12.5 and is stored as 12, value 4 gives 6.25
  // and is stored as 6.
  const Row rows[] = {{-3, 800, "x 1/8"}, {-2, 400, "x 1/4"}, {-1, 200, "x 1/2"}, {0, 100, "x 1"},
                      {1, 50, "x 2"},     {2, 25, "x 4"},     {3, 12, "x 8"},     {4, 6, "x 16"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    const GameSpeed speed = GameSpeedFor(row.value);
    EXPECT_EQ(speed.interval, row.interval);
    EXPECT_EQ(speed.label, row.label);
  }
}

namespace {

// Two home players and one away player appear in every scene. Tests rely on these counts: the
// third home place is the unused one, and "99" belongs to neither squad.
const std::vector<PlayerAt> kHome{{"1", 20, 30}, {"2", 40, 10}};
const std::vector<PlayerAt> kAway{{"21", 80, 40}};

// Builds one scene from the event it opens with, the score and the minute; the squads are the same
// each time, so scenes differ only in what the match events and captions read.
ScenePlan scene(std::int16_t opening, std::int16_t g0, std::int16_t g1, std::int16_t minute) {
  ScenePlan s;
  s.squads[0] = kHome;
  s.squads[1] = kAway;
  s.opening = opening;
  s.goals0 = g0;
  s.goals1 = g1;
  s.minute = minute;
  return s;
}

// Every kind of match event, ending with the final score given.
std::vector<ScenePlan> wholeMatch(std::int16_t final0, std::int16_t final1) {
  // Seven scenes make fourteen ticks, a number many tests use directly. The goal at index 3 covers
  // ticks 7 and 8, and half time at index 4 covers ticks 9 and 10. The score at half time is fixed
  // at 1:0 whatever final score is passed; only the last scene takes the arguments.
  return {scene(MatchEventType::KickOff, 0, 0, 1),        scene(MatchEventType::ThrowIn, 0, 0, 10),
          scene(MatchEventType::CornerKick, 0, 0, 20),    scene(MatchEventType::Goal, 1, 0, 30),
          scene(MatchEventType::FirstHalfOver, 1, 0, 45), scene(MatchEventType::KickOff, 1, 0, 46),
          scene(MatchEventType::Goal, final0, final1, 80)};
}

// Fixture that owns the viewer and replaces the sound service, so that sounds and message boxes
// end up in one list and their order relative to each other can be compared.
class Playback : public viewer_support::ViewerTest {
 protected:
  Playback() {
    // Keeps the file name only: "a/b/Torjubel.wav" becomes "Torjubel.wav". A path without a slash
    // stays whole, because npos + 1 wraps to 0.
    sounds.whilePlaying([this](const std::string& path) { journal.push_back(path.substr(path.rfind('/') + 1)); });
    boxes.whileShown([this](const forms::MessageRequest& r) {
      journal.push_back("box " + r.title + ": " + r.text);
      // Off by default, because the callback reads FormRecording, which must exist by then; a test
      // turns it on after show() has loaded the recording.
      if (tickWhileBoxOpen) {
        const std::int32_t before = viewer.FormRecording->CurrentAbsTickNo();
        viewer.GameTick.Timer();  // the timer fires in the box's own event loop
        // Adds 1 when the tick fired inside the box left the cursor where it was, so the total
        // equals the number of boxes only if each of them blocked its tick.
        droppedTicks += viewer.FormRecording->CurrentAbsTickNo() == before;
      }
    });
  }
  ~Playback() override { viewer.unload(); }

  // Writes the recording and its commentary under the same base name, then opens the recording.
  // The commentary has to be there: loading a match without one shows a notice box, which would
  // upset the tests that count boxes.
  void show(const std::vector<ScenePlan>& plan) {
    viewer_fixtures::writePlan(dir.file("plan.fvr"), plan);
    viewer_fixtures::writeCommentary(dir.file("plan.fvl"));
    open(dir.file("plan.fvr"));
  }
  void open(const std::string& path) {
    // On, but the test fires it; set before the load starts it, so that a slow machine plays no tick of its own.
    viewer.GameTick.interval(3600 * 1000);
    // The file is set before the window is shown, since the recording is expected to be loaded as
    // soon as showModeless() returns.
    viewer.SetRecordingFile(path);
    viewer.showModeless();
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(viewer.FormRecording);
    // Drops what was logged during loading, so the journal starts with the first tick a test
    // fires. The list in boxes is not cleared here.
    journal.clear();
  }
  // Calls the timer's handler directly, without the event loop, so n calls are exactly n ticks
  // whatever the machine's speed. A paused or finished match still receives the calls but does not
  // move.
  void ticks(int n) {
    for (int i = 0; i < n; ++i) viewer.GameTick.Timer();
  }
  std::int32_t cursor() const { return viewer.FormRecording->CurrentAbsTickNo(); }

  // Order matters for these members: the sound service is built before the scope that installs it,
  // and the viewer comes last, so it is destroyed first, while the service and the journal its
  // callbacks write to still exist.
  forms::RecordingSound sounds;
  forms::ScopedSoundService soundScope{sounds};
  std::vector<std::string> journal;
  bool tickWhileBoxOpen = false;
  int droppedTicks = 0;
  MatchViewer viewer;
};

}  // namespace

// Plays a whole match tick by tick while each open box tries to fire a further tick, then compares
// the journal, the captions and the state after the end.
TEST_F(Playback, EveryMatchEventHasItsSoundAndBoxInTurn) {
  show(wholeMatch(1, 1));
  tickWhileBoxOpen = true;
  std::vector<std::string> captions;
  // The cursor starts at 1, so thirteen ticks bring it to 14 and the fourteenth finds no further
  // tick and ends the match. The ticks fired inside boxes are dropped and do not change this
  // count.
  for (int i = 0; i < 14; ++i) {
    ticks(1);
    captions.push_back(viewer.windowTitle().toStdString());
  }
  const std::vector<std::string> expected{
      "WhistleShort.wav",
      "Torjubel.wav",
      "WhistleBlow.wav",
      "box FVMV: Die erste Halbzeit ist beendet.\rZwischenstand: 1:0",
      "Torjubel.wav",
      "WhistleBlow.wav",
      "box Das war's: Das Spiel ist beendet.\rDie Begegnung endet 1:1 unentschieden.\r",
  };
  EXPECT_EQ(journal, expected);
  EXPECT_EQ(boxes.shown()[0].style, 0);
  // One dropped tick for the half-time box and one for the final box.
  EXPECT_EQ(droppedTicks, 2) << "no tick runs while a box is open";
  EXPECT_FALSE(viewer.GameTick.enabled()) << "the final whistle stops the timer";
  // The sixth tick moves the cursor from 6 to 7, the first tick of the goal scene, so the caption
  // already has the new score and minute 30.
  EXPECT_EQ(captions[5], "FC Grün-Weiß Überlingen - SV Mönchsbräu  1:0    30. Spielminute");
  EXPECT_EQ(captions.back(), "FC Grün-Weiß Überlingen - SV Mönchsbräu  1:1    80. Spielminute");
  EXPECT_EQ(captions.front(), "FC Grün-Weiß Überlingen - SV Mönchsbräu  0:0    1. Spielminute");
  const std::int32_t over = cursor();
  // Further timer calls after the end must be harmless, since the handler is called here although
  // the timer is off.
  ticks(3);
  EXPECT_EQ(cursor(), over) << "after the end nothing moves";
}

TEST_F(Playback, TheFinalSentenceNamesTheWinnerWithItsGoalsFirst) {
  struct Row {
    const char* name;
    std::int16_t g0, g1;
    std::string sentence;
  };
  // In the second row the score is 1:3 but the sentence says 3:1, which shows that the winner's
  // goals come first and not the home team's.
  const Row rows[] = {
      {"home wins", 2, 1, "FC Grün-Weiß Überlingen gewinnt mit 2:1.\r"},
      {"away wins", 1, 3, "SV Mönchsbräu gewinnt mit 3:1.\r"},
      {"draw", 0, 0, "Die Begegnung endet 0:0 unentschieden.\r"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The fixture is shared by all rows, so boxes of the previous match have to go before the next
    // one is counted.
    boxes.clear();
    show(wholeMatch(row.g0, row.g1));
    ticks(14);
    // The half-time box and the final one; the final box is therefore at index 1.
    ASSERT_EQ(boxes.shown().size(), 2u);
    EXPECT_EQ(boxes.shown()[1], (forms::MessageRequest{"Das Spiel ist beendet.\r" + row.sentence, 0, "Das war's"}));
    // The viewer must give up this match before the next row writes plan.fvr again and opens it.
    viewer.unload();
  }
}

TEST_F(Playback, PauseAndSeek) {
  show(wholeMatch(1, 1));
  viewer.activateWindow();
  // Key events go to the focus widget, and there is none until the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
  // Gathers the four places that show the pause, so that one comparison catches any of them
  // getting out of step. The defaulted comparison is what EXPECT_EQ uses.
  struct State {
    int pause;
    bool timer;
    bool label;
    bool mark;
    bool operator==(const State&) const = default;
  };
  const auto state = [&] {
    return State{viewer.PauseEnabled->value(), viewer.GameTick.enabled(), viewer.PauseLabel->isVisible(),
                 viewer.MenuPauseMatch->checked()};
  };
  const State playing{0, true, false, false};
  const State paused{1, false, true, true};
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(state(), paused) << "space pauses, and the menu's mark says so";
  ticks(2);
  EXPECT_EQ(cursor(), 1) << "a paused tick does nothing";
  viewer.MenuPauseMatch->trigger();
  EXPECT_EQ(state(), playing);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_P);
  EXPECT_EQ(state(), paused);

  // Seeking while paused shows the tick and stays paused; the timer is on for when the pause ends.
  QTest::keyClick(viewer.MatchSlider, Qt::Key_End);
  EXPECT_EQ(cursor(), 14);
  EXPECT_EQ(viewer.PauseEnabled->value(), 1);
  EXPECT_TRUE(viewer.PauseLabel->isVisible());
  EXPECT_TRUE(viewer.GameTick.enabled());
  EXPECT_EQ(viewer.MatchSlider->value(), 14);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(state(), playing);

  // The program's own slider updates do not seek: a screen update while paused leaves the timer off.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  // Moves the recording's cursor without touching the slider; ScreenUpdate() then has to bring the
  // slider along. If that counted as a seek, the timer would be switched on, as the End key did
  // above.
  viewer.FormRecording->FindTickScene(6);
  viewer.ScreenUpdate();
  EXPECT_EQ(viewer.MatchSlider->value(), 6);
  EXPECT_FALSE(viewer.GameTick.enabled());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

  // After the final whistle a seek resumes play.
  ticks(20);
  EXPECT_FALSE(viewer.GameTick.enabled());
  // Home takes the slider to its minimum, tick 1, and must also restart the timer that the end of
  // the match stopped.
  QTest::keyClick(viewer.MatchSlider, Qt::Key_Home);
  EXPECT_EQ(cursor(), 1);
  EXPECT_TRUE(viewer.GameTick.enabled());
  ticks(1);
  EXPECT_EQ(cursor(), 2);
  EXPECT_EQ(QApplication::focusWidget(), viewer.MatchSlider);
  // A letter key typed on the slider must not disturb playback.
  QTest::keyClick(viewer.MatchSlider, Qt::Key_R);
  EXPECT_TRUE(viewer.GameTick.enabled());
}

TEST_F(Playback, ADragSeeksAsItMoves) {
  show(wholeMatch(1, 1));
  // With tracking on, a Qt slider reports its value during the drag and not only on release, which
  // this test depends on.
  viewer.MatchSlider->setTracking(true);
  forms::Slider& s = *viewer.MatchSlider;
  // Turns a slider value into a point, leaving ten pixels free at each end. With a width of 320
  // the span is 300, so the minimum lies at x 10 and the maximum at x 310.
  const auto at = [&](int value) {
    const int span = s.width() - 20;
    return QPoint(10 + span * (value - s.minimum()) / (s.maximum() - s.minimum()), s.height() / 2);
  };
  std::vector<std::int32_t> seen;
  s.Scroll.connect([&] { seen.push_back(cursor()); });
  QTest::mousePress(&s, Qt::LeftButton, {}, at(1));
  for (int v : {4, 8, 12}) QTest::mouseMove(&s, at(v));
  QTest::mouseRelease(&s, Qt::LeftButton, {}, at(12));
  // A single entry would count as sorted, so at least two are needed for the next check to mean
  // anything.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "the cursor follows the drag";
  EXPECT_EQ(cursor(), s.value());
  EXPECT_FALSE(viewer.SliderScrolling);
}

// At x 16 the ticks come faster than a hand moves: a thumb held still stays under the pointer while caption,
// commentary and drawing go on, through many ticks, until it is released; then it follows the match again.
TEST_F(Playback, AHeldThumbStaysUnderThePointer) {
  std::vector<ScenePlan> plan;
  // Sixty scenes, one per minute, give 120 ticks: long enough for the match to keep running while
  // the thumb is held. Two ticks make one minute in the caption.
  for (std::int16_t minute = 1; minute <= 60; ++minute) plan.push_back(scene(MatchEventType::ThrowIn, 0, 0, minute));
  plan.front().opening = MatchEventType::KickOff;
  show(plan);
  forms::Slider& s = *viewer.MatchSlider;
  viewer.sldGameSpeed->setFocus();
  // End selects value 4, which replaces the hour-long interval with 6 ms. From here the timer
  // fires by itself whenever events are processed.
  QTest::keyClick(viewer.sldGameSpeed, Qt::Key_End);
  ASSERT_EQ(viewer.lblGameSpeed->caption(), "x 16");
  ASSERT_EQ(s.maximum(), 120);

  const QPoint grip = thumbOf(s).center();
  QTest::mousePress(&s, Qt::LeftButton, {}, grip);
  ASSERT_TRUE(s.isSliderDown());
  QPoint held = grip;
  // Moves a third of the slider's width in ten steps and stops early at 40, which leaves about 80
  // ticks of match for the waiting that follows.
  for (int step = 1; step <= 10 && s.value() < 40; ++step) {
    held = grip + QPoint(step * (s.width() / 3) / 10, 0);
    QTest::mouseMove(&s, held);
  }
  const int value = s.value();
  ASSERT_GT(value, 30) << "the drag sought";
  ASSERT_EQ(cursor(), value);
  const QString caption = viewer.windowTitle();
  ASSERT_TRUE(viewer.GameTick.enabled());
  // Several ticks with the pointer held still.
  ASSERT_TRUE(QTest::qWaitFor([&] { return cursor() >= value + 16; }, 10000));
  EXPECT_EQ(s.value(), value) << "the thumb stayed";
  // The value and the position the user drags to are separate in a Qt slider, so both are checked.
  EXPECT_EQ(s.sliderPosition(), value);
  EXPECT_TRUE(thumbOf(s).contains(held)) << "under the pointer";
  EXPECT_NE(viewer.windowTitle(), caption) << "the minute went on";
  EXPECT_TRUE(viewer.SliderScrolling);
  testing_support::screenshot(viewer, "viewer-thumb-held");

  QTest::mouseRelease(&s, Qt::LeftButton, {}, held);
  EXPECT_FALSE(viewer.SliderScrolling);
  const std::int32_t released = cursor();
  ASSERT_TRUE(QTest::qWaitFor([&] { return cursor() > released + 2; }, 10000));
  // Pausing first keeps the cursor in place while slider and cursor are compared.
  viewer.PauseEnabled->value(1);
  EXPECT_EQ(s.value(), cursor()) << "released, it follows the match";
}

// A box opens while the user holds the thumb, the half-time box of a tick or the error box of a seek the drag
// made: the box takes the pointer, so the drag ends there, with no second seek; once the box is closed the
// thumb follows the match again.
TEST_F(Playback, ABoxThatOpensDuringADragEndsIt) {
  struct Row {
    const char* name;
    int halfTime;     // the scene that half time opens, or 0
    int brokenFrom;   // the first scene that cannot be drawn, or 0
    int dragTo;       // the thumb's value the drag heads for
    bool playing;
  };
  const Row rows[] = {
      {"the half-time box of a tick", 30, 0, 50, true},
      {"the error box of a seek", 0, 40, 100, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<ScenePlan> plan;
    for (std::int16_t minute = 1; minute <= 60; ++minute) plan.push_back(scene(MatchEventType::ThrowIn, 0, 0, minute));
    plan.front().opening = MatchEventType::KickOff;
    // Index 30 covers ticks 61 and 62. The drag stops near 50, so playback and not the drag
    // reaches half time and opens the box.
    if (row.halfTime) plan[row.halfTime].opening = MatchEventType::FirstHalfOver;
    // From index 40, that is from tick 81, no scene can be drawn. The drag heads for 100 and so
    // must run into the first of them on its way.
    for (std::size_t k = row.brokenFrom; row.brokenFrom && k < plan.size(); ++k)
      plan[k].squads[1].push_back({"99", 50, 50, 0, 0, false, false});  // on the pitch, unknown to the recording
    show(plan);
    // Puts real message boxes on screen for this row instead of the recorded ones, because only a
    // real modal window takes the pointer away from the slider. Both objects are local to the
    // loop, so the replacement ends with the row.
    forms::QtMessageBox onScreen;
    forms::ScopedMessageBoxService onScreenScope{onScreen};
    forms::ModalDriver driver;
    int shown = 0;
    // Starts as true so that the check below also fails if the handler never runs.
    bool heldUnderTheBox = true;
    driver.when("QMessageBox", [&](QWidget& box) {
      ++shown;
      // Read before the box is answered: the drag has to be over while the box is still open, not
      // only after it closes.
      heldUnderTheBox = viewer.SliderScrolling || viewer.MatchSlider->isSliderDown();
      QTest::keyClick(&box, Qt::Key_Return);
    });
    forms::Slider& s = *viewer.MatchSlider;
    // As a user's press would; on a display the window shown again must first be told it is active.
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    viewer.sldGameSpeed->setFocus();
    QTest::keyClick(viewer.sldGameSpeed, Qt::Key_End);
    // With playback paused, only a seek can open the box in this row.
    if (!row.playing) viewer.PauseEnabled->value(1);
    QTest::mousePress(&s, Qt::LeftButton, {}, thumbOf(s).center());
    QPoint held;
    // Steps of 5 pixels, as many as the slider's width takes to get there.
    for (int step = 1; step <= s.width() / 5 && s.isSliderDown() && s.value() < row.dragTo; ++step) {
      // Each step starts from where the thumb is now, and the loop ends as soon as a box has
      // released the slider.
      held = thumbOf(s).center() + QPoint(5, 0);
      QTest::mouseMove(&s, held);
    }
    // In the playing row the cursor must also pass 64, beyond the half-time scene's ticks 61 and
    // 62, which shows that the match went on after the box was closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown == 1 && (!row.playing || cursor() > 64); }, 10000));
    EXPECT_EQ(shown, 1) << "one box, no second seek";
    EXPECT_FALSE(heldUnderTheBox);
    EXPECT_FALSE(viewer.SliderScrolling);
    viewer.PauseEnabled->value(1);
    EXPECT_EQ(s.value(), cursor()) << "it follows the match";
    // The user's button comes up only now, long after the drag was ended; this late release must
    // be accepted quietly.
    QTest::mouseRelease(&s, Qt::LeftButton, {}, held);
    EXPECT_TRUE(driver.unexpected().empty());
    viewer.unload();
  }
}

// The window is minimised, or another window activated, while the user holds the thumb: the X server drops the
// pointer grab and the release never comes. The drag ends there, and the next tick moves the thumb again.
TEST_F(Playback, AHeldThumbFollowsTheMatchAgainOnceItsWindowLostThePointer) {
  std::vector<ScenePlan> plan;
  for (std::int16_t minute = 1; minute <= 60; ++minute) plan.push_back(scene(MatchEventType::ThrowIn, 0, 0, minute));
  plan.front().opening = MatchEventType::KickOff;
  show(plan);
  QWidget other;
  other.setGeometry(700, 500, 120, 90);
  // Each row holds a way to take the pointer from the window and the way to give it back. The
  // callbacks return void because ASSERT macros need that; a failure in one leaves only the
  // callback.
  struct Row {
    const char* name;
    std::function<void()> lose;
    std::function<void()> regain;
  };
  const Row rows[] = {
      {"minimised",
       [&] {
         viewer.showMinimized();
         // Restored only once a window manager has put it away, as a user would.
         ASSERT_TRUE(QTest::qWaitFor([&] {
           // On a display with window frames, being flagged as minimised is not enough: the window
           // must also no longer be exposed. Elsewhere the flag alone decides.
           return viewer.isMinimized() && !(testing_support::framedDisplay() && viewer.windowHandle()->isExposed());
         }));
       },
       [&] { viewer.showNormal(); }},
      {"another window activated",
       [&] {
         other.show();
         other.activateWindow();
       },
       [&] { other.hide(); }},
  };
  forms::Slider& s = *viewer.MatchSlider;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    viewer.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
    QTest::mousePress(&s, Qt::LeftButton, {}, thumbOf(s).center());
    QTest::mouseMove(&s, thumbOf(s).center() + QPoint(s.width() / 5, 0));
    const int held = s.value();
    ASSERT_TRUE(viewer.SliderScrolling);
    ASSERT_EQ(cursor(), held) << "the drag sought";
    row.lose();
    // The loss reaches the viewer through window events, so it has to be waited for and cannot be
    // checked at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.SliderScrolling; }));
    EXPECT_FALSE(s.isSliderDown());
    row.regain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !viewer.isMinimized(); }));
    // The timer still has its hour-long interval, so this is the only tick and the thumb must
    // stand exactly one further.
    ticks(1);
    EXPECT_EQ(s.value(), held + 1) << "the next tick moves the thumb";
    EXPECT_EQ(s.value(), cursor());
  }
}

// Every tick after the first scene's fails to draw, so each seek onto one shows exactly one box: the boxes
// count the seeks of each user action, starting from tick 2.
TEST_F(Playback, OneUserActionSeeksOnce) {
  auto plan = wholeMatch(1, 1);
  // Only the scene at index 0 stays drawable, so ticks 1 and 2 work and ticks 3 to 14 each show an
  // error box when sought.
  for (std::size_t s = 1; s < plan.size(); ++s)
    plan[s].squads[1].push_back({"99", 50, 50, 0, 0, false, false});  // on the pitch, unknown to the recording
  show(plan);
  forms::Slider& s = *viewer.MatchSlider;
  ASSERT_EQ(s.maximum(), 14);
  const auto at = [&](int value) {
    const int span = s.width() - 20;
    return QPoint(10 + span * (value - s.minimum()) / (s.maximum() - s.minimum()), s.height() / 2);
  };
  // The track runs along the upper part, above the tick marks.
  const auto onTrack = [&](int value) { return QPoint(at(value).x(), s.height() / 4); };
  std::vector<int> scrolledTo;
  s.Scroll.connect([&] { scrolledTo.push_back(s.value()); });
  struct Row {
    const char* name;
    std::function<void()> act;
    int value;  // where the slider ends
    int seeks;
  };
  // Every row starts at 2. A page step is five, hence 7, also for the click at 12, which steps
  // towards the pointer and does not jump to it. The drag stops at 5, 9 and 12 and so seeks three
  // times, with none added by the release.
  const Row rows[] = {
      {"Right key", [&] { QTest::keyClick(&s, Qt::Key_Right); }, 3, 1},
      {"End key", [&] { QTest::keyClick(&s, Qt::Key_End); }, 14, 1},
      {"page step by key", [&] { QTest::keyClick(&s, Qt::Key_PageUp); }, 7, 1},
      {"page step by a click on the track", [&] { QTest::mouseClick(&s, Qt::LeftButton, {}, onTrack(12)); }, 7, 1},
      {"a drag of three steps",
       [&] {
         QTest::mousePress(&s, Qt::LeftButton, {}, at(2));
         for (int v : {5, 9, 12}) QTest::mouseMove(&s, at(v));
         QTest::mouseRelease(&s, Qt::LeftButton, {}, at(12));
       },
       12, 3},
  };
  s.setFocus();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Returns to the last drawable tick through the recording, not the slider, and does so before
    // the counters are cleared, so the reset cannot be taken for a seek.
    viewer.FormRecording->FindTickScene(2);
    viewer.ScreenUpdate();
    ASSERT_EQ(s.value(), 2);
    boxes.clear();
    scrolledTo.clear();
    row.act();
    EXPECT_EQ(s.value(), row.value);
    EXPECT_EQ(cursor(), row.value);
    EXPECT_EQ(boxes.shown().size(), static_cast<std::size_t>(row.seeks));
    EXPECT_EQ(scrolledTo.size(), static_cast<std::size_t>(row.seeks)) << "one Scroll per step";
    EXPECT_FALSE(viewer.SliderScrolling);
  }

  // The program's own updates and a range change that moves the thumb onto a failing tick seek nothing.
  boxes.clear();
  viewer.FormRecording->FindTickScene(13);
  // Called directly, the update passes the drawing error on to its caller and shows no box. The
  // slider has already been moved to 13 by then.
  EXPECT_THROW(viewer.ScreenUpdate(), rt::Error);
  EXPECT_EQ(s.value(), 13);
  EXPECT_EQ(cursor(), 13);
  // Three scenes leave six ticks, so the new maximum lies below the thumb at 13 and the slider has
  // to be moved by the range change itself.
  plan.resize(3);
  viewer_fixtures::writePlan(dir.file("kurz.fvr"), plan);
  dialogs.queuePath(dir.file("kurz.fvr"));
  viewer.MenuLoadMatch->trigger();
  // The one box is the notice about the commentary. A seek caused by the failed update or the new
  // range would have added an error box.
  ASSERT_EQ(boxes.shown().size(), 1u) << "the shorter match has no commentary";
  EXPECT_EQ(boxes.shown()[0].title, "FVMatchViewer Hinweis");
  EXPECT_EQ(s.maximum(), 6);
  EXPECT_EQ(s.value(), 1) << "the thumb on the new match's first tick";
  EXPECT_EQ(cursor(), 1);
}

TEST_F(Playback, ANavigationPointJumpsToItsScene) {
  show(wholeMatch(1, 1));
  ASSERT_EQ(viewer.NavPointMenu->count(), 3);
  ticks(2);
  // The goal opens the scene at index 3, so the jump goes to the scene before it, index 2, whose
  // first tick is 5. The viewer then sees the play leading up to the goal.
  viewer.NavPointMenu->item(1).trigger();  // the first goal: to the scene that ends with it
  EXPECT_EQ(cursor(), 5);
  viewer.NavPointMenu->item(0).trigger();
  EXPECT_EQ(cursor(), 1);
  EXPECT_TRUE(viewer.GameTick.enabled()) << "the timer is not touched";
}

TEST_F(Playback, AFailingTickShowsOneBoxAndPauses) {
  auto plan = wholeMatch(1, 1);
  // Index 1 covers ticks 3 and 4. The first tick goes to 2, the second reaches 3 and fails, and
  // the third must do nothing because the failure has paused the match; otherwise there would be a
  // second box.
  plan[1].squads[1].push_back({"99", 50, 50, 0, 0, false, false});  // on the pitch, unknown to the recording
  show(plan);
  ticks(3);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].title, "Fehler");
  EXPECT_EQ(boxes.shown()[0].style, 16);
  EXPECT_EQ(viewer.PauseEnabled->value(), 1);
  EXPECT_FALSE(viewer.GameTick.enabled());
  EXPECT_TRUE(viewer.PauseLabel->isVisible());
}

TEST_F(Playback, TheSpeedSliderSetsTheIntervalAndItsLabel) {
  show(wholeMatch(1, 1));
  viewer.sldGameSpeed->setFocus();
  // End and Home reach the two ends of the speed table, values 4 and -3.
  QTest::keyClick(viewer.sldGameSpeed, Qt::Key_End);
  EXPECT_EQ(viewer.GameTick.interval(), 6);
  EXPECT_EQ(viewer.lblGameSpeed->caption(), "x 16");
  QTest::keyClick(viewer.sldGameSpeed, Qt::Key_Home);
  EXPECT_EQ(viewer.GameTick.interval(), 800);
  EXPECT_EQ(viewer.lblGameSpeed->caption(), "x 1/8");
  EXPECT_TRUE(viewer.GameTick.enabled()) << "the speed leaves the timer as it was";
}

TEST_F(Playback, TheCommentaryLineFollowsTheTicks) {
  show(wholeMatch(1, 1));
  // The commentary: "Anstoß!" at tick 1, "Tor durch Müller." at tick 25.
  ticks(1);
  EXPECT_EQ(viewer.lblMatchComment->caption(), "Anstoß!");
  viewer.unload();
  std::filesystem::remove(dir.file("plan.fvl"));
  viewer_fixtures::writePlan(dir.file("plan.fvr"), wholeMatch(1, 1));
  ClassMatchLog late;
  // The only entry belongs to tick 5, while the cursor is at 2 when the line is read, so the text
  // shown comes from an entry that is not yet due.
  late.AddEntry("Später Kommentar.", 5, 1);
  late.SaveLogToFile(dir.file("plan.fvl"));
  open(dir.file("plan.fvr"));
  ticks(1);
  EXPECT_EQ(viewer.lblMatchComment->caption(), "Später Kommentar.") << "before its tick the first entry shows";
}

TEST_F(Playback, WithoutARecordingTheScreenUpdateShowsTheNoMatchText) {
  viewer.showModeless();
  // The text differs before and after the first ScreenUpdate(): one is there when the window
  // opens, the other is set by the update.
  EXPECT_EQ(viewer.lblMatchComment->caption(), "kein Match geladen");
  viewer.ScreenUpdate();
  EXPECT_EQ(viewer.lblMatchComment->caption(), "Kein Spiel geladen");
  EXPECT_FALSE(viewer.MatchSlider->isVisible());
  EXPECT_FALSE(viewer.MenuNavigation->enabled());
  EXPECT_EQ(viewer.windowTitle().toStdString(), "Fulvanto - Spielfeld");
}

TEST_F(Playback, WithoutAMatchTheMatchSliderStaysPut) {
  viewer.showModeless();
  viewer.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
  forms::Slider& s = *viewer.MatchSlider;
  ASSERT_EQ(QApplication::focusWidget(), &s);
  // Covers the other sliders, the comment, the timer and the pause as well, so that a key or click
  // the match slider refuses is also noticed if it takes effect somewhere else.
  const auto look = [&] {
    return std::make_tuple(s.value(), viewer.sldGameSpeed->value(), viewer.AlphaSlider->value(),
                           viewer.lblMatchComment->caption(), viewer.GameTick.enabled(), viewer.PauseEnabled->value());
  };
  const auto before = look();
  for (Qt::Key key : {Qt::Key_End, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_Up}) {
    SCOPED_TRACE(key);
    QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(look(), before);
  }
  QTest::mouseClick(&s, Qt::LeftButton, {}, QPoint(s.width() - 5, s.height() / 4));  // on the track
  QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(8, s.height() / 2));
  QTest::mouseMove(&s, QPoint(s.width() / 2, s.height() / 2));
  QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(s.width() / 2, s.height() / 2));
  EXPECT_EQ(look(), before) << "clicks and drags move nothing";
  EXPECT_EQ(QApplication::focusWidget(), &s) << "the keys stay with it";

  dialogs.queuePath(match);
  viewer.MenuLoadMatch->trigger();
  ASSERT_TRUE(viewer.FormRecording);
  // The same slider and key as before, now with a recording of 50 ticks, which shows that only the
  // missing match held it back.
  QTest::keyClick(&s, Qt::Key_End);
  EXPECT_EQ(s.value(), 50) << "with a match it moves";
  EXPECT_EQ(viewer.FormRecording->CurrentAbsTickNo(), 50);
}

TEST_F(Playback, TheNamesCommandAndTheStatisticsWindow) {
  viewer.showModeless();
  viewer.MenuViewPlayerNames->trigger();
  EXPECT_FALSE(viewer.MenuViewPlayerNames->checked()) << "without a match only the mark flips";
  viewer.MenuViewStats->trigger();
  EXPECT_FALSE(viewer.MenuViewStats->checked()) << "no match: nothing opens";
  viewer.unload();
  show(wholeMatch(1, 1));
  viewer.MenuViewPlayerNames->trigger();
  EXPECT_TRUE(viewer.lblPlayerName->item(0).isVisible());
  // The home squad has two players, at places 0 and 1, so place 2 has no name to show.
  EXPECT_FALSE(viewer.lblPlayerName->item(2).isVisible()) << "a place nobody uses";
  viewer.MenuViewPlayerNames->trigger();
  EXPECT_FALSE(viewer.lblPlayerName->item(0).isVisible());

  // Beside a modal window the statistics open modally: closed again when the command returns.
  forms::ModalDriver driver;
  bool shown = false;
  driver.when("MatchStats", [&](QWidget& w) {
    shown = true;
    w.close();
  });
  viewer.MatchSlider->setFocus();
  {
    forms::Form blocker;  // stands for the viewer's own modal show
    // showModal() does not return until the form is closed, so the command is triggered from
    // within it. The statistics then open and are closed by their own handler, and unloading the
    // form lets showModal() return.
    driver.when("blocker", [&](QWidget&) {
      viewer.MenuViewStats->trigger();
      blocker.unload();
    });
    blocker.setObjectName("blocker");
    blocker.showModal();
  }
  EXPECT_TRUE(shown);
  EXPECT_FALSE(viewer.MenuViewStats->checked());
  // Sends the signal that precedes the menu's opening, to check that it does not set the mark
  // again after the window was closed.
  Q_EMIT viewer.MenuViewMenu->aboutToShow();
  EXPECT_FALSE(viewer.MenuViewStats->checked());
  EXPECT_TRUE(driver.unexpected().empty());
}

TEST_F(Playback, InfoShowsTheAboutBox) {
  viewer.showModeless();
  forms::ModalDriver driver;
  std::string version;
  driver.when("frmAppInfo", [&](QWidget& w) {
    // The text is copied while the box is open, since the label may be gone once the command
    // returns. The expected number has to change together with the program's version.
    version = w.findChild<forms::Label*>("lblVersion")->caption();
    w.close();
  });
  viewer.MenuInfo->trigger();
  EXPECT_EQ(version, "0.2.12");
}

TEST_F(Playback, TickNumbersBeyondSixteenBits) {
  // The first tick is numbered 40000, above the 32767 a signed 16-bit number can hold. Three ticks
  // lead to 40003, and the fourteen ticks end at 40013.
  viewer_fixtures::writePlan(dir.file("lang.fvr"), wholeMatch(1, 1), 105, 68, MatchEventType::MatchOver, 40000);
  ClassMatchLog log;
  log.AddEntry("Nachspielzeit!", 40003, 120);
  log.SaveLogToFile(dir.file("lang.fvl"));
  open(dir.file("lang.fvr"));
  ticks(3);
  // Nothing clears the boxes after loading, so this also shows that the commentary was found.
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(viewer.MatchSlider->value(), 40003);
  EXPECT_EQ(viewer.MatchSlider->maximum(), 40013);
  EXPECT_EQ(viewer.lblMatchComment->caption(), "Nachspielzeit!");
}

// Mouse events in twips, line controls and the manual drag on a small fixture window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <sstream>

#include "ErrorOf.h"
#include "Screenshot.h"
#include "forms/ControlEvents.h"
#include "forms/Drag.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/Line.h"
#include "forms/MousePointer.h"
#include "forms/PictureBox.h"
#include "forms/Twips.h"

namespace {

using testing_support::errorOf;
using testing_support::near;
using testing_support::probe;

// Stream output keeps the expected texts short: 60 prints as "60", where std::to_string would give
// "60.000000".
std::string fmt(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// A window of 400 x 300 pixels: label a and picture box b on the surface, icon c inside b at twips that are no
// whole pixels, a disabled label d inside b, a hidden label and a button.
class Fixture : public ::testing::Test {
 protected:
  // At 15 twips to a pixel, a covers 100 x 60 pixels from (10, 10), b 150 x 150 from (200, 50),
  // the hidden label 60 x 30 from (10, 100) and the button 100 x 30 from (10, 150). In b, d starts
  // at pixel (100, 100) and c, from 67.1 and 33.5, at pixel (67, 33). The coordinates in the tests
  // below rest on these places.
  void SetUp() override {
    window.setGeometry(100, 100, 400, 300);
    a = new forms::Label(&window, "a");
    forms::setGeometry(*a, {150, 150, 1500, 900});
    b = new forms::PictureBox(&window);
    forms::setGeometry(*b, {3000, 750, 2250, 2250});
    c = new forms::PictureBox(b);
    forms::setGeometry(*c, {1007, 502, 255, 255});
    d = new forms::Label(b, "d");
    forms::setGeometry(*d, {1500, 1500, 600, 600});
    d->setEnabled(false);
    hidden = new forms::Label(&window, "hidden");
    forms::setGeometry(*hidden, {150, 1500, 900, 450});
    hidden->hide();
    button = new QPushButton("button", &window);
    forms::setGeometry(*button, {150, 2250, 1500, 450});
    QObject::connect(button, &QPushButton::clicked, [this] { log.push_back("click button"); });
    // The button, d and the hidden label are left without handlers; tests depend on that to see
    // who hears an event instead.
    for (auto [w, name] : {std::pair<QWidget*, std::string>{a, "a"}, {b, "b"}, {c, "c"}, {&window, "window"}}) watch(*w, name);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  // The drag is held outside the fixture, so a test that stops early must not leave one running
  // into the next, with a source that is about to be destroyed.
  void TearDown() override { forms::cancelDrag(); }

  void watch(QWidget& w, const std::string& name) {
    forms::ControlEvents& e = forms::events(w);
    // Builds a handler for one event and puts its name in front, so that the three mouse events
    // share one format: event, control, button, shift, x,y. Names are captured by value because
    // the handlers outlive this call.
    const auto mouse = [this, name](const char* what) {
      return [this, name, what](int button, int shift, double x, double y) {
        log.push_back(std::string(what) + " " + name + " " + std::to_string(button) + " " + std::to_string(shift) +
                      " " + fmt(x) + "," + fmt(y));
      };
    };
    e.MouseDown.connect(mouse("down"));
    e.MouseUp.connect(mouse("up"));
    e.MouseMove.connect(mouse("move"));
    e.DblClick.connect([this, name] { log.push_back("dblclick " + name); });
    // The state is logged as a number: 0 on entering, 2 on moving within, 1 on leaving.
    e.DragOver.connect([this, name](QWidget& source, double x, double y, int state) {
      log.push_back("over " + name + " " + std::to_string(state) + " " + fmt(x) + "," + fmt(y) + " from " +
                    source.objectName().toStdString());
    });
    e.DragDrop.connect([this, name](QWidget& source, double x, double y) {
      log.push_back("drop " + name + " " + fmt(x) + "," + fmt(y) + " from " + source.objectName().toStdString());
    });
    e.DragEnd.connect([this, name](QWidget& source) { log.push_back("end " + source.objectName().toStdString()); });
  }

  // Starts dragging control when a is pressed.
  void dragOnPress(QWidget& control) {
    // The handler keeps a reference to the control and stays connected for the rest of the test,
    // so each later press on a starts a drag again.
    forms::events(*a).MouseDown.connect([&control](int, int, double, double) { forms::drag(control); });
  }

  // Empties the log as it hands it over, so each comparison sees just the events since the one
  // before.
  std::vector<std::string> take() { return std::exchange(log, {}); }

  QWidget window;
  forms::Label* a;
  forms::PictureBox* b;
  forms::PictureBox* c;
  forms::Label* d;
  forms::Label* hidden;
  QPushButton* button;
  std::vector<std::string> log;
};

using Strings = std::vector<std::string>;

TEST_F(Fixture, MouseEventsArriveInTwipsOfTheReceivingControl) {
  // Left is button 1 and right is 2. Shift counts 1, while Ctrl and Alt together make 6; the press
  // and release use different modifiers to show that each event reads its own.
  QTest::mousePress(a, Qt::RightButton, Qt::ShiftModifier, QPoint(4, 6));
  QTest::mouseRelease(a, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, QPoint(4, 6));
  // c lies at 1007, 502 twips in b: pixel (5, 5) of c is pixel (272, 88) of the window, 4080, 1320 twips.
  QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseMove(c, QPoint(6, 5));
  QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(6, 5));
  EXPECT_EQ(take(), (Strings{"down a 2 1 60,90", "up a 2 6 60,90", "down c 1 0 73,68", "move c 1 0 88,68",
                             "up c 1 0 88,68"}))
      << "the icon's left edge plus X is the pointer in its box: 1007 + 73 = 1080 = 72 pixels; b hears nothing";
  QTest::mouseMove(b, QPoint(20, 30));
  QTest::mouseMove(&window, QPoint(300, 250));
  EXPECT_EQ(take(), (Strings{"move b 0 0 300,450", "move window 0 0 4500,3750"}))
      << "moves without a button (mouse tracking)";

  // The scale gives the number of units across the box, not their size: 2250 twips over 15 units
  // are 150 twips each, so the pointer at 300,450 twips is at 2,3.
  b->scale(15, 15);
  QTest::mouseMove(b, QPoint(20, 30));
  EXPECT_EQ(take(), (Strings{"move b 0 0 2,3"})) << "a picture box's own scale";
}

TEST_F(Fixture, ADoubleClickRaisesDblClickAloneBetweenTheReleases) {
  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(4, 6));
  QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(4, 6));
  // The second press of a double click raises DblClick in place of MouseDown; its release still
  // raises MouseUp.
  QTest::mouseDClick(a, Qt::LeftButton, {}, QPoint(4, 6));
  QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(4, 6));
  EXPECT_EQ(take(), (Strings{"down a 1 0 60,90", "up a 1 0 60,90", "dblclick a", "up a 1 0 60,90"}));
}

TEST_F(Fixture, ADragAcrossTwoControlsAndBack) {
  a->setObjectName("a");
  dragOnPress(*a);
  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(4, 6));
  EXPECT_EQ(forms::dragSource(), a);
  // With the button held QTest hands every event to a, as a grab would: the pointer decides.
  QTest::mouseMove(a, QPoint(5, 6));
  QTest::mouseMove(a, QPoint(6, 6));
  // a starts at pixel (10, 10), so this is window pixel (210, 60). The leave is told in a's own
  // twips, 200 * 15 = 3000 and 50 * 15 = 750, and the enter in those of b, 150,150.
  QTest::mouseMove(a, QPoint(200, 50));  // over b at its pixel (10, 10)
  QTest::mouseMove(b, QPoint(11, 10));
  QTest::mouseMove(a, QPoint(262, 78));  // over c at its pixel (5, 5)
  // Leaving c is measured from its exact corner: the pointer at 165,150 twips in b gives 165 -
  // 1007 = -842 and 150 - 502 = -352.
  QTest::mouseMove(b, QPoint(11, 10));
  // Negative in b, yet inside a: 200 - 150 = 50 in the window less a's 10 makes pixel 40, or 600
  // twips.
  QTest::mouseMove(b, QPoint(-150, 0));  // back over a
  QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(-150, 0));
  EXPECT_EQ(forms::dragSource(), nullptr);
  EXPECT_EQ(take(), (Strings{"down a 1 0 60,90", "over a 0 75,90 from a", "over a 2 90,90 from a",
                             "over a 1 3000,750 from a", "over b 0 150,150 from a", "over b 2 165,150 from a",
                             "over b 1 1080,570 from a", "over c 0 73,68 from a", "over c 1 -842,-352 from a",
                             "over b 0 165,150 from a", "over b 1 -2250,0 from a", "over a 0 600,600 from a",
                             "drop a 600,600 from a", "end a"}))
      << "no mouse move or release reaches a control during the drag, no leave before the drop";
}

TEST_F(Fixture, AControlWithoutHandlersSwallowsADisabledOnePassesToItsContainer) {
  a->setObjectName("a");
  dragOnPress(*a);
  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(4, 6));
  // The pointer leaves a before any move was seen over it. The enter is therefore made up for at
  // the pressed point, 60,90, and followed at once by the leave at 300,2250.
  QTest::mouseMove(a, QPoint(20, 150));  // the button: no handlers
  QTest::mouseMove(a, QPoint(30, 150));
  QTest::mouseMove(a, QPoint(20, 100));  // the hidden label's place: the bare window
  // Window pixel (310, 160) is pixel (110, 110) of b, inside d. As d is disabled, b gets the event
  // in its own twips, 110 * 15 = 1650.
  QTest::mouseMove(a, QPoint(300, 150)); // d, disabled, in b at b's pixel (100, 100)
  QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(300, 150));
  EXPECT_EQ(take(), (Strings{"down a 1 0 60,90", "over a 0 60,90 from a", "over a 1 300,2250 from a",
                             "over window 0 450,1650 from a", "over window 1 4650,2400 from a",
                             "over b 0 1650,1650 from a", "drop b 1650,1650 from a", "end a"}))
      << "a first move out of the control the drag began over enters and leaves it";

  button->setObjectName("button");
  forms::events(*button).MouseDown.connect([this](int, int, double, double) { forms::drag(*button); });
  QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
  // The drag takes the release, so the button's clicked signal, which would log "click button",
  // stays silent.
  QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(take(), (Strings{"end button"})) << "dropped on itself without a drop handler: no drop, no click";
}

TEST_F(Fixture, HiddenAndDisabledControlsCanBeDragged) {
  hidden->setObjectName("hidden");
  dragOnPress(*hidden);
  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(4, 6));
  EXPECT_EQ(forms::dragSource(), hidden);
  QTest::mouseMove(a, QPoint(20, 100));  // over the hidden label's own place
  QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(20, 100));
  EXPECT_EQ(take(), (Strings{"down a 1 0 60,90", "over a 0 60,90 from hidden", "over a 1 300,1500 from hidden",
                             "over window 0 450,1650 from hidden", "drop window 450,1650 from hidden",
                             "end hidden"}));

  d->setObjectName("d");
  // Started without a mouse press: the next move finds the control under the pointer and enters it
  // as usual, and the release drops there.
  forms::drag(*d);
  QTest::mouseMove(a, QPoint(4, 6));
  QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(4, 6));
  EXPECT_EQ(take(), (Strings{"over a 0 60,90 from d", "drop a 60,90 from d", "end d"}));
}

TEST_F(Fixture, AReleaseOutsideTheWindowOrALossOfActivationEndsWithoutADrop) {
  a->setObjectName("a");
  dragOnPress(*a);
  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(4, 6));
  // Pixel -50 of a is -40 in the window, beyond its left edge. The leave is still told, at
  // -750,90, but with no control under the pointer the release brings DragEnd without a DragDrop.
  QTest::mouseMove(a, QPoint(-50, 6));
  QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(-50, 6));
  EXPECT_EQ(take(), (Strings{"down a 1 0 60,90", "over a 0 60,90 from a", "over a 1 -750,90 from a", "end a"}));

  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(4, 6));
  QTest::mouseMove(a, QPoint(5, 6));
  QTest::mouseMove(a, QPoint(600, 6));
  QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(4, 6 + 400));
  EXPECT_EQ(take(), (Strings{"down a 1 0 60,90", "over a 0 75,90 from a", "over a 1 9000,90 from a", "end a"}))
      << "leaving the window leaves the control";

  // The window has to be active first, or showing the other one would take nothing away from it.
  // No move follows the press, so the log holds no DragOver before the end.
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(4, 6));
  QWidget other;
  other.setGeometry(600, 100, 100, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  EXPECT_EQ(forms::dragSource(), nullptr);
  QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(4, 6));
  EXPECT_EQ(take(), (Strings{"down a 1 0 60,90", "end a", "up a 1 0 60,90"}))
      << "the release after the drag reaches the control again";

  forms::drag(*a);
  // Cancelling by hand raises DragEnd as well, so a handler that cleans up there runs however the
  // drag ends.
  forms::cancelDrag();
  EXPECT_EQ(take(), (Strings{"end a"}));
}

TEST_F(Fixture, ThePointerIsTheDraggedControlsAndAnOutlineFollows) {
  dragOnPress(*a);
  EXPECT_EQ(errorOf([&] { forms::mousePointer(*a, 5); }), rt::err::InvalidPropertyValue);
  QTest::mousePress(a, Qt::LeftButton, {}, QPoint(4, 6));
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
  // Setting the pointer of the control being dragged must change the cursor at once, in the middle
  // of the drag.
  for (auto [value, shape] : {std::pair{12, Qt::ForbiddenCursor}, {11, Qt::WaitCursor}, {0, Qt::ArrowCursor}}) {
    forms::mousePointer(*a, value);
    EXPECT_EQ(forms::mousePointer(*a), value);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), shape) << value;
  }
  QWidget* outline = nullptr;
  // The outline has no name to search for. It is known by letting mouse events through, which it
  // must do to keep from hiding the controls under it.
  for (QWidget* w : window.findChildren<QWidget*>())
    if (w->testAttribute(Qt::WA_TransparentForMouseEvents)) outline = w;
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(outline->geometry(), a->geometry()) << "the grip kept";
  QTest::mouseMove(a, QPoint(194, 84));  // over b and c
  // The press was at (4, 6) in a, and the outline keeps that distance: the pointer at window pixel
  // (204, 94) puts its corner at (200, 88).
  EXPECT_EQ(outline->geometry(), QRect(200, 88, 100, 60));
  const QImage shot = testing_support::screenshot(window, "drag_outline");
  EXPECT_TRUE(near(probe(shot, 200, 120), Qt::black, 0)) << "the outline over the box";
  EXPECT_TRUE(near(probe(shot, 201, 120), Qt::white, 0));
  QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(194, 84));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  // The six are a, b, c, d, the hidden label and the button; findChildren looks into b as well.
  EXPECT_TRUE(window.findChildren<QWidget*>().size() == 6u) << "the outline is gone";
}

TEST_F(Fixture, LinesLieOverTheDrawingAndUnderTheChildControls) {
  b->BackColor(forms::rgb(0, 128, 0));
  // A blue square of 750 twips, the first 50 pixels of b both ways. With b at (200, 50), probes
  // below add that corner to a place in the box.
  b->drawing().Line(0, 0, 750, 750, forms::rgb(0, 0, 255), forms::LineStyle::FilledBox);
  forms::LineArray lines(*b);
  // Element 0 is the pattern: load copies its properties, so colour, X2 and Visible must be set
  // before the first load.
  forms::Line& design = lines.item(0);
  design.BorderColor(forms::rgb(192, 192, 192));
  design.X1(0);
  design.X2(3000);
  design.Visible(false);
  forms::Line& across = lines.load(1);
  EXPECT_FALSE(across.Visible()) << "a copy of element 0";
  EXPECT_EQ(across.BorderColor(), forms::rgb(192, 192, 192));
  EXPECT_EQ(across.X2(), 3000);
  across.Y1(577.5);
  across.Y2(577.5);  // pixel row 38, through the blue box and under c
  forms::Line& along = lines.load(2);
  along.BorderColor(forms::rgb(255, 192, 192));
  along.X1(301.5);
  along.X2(301.5);
  along.Y1(0);
  // 4440 twips exceed the box's 2250; the line is cut off at the edge and still shows at row 140.
  along.Y2(4440);  // beyond the box
  across.Visible(true);
  along.Visible(true);
  EXPECT_EQ(errorOf([&] { along.X1(std::nan("")); }), rt::err::InvalidPropertyValue);
  EXPECT_EQ(errorOf([&] { lines.unload(0); }), rt::err::DesignTimeControl);
  QTest::mouseMove(b, QPoint(20, 38));
  // At pixel (20, 38) both lines cross, and still b itself gets the move.
  EXPECT_EQ(take(), (Strings{"move b 0 0 300,570"})) << "the line takes no mouse input";
  const QImage shot = testing_support::screenshot(window, "lines");
  EXPECT_TRUE(near(probe(shot, 200 + 30, 50 + 38), QColor(192, 192, 192), 0)) << "over the drawing";
  EXPECT_TRUE(near(probe(shot, 200 + 120, 50 + 38), QColor(192, 192, 192), 0));
  EXPECT_TRUE(near(probe(shot, 200 + 70, 50 + 38), Qt::white, 0)) << "under c";
  EXPECT_TRUE(near(probe(shot, 200 + 20, 50 + 140), QColor(255, 192, 192), 0));
  // One row below the line the background is back, so the line is one pixel thick.
  EXPECT_TRUE(near(probe(shot, 200 + 120, 50 + 39), QColor(0, 128, 0), 0));
  // Destroys the line behind the reference taken above, which is not used after this. The new
  // picture shows the green background where the line was.
  lines.unload(1);
  const QImage after = testing_support::screenshot(window, "lines_unloaded");
  EXPECT_TRUE(near(probe(after, 200 + 120, 50 + 38), QColor(0, 128, 0), 0)) << "an unloaded line is gone";
}

TEST(FormDrag, AFormsInnerAreaIsTheWindowsSurface) {
  forms::Form form;
  form.setGeometry(100, 100, 300, 200);
  form.menuBar()->addMenu("&Taktik");
  auto* label = new forms::Label(&form.client(), "l");
  label->setObjectName("l");
  forms::setGeometry(*label, {150, 150, 900, 300});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  std::vector<std::string> log;
  // Handlers sit on the form's inner area, not on the form, so the coordinates start below the
  // menu bar.
  forms::ControlEvents& area = forms::events(form.client());
  area.DragOver.connect([&](QWidget&, double x, double y, int state) {
    log.push_back("over " + std::to_string(state) + " " + fmt(x) + "," + fmt(y));
  });
  area.DragDrop.connect([&](QWidget&, double x, double y) { log.push_back("drop " + fmt(x) + "," + fmt(y)); });
  area.DragEnd.connect([&](QWidget& source) { log.push_back("end " + source.objectName().toStdString()); });
  forms::events(*label).MouseDown.connect([&](int, int, double, double) { forms::drag(*label); });
  QTest::mousePress(label, Qt::LeftButton, {}, QPoint(2, 2));
  QTest::mouseMove(label, QPoint(100, 100));  // pixel (110, 110) of the inner area
  // The label starts 10 pixels down, so y is 10 - 30 = -20 pixels, or -300 twips, measured from
  // the inner area that is being left.
  QTest::mouseMove(label, QPoint(100, -30));   // over the menu bar: a control without handlers
  // No move leads back from the menu bar: the release finds its target by its own position and
  // drops there without a new enter in the log. DragEnd is heard on the inner area although the
  // label was dragged.
  QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(log, (std::vector<std::string>{"over 0 1650,1650", "over 1 1650,-300", "drop 1650,1650", "end l"}));
}

}  // namespace

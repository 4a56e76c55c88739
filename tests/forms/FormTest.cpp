/*
 * Checks how a form loads, activates, asks before closing and unloads, what becomes of keys and
 * drags while it is busy or under a modal window, and how ModalDriver treats windows it was or was
 * not told about. LoggingForm writes its events into one text, so their order can be compared.
 * Showing a modal window blocks the caller; steps are therefore registered with the driver first
 * and run while the window is open. Values found inside a step are often checked after the call
 * has returned.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "ErrorOf.h"
#include "HeldSlider.h"
#include "SliderThumb.h"
#include "forms/Form.h"
#include "forms/MessageBox.h"
#include "forms/ModalDriver.h"

namespace {

// Keeps the window's activation from the rest of the program: installed last, it sees the events first.
class ActivationLost : public QObject {
 public:
  explicit ActivationLost(QWidget& window) : window_(window) { qApp->installEventFilter(this); }
  ~ActivationLost() override { qApp->removeEventFilter(this); }
  ActivationLost(const ActivationLost&) = delete;
  ActivationLost& operator=(const ActivationLost&) = delete;

  // A filter on the application sees the events of every object, hence the comparison with the
  // window. Returning true ends the event there; other events pass on.
  bool eventFilter(QObject* watched, QEvent* e) override {
    return watched == &window_ && e->type() == QEvent::WindowActivate;
  }

 private:
  // Held by reference, so the window has to outlive this object. The test declares the dialog
  // first for that reason.
  QWidget& window_;
};

class LoggingForm : public forms::Form {
 public:
  LoggingForm() {
    setObjectName("LoggingForm");
    edit = new QLineEdit(&client());
    resize(300, 200);
  }
  std::string log;
  bool failLoad = false;
  bool refuseClose = false;
  int swallow = 0;
  QLineEdit* edit;

 protected:
  void formLoad() override {
    // Logged before the throw, so a failed load leaves its trace as well.
    log += "load ";
    if (failLoad) throw rt::Error(2009, "LoggingForm", "cannot load");
  }
  void formActivate() override {
    // A window may be activated several times in a row, depending on the window manager.
    // Consecutive repeats are folded into one entry to keep the log comparable.
    if (!log.ends_with("activate ")) log += "activate ";
  }
  void formKeyPress(int& keyAscii) override {
    // The text in brackets is what the box held when the preview ran, which shows that the
    // character had not reached it yet. Setting keyAscii to 0 below swallows the character.
    log += "key" + std::to_string(keyAscii) + "(" + edit->text().toStdString() + ") ";
    if (keyAscii == swallow) keyAscii = 0;
  }
  void formQueryUnload(bool& cancel, forms::UnloadMode mode) override {
    // The mode is logged as a number: in the modal test close() gives query0 and unload() gives
    // query1.
    log += "query" + std::to_string(static_cast<int>(mode)) + " ";
    cancel = refuseClose;
  }
  void formUnload() override { log += "unload "; }
};

}  // namespace

TEST(Form, AModalShowLoadsOnceAndReturnsWhenTheWindowUnloads) {
  LoggingForm form;
  forms::ModalDriver driver;
  int depthInside = 0;
  driver.when("LoggingForm", [&](QWidget&) {
    depthInside = forms::modalDepth();
    form.refuseClose = true;
    form.close();  // the close box: refused
    EXPECT_TRUE(form.isVisible());
    form.refuseClose = false;
    EXPECT_TRUE(form.unload());
  });
  form.showModal();
  // The refused close() leaves only query0, with no unload after it. The accepted unload() adds
  // query1 and unload, after which showModal returns.
  EXPECT_EQ(form.log, "load activate query0 query1 unload ");
  EXPECT_EQ(depthInside, 1);
  EXPECT_EQ(forms::modalDepth(), 0);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.isLoaded());
  EXPECT_TRUE(driver.unexpected().empty());
}

TEST(Form, AFailingLoadPassesToTheCallerAndShowsNothing) {
  LoggingForm form;
  form.failLoad = true;
  EXPECT_EQ(testing_support::errorOf([&] { form.showModal(); }), 2009);
  // The exception leaves showModal before a window appears, and the form does not count as loaded
  // afterwards.
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.isLoaded());
}

TEST(Form, KeyPreviewSeesTypedCharactersBeforeTheControlAndMaySwallowThem) {
  LoggingForm form;
  form.keyPreview(true);
  form.swallow = 'x';
  form.showModeless();
  form.activateWindow();
  form.edit->setFocus();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClicks(QApplication::focusWidget(), "ab");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);  // types nothing: not previewed
  EXPECT_EQ(form.edit->text(), "ab") << "x was swallowed";
  // Each character sees the text typed before it: 97 with nothing, 98 with "a", 120 with "ab". The
  // log is searched and not compared whole, since load and activation entries stand in it too.
  EXPECT_NE(form.log.find("key97() key98(a) key120(ab) "), std::string::npos) << form.log;
  form.unload();
}

// While busy the window and its menus take no command; a drag begun before stops where it is, and is released.
// The boxes it shows meanwhile are windows of their own and answer as always.
TEST(Form, ABusyWindowTakesNoCommandButItsBoxesDo) {
  LoggingForm form;
  QMenu* menu = form.menuBar()->addMenu("Datei");
  QAction* entry = menu->addAction("Neu", QKeySequence("Ctrl+N"));
  int chosen = 0;
  QObject::connect(entry, &QAction::triggered, [&] { ++chosen; });
  QShortcut shortcut(QKeySequence("Ctrl+K"), &form);
  QObject::connect(&shortcut, &QShortcut::activated, [&] { ++chosen; });
  auto* button = new QPushButton("Los", &form.client());
  button->move(0, 40);
  int clicked = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicked; });
  auto* slider = new QSlider(Qt::Horizontal, &form.client());
  slider->setGeometry(0, 80, 200, 20);
  form.showModeless();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  form.edit->setFocus();
  // The drag has to begin before the busy scope, so that the scope meets a slider already held
  // down.
  QTest::mousePress(slider, Qt::LeftButton, {}, testing_support::thumbOf(*slider).center());
  ASSERT_TRUE(slider->isSliderDown());
  {
    // Within this scope the window is tried by drag, typing, a menu key, a QShortcut, a button and
    // a menu title. None may have an effect, and the checks after the scope confirm it.
    forms::BusyScope busy(form);
    QTest::mouseMove(slider, QPoint(150, 10));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(150, 10));
    QTest::keyClicks(form.edit, "ab");
    QTest::keyClick(form.edit, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(form.edit, Qt::Key_K, Qt::ControlModifier);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(form.menuBar(), Qt::LeftButton, {}, form.menuBar()->actionGeometry(menu->menuAction()).center());
    EXPECT_FALSE(menu->isVisible());
    forms::ModalDriver driver;
    driver.when("QMessageBox", [](QWidget& w) { QTest::keyClick(&w, Qt::Key_N); });
    EXPECT_EQ(forms::QtMessageBox().show({"Weiter?", forms::style::YesNo, "Frage"}), forms::answer::No);
  }
  EXPECT_EQ(slider->value(), 0) << "the drag stopped";
  EXPECT_FALSE(slider->isSliderDown());
  EXPECT_EQ(clicked, 0);
  EXPECT_EQ(form.edit->text(), "");
  EXPECT_EQ(chosen, 0);
  // The message box took the activation with it, and shortcuts need an active window. The same
  // keys are then sent again to show that the end of the scope lifts the block: Ctrl+N and Ctrl+K
  // make chosen 2.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClicks(form.edit, "ab");
  QTest::keyClick(form.edit, Qt::Key_N, Qt::ControlModifier);
  QTest::keyClick(form.edit, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(form.edit->text(), "ab");
  EXPECT_EQ(chosen, 2);
  form.unload();
}

// The platform gives the release of a mouse button held when a modal window opens to that window.
TEST(Form, AModalWindowEndsADragUnderWay) {
  LoggingForm form;
  HeldSlider held(form);
  // A fatal failure inside hold would leave only that function; this wrapper ends the test as
  // well.
  ASSERT_NO_FATAL_FAILURE(held.hold(form));
  forms::ModalDriver driver;
  QDialog box(&form);
  box.setObjectName("box");
  driver.when("box", [&](QWidget&) {
    // Already released when the step runs, so the drag ends with the opening of the window and not
    // with its closing.
    EXPECT_FALSE(held.slider->isSliderDown());
    box.accept();
  });
  forms::execModal(box);
  QTest::mouseRelease(held.slider, Qt::LeftButton, {}, QPoint(100, 10));  // too late: nothing more happens
  EXPECT_EQ(held.released, 1);
  EXPECT_EQ(held.slider->value(), held.value) << "where the drag had brought it";
  form.unload();
}

TEST(Form, NoModelessWindowWhileAModalOneIsShown) {
  LoggingForm modal;
  LoggingForm modeless;
  forms::ModalDriver driver;
  int error = 0;
  driver.when("LoggingForm", [&](QWidget&) {
    // The error is caught inside the step and kept for the check after showModal. The step then
    // unloads the modal form, without which showModal would not return.
    error = testing_support::errorOf([&] { modeless.showModeless(); });
    modal.unload();
  });
  modal.showModal();
  EXPECT_EQ(error, rt::err::ModelessFromModal);
  // The refusal comes before the form is loaded.
  EXPECT_FALSE(modeless.isLoaded());
}

TEST(ModalDriver, AnUnexpectedModalWindowIsClosedAndRecorded) {
  forms::ModalDriver driver;
  QDialog dialog;
  dialog.setObjectName("Surprise");
  // If the driver did nothing, this would end the modal loop after two seconds, and the test would
  // fail on the empty list and not hang. The timer is bound to the dialog and goes with it.
  QTimer::singleShot(2000, &dialog, [&] { dialog.reject(); });  // safety net should the driver fail
  forms::execModal(dialog);
  EXPECT_EQ(driver.unexpected(), std::vector<std::string>{"Surprise"});
}

// As where the window manager takes no part in focus and the program's own activation is lost: the test goes on,
// told so, with the step still to run.
TEST(ModalDriver, AModalWindowThatNeverBecomesActiveIsClosedAfterATimeLimitAndRecorded) {
  forms::ModalDriver driver;
  QDialog dialog;
  dialog.setObjectName("Unheeded");
  ActivationLost lost(dialog);
  bool ran = false;
  driver.when("Unheeded", [&](QWidget&) { ran = true; });
  // Three times the driver's limit of 10000 ms, so it acts only if the driver has not closed the
  // dialog itself. The test therefore takes about ten seconds.
  QTimer::singleShot(3 * forms::ModalDriver::ActivationLimitMs, &dialog, [&] { dialog.reject(); });  // should it fail
  forms::execModal(dialog);
  EXPECT_FALSE(ran);
  EXPECT_EQ(driver.unexpected(), std::vector<std::string>{"Unheeded (not active 10000 ms after it was shown)"});
  // The step was not used up, so it still counts as pending beside the recorded window.
  EXPECT_EQ(driver.pending(), 1u);
}

TEST(ModalDriver, AHandlerFailureThatEscapesIsShownAsARuntimeError) {
  forms::ScriptedMessageBox responder;
  // Puts the responder in place of the message box, which would otherwise wait for a user. It is
  // declared before the forms and so outlasts them.
  forms::ScopedMessageBoxService scope(responder);
  LoggingForm form;
  form.showModeless();
  class Throwing : public LoggingForm {
   protected:
    void formUnload() override { throw rt::Error(91, "x"); }
  } throwing;
  throwing.showModeless();
  // The exception does not reach this caller. It is shown as a message, and the form still counts
  // as unloaded.
  EXPECT_TRUE(throwing.unload());
  ASSERT_EQ(responder.shown().size(), 1u);
  // The description belongs to error number 91; the "x" given to the exception does not appear in
  // it.
  EXPECT_EQ(responder.shown()[0].text, "Laufzeitfehler '91':\r\rObject variable or With block variable not set");
  EXPECT_EQ(responder.shown()[0].style, 16);
  form.unload();
}

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <functional>
#include <QPlainTextEdit>
#include <QTest>

#include "ErrorOf.h"
#include "forms/CommandButton.h"
#include "forms/CopyingArray.h"
#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/MenuItem.h"
#include "forms/ModalDriver.h"
#include "forms/OptionButton.h"
#include "forms/PictureBox.h"
#include "forms/PopupMenu.h"
#include "forms/StatusBar.h"
#include "forms/TextBox.h"
#include "forms/Twips.h"

namespace {

// A window with a frame of two option buttons, a text box of one line and one of several, an OK and a Cancel
// button and a status bar, logging the events.
class FixtureWindow : public forms::Form {
 public:
  FixtureWindow() {
    setObjectName("FixtureWindow");
    frame = new forms::Frame(&client(), "Ballbesitz");
    forms::setGeometry(*frame, {120, 120, 1215, 855});
    self = new forms::OptionButton(frame, "Selbst");
    forms::setGeometry(*self, {120, 240, 975, 315});
    other = new forms::OptionButton(frame, "Gegner");
    forms::setGeometry(*other, {120, 480, 975, 315});
    name = new forms::TextBox(&client());
    forms::setGeometry(*name, {1560, 120, 3015, 285});
    description = new forms::TextBox(&client(), true);
    forms::setGeometry(*description, {1560, 480, 3015, 1245});
    ok = new forms::CommandButton(&client(), "OK");
    forms::setGeometry(*ok, {4800, 120, 1215, 495});
    cancel = new forms::CommandButton(&client(), "Abbrechen");
    forms::setGeometry(*cancel, {4800, 720, 1215, 495});
    status = new forms::StatusBar(&client());
    status->text("Bereit.");
    defaultButton(ok);
    cancelButton(cancel);
    self->Click.connect([this] { log += "self "; });
    other->Click.connect([this] { log += "other "; });
    ok->Click.connect([this] { log += "ok(" + name->text() + ") "; });
    cancel->Click.connect([this] { log += "cancel "; });
    name->Validate.connect([this](bool& keep) {
      log += "validate(" + name->text() + ") ";
      keep = name->text() == "keep";
    });
    forms::setGeometry(*this, {0, 0, 6300, 3000});
  }

  std::string log;
  forms::Frame* frame;
  forms::OptionButton* self;
  forms::OptionButton* other;
  forms::TextBox* name;
  forms::TextBox* description;
  forms::CommandButton* ok;
  forms::CommandButton* cancel;
  forms::StatusBar* status;
};

// Shows the window and gives it the activation, as a user's window has.
void present(forms::Form& form) {
  form.showModeless();
  QApplication::setActiveWindow(&form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

}  // namespace

TEST(OptionButton, ClicksWhenItBecomesSelectedByTheUserOrByCode) {
  FixtureWindow w;
  present(w);
  w.self->value(true);
  w.self->value(true);  // already selected: nothing
  QTest::mouseClick(w.other, Qt::LeftButton);
  QTest::mouseClick(w.other, Qt::LeftButton);  // again: nothing
  EXPECT_EQ(w.log, "self other ");
  EXPECT_FALSE(w.self->value());
  w.other->value(false);
  EXPECT_FALSE(w.self->value());
  EXPECT_FALSE(w.other->value());
  w.self->value(true);
  EXPECT_EQ(w.log, "self other self ");
}

TEST(Frame, HoldsItsControlsFromItsCornerAndDisablesThem) {
  FixtureWindow w;
  present(w);
  EXPECT_EQ(w.frame->caption(), "Ballbesitz");
  EXPECT_EQ(w.self->parentWidget(), w.frame);
  EXPECT_EQ(w.self->pos(), QPoint(8, 16));
  w.frame->setEnabled(false);
  EXPECT_FALSE(w.self->isEnabled());
  QTest::mouseClick(w.other, Qt::LeftButton);
  EXPECT_EQ(w.log, "");
}

TEST(TextBox, ValidateComesWhenTheFocusMovesToAnotherControlAndMayKeepIt) {
  FixtureWindow w;
  present(w);
  w.name->text("set by code");
  EXPECT_EQ(w.log, "") << "setting the text raises nothing";
  w.name->setFocus();
  QTest::keyClicks(&w.name->editor(), "keep");
  w.name->text("keep");
  QTest::keyClick(&w.name->editor(), Qt::Key_Tab);
  EXPECT_EQ(w.log, "validate(keep) ");
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.name->editor().hasFocus(); }, 2000)) << "the focus comes back";
  w.name->text("Taktik");
  QTest::mouseClick(&w.description->editor(), Qt::LeftButton);
  EXPECT_EQ(w.log, "validate(keep) validate(Taktik) ");
  QTest::qWait(20);
  EXPECT_TRUE(w.description->editor().hasFocus());
}

// A menu takes no focus from the box being typed in: its commands validate the box first, and a box that keeps the
// focus keeps the command from running.
TEST(TextBox, AMenuCommandValidatesTheBoxBeingTypedInFirst) {
  FixtureWindow w;
  QMenu* edit = w.menuBar()->addMenu("&Bearbeiten");
  forms::MenuItem paste(*edit, "E&infügen", QKeySequence("Ctrl+M"));
  QMenu player("Spieler");
  forms::MenuItem number(player, "&Nummer ändern");
  for (forms::MenuItem* entry : {&paste, &number})
    entry->Click.connect([&w, entry] { w.log += entry->caption() + "(" + w.name->text() + ") "; });
  present(w);
  const auto click = [](QMenu& menu, const forms::MenuItem& entry) {
    const QPoint at = menu.actionGeometry(entry.action()).center();
    QTest::mouseMove(&menu, at);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, at);
  };
  struct Row {
    const char* name;
    std::function<void()> choose;
    const char* command;
  };
  const Row rows[] = {
      {"the entry's keys", [&] { QTest::keyClick(&w.name->editor(), Qt::Key_M, Qt::ControlModifier); }, "E&infügen"},
      {"the menu bar with the mouse",
       [&] {
         QTest::mouseClick(w.menuBar(), Qt::LeftButton, {}, w.menuBar()->actionGeometry(edit->menuAction()).center());
         ASSERT_TRUE(QTest::qWaitFor([&] { return edit->isVisible(); }));
         click(*edit, paste);
       },
       "E&infügen"},
      {"a popup menu",
       [&] {
         QTimer::singleShot(0, [&] { click(player, number); });
         forms::popupMenu(player);
       },
       "&Nummer ändern"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    for (const char* typed : {"Taktik", "keep"}) {
      w.log.clear();
      w.name->text("");
      w.name->setFocus();
      QTest::keyClicks(&w.name->editor(), typed);
      r.choose();
      const std::string validated = std::string("validate(") + typed + ") ";
      EXPECT_EQ(w.log, typed == std::string("keep") ? validated : validated + r.command + "(" + typed + ") ");
      EXPECT_TRUE(QTest::qWaitFor([&] { return w.name->editor().hasFocus(); }, 2000)) << "the focus stays";
    }
  }
  w.description->setFocus();
  w.log.clear();
  paste.trigger();
  EXPECT_EQ(w.log, "E&infügen(keep) ") << "a box without handlers lets the command run";
}

TEST(TextBox, AnotherWindowTakingTheActivationValidatesNothing) {
  FixtureWindow w;
  present(w);
  w.name->setFocus();
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QTest::qWait(20);
  EXPECT_EQ(w.log, "");
}

TEST(Form, EnterPressesTheDefaultButtonExceptInABoxOfSeveralLinesAndEscTheCancelButton) {
  FixtureWindow w;
  present(w);
  w.name->setFocus();
  w.name->text("Taktik");
  QTest::keyClick(&w.name->editor(), Qt::Key_Return);
  EXPECT_EQ(w.log, "ok(Taktik) ");
  w.description->setFocus();
  QTest::keyClicks(&w.description->editor(), "a");
  QTest::keyClick(&w.description->editor(), Qt::Key_Return);
  QTest::keyClicks(&w.description->editor(), "b");
  EXPECT_EQ(w.description->text(), "a\nb");
  QTest::keyClick(&w.description->editor(), Qt::Key_Escape);
  EXPECT_EQ(w.log, "ok(Taktik) validate(Taktik) cancel ");
  w.cancel->setFocus();
  QTest::keyClick(w.cancel, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(w.log, "ok(Taktik) validate(Taktik) cancel cancel ") << "a focused button presses itself";
  w.ok->setEnabled(false);
  w.name->setFocus();
  QTest::keyClick(&w.name->editor(), Qt::Key_Return);
  EXPECT_EQ(w.log, "ok(Taktik) validate(Taktik) cancel cancel ") << "a disabled default button";
}

TEST(Form, TheHourglassShowsOverTheProgramWhileTheWindowAsksForIt) {
  {
    FixtureWindow w;
    EXPECT_EQ(w.mousePointer(), 0);
    w.mousePointer(11);
    w.mousePointer(11);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    w.mousePointer(0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "one hourglass, taken back once";
    EXPECT_EQ(testing_support::errorOf([&] { w.mousePointer(3); }), rt::err::InvalidPropertyValue);
    w.mousePointer(11);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "a window that goes takes its hourglass along";
}

TEST(StatusBar, LiesAlongTheBottomEdgeAndHoldsItsPanelsTexts) {
  FixtureWindow w;
  present(w);
  forms::StatusBar& bar = *w.status;
  EXPECT_EQ(bar.text(), "Bereit.");
  EXPECT_EQ(bar.geometry().bottom(), w.client().height() - 1);
  EXPECT_EQ(bar.width(), w.client().width());
  w.resize(w.width() + 50, w.height() + 40);
  QTest::qWait(10);
  EXPECT_EQ(bar.geometry().bottom(), w.client().height() - 1);
  EXPECT_EQ(bar.width(), w.client().width());
  bar.text(bar.text() + ".");
  EXPECT_EQ(bar.panel(1).text(), "Bereit..");
  EXPECT_EQ(bar.panel(1).toolTip(), "");
  const int oneLine = bar.height();
  for (const char* lineBreak : {"\n", "\r\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(lineBreak));
    const std::string several = std::string("Fehler: 500") + lineBreak + "<html>" + lineBreak + "</html>";
    bar.text(several);
    EXPECT_EQ(bar.text(), several) << "what was set reads back";
    EXPECT_EQ(bar.panel(1).text(), "Fehler: 500");
    EXPECT_EQ(bar.panel(1).toolTip().toStdString(), several);
    w.resize(w.width(), w.height() + 1);
    QTest::qWait(10);
    EXPECT_EQ(bar.height(), oneLine);
    EXPECT_EQ(bar.geometry().bottom(), w.client().height() - 1);
  }
  forms::StatusBar three(&w.client(), 3);
  three.panelText(3, "c");
  EXPECT_EQ(three.panelText(3), "c");
  for (int bad : {0, 4}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(testing_support::errorOf([&] { three.panelText(bad, "x"); }), rt::err::SubscriptOutOfRange);
  }
}

TEST(CommandButton, AnImageButtonShowsItsPictureAndClicksOnlyWhileEnabled) {
  QWidget w;
  forms::CommandButton button(&w);
  QPixmap picture(16, 16);
  picture.fill(Qt::blue);
  button.picture(picture);
  button.setGeometry(0, 0, 25, 25);
  int clicks = 0;
  button.Click.connect([&] { ++clicks; });
  w.show();
  QTest::mouseClick(&button, Qt::LeftButton);
  button.setEnabled(false);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button.iconSize(), QSize(16, 16));
  button.setEnabled(true);
  const QImage shot = button.grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(12, 12)), QColor(Qt::blue));
}

TEST(CopyingArray, NewElementsAreHiddenCopiesOfTheFirstWithItsHandlers) {
  QWidget window;
  auto first = std::make_unique<forms::Label>(&window, "Ftn");
  first->backColor(QColor(255, 255, 128));
  first->foreColor(Qt::white);
  first->setFont(QFont("Liberation Sans", 11, QFont::Bold));
  first->setToolTip("Fitness");
  first->setAlignment(Qt::AlignCenter);
  forms::setGeometry(*first, {2865, 0, 255, 240});
  std::string log;
  auto labels = forms::copyingArray<forms::Label>(std::move(first), [&](forms::Label& label, int index) {
    label.setObjectName(QStringLiteral("FitnessSubstLabel%1").arg(index));
    label.installEventFilter(&window);
    log += std::to_string(index) + " ";
  });
  forms::Label& copy = labels->load(2);
  EXPECT_EQ(log, "0 2 ");
  EXPECT_EQ(copy.objectName(), "FitnessSubstLabel2");
  EXPECT_TRUE(copy.isHidden());
  EXPECT_EQ(copy.caption(), "Ftn");
  EXPECT_EQ(copy.toolTip(), "Fitness");
  EXPECT_EQ(copy.backColor(), QColor(255, 255, 128));
  EXPECT_EQ(copy.palette().color(QPalette::WindowText), QColor(Qt::white));
  EXPECT_EQ(copy.font(), labels->item(0).font());
  EXPECT_EQ(copy.alignment(), Qt::AlignCenter);
  EXPECT_EQ(forms::left(copy), 2865);
  EXPECT_EQ(forms::width(copy), 255);
  EXPECT_EQ(copy.parentWidget(), &window);
  labels->item(0).backColor(Qt::red);
  labels->item(0).caption("Fit");
  EXPECT_EQ(labels->load(3).caption(), "Fit") << "copies of element 0 as it is now";
  EXPECT_EQ(labels->item(3).backColor(), QColor(255, 255, 128)) << "in the colours it was designed with";
  EXPECT_EQ(labels->item(3).palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST(CopyingArray, PictureBoxesCopyTheirColours) {
  QWidget window;
  auto first = std::make_unique<forms::PictureBox>(&window);
  first->BackColor(forms::rgb(0, 128, 0));
  first->ForeColor(forms::White);
  auto icons = forms::copyingArray<forms::PictureBox>(std::move(first));
  EXPECT_EQ(icons->load(1).BackColor(), forms::rgb(0, 128, 0));
  EXPECT_EQ(icons->item(1).ForeColor(), forms::White);
  icons->item(0).BackColor(forms::rgb(0, 255, 0));
  EXPECT_EQ(icons->load(2).BackColor(), forms::rgb(0, 128, 0)) << "the design colour, not element 0's of now";
}

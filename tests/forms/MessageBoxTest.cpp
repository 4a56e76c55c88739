/*
 * Tests message boxes at three levels: the arithmetic that turns a style number into buttons and a
 * default, a scripted responder that answers in place of the user, and the real Qt box. Calls to
 * msgBox go to whichever service the current scope has installed, so a test can read the requests
 * and queue answers without a window. The on-screen tests call QtMessageBox directly. Since show()
 * waits for an answer, a ModalDriver must be given its handler first; the handler inspects the box
 * and closes it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "ErrorOf.h"
#include "forms/MessageBox.h"
#include "forms/ModalDriver.h"

using namespace forms;

// A style is a sum of a button set, an icon and a default position. For example 3 + 32 + 256 is
// yes, no, cancel with the question icon and the second button as default, so the default answer
// is No.
TEST(MessageBox, EachStyleOffersItsButtonsAndDefault) {
  struct Row {
    const char* name;
    int style;
    std::vector<int> answers;
    int defaultAnswer;
  };
  // The last row asks for the third of two buttons, 4 + 512: the default falls back to the first,
  // Yes.
  const Row rows[] = {
      {"ok", style::OkOnly, {answer::Ok}, answer::Ok},
      {"ok critical", style::OkOnly + style::Critical, {answer::Ok}, answer::Ok},
      {"ok cancel", style::OkCancel, {answer::Ok, answer::Cancel}, answer::Ok},
      {"abort retry ignore, third", 2 + 512, {answer::Abort, answer::Retry, answer::Ignore}, answer::Ignore},
      {"yes no cancel, second", 3 + 32 + 256, {answer::Yes, answer::No, answer::Cancel}, answer::No},
      {"yes no", 4, {answer::Yes, answer::No}, answer::Yes},
      {"retry cancel exclamation", 5 + 48, {answer::Retry, answer::Cancel}, answer::Retry},
      {"third default of two", 4 + 512, {answer::Yes, answer::No}, answer::Yes},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(answersOf(row.style), row.answers);
    EXPECT_EQ(defaultAnswer(row.style), row.defaultAnswer);
  }
  // 6 is the first number past the known button sets and is refused rather than shown with some
  // buttons.
  EXPECT_EQ(testing_support::errorOf([] { answersOf(6); }), rt::err::InvalidArgument);
}

TEST(MessageBox, TheScriptedResponderRecordsAndAnswers) {
  ScriptedMessageBox responder;
  ScopedMessageBoxService scope(responder);
  QCoreApplication::setApplicationName("FVMV");
  // One answer for two calls: the first takes No, the second finds the queue empty and gets its
  // style's default, Ok.
  responder.queueAnswer(answer::No);
  std::vector<std::string> seenWhileShown;
  responder.whileShown([&](const MessageRequest& r) { seenWhileShown.push_back(r.text); });
  EXPECT_EQ(msgBox("Frage?", style::YesNo + style::Question, "Titel"), answer::No);
  EXPECT_EQ(msgBox("Halbzeit"), answer::Ok) << "nothing queued: the default button";
  // The request keeps the style as the plain sum: YesNo is 4 and Question is 32, hence 36.
  const std::vector<MessageRequest> expected{{"Frage?", 36, "Titel"}, {"Halbzeit", 0, "FVMV"}};
  EXPECT_EQ(responder.shown(), expected) << "no title of its own: the program's title";
  EXPECT_EQ(seenWhileShown, (std::vector<std::string>{"Frage?", "Halbzeit"}));
  EXPECT_EQ(testing_support::errorOf([] { msgBox("x", 7); }), rt::err::InvalidArgument);
  EXPECT_EQ(responder.shown().size(), 2u) << "a bad style shows nothing";
}

namespace {

struct ScreenBox {
  std::string title;
  std::string text;
  std::vector<std::string> buttons;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Must be given a QMessageBox, as the cast is unchecked; callers get there through the driver's
// match on that class name. The labels are sorted because the order of buttons depends on the
// platform's style, so the expected lists are in sorted order too.
ScreenBox describe(QWidget& w) {
  auto& box = static_cast<QMessageBox&>(w);
  ScreenBox seen{box.windowTitle().toStdString(), box.text().toStdString(), {}, box.icon()};
  for (QAbstractButton* b : box.buttons()) seen.buttons.push_back(b->text().toStdString());
  std::sort(seen.buttons.begin(), seen.buttons.end());
  return seen;
}

}  // namespace

TEST(MessageBox, OnScreenTheButtonsSpeakGermanAndAnswerAsPressed) {
  struct Row {
    const char* name;
    int style;
    std::vector<std::string> buttons;
    QMessageBox::Icon icon;
    std::function<void(QMessageBox&)> press;
    int answer;
  };
  // Finds the button by its full label, including the "&" of the shortcut letter. If no label
  // matches nothing is pressed.
  auto click = [](const char* text) {
    return [text](QMessageBox& box) {
      for (QAbstractButton* b : box.buttons())
        if (b->text() == QString::fromUtf8(text)) QTest::mouseClick(b, Qt::LeftButton);
    };
  };
  auto key = [](Qt::Key k) { return [k](QMessageBox& box) { QTest::keyClick(&box, k); }; };
  // Escape answers Cancel where there is such a button, and Ok in a box that has only that one.
  // Return presses the default: in 2 + 256 that is the second of abort, retry, ignore, so Retry.
  const Row rows[] = {
      {"ok, Esc", 16, {"OK"}, QMessageBox::Critical, key(Qt::Key_Escape), answer::Ok},
      {"yes no, No", 4 + 32, {"&Ja", "&Nein"}, QMessageBox::Question, click("&Nein"), answer::No},
      {"yes no cancel, Esc",
       3 + 48,
       {"&Ja", "&Nein", "Abbrechen"},
       QMessageBox::Warning,
       key(Qt::Key_Escape),
       answer::Cancel},
      {"retry cancel, Enter on the default",
       5 + 64,
       {"&Wiederholen", "Abbrechen"},
       QMessageBox::Information,
       key(Qt::Key_Return),
       answer::Retry},
      {"abort retry ignore, second default",
       2 + 256,
       {"&Abbrechen", "&Ignorieren", "&Wiederholen"},
       QMessageBox::NoIcon,
       key(Qt::Key_Return),
       answer::Retry},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ModalDriver driver;
    ScreenBox seen;
    // The box is described before the key or click, since pressing ends it.
    driver.when("QMessageBox", [&](QWidget& w) {
      seen = describe(w);
      row.press(static_cast<QMessageBox&>(w));
    });
    // A lone \r and a \r\n each become one \n, so the three lines stay three and no blank line
    // slips in between.
    EXPECT_EQ(QtMessageBox().show({"Zeile 1\rZeile 2\r\nZeile 3", row.style, "Fehler"}), row.answer);
    EXPECT_EQ(seen.title, "Fehler");
    EXPECT_EQ(seen.text, "Zeile 1\nZeile 2\nZeile 3");
    EXPECT_EQ(seen.buttons, row.buttons);
    EXPECT_EQ(seen.icon, row.icon);
    EXPECT_TRUE(driver.unexpected().empty());
  }
}

TEST(MessageBox, TextIsNeverTakenAsMarkup) {
  ModalDriver driver;
  // Starts as the wrong value, so the test also fails if the handler never ran.
  Qt::TextFormat format = Qt::RichText;
  driver.when("QMessageBox", [&](QWidget& w) {
    format = static_cast<QMessageBox&>(w).textFormat();
    static_cast<QMessageBox&>(w).accept();
  });
  QtMessageBox().show({"<b>Tor</b>", 0, "x"});
  EXPECT_EQ(format, Qt::PlainText);
}

TEST(MessageBox, StaysUsableOverAWindowDisabledMeanwhile) {
  QWidget owner;
  owner.show();
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  // Disabled only after it has become the active window, so the box comes up over an active owner
  // that takes no input.
  owner.setEnabled(false);
  ModalDriver driver;
  bool enabled = false;
  driver.when("QMessageBox", [&](QWidget& w) {
    // Read while the box is up, because it is gone once show() returns. Return then has to reach
    // its button for show() to come back with Ok.
    enabled = w.isEnabled();
    QTest::keyClick(&w, Qt::Key_Return);
  });
  EXPECT_EQ(QtMessageBox().show({"Bitte Geduld!", 64, "x"}), answer::Ok);
  EXPECT_TRUE(enabled);
  EXPECT_EQ(driver.pending(), 0u);
}

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "ErrorOf.h"
#include "forms/Form.h"
#include "forms/MessageBox.h"
#include "forms/ModalDriver.h"

namespace {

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
    log += "load ";
    if (failLoad) throw rt::Error(2009, "LoggingForm", "cannot load");
  }
  void formActivate() override {
    if (!log.ends_with("activate ")) log += "activate ";
  }
  void formKeyPress(int& keyAscii) override {
    log += "key" + std::to_string(keyAscii) + "(" + edit->text().toStdString() + ") ";
    if (keyAscii == swallow) keyAscii = 0;
  }
  void formQueryUnload(bool& cancel, forms::UnloadMode mode) override {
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
  EXPECT_NE(form.log.find("key97() key98(a) key120(ab) "), std::string::npos) << form.log;
  form.unload();
}

TEST(Form, NoModelessWindowWhileAModalOneIsShown) {
  LoggingForm modal;
  LoggingForm modeless;
  forms::ModalDriver driver;
  int error = 0;
  driver.when("LoggingForm", [&](QWidget&) {
    error = testing_support::errorOf([&] { modeless.showModeless(); });
    modal.unload();
  });
  modal.showModal();
  EXPECT_EQ(error, rt::err::ModelessFromModal);
  EXPECT_FALSE(modeless.isLoaded());
}

TEST(ModalDriver, AnUnexpectedModalWindowIsClosedAndRecorded) {
  forms::ModalDriver driver;
  QDialog dialog;
  dialog.setObjectName("Surprise");
  QTimer::singleShot(2000, &dialog, [&] { dialog.reject(); });  // safety net should the driver fail
  forms::execModal(dialog);
  EXPECT_EQ(driver.unexpected(), std::vector<std::string>{"Surprise"});
}

TEST(ModalDriver, AHandlerFailureThatEscapesIsShownAsARuntimeError) {
  forms::ScriptedMessageBox responder;
  forms::ScopedMessageBoxService scope(responder);
  LoggingForm form;
  form.showModeless();
  class Throwing : public LoggingForm {
   protected:
    void formUnload() override { throw rt::Error(91, "x"); }
  } throwing;
  throwing.showModeless();
  EXPECT_TRUE(throwing.unload());
  ASSERT_EQ(responder.shown().size(), 1u);
  EXPECT_EQ(responder.shown()[0].text, "Laufzeitfehler '91':\r\rObject variable or With block variable not set");
  EXPECT_EQ(responder.shown()[0].style, 16);
  form.unload();
}

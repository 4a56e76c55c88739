#include <gtest/gtest.h>

#include <QStyle>

#include "EditorFixture.h"
#include "Screenshot.h"
#include "forms/Twips.h"
#include "frmLogin.h"

using editor_test::press;
using editor_test::typeLogin;
using testing_support::near;
using testing_support::probe;
using testing_support::screenshot;

namespace {

using LoginDialog = editor_test::EditorTest;

// Whether some pixel of the field's middle line has about that colour.
bool anyIn(const QImage& shot, QWidget& window, QWidget& field, const QColor& colour) {
  const QPoint origin = field.mapTo(&window, QPoint(0, field.height() / 2));
  for (int x = 2; x < field.width() - 2; ++x)
    if (near(probe(shot, origin.x() + x, origin.y()), colour, 40)) return true;
  return false;
}

}  // namespace

TEST_F(LoginDialog, LaysOutItsFieldsInTabOrderAndHidesThePassword) {
  std::optional<tactics::DatabaseKind> db;
  driver.when("frmLogin", [&](QWidget& w) {
    auto& dialog = static_cast<frmLogin&>(w);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Fulvanto");
    EXPECT_EQ(dialog.parentWidget(), nullptr) << "a top-level window of its own";
    EXPECT_EQ(dialog.windowType(), Qt::Dialog);
    EXPECT_EQ(forms::geometry(*dialog.txtPassword).top, 480);
    EXPECT_EQ(dialog.Label1->text(), "Benutzer:");
    EXPECT_EQ(dialog.btnCancel->text(), "Ab&brechen");
    EXPECT_EQ(dialog.btnLogin->text(), "&Anmelden");
    EXPECT_EQ(dialog.txtPassword->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, dialog.txtPassword),
              '*');
    QTest::keyClicks(dialog.txtUserID, "demo");
    QTest::keyClick(dialog.txtUserID, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtPassword);
    QTest::keyClicks(dialog.txtPassword, "geheim");
    const QImage shot = screenshot(dialog, "login-dialog");
    EXPECT_EQ(dialog.txtPassword->displayText(), "******");
    // The user name left behind stays selected; the stars are drawn in the text colour.
    EXPECT_TRUE(anyIn(shot, dialog, *dialog.txtUserID, dialog.palette().color(QPalette::Inactive, QPalette::Highlight)));
    EXPECT_TRUE(anyIn(shot, dialog, *dialog.txtPassword, dialog.palette().color(QPalette::Text)));
    QTest::keyClick(dialog.txtPassword, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.btnCancel);
    EXPECT_EQ(dialog.txtPassword->selectedText(), "geheim") << "leaving a field selects its text";
    QTest::keyClick(dialog.btnCancel, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.btnLogin);
    QTest::keyClick(dialog.btnLogin, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtUserID) << "later visits to the user field stay there";
    dialog.close();
  });
  EXPECT_EQ(frmLogin::Login(db, ""), "");
  EXPECT_EQ(driver.pending(), 0u);
}

TEST_F(LoginDialog, EnterInEitherFieldLogsInAndASecondLoginStartsWithAnEmptyPassword) {
  std::optional<tactics::DatabaseKind> db;
  std::string password;
  driver.when("frmLogin", [&](QWidget& w) {
    typeLogin(w, "demo", "demo");
    QTest::keyClick(static_cast<frmLogin&>(w).txtUserID, Qt::Key_Return);
  });
  EXPECT_EQ(frmLogin::Login(db, "", &password), "demo");
  EXPECT_EQ(password, "demo");
  ASSERT_TRUE(db);
  const zol::clsZolConnection first = std::get<zol::clsZolConnection>(*db);
  EXPECT_TRUE(first.HasValidConnection());
  driver.when("frmLogin", [&](QWidget& w) {
    auto& dialog = static_cast<frmLogin&>(w);
    EXPECT_EQ(dialog.txtUserID->text(), "müller");
    EXPECT_EQ(dialog.txtPassword->text(), "");
    dialog.txtPassword->insert("grün");
    QTest::keyClick(dialog.txtPassword, Qt::Key_Enter);
  });
  EXPECT_EQ(frmLogin::Login(db, "müller", &password), "müller");
  EXPECT_EQ(std::get<zol::clsZolConnection>(*db).get(), first.get()) << "the connection given is logged in anew";
  EXPECT_EQ(LoggedInUserName(), "müller");
  EXPECT_EQ(setting("LastUserName"), "müller");
}

TEST_F(LoginDialog, RefusesADatabaseOfAnotherKindWithoutShowing) {
  std::optional<tactics::DatabaseKind> db = tactics::DatabaseKind(tactics::OtherDatabase{});
  EXPECT_EQ(frmLogin::Login(db, "demo"), "");
  EXPECT_TRUE(driver.unexpected().empty());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0],
            (forms::MessageRequest{
                "Es ist ein Fehler aufgetreten.\r\rTechnische Informationen:\r2009: Database type not (yet) supported!",
                16, "Fehler"}));
}

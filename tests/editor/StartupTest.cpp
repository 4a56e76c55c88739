#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>
#include <functional>
#include <dlfcn.h>

#include "EditorFixture.h"
#include "ErrorOf.h"
#include "ZolFunctions.h"
#include "ScopedEnv.h"
#include "forms/Label.h"
#include "forms/ListBox.h"

using editor_test::press;
using editor_test::typeLogin;

namespace {

constexpr const char* kRefused =
    "Die Anmeldedaten sind ungültig.\nBitte melden Sie sich mit den selben Daten an, mit denen Sie sich auch auf der "
    "Fulvanto-Website anmelden.";

class Startup : public editor_test::EditorTest {
 protected:
  // Runs the start-up with the steps for the login dialog, one per time it shows.
  void run(std::vector<forms::ModalDriver::Step> steps) {
    for (auto& step : steps) driver.when("frmLogin", std::move(step));
    Main();
    EXPECT_EQ(driver.pending(), 0u) << "the login dialog did not show as often as expected";
    EXPECT_TRUE(driver.unexpected().empty());
  }
  // The heading of the setup list the start-up left open, or "<no list>".
  std::string openHeading() {
    frmSetupMaint* list = openList();
    return list ? list->lblTeamName->caption() : "<no list>";
  }
};

// One login and what it leaves: the boxes shown, the list's heading, the name stored.
struct LoginRow {
  const char* name;
  std::string user;
  std::string password;
  std::vector<forms::MessageRequest> boxes;
  std::string heading;
};

}  // namespace

TEST_F(Startup, EachLoginEndsInTheListOfTheUsersTeamOrInAnExplainedStop) {
  const LoginRow rows[] = {
      {"demo", "demo", "demo", {}, "verfügbare Taktiken: für FC Beispiel:"},
      {"a quote and a backslash", "O'Brien\\", "a&b=c%d e", {}, "verfügbare Taktiken: für Dublin Backslash United:"},
      {"umlauts", "müller", "grün", {}, "verfügbare Taktiken: für SV Grün-Weiß Übersee:"},
      {"no team", "arbeitslos", "demo", {{NoTeamText(), 64, "Sie sind arbeitslos! ;-)"}}, "<no list>"},
  };
  for (const LoginRow& row : rows) {
    SCOPED_TRACE(row.name);
    boxes.clear();
    AppZolDB() = {};
    run({[&](QWidget& w) {
      typeLogin(w, row.user, row.password);
      press(w, "btnLogin");
    }});
    EXPECT_EQ(boxes.shown(), row.boxes);
    EXPECT_EQ(openHeading(), row.heading);
    EXPECT_EQ(setting("LastUserName"), row.user);
    EXPECT_EQ(LoggedInUserName(), row.user);
    EXPECT_TRUE(AppZolDB().HasValidConnection());
    if (frmSetupMaint* list = openList()) {
      list->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(list));
      QTest::keyClick(list->lstSetup, Qt::Key_Escape);
      EXPECT_EQ(openList(), nullptr);
    }
    EXPECT_EQ(shownWindows(), std::vector<std::string>{});
  }
}

TEST_F(Startup, WithoutSettingsTheDialogStartsEmptyAndNamesTheBuiltInServer) {
  reg::Key::removeTree(reg::Hive::CurrentUser, SettingsKey);
  run({[&](QWidget& w) {
    auto& dialog = static_cast<frmLogin&>(w);
    EXPECT_EQ(dialog.txtUserID->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtUserID);
    EXPECT_EQ(dialog.btnLogin->toolTip().toStdString(), "Verbindung nach: Fulvanto@127.0.0.1:8080/zol/");
    press(w, "btnCancel");
  }});
  EXPECT_EQ(shownWindows(), std::vector<std::string>{});
  EXPECT_EQ(setting("LastUserName"), "");
}

TEST_F(Startup, AStoredNameIsSelectedAndTheCursorWaitsInThePasswordField) {
  setting("LastUserName", "demo");
  setting("DBName", "Liga");
  run({[&](QWidget& w) {
    auto& dialog = static_cast<frmLogin&>(w);
    EXPECT_EQ(dialog.txtUserID->text(), "demo");
    EXPECT_EQ(dialog.txtUserID->selectedText(), "demo");
    EXPECT_EQ(QApplication::focusWidget(), dialog.txtPassword);
    EXPECT_EQ(dialog.btnLogin->toolTip().toStdString(), "Verbindung nach: Liga@" + url());
    QTest::keyClicks(dialog.txtPassword, "demo");
    QTest::keyClick(dialog.txtPassword, Qt::Key_Return);
  }});
  EXPECT_EQ(openHeading(), "verfügbare Taktiken: für FC Beispiel:");
}

TEST_F(Startup, AWrongPasswordIsRefusedWithTheFieldsAsTypedThenTheRightOneLogsIn) {
  run({[&](QWidget& w) {
    auto& dialog = static_cast<frmLogin&>(w);
    typeLogin(w, "demo", "falsch");
    press(w, "btnLogin");
    ASSERT_EQ(boxes.shown(), (std::vector<forms::MessageRequest>{{kRefused, 48, "Anmeldung fehlgeschlagen"}}));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txtUserID->text(), "demo");
    EXPECT_EQ(dialog.txtPassword->text(), "falsch");
    EXPECT_EQ(setting("LastUserName"), "");
    typeLogin(w, "demo", "demo");
    press(w, "btnLogin");
  }});
  EXPECT_EQ(setting("LastUserName"), "demo");
  EXPECT_EQ(openHeading(), "verfügbare Taktiken: für FC Beispiel:");
}

TEST_F(Startup, EmptyLoginDataAreRefusedLikeWrongOnes) {
  run({[&](QWidget& w) {
    press(w, "btnLogin");
    EXPECT_EQ(boxes.shown(), (std::vector<forms::MessageRequest>{{kRefused, 48, "Anmeldung fehlgeschlagen"}}));
    press(w, "btnCancel");
  }});
  EXPECT_EQ(shownWindows(), std::vector<std::string>{});
}

namespace {

struct FaultRow {
  const char* name;
  std::function<void(Startup&)> arrange;
  // The component's own box first, when it shows one; then the start of the error box's technical line.
  bool componentBox;
  std::string technical;
};

}  // namespace

TEST_F(Startup, EachServerFaultShowsItsErrorAndTheDialogStays) {
  const testing_support::ScopedEnv shortWait("FV_ZOL_TIMEOUT_MS", "300");
  auto fault = [](zolserver::Fault::Kind kind) {
    return [kind](Startup& t) {
      zolserver::Fault f;
      f.kind = kind;
      t.server().setFault(f);
    };
  };
  auto address = [](std::string path) { return [path](Startup& t) { t.setting("ZolConnectionPath", path); }; };
  const FaultRow rows[] = {
      {"scripts not found", fault(zolserver::Fault::Kind::NotFound), false,
       "-2147219413: The required files are not located on the specified location."},
      {"server error", fault(zolserver::Fault::Kind::FatalError), false, "-2147219412: HTTP Error occurred: "},
      {"garbage", fault(zolserver::Fault::Kind::Garbage), false,
       "-2147219414: Server response is not a valid http response."},
      {"silence", fault(zolserver::Fault::Kind::Silence), false, "-2147219411: Connection timeout. Please try again."},
      {"closed without answer", fault(zolserver::Fault::Kind::CloseWithoutAnswer), false,
       "-2147219497: Could not parse Tag"},
      {"refused port", address("127.0.0.1:1/zol"), true, ""},
      {"unknown host", address("no-such-host.invalid/zol"), true, ""},
  };
  for (const FaultRow& row : rows) {
    SCOPED_TRACE(row.name);
    boxes.clear();
    server().setFault({});
    setting("ZolConnectionPath", url());
    row.arrange(*this);
    run({[&](QWidget& w) {
      typeLogin(w, "demo", "demo");
      press(w, "btnLogin");
      EXPECT_TRUE(w.isVisible());
      press(w, "btnCancel");
    }});
    ASSERT_EQ(boxes.shown().size(), row.componentBox ? 2u : 1u);
    const forms::MessageRequest& error = boxes.shown().back();
    EXPECT_EQ(error.style, 16);
    EXPECT_EQ(error.title, "Fehler");
    const std::string lead = "Es ist ein Fehler aufgetreten.\r\rTechnische Informationen:\r";
    EXPECT_TRUE(error.text.starts_with(lead + row.technical)) << error.text;
    if (row.componentBox) {
      EXPECT_EQ(boxes.shown()[0].style, 16);
      EXPECT_EQ(boxes.shown()[0].title, "Fehler");
      EXPECT_NE(boxes.shown()[0].text.find("\nSCode: "), std::string::npos) << boxes.shown()[0].text;
      // The socket's number and description, signed, as the error box shows them too.
      const std::string first = boxes.shown()[0].text.substr(0, boxes.shown()[0].text.find('\n'));
      EXPECT_TRUE(error.text.starts_with(lead + first)) << error.text;
    }
    EXPECT_EQ(shownWindows(), std::vector<std::string>{});
    EXPECT_EQ(setting("LastUserName"), "");
  }
}

TEST_F(Startup, WithoutTheComponentTheStartUpSaysSoAndShowsNoDialog) {
  void* library = ::dlopen(ZOLRECORDSET_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr);
  const auto call = [library](const char* name) {
    return reinterpret_cast<com::DllRegisterServerFn>(::dlsym(library, name))();
  };
  ASSERT_EQ(call("DllUnregisterServer"), com::S_OK);
  Main();
  EXPECT_EQ(call("DllRegisterServer"), com::S_OK);
  ::dlclose(library);
  EXPECT_TRUE(driver.unexpected().empty());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.ends_with("\r429: ActiveX component can't create object")) << boxes.shown()[0].text;
  EXPECT_EQ(shownWindows(), std::vector<std::string>{});
}

namespace {

// The three ways of cancelling the dialog.
struct CancelRow {
  const char* name;
  std::function<void(QWidget&)> cancel;
};
const CancelRow kCancels[] = {
    {"Ab&brechen", [](QWidget& w) { press(w, "btnCancel"); }},
    {"Esc", [](QWidget&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
    {"close box", [](QWidget& w) { w.close(); }},
};

}  // namespace

TEST_F(Startup, CancellingEndsTheProgramWithNothingWritten) {
  for (const CancelRow& row : kCancels) {
    SCOPED_TRACE(row.name);
    run({[&](QWidget& w) {
      typeLogin(w, "demo", "demo");
      row.cancel(w);
    }});
    EXPECT_EQ(shownWindows(), std::vector<std::string>{});
    EXPECT_EQ(setting("LastUserName"), "");
    EXPECT_FALSE(AppZolDB());
    EXPECT_TRUE(boxes.shown().empty());
  }
}

TEST_F(Startup, CancellingWhileTheLoginWaitsEndsTheDialogOnceTheCallReturnsAndNoLateAnswerLogsIn) {
  for (const CancelRow& row : kCancels) {
    SCOPED_TRACE(row.name);
    zolserver::Fault held;
    held.kind = zolserver::Fault::Kind::Delay;
    held.pause = zolserver::Fault::Held;
    server().setFault(held);
    server().clearReceivedRequests();
    run({[&](QWidget& w) {
      typeLogin(w, "demo", "demo");
      // Once the server holds the login's request, however long it took to arrive.
      QTimer whileHeld;
      whileHeld.callOnTimeout(&w, [&] {
        if (requests() == 0) return;
        whileHeld.stop();
        press(w, "btnLogin");  // a second click while the first waits does nothing
        row.cancel(w);
        EXPECT_TRUE(w.isVisible()) << "the dialog waits for the pending call";
        server().release();
      });
      whileHeld.start(10);
      press(w, "btnLogin");
    }});
    EXPECT_EQ(requests(), 1u);
    EXPECT_EQ(shownWindows(), std::vector<std::string>{});
    EXPECT_EQ(setting("LastUserName"), "");
    EXPECT_EQ(LoggedInUserName(), "");
    EXPECT_FALSE(AppZolDB());
    EXPECT_TRUE(boxes.shown().empty());
  }
}

TEST_F(Startup, TheProgramLivesWhileTheListIsOpenAndEndsWhenItCloses) {
  run({[&](QWidget& w) {
    typeLogin(w, "demo", "demo");
    press(w, "btnLogin");
  }});
  QPointer<frmSetupMaint> list = openList();
  ASSERT_TRUE(list);
  bool closedByTheList = false;
  QTimer::singleShot(0, list, [&] {
    closedByTheList = true;
    press(*list, "btnExit");
  });
  QTimer watchdog;
  watchdog.setSingleShot(true);
  QObject::connect(&watchdog, &QTimer::timeout, qApp, &QCoreApplication::quit);
  watchdog.start(10000);
  QApplication::exec();
  EXPECT_TRUE(closedByTheList);
  EXPECT_TRUE(watchdog.isActive()) << "the program's loop ended with the list, not by the watchdog";
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(list) << "the list is gone with its window";
}

TEST_F(Startup, UserTeamIDLooksTheNameUpLiterally) {
  using namespace std::string_literals;
  struct Row {
    const char* name;
    std::string user;
    std::int32_t teamID;
    std::string teamName;
  };
  const Row rows[] = {
      {"demo", "demo", 7, "FC Beispiel"},
      {"quote and backslash", "O'Brien\\", 9, "Dublin Backslash United"},
      {"umlaut", "müller", 8, "SV Grün-Weiß Übersee"},
      {"no team", "arbeitslos", -1, ""},
      {"a quote that would end the literal", "x' OR UserID='demo", -1, ""},
      {"a backslash that would escape the closing quote", "demo\\", -1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string teamName = "vorher";
    EXPECT_EQ(UserTeamID(db, row.user, teamName), row.teamID);
    EXPECT_EQ(teamName, row.teamName);
  }
  // The stand-in server refuses the escaped NUL rather than cutting the name at it.
  std::string untouched = "vorher";
  const rt::Error nul = testing_support::errorFrom([&] { UserTeamID(db, "demo\0x"s, untouched); });
  EXPECT_EQ(nul.description(), "NUL characters are not supported in SQL text.");
  EXPECT_EQ(untouched, "vorher");
  failNextRequest();
  std::string teamName;
  const rt::Error e = testing_support::errorFrom([&] { UserTeamID(db, "demo", teamName); });
  EXPECT_EQ(e.number(), static_cast<std::int32_t>(0x800407D8u)) << "a failure passes unchanged";
  EXPECT_EQ(e.description(), "Lost connection to MySQL server during query");
}

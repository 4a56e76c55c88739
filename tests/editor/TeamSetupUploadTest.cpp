#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <QTest>
#include <chrono>

#include "TeamSetupFixture.h"
#include "frmLogin.h"

using namespace std::chrono_literals;
using editor_test::TeamSetupFixture;

namespace {

class TeamSetupUpload : public TeamSetupFixture {
 protected:
  // The stored name and description of team 7's setup.
  std::string storedName(int setupNo) {
    return value("SELECT Name FROM TeamSetup WHERE TeamID=7 AND SetupNo=" + std::to_string(setupNo), "Name");
  }
  std::string storedDescription(int setupNo) {
    return value("SELECT Description FROM TeamSetup WHERE TeamID=7 AND SetupNo=" + std::to_string(setupNo),
                 "Description");
  }
  // Types a text into a box of the window and leaves it with Tab, as a user does.
  static void type(forms::TextBox& box, const std::string& text) {
    box.setFocus();
    box.text(text);
    QTest::keyClick(&box.editor(), Qt::Key_Tab);
  }
  // The upload's clock: each reading 250 ms after the last.
  void quarterSecondUploads() {
    window.uploadClock = [t = std::chrono::steady_clock::time_point()]() mutable { return t += 250ms; };
  }
  void germanLocale() {
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    restoreLocale_ = before;
  }
  void TearDown() override {
    if (restoreLocale_) QLocale::setDefault(*restoreLocale_);
    TeamSetupFixture::TearDown();
  }

  // The boxes of a saving upload of a quarter second, with the user's decimal separator.
  static std::string savedBoxes() {
    return "Upload dauerte 0" + QLocale().decimalPoint().toStdString() + "25 Sekunden. [0, FVTeamSetup]\n" +
           "Die Taktik wurde auf dem Server gespeichert. [64, FVTeamSetup]\n";
  }

 private:
  std::optional<QLocale> restoreLocale_;
};

}  // namespace

TEST_F(TeamSetupUpload, SpeichernAfterAChangeUploadsTimesItAndHandsTheSetupBack) {
  germanLocale();
  quarterSecondUploads();
  auto setup = demoSetup(1);
  const std::string name = "Grün \"4-4-2\" O'Brien\\ 5 €";
  const std::string description = "Zeile 1\nZeile 2 mit Umlauten: äöü ß";
  int hourglass = 0;
  rt::ScopedConnection during = db.Events().Progress.connect([&] { hourglass = window.mousePointer(); });
  const auto result = editRemote(setup, [&](TeamSetup& w) {
    type(*w.txtSetupDescription, description);
    w.txtSetupName->setFocus();
    w.txtSetupName->text(name);
    QTest::keyClick(&w.txtSetupName->editor(), Qt::Key_Return);  // no focus change: the text is taken all the same
  });
  EXPECT_EQ(takeBoxes(), savedBoxes());
  EXPECT_EQ(result, setup);
  EXPECT_FALSE(setup->Changed());
  EXPECT_EQ(storedName(1), name);
  EXPECT_EQ(storedDescription(1), description);
  EXPECT_EQ(hourglass, 11);
  EXPECT_EQ(window.mousePointer(), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  auto again = demoSetup(1);
  EXPECT_EQ(again->TacticalSetup()->Name(), name) << "reloaded unchanged";
  EXPECT_EQ(again->TacticalSetup()->Description(), description);
}

TEST_F(TeamSetupUpload, AnEmptyNameOrDescriptionIsRefusedBeforeAnyRequest) {
  auto setup = demoSetup(1);
  editRemote(setup, [&](TeamSetup& w) {
    type(*w.txtSetupName, "");
    server().clearReceivedRequests();
    QTest::mouseClick(w.ComOK, Qt::LeftButton);
    EXPECT_EQ(takeBoxes(), "Bitte geben Sie noch eine Bezeichnung für diese Taktik ein! [64, FVTeamSetup]\n");
    EXPECT_TRUE(w.isVisible());
    QTest::qWait(10);
    EXPECT_TRUE(w.txtSetupName->editor().hasFocus());
    w.txtSetupName->text("Neu");
    type(*w.txtSetupDescription, "");
    QTest::mouseClick(w.ComOK, Qt::LeftButton);
    EXPECT_EQ(takeBoxes(),
              "Bitte geben Sie noch eine aussagekräftige Beschreibung für diese Taktik ein! [64, FVTeamSetup]\n");
    QTest::qWait(10);
    EXPECT_TRUE(w.txtSetupDescription->editor().hasFocus());
    EXPECT_EQ(requests(), 0u);
    EXPECT_TRUE(w.FormSquadSetup->Changed());
    w.ComCancel->click();
  });
  EXPECT_EQ(storedName(1), "4-4-2 Grundordnung");
}

TEST_F(TeamSetupUpload, CharactersTheServerCannotStoreAreRefusedBeforeAnyRequest) {
  struct Row {
    const char* name;
    std::string setupName;
    std::string description;
    bool inName;  // the box the focus goes to
    std::string notice;
  };
  const Row rows[] = {
      {"an emoji in the name", "Konter \U0001F600", "Schnell nach vorn", true,
       "Der Server kann diese Zeichen nicht speichern: \U0001F600"},
      {"Chinese in the description", "4-4-2 Grundordnung", "中场 进攻, 中场", false,
       "Der Server kann diese Zeichen nicht speichern: 中 场 进 攻"},
      {"both: the name first", "Ω-Taktik", "Λ", true, "Der Server kann diese Zeichen nicht speichern: Ω"},
  };
  germanLocale();
  quarterSecondUploads();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    editRemote(demoSetup(1), [&](TeamSetup& w) {
      type(*w.txtSetupName, row.setupName);
      type(*w.txtSetupDescription, row.description);
      server().clearReceivedRequests();
      QTest::mouseClick(w.ComOK, Qt::LeftButton);
      EXPECT_EQ(takeBoxes(), row.notice + " [64, FVTeamSetup]\n");
      EXPECT_EQ(requests(), 0u);
      EXPECT_TRUE(w.isVisible());
      EXPECT_EQ(w.txtSetupName->text(), row.setupName) << "the text stays in the box";
      EXPECT_EQ(w.txtSetupDescription->text(), row.description);
      QTest::qWait(10);
      EXPECT_TRUE((row.inName ? w.txtSetupName : w.txtSetupDescription)->editor().hasFocus());
      // With the characters replaced the setup is stored.
      type(*w.txtSetupName, std::string("Ersetzt € ") + row.name);
      type(*w.txtSetupDescription, "Mittelfeld – Angriff");
      QTest::mouseClick(w.ComOK, Qt::LeftButton);
    });
    EXPECT_EQ(takeBoxes(), savedBoxes());
    EXPECT_EQ(storedName(1), std::string("Ersetzt € ") + row.name);
    EXPECT_EQ(storedDescription(1), "Mittelfeld – Angriff");
  }
}

TEST_F(TeamSetupUpload, AServerFailureKeepsTheWindowOpenAndTheCloseBoxTriesAgain) {
  germanLocale();
  quarterSecondUploads();
  auto setup = demoSetup(1);
  const auto result = editRemote(setup, [&](TeamSetup& w) {
    type(*w.txtSetupName, "Nach dem Fehler");
    zolserver::Fault f;
    f.kind = zolserver::Fault::Kind::FatalError;
    f.requests = 1;
    server().setFault(f);
    QTest::mouseClick(w.ComOK, Qt::LeftButton);
    const auto& shown = boxes.shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].style, 48);
    EXPECT_EQ(shown[0].title, "Übertragungsfehler");
    EXPECT_TRUE(shown[0].text.starts_with(
        "Der folgende Fehler ist bei der Internet-Übertragung aufgetreten:\nHTTP Error occurred: HTTP/1.1 500"))
        << shown[0].text;
    EXPECT_EQ(shown[1].style, 16);
    EXPECT_EQ(shown[1].title, "Fehler");
    EXPECT_TRUE(shown[1].text.starts_with("Es ist ein Fehler aufgetreten.\r\rTechnische Informationen:\r-2147219412: "))
        << shown[1].text;
    EXPECT_TRUE(w.sbrStatus->text().starts_with("Fehler: HTTP Error occurred: HTTP/1.1 500")) << w.sbrStatus->text();
    boxes.clear();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.FormSquadSetup->Changed());
    EXPECT_EQ(w.mousePointer(), 0);
    EXPECT_TRUE(w.client().isEnabled());
    w.close();  // FormResultOK is still set: the close box uploads again
  });
  EXPECT_EQ(takeBoxes(), savedBoxes());
  EXPECT_EQ(result, setup);
  EXPECT_EQ(storedName(1), "Nach dem Fehler");
}

TEST_F(TeamSetupUpload, TheStatusBarShowsADotPerChunkOfTheAnswer) {
  const std::string transfer = "Internet-Übertragung läuft. Dies kann einige Sekunden dauern.";
  auto setup = demoSetup(1);
  int chunks = 0;  // of the answers since the transfer text was set
  std::string last;
  // Connected before the window's own handlers: each runs just before the window adds its dot.
  rt::ScopedConnection progress = db.Events().Progress.connect([&] {
    if (window.sbrStatus->text().starts_with(transfer)) ++chunks;
  });
  rt::ScopedConnection stop = db.Events().StopDataTransfer.connect(
      [&](bool, std::int32_t, const std::string&) { last = window.sbrStatus->text(); });
  editRemote(setup, [&](TeamSetup& w) {
    type(*w.txtSetupName, "In Stücken");
    zolserver::Fault f;
    f.kind = zolserver::Fault::Kind::SplitAnswer;
    f.splitAt = {30, 60};
    f.pause = 10ms;
    server().setFault(f);
    QTest::mouseClick(w.ComOK, Qt::LeftButton);
  });
  EXPECT_GE(chunks, 3) << "the answers came in pieces";
  EXPECT_EQ(last, transfer + std::string(static_cast<std::size_t>(chunks), '.'));
  EXPECT_EQ(window.sbrStatus->text(), "Bereit.");
}

TEST_F(TeamSetupUpload, LocalModeWithAConnectionAsksInEnglish) {
  struct Row {
    const char* name;
    int answer;
    bool closes;
    bool stored;
  };
  const Row rows[] = {{"Cancel", forms::answer::Cancel, false, false},
                      {"No", forms::answer::No, true, false},
                      {"Yes", forms::answer::Yes, true, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    boxes.clear();
    auto setup = localSetup();
    bool stillOpen = false;
    boxes.queueAnswer(row.answer);
    if (row.stored) quarterSecondUploads();
    const auto result = editLocal(setup, db, [&](TeamSetup& w) {
      type(*w.txtSetupName, std::string("Lokal ") + row.name);
      type(*w.txtSetupDescription, "Beschreibung");
      QTest::mouseClick(w.ComOK, Qt::LeftButton);
      stillOpen = w.isVisible();
      if (stillOpen) w.ComCancel->click();
    });
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().front(),
              (forms::MessageRequest{"There are unsaved changes. Do you want to save before leaving?", 35,
                                     "FVTeamSetup"}));
    EXPECT_EQ(stillOpen, !row.closes);
    EXPECT_EQ(value("SELECT COUNT(*) AS n FROM TeamSetup WHERE Name='Lokal Yes'", "n"), row.stored ? "1" : "0");
    if (row.closes) {
      EXPECT_EQ(result->TacticalSetup()->Name(), std::string("Lokal ") + row.name);
    }
  }
}

TEST_F(TeamSetupUpload, CreatingANewSetupWithoutAConnectionLogsInFirst) {
  std::shared_ptr<ClassSquadSetup> none;
  int hourglass = -1;
  driver.when("frmLogin", [&](QWidget& dialog) {
    editor_test::typeLogin(dialog, "demo", "demo");
    editor_test::press(dialog, "btnLogin");
  });
  const auto result = editLocal(none, {}, [&](TeamSetup& w) {
    EXPECT_EQ(w.txtSetupName->text(), "Neue Aufstellung");
    EXPECT_EQ(w.FormTeamID, 7);
    EXPECT_EQ(w.windowTitle(), "Mannschaftstaktik für FC Beispiel");
    EXPECT_EQ(w.sbrStatus->text(), "Bereit.");
    EXPECT_EQ(w.LabelSubstPlayer->count(), 16) << "all of the team's players on the bench";
    EXPECT_TRUE(w.FormZolDB.HasValidConnection());
    EXPECT_TRUE(w.MenuInternet->visible()) << "local mode with a connection";
    hourglass = w.mousePointer();
    w.ComCancel->click();
  });
  EXPECT_EQ(hourglass, 0);
  EXPECT_EQ(result, nullptr) << "cancelled: nothing handed back";
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TeamSetupUpload, TheWindowRefusesToCloseWhileItWaitsForTheServer) {
  auto setup = demoSetup(1);
  quarterSecondUploads();
  std::vector<bool> closed;
  int hourglass = 0;
  bool disabled = false;
  rt::ScopedConnection during = db.Events().Progress.connect([&] {
    if (!closed.empty()) return;
    hourglass = window.mousePointer();
    disabled = !window.client().isEnabled() && !window.menuWidget()->isEnabled();
    closed.push_back(window.close());
    closed.push_back(window.unload());
  });
  editRemote(setup, [&](TeamSetup& w) {
    type(*w.txtSetupName, "Warten");
    QTest::mouseClick(w.ComOK, Qt::LeftButton);
  });
  EXPECT_EQ(closed, (std::vector<bool>{false, false}));
  EXPECT_EQ(hourglass, 11);
  EXPECT_TRUE(disabled);
  EXPECT_EQ(storedName(1), "Warten");
}

TEST_F(TeamSetupUpload, ASetupUploadedMeanwhileIsHandedBackWhenTheWindowClosesWithoutOk) {
  quarterSecondUploads();
  auto setup = demoSetup(1);
  const auto before = setup;
  auto result = editLocal(std::move(setup), db, [&](TeamSetup& w) {
    type(*w.txtSetupName, "Hochgeladen");
    w.MenuInternetMenu->popup({0, 0});  // the menu opens: upload is offered with a setup
    w.MenuInternetMenu->hide();
    EXPECT_TRUE(w.MenuInternetUpload->enabled());
    w.MenuInternetUpload->trigger();
    type(*w.txtSetupName, "Danach geändert");
    w.ComCancel->click();
  });
  EXPECT_EQ(result, before);
  EXPECT_EQ(result->TacticalSetup()->Name(), "Hochgeladen") << "the uploaded state";
  EXPECT_EQ(storedName(1), "Hochgeladen");
}

TEST_F(TeamSetupUpload, ARefusedOrDroppedUploadKeepsTheChangesAndTheNextTryCompletes) {
  struct Row {
    const char* name;
    zolserver::Fault::Kind kind;
    const char* status;
  };
  const Row rows[] = {
      {"refused", zolserver::Fault::Kind::ErrorAnswer, "Fehler: Lost connection"},
      {"dropped", zolserver::Fault::Kind::CloseWithoutAnswer, "Fehler: "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    quarterSecondUploads();
    auto setup = demoSetup(1);
    const std::string name = std::string("Nach ") + row.name;
    editRemote(setup, [&](TeamSetup& w) {
      type(*w.txtSetupName, name);
      zolserver::Fault f;
      f.kind = row.kind;
      f.text = "Lost connection to MySQL server during query";
      f.requests = 1;
      server().setFault(f);
      QTest::mouseClick(w.ComOK, Qt::LeftButton);
      ASSERT_FALSE(boxes.shown().empty());
      EXPECT_EQ(boxes.shown().back().title, "Fehler");
      EXPECT_TRUE(w.sbrStatus->text().starts_with(row.status)) << w.sbrStatus->text();
      EXPECT_TRUE(w.isVisible());
      EXPECT_TRUE(w.FormSquadSetup->Changed());
      EXPECT_EQ(w.mousePointer(), 0);
      EXPECT_TRUE(w.client().isEnabled());
      boxes.clear();
      QTest::mouseClick(w.ComOK, Qt::LeftButton);
    });
    EXPECT_EQ(takeBoxes(), savedBoxes());
    EXPECT_EQ(storedName(1), name);
  }
}

TEST_F(TeamSetupUpload, AFailedLoginCheckBeforeANewSetupLeavesTheWindowEmptyWithTheDefaultPointer) {
  std::shared_ptr<ClassSquadSetup> none;
  int hourglass = 0;
  QTimer sampler;
  QObject::connect(&sampler, &QTimer::timeout, [&] { hourglass = std::max(hourglass, window.mousePointer()); });
  driver.when("frmLogin", [&](QWidget& dialog) {
    editor_test::typeLogin(dialog, "demo", "demo");
    zolserver::Fault f;
    f.kind = zolserver::Fault::Kind::ErrorAnswer;
    f.text = "Session expired";
    f.script = "ExecuteQuery.php";
    f.requests = 1;
    f.pause = 30ms;
    server().setFault(f);
    sampler.start(1);
    editor_test::press(dialog, "btnLogin");
  });
  editLocal(none, {}, [&](TeamSetup& w) {
    sampler.stop();
    EXPECT_EQ(w.txtSetupName->text(), "");
    EXPECT_EQ(w.sbrStatus->text(), "Fehler: Session expired");
    EXPECT_EQ(w.mousePointer(), 0);
    w.ComCancel->click();
  });
  EXPECT_EQ(hourglass, 11) << "the hourglass while the check waited";
  EXPECT_EQ(takeBoxes(),
            "Es ist ein Fehler aufgetreten.\r\rTechnische Informationen:\r-2147219496: Session expired [16, Fehler]\n");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(TeamSetupUpload, TheWindowHearsTheConnectionOnlyWhileItIsOpen) {
  editRemote(demoSetup(1), [&](TeamSetup& w) { w.ComCancel->click(); });
  const std::string before = window.sbrStatus->text();
  failNextRequest();
  EXPECT_ANY_THROW(db.ExecuteQuery("SELECT * FROM Team"));
  EXPECT_EQ(window.sbrStatus->text(), before);
  EXPECT_EQ(takeBoxes(), "") << "no transfer box from a closed window";
}

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>

#include "FormationTestSupport.h"
#include "TeamSetupFixture.h"
#include "forms/CommandButton.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "frmSetupSelect.h"

using editor_test::TeamSetupFixture;

namespace {

constexpr const char* kDiscard =
    "Es gibt ungespeicherte Änderungen an der momentan bearbeiteten Taktik.\nWollen Sie diese Änderungen verwerfen? "
    "[36, Änderungen verwerfen?]\n";

// The window and its chooser as they were while the chooser was up.
struct Seen {
  std::string heading;
  int entries = -1;
  bool chooserEnabled = false;
  bool windowInputEnabled = true;
  bool menuEnabled = true;
  bool closeRefused = false;
};

class TeamSetupDownload : public TeamSetupFixture {
 protected:
  // Opens the window in local mode with the fixture's connection beside the local database: the Internet menu
  // is shown then.
  void edit(std::shared_ptr<ClassSquadSetup> setup, std::function<void(TeamSetup&)> step) {
    whenShown(step);
    window.EditSetup(tactics::DatabaseKind(localDatabase()), setup, 7, "FC Beispiel", db);
  }
  // Runs the download (from the menu entry, or with Ctrl+D); in the chooser the choice is made with the mouse (an
  // entry, or -1 for Abbrechen).
  void download(TeamSetup& w, int entry, bool byKeys = false) {
    driver.when("frmSetupSelect", [this, &w, entry](QWidget& shown) {
      auto& chooser = static_cast<frmSetupSelect&>(shown);
      seen = {chooser.lblTeamName->caption(), chooser.lstSetup->listCount(), chooser.isEnabled(),
              w.client().isEnabled(), w.menuWidget()->isEnabled(), !w.unload()};
      if (entry < 0) return QTest::mouseClick(chooser.btnCancel, Qt::LeftButton);
      const QRect row = chooser.lstSetup->visualItemRect(chooser.lstSetup->item(entry));
      QTest::mouseClick(chooser.lstSetup->viewport(), Qt::LeftButton, {}, row.center());
      QTest::mouseClick(chooser.btnOK, Qt::LeftButton);
    });
    if (byKeys)
      QTest::keyClick(&w, Qt::Key_D, Qt::ControlModifier);
    else
      w.MenuInternetDownload->trigger();
  }
  // The window's state after a command: normal pointer, input taken, Internet menu on.
  static void expectIdle(TeamSetup& w) {
    EXPECT_EQ(w.mousePointer(), 0);
    EXPECT_TRUE(w.client().isEnabled());
    EXPECT_TRUE(w.menuWidget()->isEnabled());
    EXPECT_TRUE(w.MenuInternet->enabled());
    EXPECT_FALSE(w.waitingForServer());
  }

  Seen seen;
};

}  // namespace

TEST_F(TeamSetupDownload, TheChosenSetupReplacesTheEditedOneWithAFreshSnapshot) {
  edit(demoSetup(1), [&](TeamSetup& w) {
    EXPECT_TRUE(w.MenuInternet->visible());
    int pointerDuringTransfer = -1;
    afterRequest([&](int) {
      if (w.sbrStatus->text().starts_with("Internet-Übertragung")) pointerDuringTransfer = w.mousePointer();
    });
    download(w, 1);
    EXPECT_EQ(pointerDuringTransfer, 11) << "the hourglass while the setup comes";
    EXPECT_EQ(seen.heading, "verfügbare Aufstellungen für FC Beispiel:");
    EXPECT_EQ(seen.entries, 3);
    EXPECT_TRUE(seen.chooserEnabled) << "the chooser is usable";
    EXPECT_FALSE(seen.windowInputEnabled) << "the window is not";
    EXPECT_FALSE(seen.menuEnabled);
    EXPECT_TRUE(seen.closeRefused);
    EXPECT_EQ(w.txtSetupName->text(), "3-5-2 Offensiv");
    EXPECT_EQ(w.FormSquadSetup->TacticalSetup()->SetupNo(), 2);
    EXPECT_EQ(w.sbrStatus->text(), "Bereit.");
    expectIdle(w);
    w.FormSquadSetup->TacticalSetup()->Name("Anders");
    w.FormSquadSetup->RestoreSetup(*w.FormSetupBackup);
    EXPECT_EQ(w.FormSquadSetup->TacticalSetup()->Name(), "3-5-2 Offensiv") << "the snapshot is the download";

    download(w, 2);  // a second call: a fresh chooser
    EXPECT_EQ(seen.heading, "verfügbare Aufstellungen für FC Beispiel:");
    EXPECT_EQ(w.txtSetupName->text(), "5-3-2 Defensiv");
    afterRequest({});
    w.ComCancel->click();
  });
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(TeamSetupDownload, AbbrechenAfterADownloadHandsTheCallerItsSetupAsPassedIn) {
  const auto stored = demoSetup(1);
  const auto setup = demoSetup(1);
  std::shared_ptr<ClassSquadSetup> downloaded;
  edit(setup, [&](TeamSetup& w) {
    editor_test::dragAlong(w, w.NumberIcon->item(5), {8, 8}, {{40, 40}});
    ASSERT_TRUE(w.FormSquadSetup->Changed());
    boxes.queueAnswer(forms::answer::Yes);  // the changes discarded
    download(w, 1, true);
    downloaded = w.FormSquadSetup;
    EXPECT_EQ(w.txtSetupName->text(), "3-5-2 Offensiv");
    QTest::mouseClick(w.ComCancel, Qt::LeftButton);
  });
  EXPECT_EQ(takeBoxes(), kDiscard);
  EXPECT_NE(downloaded, setup);
  EXPECT_EQ(editor_test::pointsOf(*setup->TacticalSetup()), editor_test::pointsOf(*stored->TacticalSetup()))
      << "the drag is undone";
  EXPECT_FALSE(setup->Changed());
}

TEST_F(TeamSetupDownload, UnsavedChangesAreKeptWhenTheUserSaysNein) {
  edit(demoSetup(1), [&](TeamSetup& w) {
    w.txtSetupName->text("Noch nicht gespeichert");  // typed, the field not left
    server().clearReceivedRequests();
    boxes.queueAnswer(forms::answer::No);
    w.MenuInternetDownload->trigger();
    EXPECT_EQ(requests(), 0u);
    EXPECT_EQ(takeBoxes(), kDiscard);
    EXPECT_EQ(w.txtSetupName->text(), "Noch nicht gespeichert");

    boxes.queueAnswer(forms::answer::Yes);
    download(w, -1);
    EXPECT_EQ(takeBoxes(), kDiscard);
    EXPECT_EQ(w.txtSetupName->text(), "Noch nicht gespeichert") << "nothing chosen, nothing replaced";
    expectIdle(w);
    w.ComCancel->click();
  });
}

TEST_F(TeamSetupDownload, NothingComesWithoutStoredSetupsOrForASetupNumberedZero) {
  struct Row {
    const char* name;
    const char* user;
    bool numberZero;
  };
  const Row rows[] = {{"a team without stored setups", "müller", false},
                      {"a setup numbered 0", "demo", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.numberZero) setColumn("SELECT * FROM TeamSetup WHERE TeamID=7 AND SetupNo=1", "SetupNo", 0);
    LoggedInUserName(row.user);
    edit(demoSetup(2), [&](TeamSetup& w) {
      const auto before = w.FormSquadSetup;
      driver.when("frmSetupSelect", [&](QWidget& shown) {
        auto& chooser = static_cast<frmSetupSelect&>(shown);
        seen.entries = chooser.lstSetup->listCount();
        EXPECT_EQ(chooser.btnOK->isEnabled(), row.numberZero);
        if (!row.numberZero) {
          QTest::mouseDClick(chooser.lstSetup->viewport(), Qt::LeftButton, {}, {30, 30});
          return QTest::keyClick(chooser.lstSetup, Qt::Key_Escape);
        }
        chooser.lstSetup->listIndex(0);  // the renumbered setup sorts first
        QTest::keyClick(chooser.lstSetup, Qt::Key_Return);
      });
      w.MenuInternetDownload->trigger();
      EXPECT_EQ(w.FormSquadSetup, before);
      expectIdle(w);
      w.ComCancel->click();
    });
    EXPECT_EQ(seen.entries, row.numberZero ? 3 : 0);
    EXPECT_EQ(takeBoxes(), row.numberZero ? "" :
                                            "Bitte wählen Sie eine Aufstellung aus der Liste oder klicken Sie auf "
                                            "Abbrechen. [64, Fehlende Information]\n");
  }
}

TEST_F(TeamSetupDownload, AFailedDownloadKeepsThePreviousSetupAndFreesTheWindow) {
  edit(demoSetup(1), [&](TeamSetup& w) {
    const auto before = w.FormSquadSetup;
    const auto snapshotName = w.FormSetupBackup->Tactics.Name;
    // The chooser's two queries pass; the setup's first one fails.
    afterRequest([&](int ended) {
      if (ended == 4) failNextRequest();
    });
    download(w, 1);
    afterRequest({});
    EXPECT_EQ(w.FormSquadSetup, before);
    EXPECT_EQ(w.txtSetupName->text(), "4-4-2 Grundordnung");
    EXPECT_EQ(w.FormSetupBackup->Tactics.Name, snapshotName);
    EXPECT_EQ(w.sbrStatus->text(), "Fehler: Lost connection to MySQL server during query");
    expectIdle(w);
    w.ComCancel->click();
  });
  EXPECT_EQ(takeBoxes(),
            "Es ist ein Fehler aufgetreten.\r\rTechnische Informationen:\r" +
                std::to_string(rt::ObjectErrorBase + 2008) +
                ": Lost connection to MySQL server during query [16, Fehler]\n");
}

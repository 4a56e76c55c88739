// The editor window's standard-setup commands in local mode on the local demo database (team 1: its standard setup
// is the stored setup 2, pass length 30, shot distance 24, kick-off takers 10 and 11; the standard line-up seats
// 104, 101, 102, 103, 105..111 on positions 1 to 11, 112..116 on the bench), and in remote mode on zolserver's
// team 7.

#include <gtest/gtest.h>

#include <QApplication>

#include "FormationTestSupport.h"
#include "StandardDbFixture.h"
#include "TeamSetupFixture.h"
#include "dao/Recordset.h"

namespace {

using editor_test::TeamSetupFixture;

constexpr const char* kStandardLineUp = "1:104 2:101 3:102 4:103 5:105 6:106 7:107 8:108 9:109 10:110 11:111";
const char* const kStandardTables[] = {"DefaultTeamSetup", "DefaultTeamDefensiveSetup", "Team"};

class TeamSetupStandard : public TeamSetupFixture {
 protected:
  // Team 1's standard setup as a match without a stored line-up loads it, which also names the team (a squad
  // loaded by LoadStandardSetupFromDB alone keeps team 0).
  std::shared_ptr<ClassSquadSetup> standardSetup() {
    auto setup = std::make_shared<ClassSquadSetup>();
    setup->LoadMatchSetupFromDB(*localDatabase(), 0, demo::kTeamWithSetups);
    return setup;
  }
  // "position:ID" of each occupied position.
  static std::string lineUp(const ClassSquadSetup& setup) {
    std::string out;
    for (std::int16_t p = 1; p <= setup.AllowedPlayers(); ++p)
      if (const auto player = setup.GetPositionPlayer(p)) out += (out.empty() ? "" : " ") + std::to_string(p) + ":" + player->PlayerID();
    return out;
  }
  // Abbrechen with the mouse. A window it leaves open (its restore failed) is closed without the setup, so that the
  // test ends.
  static void cancel(TeamSetup& w) {
    QTest::mouseClick(w.ComCancel, Qt::LeftButton);
    if (!w.isVisible()) return;
    ADD_FAILURE() << "Abbrechen left the window open";
    w.FormSquadSetup.reset();
    w.close();
  }
  // A position row's text for the player.
  static std::string rowText(const ClassPlayerFile& p) {
    return p.PlayerName() + " (" + std::to_string(p.PlayerNumber()) + ")";
  }
  // The same of the standard line-up's rows in the database.
  std::string storedLineUp() {
    auto rs = localDatabase()->OpenRecordset("SELECT PosNo, PlayerID FROM DefaultTeamSetup WHERE TeamID = 1 ORDER BY PosNo");
    std::string out;
    for (; !rs->Eof(); rs->MoveNext())
      out += (out.empty() ? "" : " ") + rs->Fields("PosNo").Value().toString() + ":" +
             (rs->Fields("PlayerID").Value().isNull() ? "Null" : rs->Fields("PlayerID").Value().toString());
    return out;
  }
  rt::Variant stored(const std::string& sql) { return localDatabase()->OpenRecordset(sql)->Fields(0).Value(); }
  std::string standardTables() {
    std::string out;
    for (const char* table : kStandardTables) out += tactics_test::dumpTable(*localDatabase(), table);
    return out;
  }
  // Edits of the formation, the line-up and the distances: position 5 at (0.3, 0.6) for the ball in the middle
  // with own possession, player 112 on position 3 (102 to the bench), pass length 41, shot distance 33.
  static void edit(ClassSquadSetup& setup) {
    double ballX = 0.5;
    double ballY = 0.5;
    setup.MovePosition(5, ClassCoordinates(0.3, 0.6, 0), ballX, ballY, true);
    setup.MoveSubstituteToPlayer(112, 3);
    setup.MaxPassLength(41);
    setup.MaxShootingDistance(33);
  }
};

TEST_F(TeamSetupStandard, ReloadThrowsTheEditsAwayAndKeepsTheEarlierSnapshot) {
  auto setup = standardSetup();
  setup->MaxPassLength(40);  // the window's snapshot holds 40, the database 30
  editLocal(setup, {}, [&](TeamSetup& w) {
    edit(*w.FormSquadSetup);
    w.optKickOff1[6]->click();  // kick-off taker 7
    w.txtSetupName->setFocus();
    w.ReloadStandardSetup();
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_FALSE(w.FormSquadSetup->Changed());
    EXPECT_EQ(lineUp(*w.FormSquadSetup), kStandardLineUp);
    EXPECT_EQ(w.LabelPlayer[2]->caption(), rowText(*w.FormSquadSetup->GetPositionPlayer(3)));
    EXPECT_EQ(w.SliderPassLength->value(), 30);
    EXPECT_EQ(w.lblPassLength->caption(), "30 m");
    EXPECT_EQ(w.SliderMaxShotDist->value(), 24);
    EXPECT_TRUE(w.optKickOff1[9]->value()) << "kick-off taker 10 again";
    EXPECT_EQ(QApplication::focusWidget(), w.ComOK);
    w.ComCancel->click();
  });
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(setup->MaxPassLength(), 40) << "Cancel returns to the snapshot taken before the reload";
  EXPECT_EQ(lineUp(*setup), kStandardLineUp);
}

TEST_F(TeamSetupStandard, SaveWritesTheStandardRowsAndANewWindowReloadsThem) {
  const double cellBefore = stored("SELECT PosX_3_2 FROM SetupOffPosition WHERE TeamID = 1 AND SetupNo = 2 AND PosNo = 5").toDouble();
  auto setup = standardSetup();
  editLocal(setup, {}, [&](TeamSetup& w) {
    edit(*w.FormSquadSetup);
    w.SaveStandardSetup();
    EXPECT_EQ(takeBoxes(), "Standardtaktik wurde gespeichert. [64, Speichern erfolgreich]\n");
    EXPECT_FALSE(w.FormSquadSetup->Changed());
    w.FormSquadSetup->MaxPassLength(20);
    w.ComCancel->click();
  });
  EXPECT_EQ(setup->MaxPassLength(), 41) << "the save renewed the snapshot";

  // What the file holds: the standard positions, the line-up and the default distances.
  EXPECT_EQ(storedLineUp(), "1:104 2:101 3:112 4:103 5:105 6:106 7:107 8:108 9:109 10:110 11:111");
  EXPECT_DOUBLE_EQ(stored("SELECT PosX_3_2 FROM DefaultTeamSetup WHERE TeamID = 1 AND PosNo = 5").toDouble(), 0.3);
  EXPECT_DOUBLE_EQ(stored("SELECT PosY_3_2 FROM DefaultTeamSetup WHERE TeamID = 1 AND PosNo = 5").toDouble(), 0.6);
  EXPECT_EQ(stored("SELECT TacticsDefaultPassLength FROM Team WHERE TeamID = 1").toInt32(), 41);
  EXPECT_EQ(stored("SELECT TacticsDefaultMaxShotDist FROM Team WHERE TeamID = 1").toInt32(), 33);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM DefaultTeamDefensiveSetup WHERE TeamID = 1").toInt32(), 11);

  // A new window reloads the line-up just written; the formation, distances and takers come from the stored
  // setup that the team's standard names, which the save leaves alone.
  auto again = standardSetup();
  editLocal(again, {}, [&](TeamSetup& w) {
    w.FormSquadSetup->MaxPassLength(45);
    w.ReloadStandardSetup();
    EXPECT_EQ(lineUp(*w.FormSquadSetup), "1:104 2:101 3:112 4:103 5:105 6:106 7:107 8:108 9:109 10:110 11:111");
    EXPECT_EQ(w.LabelPlayer[2]->caption(), rowText(*w.FormSquadSetup->GetPositionPlayer(3)));
    EXPECT_EQ(w.SliderPassLength->value(), 30);
    EXPECT_TRUE(w.optKickOff1[9]->value());
    double ballX = 0.5;
    double ballY = 0.5;
    EXPECT_DOUBLE_EQ(w.FormSquadSetup->TacticalSetup()->GetPlayerPositionsByBallPos(ballX, ballY, true).item("5")->x(),
                     cellBefore);
    w.ComCancel->click();
  });
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(TeamSetupStandard, ASaveFailingPartWayLeavesTheDatabaseAndTheChangeFlag) {
  localDatabase()->Execute(
      "CREATE TRIGGER refuse BEFORE INSERT ON DefaultTeamDefensiveSetup WHEN NEW.PosNo = 7 "
      "BEGIN SELECT RAISE(ABORT, 'kein Platz mehr'); END");
  const std::string before = standardTables();
  auto setup = standardSetup();
  editLocal(setup, {}, [&](TeamSetup& w) {
    edit(*w.FormSquadSetup);
    w.SaveStandardSetup();
    ASSERT_EQ(boxes.shown().size(), 1u);
    const forms::MessageRequest box = boxes.shown()[0];
    EXPECT_EQ(box.text.rfind("Es ist ein Fehler aufgetreten.\r\rTechnische Informationen:\r", 0), 0u) << box.text;
    EXPECT_NE(box.text.find("kein Platz mehr"), std::string::npos) << box.text;
    EXPECT_EQ(box.style, 16);
    EXPECT_EQ(box.title, "Fehler beim Speichern");
    boxes.clear();
    EXPECT_TRUE(w.FormSquadSetup->Changed());
    EXPECT_EQ(w.FormSquadSetup->MaxPassLength(), 41);
    w.ComCancel->click();
  });
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(standardTables(), before) << "the database as before";
  EXPECT_EQ(setup->MaxPassLength(), 30) << "the snapshot was not renewed";
}

TEST_F(TeamSetupStandard, AReloadFailingPartWayLeavesWindowSetupAndSnapshot) {
  struct Row {
    const char* name;
    bool remote;
  };
  const Row rows[] = {{"local: the standard line-up names a player the team lacks", false},
                      {"remote: the server fails after the team's row", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto stored = row.remote ? demoSetup(1) : standardSetup();
    const auto setup = row.remote ? demoSetup(1) : standardSetup();
    if (!row.remote)
      localDatabase()->Execute("UPDATE DefaultTeamSetup SET PlayerID = 999 WHERE TeamID = 1 AND PosNo = 5");
    const auto step = [&](TeamSetup& w) {
      // Position 6 dragged and a kick-off taker chosen with the mouse.
      editor_test::dragAlong(w, w.NumberIcon->item(5), {8, 8}, {{40, 40}});
      QTest::mouseClick(w.optKickOff1[6], Qt::LeftButton);
      const auto edited = w.FormSquadSetup;
      const std::string lineUpBefore = lineUp(*edited);
      const editor_test::Points pointsBefore = editor_test::pointsOf(*edited->TacticalSetup());
      const std::string row5 = w.LabelPlayer[4]->caption();
      if (row.remote)
        afterRequest([&](int ended) {
          if (ended == 1) failNextRequest();
        });
      w.ReloadStandardSetup();
      afterRequest({});
      const std::string shown = takeBoxes();
      EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 1) << shown;
      EXPECT_NE(shown.find("[16, Fehler]"), std::string::npos) << shown;
      EXPECT_EQ(w.FormSquadSetup, edited);
      EXPECT_EQ(lineUp(*edited), lineUpBefore);
      EXPECT_EQ(editor_test::pointsOf(*edited->TacticalSetup()), pointsBefore);
      EXPECT_EQ(w.LabelPlayer[4]->caption(), row5);
      EXPECT_TRUE(edited->Changed());
      EXPECT_EQ(w.FormSetupBackup->Tactics.Name, stored->TacticalSetup()->Name());
      cancel(w);
    };
    if (row.remote)
      editRemote(setup, step);
    else
      editLocal(setup, {}, step);
    EXPECT_EQ(takeBoxes(), "") << "Abbrechen puts the setup back";
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(setup->Changed());
    EXPECT_EQ(lineUp(*setup), lineUp(*stored));
    EXPECT_EQ(editor_test::pointsOf(*setup->TacticalSetup()), editor_test::pointsOf(*stored->TacticalSetup()));
  }
}

TEST_F(TeamSetupStandard, ASetupWithoutATeamIsReloadedAndSavedForTheWindowsTeam) {
  const auto setup = localSetup();
  ASSERT_EQ(setup->TeamID(), 0) << "a standard setup loaded alone";
  editLocal(setup, {}, [&](TeamSetup& w) {
    EXPECT_EQ(w.FormTeamID, demo::kTeamWithSetups);
    EXPECT_EQ(w.windowTitle(), "Mannschaftstaktik für FC Vastrel 04");
    w.ReloadStandardSetup();
    EXPECT_EQ(takeBoxes(), "");
    EXPECT_EQ(lineUp(*w.FormSquadSetup), kStandardLineUp);
    EXPECT_EQ(w.FormTeamID, demo::kTeamWithSetups);
    // A double-click on position 3's row sends its player to the bench.
    const QPoint grip(20, 8);
    QTest::mouseClick(w.LabelPlayer[2], Qt::LeftButton, {}, grip);
    QTest::mouseDClick(w.LabelPlayer[2], Qt::LeftButton, {}, grip);
    QTest::mouseRelease(w.LabelPlayer[2], Qt::LeftButton, {}, grip);
    ASSERT_FALSE(w.FormSquadSetup->GetPositionPlayer(3));
    w.SaveStandardSetup();
    EXPECT_EQ(takeBoxes(), "Standardtaktik wurde gespeichert. [64, Speichern erfolgreich]\n");
    cancel(w);
  });
  EXPECT_EQ(storedLineUp(), "1:104 2:101 3:Null 4:103 5:105 6:106 7:107 8:108 9:109 10:110 11:111");
}

TEST_F(TeamSetupStandard, InRemoteModeTheReloadReadsTheStoredSetupAndTheSaveUploads) {
  auto setup = demoSetup(1);
  const std::string name = setup->TacticalSetup()->Name();
  editRemote(setup, [&](TeamSetup& w) {
    w.FormSquadSetup->TacticalSetup()->Name("Umbenannt");
    w.ReloadStandardSetup();
    EXPECT_EQ(w.FormSquadSetup->TacticalSetup()->Name(), name);
    EXPECT_EQ(w.txtSetupName->text(), name);
    EXPECT_FALSE(w.FormSquadSetup->Changed());
    w.FormSquadSetup->MaxPassLength(44);
    server().clearReceivedRequests();
    w.SaveStandardSetup();
    EXPECT_NE(count(scripts(), "UpdateRecord.php"), 0u) << "the upload";
    const std::string shown = takeBoxes();
    EXPECT_NE(shown.find("Die Taktik wurde auf dem Server gespeichert."), std::string::npos) << shown;
    w.ComCancel->click();
  });
  EXPECT_EQ(value("SELECT MaxPassLength FROM TeamSetup WHERE TeamID=7 AND SetupNo=1", "MaxPassLength"), "44");
  // With the window closed there is neither database: both do nothing.
  server().clearReceivedRequests();
  window.ReloadStandardSetup();
  window.SaveStandardSetup();
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(requests(), 0u);
}

}  // namespace

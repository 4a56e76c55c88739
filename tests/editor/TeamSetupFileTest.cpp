#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>
#include <optional>
#include <unistd.h>

#include "FormationTestSupport.h"
#include "Unreadable.h"
#include "TeamSetupFixture.h"
#include "forms/FileDialog.h"
#include "frmAppInfo.h"

using editor_test::TeamSetupFixture;
using Kind = forms::FileDialogRequest::Kind;

namespace {

constexpr const char* kFilter = "Fulvanto Setup (*.fvs)|*.fvs";
constexpr const char* kLoadQuestion =
    "Sie möchten eine Taktik aus einer Datei laden, haben aber gerade eine Taktik in Bearbeitung.\nSie können die "
    "Taktik aus der Datei entweder in die momentan bearbeitete Taktik übernehmen oder als neue Taktik laden.\nWollen "
    "Sie die gerade bearbeitete Taktik überschreiben? [35, Rückfrage]\n";
constexpr const char* kExitQuestion =
    "Sie haben Änderungen vorgenommen, aber noch nicht gespeichert. Wollen Sie vor dem Verlassen speichern? [35, "
    "FVTeamSetup]\n";
constexpr const char* kUploaded = "Die Taktik wurde auf dem Server gespeichert. [64, FVTeamSetup]\n";

// Every point of both sides, position by position and cell by cell.
std::vector<double> formation(const ClassSquadSetup& s) {
  std::vector<double> out;
  for (const auto* side : {s.TacticalSetup()->OffCoords().get(), s.TacticalSetup()->DefCoords().get()})
    for (int p = 1; p <= side->count(); ++p)
      for (int c = 1; c <= side->item(p).count(); ++c) {
        out.push_back(side->item(p).item(c)->x());
        out.push_back(side->item(p).item(c)->y());
      }
  return out;
}

std::vector<std::string> lineUp(const ClassSquadSetup& s) {
  std::vector<std::string> ids;
  for (std::int16_t p = 1; p <= s.AllowedPlayers(); ++p) {
    const auto player = s.GetPositionPlayer(p);
    ids.push_back(player ? player->PlayerID() : "-");
  }
  return ids;
}

// The upload's boxes after a success, without its duration.
std::string withoutDuration(std::string boxes) {
  const auto start = boxes.find("Upload dauerte ");
  if (start != std::string::npos) boxes.erase(start, boxes.find('\n', start) + 1 - start);
  return boxes;
}

class TeamSetupFiles : public TeamSetupFixture {
 protected:
  void SetUp() override {
    TeamSetupFixture::SetUp();
    setting("LastWorkingPath", dir.path().string());
  }

  // Opens the window in local mode, the fixture's connection beside the local database, on the setup.
  std::shared_ptr<ClassSquadSetup> edit(std::shared_ptr<ClassSquadSetup> setup, std::function<void(TeamSetup&)> step,
                                        const zol::clsZolConnection& zolDB) {
    whenShown(step);
    window.EditSetup(tactics::DatabaseKind(localDatabase()), setup, 7, "FC Beispiel", zolDB);
    return setup;
  }
  std::shared_ptr<ClassSquadSetup> edit(std::shared_ptr<ClassSquadSetup> setup, std::function<void(TeamSetup&)> step) {
    return edit(std::move(setup), std::move(step), db);
  }
  // A stored setup of team 7 written to a file of the working folder.
  std::string setupFile(const std::string& name, std::int32_t setupNo) {
    demoSetup(setupNo)->SaveSetupToFile(dir.file(name));
    return dir.file(name);
  }
  // A stored setup's file with one coordinate replaced: the x of position 1 in the first cell.
  std::string setupFileWithX(const std::string& name, const std::string& x) {
    const std::string path = setupFile(name, 2);
    std::string bytes = testing_support::readBytes(path);
    const std::size_t first = bytes.find("\"0#0\"\r\n") + 7;
    bytes.replace(first, bytes.find(',', first) - first, x);
    testing_support::writeBytes(path, bytes);
    return path;
  }
  // Loads the file with Ctrl+L, answering the question (when it comes) with answer.
  void loadFile(TeamSetup& w, const std::string& path, int answer = forms::answer::Yes) {
    files.queuePath(path);
    boxes.queueAnswer(answer);
    QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
  }
  std::size_t storedSetups() {
    std::size_t n = 0;
    for (const auto rs = query("SELECT * FROM TeamSetup WHERE TeamID=7"); !rs.Eof(); rs.MoveNext()) ++n;
    return n;
  }

  forms::ScriptedFileDialog files;
  forms::ScopedFileDialogService fileScope{files};
  testing_support::TempDir dir;
};

}  // namespace

TEST_F(TeamSetupFiles, LoadingIntoTheStoredSetupKeepsItsNumberAndPlayersAndRestoresThePreLoadState) {
  const std::string path = setupFile("zwei.fvs", 2);
  const auto stored = demoSetup(1);
  const auto file = demoSetup(2);
  edit(demoSetup(1), [&](TeamSetup& w) {
    loadFile(w, path, forms::answer::Yes);
    EXPECT_EQ(takeBoxes(), kLoadQuestion);
    ASSERT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(files.requests()[0],
              (forms::FileDialogRequest{Kind::Open, "", kFilter, dir.path().string(), "Taktik laden", 260}));
    const ClassSquadSetup& s = *w.FormSquadSetup;
    EXPECT_EQ(s.TacticalSetup()->SetupNo(), 1);
    EXPECT_EQ(w.txtSetupName->text(), "");
    EXPECT_EQ(w.txtSetupDescription->text(), "");
    EXPECT_EQ(s.TacticalSetup()->KickOffPlayerIndex(0), 5);
    EXPECT_EQ(s.TacticalSetup()->KickOffPlayerIndex(1), 8);
    EXPECT_EQ(formation(s), formation(*file));
    EXPECT_EQ(lineUp(s), lineUp(*stored)) << "the players stored for setup 1";
    EXPECT_EQ(w.sbrStatus->text(), "Bereit.");
    EXPECT_EQ(w.FormFileName, path);
    ASSERT_TRUE(w.comRestoreOriginal->isEnabled());
    QTest::mouseClick(w.comRestoreOriginal, Qt::LeftButton);
    EXPECT_EQ(w.txtSetupName->text(), "4-4-2 Grundordnung");
    EXPECT_EQ(formation(*w.FormSquadSetup), formation(*stored));
    w.ComCancel->click();
  });
}

TEST_F(TeamSetupFiles, LoadingAsANewSetupSeatsTheTeamsPlayersAndUploadsUnderANewNumber) {
  const std::string path = setupFile("zwei.fvs", 2);
  edit(demoSetup(1), [&](TeamSetup& w) {
    loadFile(w, path, forms::answer::No);
    EXPECT_EQ(takeBoxes(), kLoadQuestion);
    const ClassSquadSetup& s = *w.FormSquadSetup;
    EXPECT_EQ(s.TacticalSetup()->SetupNo(), 0);
    EXPECT_EQ(s.TeamID(), 7);
    EXPECT_EQ(s.Players().count() + s.Substitutes().count(), 16) << "all of team 7's players";
    EXPECT_EQ(s.Players().count(), 11) << "the positions filled from the bench";
    EXPECT_FALSE(w.comRestoreOriginal->isEnabled());
    w.txtSetupName->text("Aus der Datei");
    w.txtSetupDescription->text("Geladen und neu gespeichert");
    w.MenuInternet->Click();
    w.MenuInternetUpload->trigger();
    EXPECT_EQ(w.FormSquadSetup->TacticalSetup()->SetupNo(), 3) << "the team's smallest free number";
    EXPECT_EQ(withoutDuration(takeBoxes()), kUploaded);
    w.ComCancel->click();
  });
  EXPECT_EQ(storedSetups(), 4u);
}

TEST_F(TeamSetupFiles, ASetupNeverStoredOrCreatedHereIsReplacedByANewOne) {
  const std::string path = setupFile("zwei.fvs", 2);
  struct Row {
    const char* name;
    std::function<std::shared_ptr<ClassSquadSetup>()> setup;
    std::string question;
  };
  const Row rows[] = {
      {"read from a file (number 0): no question",
       [&] {
         auto s = std::make_shared<ClassSquadSetup>();
         s->LoadSetupFromFile(path, 7, "FC Beispiel");
         s->SetTeamID(7, db);
         return s;
       },
       ""},
      {"created here (number -1): Ja loads it as new", [] { return std::shared_ptr<ClassSquadSetup>(); },
       kLoadQuestion},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    edit(row.setup(), [&](TeamSetup& w) {
      ASSERT_TRUE(w.FormSquadSetup);
      w.FormSquadSetup->TacticalSetup()->MaxPassLength(60);
      loadFile(w, path, forms::answer::Yes);
      EXPECT_EQ(takeBoxes(), row.question);
      EXPECT_EQ(w.FormSquadSetup->TacticalSetup()->SetupNo(), 0);
      EXPECT_FALSE(w.comRestoreOriginal->isEnabled());
      w.FormSquadSetup->RestoreSetup(*w.FormSetupBackup);
      EXPECT_EQ(w.FormSquadSetup->MaxPassLength(), 40) << "the snapshot is the loaded setup";
      w.ComCancel->click();
    });
  }
}

TEST_F(TeamSetupFiles, AnotherTeamsFileBecomesASetupOfTheUsersTeam) {
  auto other = std::make_shared<ClassSquadSetup>();
  other->CreateNew(db, 9);
  other->SaveSetupToFile(dir.file("dublin.fvs"));
  edit(demoSetup(1), [&](TeamSetup& w) {
    loadFile(w, dir.file("dublin.fvs"), forms::answer::No);
    const ClassSquadSetup& s = *w.FormSquadSetup;
    EXPECT_EQ(s.TeamID(), 7);
    EXPECT_EQ(s.TeamName(), "FC Beispiel");
    EXPECT_EQ(w.windowTitle(), "Mannschaftstaktik für FC Beispiel");
    EXPECT_EQ(s.Players().count() + s.Substitutes().count(), 16) << "team 7's players, none of the file's";
    w.ComCancel->click();
  });
}

TEST_F(TeamSetupFiles, ACancelledQuestionOrDialogChangesNothing) {
  const std::string path = setupFile("zwei.fvs", 2);
  for (const int answer : {forms::answer::Cancel, forms::answer::Yes}) {
    SCOPED_TRACE(answer == forms::answer::Cancel ? "question cancelled" : "dialog cancelled");
    files = {};
    edit(demoSetup(1), [&](TeamSetup& w) {
      const auto before = w.FormSquadSetup;
      server().clearReceivedRequests();
      boxes.queueAnswer(answer);
      w.MenuFileLoad->trigger();  // the dialog has no path queued: cancelled
      EXPECT_EQ(files.requests().size(), answer == forms::answer::Cancel ? 0u : 1u);
      EXPECT_EQ(w.FormSquadSetup, before);
      EXPECT_EQ(w.FormFileName, "");
      EXPECT_EQ(w.txtSetupName->text(), "4-4-2 Grundordnung");
      EXPECT_EQ(scripts(), (std::vector<std::string>{"ExecuteQuery.php", "ExecuteQuery.php"})) << "the login check";
      EXPECT_EQ(takeBoxes(), kLoadQuestion);
      w.ComCancel->click();
    });
  }
}

TEST_F(TeamSetupFiles, ALoadThatFailsShowsTheErrorBoxAndLeavesWindowSetupAndSnapshot) {
  // A file of ten positions: the eleventh player line and the last point of every cell gone.
  const std::string ten = setupFile("zehn.fvs", 2);
  {
    std::string bytes = testing_support::readBytes(ten), out;
    std::size_t start = 0, lineNo = 0;
    bool cellKey = false;
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2, ++lineNo) {
      std::string line = bytes.substr(start, end - start);
      if (lineNo == 2) line = "10";
      if (lineNo == 13) continue;
      if (cellKey) line.erase(line.find_last_of(',', line.size() - 2));
      if (cellKey) line.erase(line.find_last_of(',') + 1);
      cellKey = line.size() > 2 && line.front() == '"' && line.find('#') != std::string::npos;
      out += line + "\r\n";
    }
    testing_support::writeBytes(ten, out);
  }
  testing_support::writeBytes(dir.file("v2.fvs"), "\"V2.0\"\r\n7,\"FC Beispiel\"\r\n");
  const std::string broken = setupFile("kaputt.fvs", 2);
  testing_support::writeBytes(broken, testing_support::readBytes(broken).substr(0, 900));
  const std::string locked = setupFile("gesperrt.fvs", 2);
  struct Row {
    const char* name;
    std::string path;
    std::string user;
    std::string technical;  // the start of the error box's last line
  };
  const Row rows[] = {
      {"a missing file", dir.file("fehlt.fvs"), "demo", "53: File not found"},
      {"a folder", dir.path().string(), "demo", "75: Path/File access error"},
      {"a file the user may not read", locked, "demo", "70: Permission denied"},
      {"a wrong version", dir.file("v2.fvs"), "demo", "2009: Wrong version of setup file!"},
      {"a broken file", broken, "demo", "62: Input past end of file"},
      {"a user without a team", setupFile("zwei.fvs", 2), "arbeitslos", "2009: TeamID=-1 does not exist in the database!"},
      {"another number of positions", ten, "demo",
       "2009: The setup file holds 10 positions, the edited setup 11: load it as a new setup."},
      {"a coordinate of 5", setupFileWithX("fuenf.fvs", "5"), "demo",
       "2009: The positions line of cell 0#0 in section \"Offensive\" puts position 1 at 5, "},
      {"a coordinate of 1E+308", setupFileWithX("riesig.fvs", "1E+308"), "demo",
       "2009: The positions line of cell 0#0 in section \"Offensive\" puts position 1 at 1E+308, "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LoggedInUserName(row.user);
    std::optional<testing_support::Unreadable> unreadable;
    if (row.path == locked && !unreadable.emplace(locked).holds()) continue;  // this process reads any file
    edit(demoSetup(1), [&](TeamSetup& w) {
      const auto before = w.FormSquadSetup;
      loadFile(w, row.path, forms::answer::Yes);
      const std::string shown = takeBoxes();
      const std::string technical = "Technische Informationen:\r" + row.technical;
      EXPECT_NE(shown.find(technical), std::string::npos) << shown;
      EXPECT_NE(shown.find("[16, Fehler]"), std::string::npos) << shown;
      EXPECT_EQ(w.FormSquadSetup, before);
      EXPECT_EQ(w.txtSetupName->text(), "4-4-2 Grundordnung");
      EXPECT_EQ(w.FormSetupBackup->Tactics.Name, "4-4-2 Grundordnung");
      EXPECT_FALSE(w.comRestoreOriginal->isEnabled());
      EXPECT_EQ(w.mousePointer(), 0);
      EXPECT_TRUE(w.client().isEnabled());
      w.ComCancel->click();
    });
  }
}

TEST_F(TeamSetupFiles, AfterALoadTheCallerGetsItsOwnSetupAsPassedInUnlessItLeavesWithOkOrAnUpload) {
  const std::string path = setupFile("zwei.fvs", 2);
  enum class Gets { ItsOwn, TheLoaded };
  struct Row {
    const char* name;
    int answer;  // to the load's question
    std::function<void(TeamSetup&)> leave;
    Gets gets;
  };
  const Row rows[] = {
      {"Ja, then Abbrechen", forms::answer::Yes,
       [](TeamSetup& w) { QTest::mouseClick(w.ComCancel, Qt::LeftButton); }, Gets::ItsOwn},
      {"Nein, then Abbrechen", forms::answer::No,
       [](TeamSetup& w) { QTest::mouseClick(w.ComCancel, Qt::LeftButton); }, Gets::ItsOwn},
      {"Nein, then OK keeping the changes", forms::answer::No,
       [this](TeamSetup& w) {
         boxes.queueAnswer(forms::answer::No);  // not saved
         QTest::mouseClick(w.ComOK, Qt::LeftButton);
       },
       Gets::TheLoaded},
      {"Nein, uploaded, then Abbrechen", forms::answer::No,
       [](TeamSetup& w) {
         w.txtSetupName->text("Aus der Datei");
         w.txtSetupDescription->text("Hochgeladen");
         w.MenuInternet->Click();  // as the menu opens
         QTest::keyClick(&w, Qt::Key_U, Qt::ControlModifier);
         QTest::mouseClick(w.ComCancel, Qt::LeftButton);
       },
       Gets::TheLoaded},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto stored = demoSetup(1);
    const auto setup = demoSetup(1);
    std::shared_ptr<ClassSquadSetup> loaded;
    const auto result = edit(setup, [&](TeamSetup& w) {
      // Position 6 dragged with the mouse, then the file loaded.
      editor_test::dragAlong(w, w.NumberIcon->item(5), {8, 8}, {{40, 40}});
      ASSERT_TRUE(w.FormSquadSetup->Changed());
      loadFile(w, path, row.answer);
      loaded = w.FormSquadSetup;
      ASSERT_NE(loaded, setup);
      row.leave(w);
    });
    EXPECT_EQ(result, row.gets == Gets::ItsOwn ? setup : loaded);
    EXPECT_EQ(formation(*setup), formation(*stored)) << "the drag is undone";
    EXPECT_EQ(lineUp(*setup), lineUp(*stored));
    EXPECT_FALSE(setup->Changed());
    EXPECT_EQ(takeBoxes().find("[16, Fehler]"), std::string::npos);
  }
  EXPECT_EQ(storedSetups(), 4u) << "one upload";
}

TEST_F(TeamSetupFiles, SavedAndLoadedAsNewTheFormationAndDistancesAreKept) {
  const auto original = demoSetup(2);
  testing_support::writeBytes(dir.file("taktik"), "alt");
  edit(demoSetup(2), [&](TeamSetup& w) {
    w.MenuFile->Click();
    ASSERT_TRUE(w.MenuFileSave->enabled());
    w.FormSquadSetup->TacticalSetup()->MaxShootingDistance(33);
    files.queuePath(dir.file("taktik"));
    w.MenuFileSave->trigger();
    EXPECT_EQ(files.requests().back(),
              (forms::FileDialogRequest{Kind::Save, "", kFilter, dir.path().string(), "Taktik speichern", 260}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("taktik.fvs"))) << "no extension added";
    EXPECT_NE(testing_support::readBytes(dir.file("taktik")), "alt") << "replaced without a question";
    EXPECT_FALSE(w.FormSquadSetup->Changed());
    EXPECT_EQ(w.FormSetupBackup->Tactics.ShotDistance, 33) << "the snapshot is the saved state";

    loadFile(w, dir.file("taktik"), forms::answer::No);
    EXPECT_EQ(formation(*w.FormSquadSetup), formation(*original));
    EXPECT_EQ(w.FormSquadSetup->MaxPassLength(), original->MaxPassLength());
    EXPECT_EQ(w.FormSquadSetup->MaxShootingDistance(), 33);
    files.queuePath("");
    w.MenuFileSave->trigger();
    EXPECT_EQ(files.requests().back().fileName, dir.file("taktik")) << "the last path offered";
    w.ComCancel->click();
  });
  EXPECT_EQ(takeBoxes(), kLoadQuestion);
}

TEST_F(TeamSetupFiles, SaveIsOfferedOnlyOnceTheMenuOpensWithASetup) {
  driver.when("frmLogin", [](QWidget& login) { editor_test::press(login, "btnCancel"); });
  edit({}, [&](TeamSetup& w) {
    EXPECT_FALSE(w.FormSquadSetup) << "the login was cancelled";
    w.MenuFile->Click();
    EXPECT_FALSE(w.MenuFileSave->enabled());
    QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(files.requests().empty());
    driver.when("frmLogin", [](QWidget& login) {
      editor_test::typeLogin(login, "demo", "demo");
      editor_test::press(login, "btnLogin");
    });
    files.queuePath(setupFile("zwei.fvs", 2));
    w.MenuFileLoad->trigger();
    ASSERT_TRUE(w.FormSquadSetup);
    EXPECT_FALSE(w.MenuFileSave->enabled()) << "until the menu opens again";
    w.MenuFile->Click();
    EXPECT_TRUE(w.MenuFileSave->enabled());
    w.ComCancel->click();
  }, {});
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(TeamSetupFiles, ASaveThatFailsShowsTheErrorBoxAndKeepsTheSnapshot) {
  std::filesystem::create_directory(dir.file("nur-lesen"));
  testing_support::writeBytes(dir.file("nur-lesen/alt.fvs"), "alt");
  std::filesystem::permissions(dir.file("nur-lesen"), std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_exec);
  struct Row {
    const char* name;
    std::string path;
  };
  std::vector<Row> rows = {{"onto a folder", dir.path().string()},
                           {"into a folder that does not exist", dir.file("fehlt/taktik.fvs")}};
  // The superuser writes into any folder.
  if (::geteuid() != 0) rows.push_back({"into a read-only folder", dir.file("nur-lesen/alt.fvs")});
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    edit(demoSetup(1), [&](TeamSetup& w) {
      w.FormSquadSetup->TacticalSetup()->MaxShootingDistance(33);
      files.queuePath(row.path);
      w.MenuFile->Click();
      w.MenuFileSave->trigger();
      const std::string shown = takeBoxes();
      EXPECT_NE(shown.find("Technische Informationen:\r2009: Error when saving: "), std::string::npos) << shown;
      EXPECT_EQ(w.FormFileName, row.path);
      EXPECT_EQ(w.FormSetupBackup->Tactics.ShotDistance, 25) << "the snapshot from before";
      EXPECT_TRUE(w.FormSquadSetup->Changed());
      w.ComCancel->click();
    });
  }
  EXPECT_EQ(testing_support::readBytes(dir.file("nur-lesen/alt.fvs")), "alt");
  std::filesystem::permissions(dir.file("nur-lesen"), std::filesystem::perms::owner_all);
}

TEST_F(TeamSetupFiles, ExitAsksEveryTimeAndLeavesByItsAnswer) {
  struct Row {
    const char* name;
    int answer;
    bool closes;
  };
  const Row rows[] = {{"Nein", forms::answer::No, true}, {"Abbrechen", forms::answer::Cancel, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto setup = demoSetup(1);
    bool open = false;
    const auto result = editRemote(setup, [&](TeamSetup& w) {
      w.txtSetupName->text("Geändert");
      server().clearReceivedRequests();
      boxes.queueAnswer(row.answer);
      QTest::keyClick(&w, Qt::Key_X, Qt::ControlModifier);
      open = w.isVisible();
      if (open) w.ComCancel->click();
    });
    EXPECT_EQ(open, !row.closes);
    EXPECT_EQ(takeBoxes(), kExitQuestion);
    EXPECT_EQ(requests(), 0u);
    EXPECT_EQ(result, setup);
    EXPECT_EQ(setup->TacticalSetup()->Name(), "4-4-2 Grundordnung") << "put back";
  }
}

TEST_F(TeamSetupFiles, ExitWithJaUploadsAndHandsTheNewSetupBack) {
  const auto result = editRemote({}, [&](TeamSetup& w) {
    ASSERT_TRUE(w.FormSquadSetup);
    w.txtSetupName->text("Über Beenden");
    w.txtSetupDescription->text("Beim Verlassen hochgeladen");
    w.MenuExit->trigger();
  });
  EXPECT_EQ(withoutDuration(takeBoxes()), std::string(kExitQuestion) + kUploaded);
  ASSERT_TRUE(result) << "the uploaded setup goes to the caller";
  EXPECT_EQ(result->TacticalSetup()->SetupNo(), 3);
  EXPECT_FALSE(result->Changed());
  EXPECT_EQ(storedSetups(), 4u);
  EXPECT_EQ(value("SELECT * FROM TeamSetup WHERE TeamID=7 AND SetupNo=3", "Name"), "Über Beenden");
}

TEST_F(TeamSetupFiles, ExitWithJaStaysWhenOnlyTheLineUpChangedAndTheDescriptionIsMissing) {
  // Setup 4 has no description. A double-click on position 2's row sends its player to the bench.
  editRemote(demoSetup(4), [&](TeamSetup& w) {
    const auto moved = w.FormSquadSetup->GetPositionPlayer(2);
    const QPoint grip(20, 8);
    QTest::mouseClick(w.LabelPlayer[1], Qt::LeftButton, {}, grip);
    QTest::mouseDClick(w.LabelPlayer[1], Qt::LeftButton, {}, grip);
    QTest::mouseRelease(w.LabelPlayer[1], Qt::LeftButton, {}, grip);
    ASSERT_FALSE(w.FormSquadSetup->GetPositionPlayer(2));
    server().clearReceivedRequests();
    w.MenuExit->trigger();
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.FormSquadSetup->GetPositionPlayer(2)) << "the move is kept";
    EXPECT_TRUE(w.FormSquadSetup->Substitutes().contains(moved->PlayerID()));
    EXPECT_EQ(QApplication::focusWidget(), &w.txtSetupDescription->editor());
    w.ComCancel->click();
  });
  EXPECT_EQ(takeBoxes(), std::string(kExitQuestion) +
                             "Bitte geben Sie noch eine aussagekräftige Beschreibung für diese Taktik ein! [64, "
                             "FVTeamSetup]\n");
  EXPECT_EQ(requests(), 0u);
}

TEST_F(TeamSetupFiles, InfoShowsTheAboutBoxOwnedByTheWindow) {
  QWidget* owner = nullptr;
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    driver.when("frmAppInfo", [&](QWidget& box) {
      owner = box.parentWidget();
      EXPECT_EQ(static_cast<frmAppInfo&>(box).lblApplicationName->caption(), "Fulvanto Taktik-Editor");
      static_cast<frmAppInfo&>(box).btnClose->click();
    });
    w.MenuInfo->trigger();
    w.ComCancel->click();
  });
  EXPECT_EQ(owner, &window);
}

TEST_F(TeamSetupFiles, RemoteModeOffersNoFileOrInternetCommandsByTheirKeys) {
  const auto setup = demoSetup(1);
  editRemote(setup, [&](TeamSetup& w) {
    server().clearReceivedRequests();
    for (const Qt::Key key : {Qt::Key_L, Qt::Key_S, Qt::Key_D, Qt::Key_U, Qt::Key_N})
      QTest::keyClick(&w, key, Qt::ControlModifier);
    EXPECT_EQ(w.FormSquadSetup, setup);
    w.ComCancel->click();
  });
  EXPECT_EQ(requests(), 0u);
  EXPECT_TRUE(files.requests().empty());
  EXPECT_EQ(takeBoxes(), "");
}

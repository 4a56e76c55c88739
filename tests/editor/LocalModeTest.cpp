// The editor in local mode end to end: the data-source chooser opens the local demo database (as a SQLite file or
// as the ODBC data source) and logs in to zolserver as dervank, who manages the server's demo team 7 here; the
// editor window edits the local team 1's standard setup beside that connection: a player dragged from the bench onto
// a position, the standard setup saved, a setup file saved and loaded again, a stored setup downloaded; the database
// file holds the standard setup.

#include <gtest/gtest.h>

#include <QMenu>
#include <QTest>

#include "DataSourcesFixture.h"
#include "Screenshot.h"
#include "TeamSetup.h"
#include "TeamSetupFixture.h"
#include "basAppMain.h"
#include "dao/Recordset.h"
#include "forms/CommandButton.h"
#include "forms/FileDialog.h"
#include "forms/ListBox.h"
#include "forms/Tag.h"
#include "frmSetupSelect.h"

namespace {

using editor_test::select;

struct Source {
  const char* name;
  int localRow;  // the chooser's row: 1 the project file, 3 the data source
};

void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

class LocalMode : public editor_test::DataSourcesTest, public ::testing::WithParamInterface<Source> {
 protected:
  void SetUp() override {
    DataSourcesTest::SetUp();
    dao::Database::openFile(dir.file("zol.sqlite"))->Execute("UPDATE Team SET UserID = 'dervank' WHERE TeamID = 7");
    LoggedInUserName("dervank");  // as a login would leave it
  }
  void TearDown() override {
    LoggedInUserName("");
    DataSourcesTest::TearDown();
  }

  // Presses the left button on from, moves onto to and releases there.
  static void dragOnto(QWidget& from, QWidget& to) {
    const QPoint grip(20, 8);
    QTest::mousePress(&from, Qt::LeftButton, {}, grip);
    QTest::mouseMove(&from, grip + QPoint(2, 0));
    const QPoint target = from.mapFromGlobal(to.mapToGlobal(grip));
    QTest::mouseMove(&from, target);
    QTest::mouseRelease(&from, Qt::LeftButton, {}, target);
  }

  // The player of the position in the standard line-up, read from the database file opened anew.
  std::string storedPlayer(int position) {
    auto file = dao::Database::openFile(GetParam().localRow == 3 ? odbcFile : projectFile);
    auto rs = file->OpenRecordset("SELECT PlayerID FROM DefaultTeamSetup WHERE TeamID = 1 AND PosNo = ?", {position});
    return rs->Eof() ? "<no row>" : rs->Fields("PlayerID").Value().toString();
  }

  static double pointOf(const ClassSquadSetup& s, const char* position) {
    double x = 0.5;
    double y = 0.5;
    return s.TacticalSetup()->GetPlayerPositionsByBallPos(x, y, true).item(position)->y();
  }

  forms::ScriptedFileDialog files;
  forms::ScopedFileDialogService fileScope{files};
  TeamSetup window;
};

TEST_P(LocalMode, ChooserWindowDragStandardSaveFilesAndDownload) {
  if (GetParam().localRow == 3 && testing_support::OdbcDataSource::driverPath().empty())
    GTEST_SKIP() << "the SQLite ODBC driver is missing";
  const int localRow = GetParam().localRow;
  const std::shared_ptr<dao::Database> db = choose([localRow](frmSelectDataSources& d) {
    select(*d.lstInetConfigs, 1);
    select(*d.lstLocalConfigs, localRow);
    d.btnOK->click();
  });
  ASSERT_NE(db, nullptr);
  ASSERT_TRUE(connectionStored());
  EXPECT_EQ(db->isOdbc(), localRow == 3);

  auto setup = std::make_shared<ClassSquadSetup>();
  setup->LoadMatchSetupFromDB(*db, 0, demo::kTeamWithSetups);
  const std::string file = dir.file("lokal.fvs");
  std::string benchPlayer;
  editor_test::whenShown(driver, window, [&](TeamSetup& w) {
    EXPECT_EQ(w.windowTitle().toStdString(), "Mannschaftstaktik für FC Vastrel 04");
    EXPECT_EQ(w.ComOK->caption(), "OK");
    EXPECT_TRUE(w.MenuInternet->visible()) << "local mode with a connection";
    EXPECT_TRUE(w.MenuFile->visible());
    const QImage shot = testing_support::screenshot(w, std::string("team_setup_local_") + GetParam().name);
    const QPoint row = w.LabelPlayer[0]->mapTo(&w, QPoint(w.LabelPlayer[0]->width() - 3, w.LabelPlayer[0]->height() / 2));
    EXPECT_TRUE(testing_support::near(testing_support::probe(shot, row.x(), row.y()), w.NormalRowColor, 30))
        << "the position rows in their green";
    w.MenuSetupMenu->popup(w.mapToGlobal(QPoint(0, 0)));
    QTest::qWait(20);
    const QImage menu = testing_support::screenshot(*w.MenuSetupMenu, std::string("team_setup_local_menu_") + GetParam().name);
    EXPECT_GT(menu.height(), 60) << "Internet, Datei and Beenden";
    w.MenuSetupMenu->hide();

    // A drag, then the standard save.
    benchPlayer = forms::tag(w.LabelSubstPlayer->item(0));
    dragOnto(w.LabelSubstPlayer->item(0), *w.LabelPlayer[4]);
    ASSERT_EQ(forms::tag(*w.LabelPlayer[4]), benchPlayer) << "the bench player now on position 5";
    w.SaveStandardSetup();
    EXPECT_FALSE(w.FormSquadSetup->Changed());

    // The setup file, saved and loaded again as a new setup of the user's team.
    w.MenuFile->Click();  // opening the menu enables the save
    files.queuePath(file);
    w.MenuFileSave->trigger();
    ASSERT_TRUE(std::filesystem::exists(file));
    const double saved = pointOf(*w.FormSquadSetup, "5");
    double x = 0.5;
    double y = 0.5;
    w.FormSquadSetup->MovePosition(5, ClassCoordinates(0.1, 0.1, 0), x, y, true);
    boxes.queueAnswer(forms::answer::No);
    files.queuePath(file);
    w.MenuFileLoad->trigger();
    EXPECT_EQ(w.FormSquadSetup->TeamID(), 7);
    EXPECT_DOUBLE_EQ(pointOf(*w.FormSquadSetup, "5"), saved) << "the formation of the file";

    // A stored setup of team 7 downloaded from the server.
    boxes.queueAnswer(forms::answer::Yes);
    driver.when("frmSetupSelect", [](QWidget& shown) {
      auto& chooser = static_cast<frmSetupSelect&>(shown);
      chooser.lstSetup->listIndex(0);
      chooser.btnOK->click();
    });
    w.MenuInternetDownload->trigger();
    EXPECT_EQ(w.FormSquadSetup->TacticalSetup()->SetupNo(), 1);
    EXPECT_EQ(w.txtSetupName->text(), w.FormSquadSetup->TacticalSetup()->Name());
    EXPECT_EQ(w.sbrStatus->text(), "Bereit.");
    w.ComCancel->click();
  });
  window.EditSetup(tactics::DatabaseKind(db), setup, demo::kTeamWithSetups, "FC Vastrel 04", connection);
  const std::vector<std::string> starts{"Standardtaktik wurde gespeichert.", "Sie möchten eine Taktik aus einer Datei",
                                        "Es gibt ungespeicherte Änderungen"};
  ASSERT_EQ(boxes.shown().size(), starts.size());
  for (std::size_t i = 0; i < starts.size(); ++i)
    EXPECT_EQ(boxes.shown()[i].text.rfind(starts[i], 0), 0u) << boxes.shown()[i].text;
  EXPECT_EQ(storedPlayer(5), benchPlayer) << "the standard line-up in the database file";
}

INSTANTIATE_TEST_SUITE_P(Sources, LocalMode, ::testing::Values(Source{"sqlite_file", 1}, Source{"odbc", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

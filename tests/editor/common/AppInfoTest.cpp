/*
 * Checks the info dialog and the functions that cut a program's file name out of a path. An
 * AppInfo record goes into frmAppInfo, whose captions are read back, whose closing keys are sent
 * while it runs modally, and whose layout is probed in a picture. Each test builds its own box,
 * with or without an owner window.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "Screenshot.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/ModalDriver.h"
#include "frmAppInfo.h"

namespace {

const AppInfo kViewer{"Fulvanto MatchViewer", 0, 2, 12, "FVMV", "", "FVMV"};

}  // namespace

TEST(frmAppInfo, ShowsTheProgramsValues) {
  struct Row {
    const char* name;
    AppInfo info;
    std::string version;
  };
  // Version parts are joined as plain decimals: 1, 10 and 3 give "1.10.3", with no zeros filled
  // in.
  const Row rows[] = {
      {"viewer", kViewer, "0.2.12"},
      {"editor", {"Fulvanto Taktik-Editor", 0, 2, 5, "FVTeamSetup", "", "FVTeamSetup"}, "0.2.5"},
      {"no padding", {"P", 1, 10, 3, "T", "Kommentar", "Renamed"}, "1.10.3"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    frmAppInfo box(row.info, nullptr);
    EXPECT_EQ(box.windowTitle().toStdString(), "Info");
    EXPECT_EQ(box.lblApplicationName->caption(), row.info.productName);
    EXPECT_EQ(box.lblVersion->caption(), row.version);
    EXPECT_EQ(box.lblExeName->caption(), row.info.exeName);
    EXPECT_EQ(box.lblApplicationTitle->caption(), row.info.title);
    EXPECT_EQ(box.lblComments->caption(), row.info.comments);
    EXPECT_EQ(box.btnClose->text().toStdString(), "Schließen");
  }
}

TEST(frmAppInfo, EnterAndEscBothCloseIt) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    SCOPED_TRACE(key);
    QWidget owner;
    owner.resize(600, 400);
    owner.show();
    frmAppInfo box(kViewer, &owner);
    forms::ModalDriver driver;
    // The handler must be queued before execModal, which comes back after the box has closed;
    // pending() at 0 then shows that the key was really sent.
    driver.when("frmAppInfo", [&](QWidget& w) {
      EXPECT_TRUE(w.isModal());
      QTest::keyClick(&w, key);
    });
    forms::execModal(box);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_FALSE(box.isVisible());
  }
}

TEST(frmAppInfo, LooksAsDesigned) {
  frmAppInfo box(kViewer, nullptr);
  box.show();
  EXPECT_EQ(box.size(), QSize(312, 184));
  const QImage shot = testing_support::screenshot(box, "frmAppInfo");
  EXPECT_EQ(box.btnClose->geometry(), QRect(96, 152, 105, 25));
  // Dark text of the product name on the dialog's background, and nothing but background below the labels.
  const QColor background = testing_support::probe(shot, 300, 140);
  bool textFound = false;
  for (int x = 8; x < 150 && !textFound; ++x)
    for (int y = 8; y < 29 && !textFound; ++y)
      textFound = testing_support::probe(shot, x, y).lightness() < background.lightness() - 80;
  EXPECT_TRUE(textFound);
  EXPECT_TRUE(testing_support::near(testing_support::probe(shot, 8, 145), background));
}

TEST(AppInfo, TheProgramFileNameLosesItsExtension) {
  EXPECT_EQ(exeNameOf("/opt/fulvanto/FVMV"), "FVMV");
  EXPECT_EQ(exeNameOf("C:/Programme/FVMV.exe"), "FVMV");
  // Just the last dot and what follows it are cut, so ".2" stays.
  EXPECT_EQ(exeNameOf("/tmp/MeinViewer.2.bin"), "MeinViewer.2");
  // Tied to the name of the test executable: renaming that target means changing this text.
  EXPECT_EQ(runningExeName(), "fvcommon_tests");
}

#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <optional>

#include "ErrorOf.h"
#include "LocalDemo.h"
#include "Screenshot.h"
#include "TempDir.h"
#include "ZolFixture.h"
#include "dao/Database.h"
#include "forms/CommandButton.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/MessageBox.h"
#include "forms/ModalDriver.h"
#include "frmSetupSelect.h"

namespace {

constexpr const char* kNotice = "Bitte wählen Sie eine Aufstellung aus der Liste oder klicken Sie auf Abbrechen.";

// What the chooser showed when it came up.
struct Seen {
  std::string heading;
  std::vector<std::pair<std::string, std::int32_t>> entries;
  int selected = -2;
  bool okEnabled = false;
  bool enabled = false;
};

Seen look(const frmSetupSelect& d) {
  Seen s{d.lblTeamName->caption(), {}, d.lstSetup->listIndex(), d.btnOK->isEnabled(), d.isEnabled()};
  for (int i = 0; i < d.lstSetup->listCount(); ++i) s.entries.emplace_back(d.lstSetup->list(i), d.lstSetup->itemData(i));
  return s;
}

QPoint centreOf(const forms::ListBox& list, int index) { return list.visualItemRect(list.item(index)).center(); }

class SetupSelect : public testing_support::ZolFixture {
 protected:
  // Shows the chooser for the team; step runs in it once it is up.
  std::int32_t select(std::int32_t team, std::function<void(frmSetupSelect&)> step, QWidget* owner = nullptr,
                      std::optional<tactics::DatabaseKind> kind = {}) {
    forms::ModalDriver driver;
    driver.when("frmSetupSelect", [&](QWidget& w) {
      auto& dialog = static_cast<frmSetupSelect&>(w);
      seen = look(dialog);
      step(dialog);
    });
    const std::int32_t n = frmSetupSelect::SelectSetup(kind ? *kind : db, team, owner);
    EXPECT_TRUE(driver.unexpected().empty());
    EXPECT_EQ(driver.pending(), 0u) << "the chooser was not shown";
    return n;
  }

  forms::ScriptedMessageBox boxes;
  forms::ScopedMessageBoxService boxScope{boxes};
  Seen seen;
};

const std::vector<std::pair<std::string, std::int32_t>> kTeam7 = {
    {"4-4-2 Grundordnung", 1}, {"3-5-2 Offensiv", 2}, {"5-3-2 Defensiv", 4}};

}  // namespace

TEST_F(SetupSelect, ListsTheTeamsStoredSetupsUnderItsNameWithTheFirstSelected) {
  QImage shot;
  QPoint rowEnd;
  QRect heading;
  QColor highlight;
  const std::int32_t n = select(7, [&](frmSetupSelect& d) {
    EXPECT_EQ(d.windowTitle().toStdString(), "Aufstellung runterladen");
    EXPECT_EQ(d.windowModality(), Qt::ApplicationModal);
    shot = testing_support::screenshot(d, "setup-select");
    const QRect row = d.lstSetup->visualItemRect(d.lstSetup->item(0));
    rowEnd = d.lstSetup->viewport()->mapTo(&d, QPoint(row.right() - 4, row.center().y()));
    heading = QRect(d.lblTeamName->mapTo(&d, QPoint(0, 0)), d.lblTeamName->size());
    highlight = d.lstSetup->palette().color(d.isActiveWindow() ? QPalette::Active : QPalette::Inactive,
                                            QPalette::Highlight);
    QTest::keyClick(d.lstSetup, Qt::Key_Down);
    QTest::keyClick(d.lstSetup, Qt::Key_Return);
  });
  EXPECT_EQ(n, 2);
  EXPECT_EQ(seen.heading, "verfügbare Aufstellungen für FC Beispiel:");
  EXPECT_EQ(seen.entries, kTeam7);
  EXPECT_EQ(seen.selected, 0);
  EXPECT_TRUE(seen.okEnabled);
  EXPECT_EQ(scripts(), (std::vector<std::string>{"ExecuteQuery.php", "ExecuteQuery.php"}));
  EXPECT_TRUE(boxes.shown().empty());

  // The first entry carries the selection colour beyond its text; the heading is drawn in dark ink.
  const QColor atRow = testing_support::probe(shot, rowEnd.x(), rowEnd.y());
  EXPECT_TRUE(testing_support::near(atRow, highlight)) << atRow.name().toStdString();
  int ink = 0;
  for (int x = heading.left(); x <= heading.right(); ++x)
    for (int y = heading.top(); y <= heading.bottom(); ++y) ink += testing_support::probe(shot, x, y).lightness() < 80;
  EXPECT_GT(ink, 100) << "the bold heading";
}

TEST_F(SetupSelect, EndsByOkEnterDoubleClickEscCancelOrTheCloseBox) {
  struct Row {
    const char* name;
    std::function<void(frmSetupSelect&)> step;
    std::int32_t chosen;
  };
  const Row rows[] = {
      {"OK", [](frmSetupSelect& d) { QTest::mouseClick(d.btnOK, Qt::LeftButton); }, 1},
      {"Enter", [](frmSetupSelect& d) { QTest::keyClick(d.lstSetup, Qt::Key_Return); }, 1},
      {"double-click on the third entry",
       [](frmSetupSelect& d) {
         QTest::mouseClick(d.lstSetup->viewport(), Qt::LeftButton, {}, centreOf(*d.lstSetup, 2));
         QTest::mouseDClick(d.lstSetup->viewport(), Qt::LeftButton, {}, centreOf(*d.lstSetup, 2));
       },
       4},
      {"Esc", [](frmSetupSelect& d) { QTest::keyClick(d.lstSetup, Qt::Key_Escape); }, -1},
      {"Abbrechen", [](frmSetupSelect& d) { QTest::mouseClick(d.btnCancel, Qt::LeftButton); }, -1},
      {"close box", [](frmSetupSelect& d) { d.close(); }, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(select(7, row.step), row.chosen);
    EXPECT_TRUE(boxes.shown().empty());
  }
}

TEST_F(SetupSelect, OkWithNothingSelectedAsksForAChoiceAndStaysOpen) {
  bool openAfterNotice = false;
  const std::int32_t n = select(7, [&](frmSetupSelect& d) {
    d.lstSetup->listIndex(-1);  // the user can only move the selection, code can take it away
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
    openAfterNotice = d.isVisible();
    d.lstSetup->listIndex(1);
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  EXPECT_TRUE(openAfterNotice);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(boxes.shown(), (std::vector<forms::MessageRequest>{{kNotice, 64, "Fehlende Information"}}));
}

TEST_F(SetupSelect, ATeamWithoutStoredSetupsOffersNothingToChoose) {
  bool openAfterNotice = false;
  const std::int32_t n = select(8, [&](frmSetupSelect& d) {
    QTest::keyClick(d.lstSetup, Qt::Key_Return);  // the disabled OK is not pressed
    QTest::mouseDClick(d.lstSetup->viewport(), Qt::LeftButton, {}, {40, 40});
    openAfterNotice = d.isVisible();
    QTest::keyClick(d.lstSetup, Qt::Key_Escape);
  });
  EXPECT_EQ(n, -1);
  EXPECT_TRUE(openAfterNotice);
  EXPECT_TRUE(seen.entries.empty());
  EXPECT_EQ(seen.selected, -1);
  EXPECT_FALSE(seen.okEnabled);
  EXPECT_EQ(seen.heading, "verfügbare Aufstellungen für SV Grün-Weiß Übersee:");
  EXPECT_EQ(boxes.shown(), (std::vector<forms::MessageRequest>{{kNotice, 64, "Fehlende Information"}}));
}

TEST_F(SetupSelect, ChoosingASetupNumberedZeroCountsAsCancelling) {
  setColumn("SELECT * FROM TeamSetup WHERE TeamID=7 AND SetupNo=4", "SetupNo", 0);
  std::int32_t chosenData = -1;
  const std::int32_t n = select(7, [&](frmSetupSelect& d) {
    for (int i = 0; i < d.lstSetup->listCount(); ++i)
      if (d.lstSetup->list(i) == "5-3-2 Defensiv") d.lstSetup->listIndex(i);
    chosenData = d.lstSetup->itemData(d.lstSetup->listIndex());
    QTest::mouseClick(d.btnOK, Qt::LeftButton);
  });
  EXPECT_EQ(chosenData, 0);
  EXPECT_EQ(n, -1);
}

TEST_F(SetupSelect, EachCallStartsWithAFreshHeadingAndList) {
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE(call);
    EXPECT_EQ(select(7, [](frmSetupSelect& d) { d.btnCancel->click(); }), -1);
    EXPECT_EQ(seen.heading, "verfügbare Aufstellungen für FC Beispiel:");
    EXPECT_EQ(seen.entries, kTeam7);
  }
}

TEST_F(SetupSelect, StaysUsableWhileItsOwnerIsDisabledAndSitsCentredOnIt) {
  QWidget owner;
  owner.setGeometry(100, 80, 900, 700);
  owner.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
  owner.setEnabled(false);
  QPoint offset;
  const std::int32_t n = select(
      7,
      [&](frmSetupSelect& d) {
        offset = d.frameGeometry().center() - owner.frameGeometry().center();
        QTest::mouseClick(d.lstSetup->viewport(), Qt::LeftButton, {}, centreOf(*d.lstSetup, 1));
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
      },
      &owner);
  EXPECT_TRUE(seen.enabled);
  EXPECT_EQ(n, 2);
  EXPECT_LE(offset.manhattanLength(), 2);
  EXPECT_FALSE(owner.isEnabled());
}

TEST_F(SetupSelect, AFailureIsReportedInTheErrorBoxAndChoosesNothing) {
  struct Row {
    const char* name;
    std::int32_t team;
    tactics::DatabaseKind kind;
    bool failListQuery;
    std::string technical;
  };
  const Row rows[] = {
      {"a team that does not exist", -1, db, false, "2009: Invalid TeamID=-1: Does not exist!"},
      {"another kind of handle", 7, tactics::OtherDatabase{}, false, "2009: Database type not (yet) supported!"},
      {"the setup query fails", 7, db, true,
       std::to_string(rt::ObjectErrorBase + 2008) + ": Lost connection to MySQL server during query"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    boxes.clear();
    if (row.failListQuery) afterRequest([this](int ended) {
        if (ended == 1) failNextRequest();
      });
    forms::ModalDriver driver;
    EXPECT_EQ(frmSetupSelect::SelectSetup(row.kind, row.team, nullptr), -1);
    EXPECT_TRUE(driver.unexpected().empty()) << "no chooser shown";
    EXPECT_EQ(boxes.shown(), (std::vector<forms::MessageRequest>{
                                 {"Es ist ein Fehler aufgetreten.\r\rTechnische Informationen:\r" + row.technical, 16,
                                  "Fehler"}}));
    afterRequest({});
  }
}

TEST_F(SetupSelect, ALocalDatabaseNamesTheTeamFromItsNameColumnAndListsNothing) {
  testing_support::TempDir dir;
  const tactics::DatabaseKind local = demo::createLocalDemoDatabase(dir.file("local.db"));
  EXPECT_EQ(select(demo::kTeamWithSetups, [](frmSetupSelect& d) { d.btnCancel->click(); }, nullptr, local), -1);
  EXPECT_EQ(seen.heading, "verfügbare Aufstellungen für FC Vastrel 04:");
  EXPECT_TRUE(seen.entries.empty());
  EXPECT_FALSE(seen.okEnabled);
  EXPECT_TRUE(boxes.shown().empty());

  forms::ModalDriver driver;
  EXPECT_EQ(frmSetupSelect::SelectSetup(local, 99, nullptr), -1);
  EXPECT_EQ(boxes.shown(), (std::vector<forms::MessageRequest>{
                               {"Es ist ein Fehler aufgetreten.\r\rTechnische Informationen:\r2009: Invalid TeamID: "
                                "Does not exist!",
                                16, "Fehler"}}));
}

TEST(SetupSelectWindow, RefusesToShowOtherThanThroughSelectSetup) {
  frmSetupSelect dialog;
  const rt::Error e = testing_support::errorFrom([&] { dialog.showModal(); });
  EXPECT_EQ(e.number(), 2009);
  EXPECT_EQ(e.source(), "frmSetupSelect");
  EXPECT_EQ(e.description(), "Form must be called via SelectSetup()-method!");
  EXPECT_FALSE(dialog.isVisible());
}

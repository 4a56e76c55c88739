#include <gtest/gtest.h>

#include <QCursor>
#include <QMenu>
#include <QTimer>

#include "ClassSquadSetup.h"
#include "EditorFixture.h"
#include "ErrorOf.h"
#include "Screenshot.h"
#include "forms/CommandButton.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/Twips.h"

using editor_test::press;
using testing_support::near;
using testing_support::probe;
using testing_support::screenshot;

namespace {

constexpr const char* kSelectFirst = "Sie müssen erst eine Aufstellung aus der Liste auswählen!";
const std::vector<std::string> kTeam7 = {"4-4-2 Grundordnung", "3-5-2 Offensiv", "5-3-2 Defensiv"};
constexpr const char* kDescription1 = "Ausgewogen mit zwei Spitzen; die Außen rücken bei Ballbesitz weit auf.";

// The setup list of a team opened modeless on the demo connection, with the editor window's place taken by a
// stand-in that records its calls and does what the test says.
class SetupList : public editor_test::EditorTest {
 public:
  void SetUp() override {
    EditorTest::SetUp();
    previousEditor_ = frmSetupMaint::EditSetup();
    frmSetupMaint::EditSetup() = [this](const zol::clsZolConnection& connection, std::shared_ptr<ClassSquadSetup>& setup,
                                       std::int32_t teamID, const std::string& teamName) {
      EXPECT_EQ(connection.get(), db.get());
      EXPECT_FALSE(window->isEnabled()) << "the list waits, disabled, while the editor window is open";
      edits.push_back({setup ? setup->TacticalSetup()->SetupNo() : -1, teamID, teamName});
      if (editor) editor(setup);
    };
  }
  void TearDown() override {
    frmSetupMaint::EditSetup() = previousEditor_;
    window.reset();
    EditorTest::TearDown();
  }

  void open(std::int32_t teamID, bool allowTeamSwitching = false) {
    window = std::make_unique<frmSetupMaint>();
    std::optional<tactics::DatabaseKind> given = tactics::DatabaseKind(db);
    window->MaintainSetups(teamID, given, allowTeamSwitching);
    ASSERT_TRUE(window->isVisible());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    boxes.clear();
    server().clearReceivedRequests();
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    for (int i = 0; i < window->lstSetup->listCount(); ++i) out.push_back(window->lstSetup->list(i));
    return out;
  }
  std::string description() const { return window->lblTacticsDescription->caption(); }
  // Right-clicks the heading and chooses the team from the menu's "Team wechseln" with the mouse.
  void switchTeamTo(const std::string& team) {
    QMenu& teams = *window->MenuTeamSwitch;
    const auto shown = [&] {
      clickEntry(window->MenuTeam, *teams.menuAction());
      QAction* entry = nullptr;
      for (QAction* a : teams.actions())
        if (a->isVisible() && a->text().toStdString() == team) entry = a;
      if (!QTest::qWaitFor([&] { return teams.isVisible(); }) || !entry) {
        ADD_FAILURE() << "no entry " << team << " in a shown team menu";
        window->MenuTeam.close();
        return;
      }
      clickEntry(teams, *entry);
    };
    QObject::connect(
        &window->MenuTeam, &QMenu::aboutToShow, window.get(), [&] { QTimer::singleShot(0, window.get(), shown); },
        Qt::SingleShotConnection);
    QTest::mouseClick(window->lblTeamName, Qt::RightButton);
    EXPECT_FALSE(window->MenuTeam.isVisible());
  }
  static void clickEntry(QMenu& menu, QAction& entry) {
    const QPoint at = menu.actionGeometry(&entry).center();
    QTest::mouseMove(&menu, at);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, at);
  }
  int selected() const { return window->lstSetup->listIndex(); }
  // Adds stored setups to team 7 until it has n.
  void fillTeam7To(int n) {
    const auto rs = query("SELECT * FROM TeamSetup WHERE TeamID=7");
    for (int setupNo = 10; setupNo < 10 + n - 3; ++setupNo) {
      rs.AddNew();
      rs.Fields().Item("TeamID").Value(rt::Variant(7));
      rs.Fields().Item("SetupNo").Value(rt::Variant(setupNo));
      rs.Fields().Item("Name").Value(rt::Variant("Taktik " + std::to_string(setupNo)));
      rs.Update();
    }
  }

  struct Edit {
    std::int32_t setupNo;
    std::int32_t teamID;
    std::string teamName;
    bool operator==(const Edit&) const = default;
  };
  std::unique_ptr<frmSetupMaint> window;
  std::vector<Edit> edits;
  std::function<void(std::shared_ptr<ClassSquadSetup>&)> editor;

 private:
  frmSetupMaint::SetupEditor previousEditor_;
};

std::vector<forms::MessageRequest> notice(const char* what) {
  return {{std::string("Das ") + what + " der Aufstellung kann einige Sekunden dauern. Bitte Geduld!", 64, "FVTeamSetup"}};
}

}  // namespace

TEST_F(SetupList, ListsTheTeamsSetupsWithTheFirstSelectedAndItsDescription) {
  open(7);
  EXPECT_EQ(window->windowTitle().toStdString(), "Mannschaftstaktiken verwalten");
  EXPECT_EQ(window->lblTeamName->caption(), "verfügbare Taktiken: für FC Beispiel:");
  EXPECT_EQ(entries(), kTeam7);
  EXPECT_EQ(window->lstSetup->itemData(2), 4);
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(description(), kDescription1);
  EXPECT_EQ(QApplication::focusWidget(), window->lstSetup);
  QTest::keyClick(window->lstSetup, Qt::Key_Down);
  EXPECT_EQ(description(), "Drei Innenverteidiger, fünf im Mittelfeld – für Spiele, die wir gewinnen müssen.");
  QTest::keyClick(window->lstSetup, Qt::Key_Down);
  EXPECT_EQ(description(), "") << "no description stored";
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(requests(), 0u) << "the descriptions come from the list's own query";
}

TEST_F(SetupList, LooksLikeTheOriginal) {
  open(7);
  const QImage shot = screenshot(*window, "setup-list");
  const auto rowOf = window->lstSetup->visualItemRect(window->lstSetup->item(0));
  const QPoint inList = window->lstSetup->viewport()->mapTo(window.get(), rowOf.center());
  const QColor highlight = window->lstSetup->palette().color(QPalette::Highlight);
  EXPECT_TRUE(near(probe(shot, inList.x() + 40, inList.y()), highlight, 40)) << "the first entry is selected";
  const QPoint plus = window->btnSetupCreate->mapTo(window.get(), window->btnSetupCreate->rect().center());
  EXPECT_TRUE(near(probe(shot, plus.x(), plus.y()), QColor(0, 150, 0), 40)) << "the create button's green plus";
  const QPoint cross = window->btnSetupDelete->mapTo(window.get(), window->btnSetupDelete->rect().center());
  EXPECT_TRUE(near(probe(shot, cross.x(), cross.y()), QColor(200, 0, 0), 40)) << "the delete button's red cross";
  EXPECT_EQ(forms::geometry(*window->btnExit).top, 2880);
  EXPECT_EQ(window->btnSetupEdit->toolTip().toStdString(), "Gewählte Taktik bearbeiten/anzeigen");
}

TEST_F(SetupList, AnEmptyTeamListsNothingAndCanOnlyCreate) {
  open(8);
  EXPECT_EQ(entries(), std::vector<std::string>{});
  EXPECT_EQ(selected(), -1);
  EXPECT_EQ(description(), "");
  press(*window, "btnSetupEdit");
  press(*window, "btnSetupDelete");
  EXPECT_EQ(boxes.shown(), (std::vector<forms::MessageRequest>{{kSelectFirst, 0, "FVTeamSetup"}, {kSelectFirst, 0, "FVTeamSetup"}}));
  boxes.clear();
  press(*window, "btnSetupCreate");
  EXPECT_EQ(edits, (std::vector<Edit>{{-1, 8, "SV Grün-Weiß Übersee"}}));
  EXPECT_EQ(boxes.shown(), notice("Erzeugen"));
  EXPECT_TRUE(window->isEnabled());
}

TEST_F(SetupList, TenSetupsAreTheLimitForCreating) {
  struct Row {
    const char* name;
    int setups;
    std::vector<forms::MessageRequest> boxes;
    std::size_t edits;
  };
  const Row rows[] = {
      {"9 setups: the editor opens", 9, notice("Erzeugen"), 1},
      {"10 setups: the limit message and nothing else", 10,
       {{"Sie können nur maximal 10 Taktiken anlegen.\nUm neue Taktiken anlegen zu können, müssen Sie bestehende "
         "löschen.",
         48, "FVTeamSetup"}},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    deleteRows("SELECT * FROM TeamSetup WHERE TeamID=7 AND SetupNo>=10");
    fillTeam7To(row.setups);
    open(7);
    edits.clear();
    ASSERT_EQ(window->lstSetup->listCount(), row.setups);
    press(*window, "btnSetupCreate");
    EXPECT_EQ(boxes.shown(), row.boxes);
    EXPECT_EQ(edits.size(), row.edits);
    EXPECT_EQ(requests(), 0u);
  }
}

TEST_F(SetupList, ACreatedSetupIsListedWithTheSelectionKeptAndNoneReadsNothing) {
  open(7);
  window->lstSetup->listIndex(1);
  editor = [](std::shared_ptr<ClassSquadSetup>&) {};  // cancelled: nothing handed back
  press(*window, "btnSetupCreate");
  EXPECT_EQ(requests(), 0u);
  EXPECT_EQ(entries(), kTeam7);
  editor = [this](std::shared_ptr<ClassSquadSetup>& setup) {
    setup = std::make_shared<ClassSquadSetup>();
    setup->CreateNew(db, 7);
    setup->SaveToZolDB(db);
  };
  press(*window, "btnSetupCreate");
  EXPECT_EQ(entries(), (std::vector<std::string>{kTeam7[0], kTeam7[1], "Neue Aufstellung", kTeam7[2]}));
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(window->lstSetup->itemData(2), 3) << "the first free number";
  EXPECT_TRUE(window->isEnabled());
}

TEST_F(SetupList, AnEditChangesTheEntryAndDescriptionInPlace) {
  open(7);
  // Not saved: a list read again would show the stored name.
  editor = [](std::shared_ptr<ClassSquadSetup>& setup) {
    setup->TacticalSetup()->Name("4-4-2 \"Raute\" – neu");
    setup->TacticalSetup()->Description("Zeile 1\r\nZeile 2 mit € und 'Zitat'");
  };
  press(*window, "btnSetupEdit");
  EXPECT_EQ(edits, (std::vector<Edit>{{1, 7, "FC Beispiel"}}));
  EXPECT_EQ(boxes.shown(), notice("Laden"));
  EXPECT_EQ(entries()[0], "4-4-2 \"Raute\" – neu");
  EXPECT_EQ(description(), "Zeile 1\r\nZeile 2 mit € und 'Zitat'");
  window->lstSetup->listIndex(1);
  window->lstSetup->listIndex(0);
  EXPECT_EQ(description(), "Zeile 1\r\nZeile 2 mit € und 'Zitat'") << "the list's descriptions were updated";
  editor = {};
  QTest::keyClick(window->lstSetup, Qt::Key_Return);
  EXPECT_EQ(edits.size(), 2u) << "Enter edits";
  EXPECT_EQ(entries()[0], kTeam7[0]) << "the entry shows the setup as the editor window left it: as stored";
  const QPoint row = window->lstSetup->visualItemRect(window->lstSetup->item(2)).center();
  QTest::mouseClick(window->lstSetup->viewport(), Qt::LeftButton, {}, row);
  QTest::mouseDClick(window->lstSetup->viewport(), Qt::LeftButton, {}, row);
  ASSERT_EQ(edits.size(), 3u) << "a double click edits";
  EXPECT_EQ(edits.back().setupNo, 4);
}

TEST_F(SetupList, DeletingAsksFirstAndLeavesNoEntrySelected) {
  open(7);
  window->lstSetup->listIndex(1);
  boxes.queueAnswer(forms::answer::No);
  press(*window, "btnSetupDelete");
  const forms::MessageRequest question{"Sind Sie sicher, dass Sie die Aufstellung '3-5-2 Offensiv' löschen möchten?", 36,
                                       "Aufstellung löschen"};
  EXPECT_EQ(boxes.shown(), std::vector<forms::MessageRequest>{question});
  EXPECT_EQ(entries(), kTeam7);
  EXPECT_EQ(requests(), 0u);
  boxes.clear();
  boxes.queueAnswer(forms::answer::Yes);
  const std::string kept = description();
  press(*window, "btnSetupDelete");
  std::vector<forms::MessageRequest> expected{question};
  expected.push_back(notice("Löschen")[0]);
  EXPECT_EQ(boxes.shown(), expected);
  EXPECT_EQ(entries(), (std::vector<std::string>{kTeam7[0], kTeam7[2]}));
  EXPECT_EQ(selected(), -1);
  EXPECT_EQ(description(), kept) << "the label keeps the deleted setup's description";
  EXPECT_EQ(value("SELECT * FROM TeamSetup WHERE TeamID=7 AND SetupNo=2", "Name"), "<no row>");
  EXPECT_TRUE(window->isEnabled());
}

TEST_F(SetupList, AFailingCommandShowsTheErrorBoxAndLeavesTheListAsItWas) {
  struct Row {
    const char* name;
    const char* button;
    int answer;
  };
  const Row rows[] = {
      {"edit", "btnSetupEdit", 0},
      {"delete", "btnSetupDelete", forms::answer::Yes},
      {"create", "btnSetupCreate", 0},
  };
  editor = [this](std::shared_ptr<ClassSquadSetup>& setup) {
    setup = std::make_shared<ClassSquadSetup>();
    failNextRequest();  // the list's query after creating
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    open(7);
    if (row.answer) boxes.queueAnswer(row.answer);
    if (std::string(row.button) != "btnSetupCreate") failNextRequest();
    press(*window, row.button);
    ASSERT_FALSE(boxes.shown().empty());
    const forms::MessageRequest& error = boxes.shown().back();
    EXPECT_EQ(error.title, "Fehler");
    EXPECT_EQ(error.style, 16);
    EXPECT_NE(error.text.find("-2147219496: Lost connection to MySQL server during query"), std::string::npos)
        << error.text;
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(entries(), kTeam7);
    EXPECT_EQ(selected(), 0);
  }
}

TEST_F(SetupList, SwitchingTeamsListsTheChosenTeamsSetupsWithTheirDescription) {
  struct Row {
    const char* name;
    std::int32_t from;
    bool deleteSelected;  // first, so that nothing is selected and the label keeps the deleted setup's text
    const char* team;
    std::vector<std::string> entries;
    int selected;
    std::string description;
  };
  const Row rows[] = {
      {"a setup selected, to a team without setups", 7, false, "Dublin Backslash United", {}, -1, ""},
      {"to a team with setups", 7, false, "Vorlagen", {"Standard 4-4-2"}, 0, "Vorlage für neue Aufstellungen"},
      {"from a team without setups", 8, false, "FC Beispiel", kTeam7, 0, kDescription1},
      // Last: the delete is stored.
      {"after a delete, to a team without setups", 7, true, "SV Grün-Weiß Übersee", {}, -1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    open(row.from, true);
    if (row.deleteSelected) {
      boxes.queueAnswer(forms::answer::Yes);
      press(*window, "btnSetupDelete");
      ASSERT_EQ(selected(), -1);
      ASSERT_NE(description(), "");
      boxes.clear();
    }
    switchTeamTo(row.team);
    EXPECT_EQ(entries(), row.entries);
    EXPECT_EQ(selected(), row.selected);
    EXPECT_EQ(description(), row.description);
    EXPECT_TRUE(boxes.shown().empty());
  }
}

// The team switch's queries hold the window as its other commands do: what the user does while one waits for the
// server (here a server that holds the answer) starts nothing, and no box tells of a busy connection.
TEST_F(SetupList, WhileATeamSwitchWaitsForTheServerTheListTakesNoCommand) {
  open(7, true);
  int held = 0;
  // Holds the next request; once the server has it, the user presses "Bearbeiten" and the close box.
  const auto holdNextRequest = [&] {
    holdNextAnswer();
    auto* poll = new QTimer(window.get());
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, window.get(), [&, poll] {
      if (server().receivedRequests().empty()) return;
      poll->deleteLater();
      poll->stop();
      ++held;
      EXPECT_FALSE(window->isEnabled());
      press(*window, "btnSetupEdit");
      EXPECT_FALSE(window->close());
      server().release();
    });
    poll->start();
  };
  QObject::connect(&window->MenuTeam, &QMenu::aboutToShow, window.get(), [&] {
    QTimer::singleShot(0, window.get(), [&] {
      holdNextRequest();  // the chosen team's row
      window->MenuTeamSwitchTo->item(1).trigger();
      window->MenuTeam.close();
    });
  });
  holdNextRequest();  // the other teams
  QTest::mouseClick(window->lblTeamName, Qt::RightButton);
  EXPECT_EQ(held, 2);
  EXPECT_TRUE(edits.empty()) << "no editor window";
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->isEnabled());
  EXPECT_EQ(entries(), std::vector<std::string>{}) << "team 8 has no setups";
}

TEST_F(SetupList, EscClosesTheWindowButNotWhileItIsDisabled) {
  open(7);
  window->setEnabled(false);
  EXPECT_FALSE(window->close()) << "the close box waits for the editor window";
  EXPECT_TRUE(window->isVisible());
  window->setEnabled(true);
  QTest::keyClick(window->lstSetup, Qt::Key_Escape);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(SetupList, OpensOnlyThroughMaintainSetupsAndOnlyOnTheRemoteDatabase) {
  frmSetupMaint shownDirectly;
  shownDirectly.showModeless();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.ends_with("\r2009: Form must be called via MaintainSetups()-method!"));
  EXPECT_TRUE(shownDirectly.isVisible()) << "it loads all the same";
  shownDirectly.close();

  struct Row {
    const char* name;
    std::optional<tactics::DatabaseKind> db;
    std::int32_t teamID;
    std::string technical;
  };
  const Row rows[] = {
      {"another kind of database", tactics::DatabaseKind(tactics::OtherDatabase{}), 7,
       "2009: Database type not (yet) supported!"},
      {"a local database", tactics::DatabaseKind(std::shared_ptr<dao::Database>()), 7,
       "2009: Database type not (yet) supported!"},
      {"a team that does not exist", tactics::DatabaseKind(db), 99, "2009: TeamID=99 does not exist!"},
  };
  for (Row row : rows) {
    SCOPED_TRACE(row.name);
    boxes.clear();
    frmSetupMaint list;
    list.MaintainSetups(row.teamID, row.db);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_TRUE(boxes.shown()[0].text.ends_with("\r" + row.technical)) << boxes.shown()[0].text;
    EXPECT_FALSE(list.isVisible());
  }
  std::optional<tactics::DatabaseKind> nones[] = {std::nullopt, tactics::DatabaseKind(zol::clsZolConnection())};
  for (auto& none : nones) {
    frmSetupMaint list;
    const rt::Error e = testing_support::errorFrom([&] { list.MaintainSetups(7, none); });
    EXPECT_EQ(e.number(), 2001);
    EXPECT_EQ(e.description(), "MaintainSetups may not be used without specifying a database!");
  }
}

TEST_F(SetupList, WithAnOwnerItIsModalAndReturnsWhenClosed) {
  QWidget owner;
  owner.show();
  bool shown = false;
  driver.when("frmSetupMaint", [&](QWidget& w) {
    shown = true;
    EXPECT_TRUE(w.isModal());
    EXPECT_EQ(w.parentWidget(), &owner);
    press(w, "btnExit");
  });
  auto list = new frmSetupMaint;
  std::optional<tactics::DatabaseKind> given = tactics::DatabaseKind(db);
  list->MaintainSetups(7, given, false, &owner);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(list->isVisible());
}

TEST_F(SetupList, ARightClickOnTheHeadingSwitchesTeamsOnlyWhenAllowed) {
  open(7, false);
  QTest::mouseClick(window->lblTeamName, Qt::RightButton);
  EXPECT_EQ(requests(), 0u) << "not allowed: no menu";

  open(7, true);
  std::vector<std::string> offered;
  QPoint openedAt;
  QObject::connect(&window->MenuTeam, &QMenu::aboutToShow, window.get(), [&] {
    QTimer::singleShot(0, window.get(), [&] {
      openedAt = window->MenuTeam.geometry().topLeft() + QPoint(window->MenuTeam.width() / 2, 0);
      for (int i : window->MenuTeamSwitchTo->indexes()) {
        const forms::MenuItem& entry = window->MenuTeamSwitchTo->item(i);
        offered.push_back(entry.caption() + "=" + entry.tag() + (entry.visible() ? "" : " hidden"));
      }
      window->MenuTeamSwitchTo->item(2).trigger();
      window->MenuTeam.close();
    });
  });
  window->move(300, 200);  // room on the screen for a menu centred on the pointer
  QApplication::processEvents();
  const QPoint at(30, 8);
  QCursor::setPos(window->lblTeamName->mapToGlobal(at));
  QTest::mouseClick(window->lblTeamName, Qt::RightButton, {}, at);
  EXPECT_EQ(openedAt, window->lblTeamName->mapToGlobal(at)) << "centred on the pointer";
  EXPECT_EQ(offered, (std::vector<std::string>{"Vorlagen=0", "SV Grün-Weiß Übersee=8", "Dublin Backslash United=9"}));
  EXPECT_EQ(entries(), std::vector<std::string>{}) << "team 9 has no setups";
  EXPECT_EQ(window->lblTeamName->caption(), "verfügbare Taktiken: für FC Beispiel:") << "the heading keeps its text";
  EXPECT_TRUE(boxes.shown().empty());

  // A switch that fails (here the team's row) goes to the error box; the list stays.
  QObject::disconnect(&window->MenuTeam, &QMenu::aboutToShow, window.get(), nullptr);
  QObject::connect(&window->MenuTeam, &QMenu::aboutToShow, window.get(), [&] {
    QTimer::singleShot(0, window.get(), [&] {
      failNextRequest();
      window->MenuTeamSwitchTo->item(0).trigger();
      window->MenuTeam.close();
    });
  });
  QTest::mouseClick(window->lblTeamName, Qt::RightButton, {}, at);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.ends_with("\r-2147219496: Lost connection to MySQL server during query"));
  EXPECT_EQ(boxes.shown()[0].title, "Fehler");
  EXPECT_EQ(entries(), std::vector<std::string>{});
  boxes.clear();

  deleteRows("SELECT * FROM Team WHERE TeamID<>9");
  QTest::mouseClick(window->lblTeamName, Qt::RightButton);
  EXPECT_EQ(boxes.shown(),
            (std::vector<forms::MessageRequest>{{"Keine anderen Teams in der Datenbank!", 48, "Team wechseln"}}));
}

#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>

#include "ErrorOf.h"
#include "Screenshot.h"
#include "TeamSetupFixture.h"
#include "forms/Tag.h"
#include "forms/Twips.h"

using editor_test::TeamSetupFixture;
using testing_support::errorFrom;

namespace {

class TeamSetupWindow : public TeamSetupFixture {};

// The captions of the visible entries of a menu, "-" for a separator.
std::string entries(QMenu& menu) {
  std::string out;
  for (QAction* a : menu.actions()) {
    if (!a->isVisible()) continue;
    out += (a->isSeparator() ? std::string("-") : a->text().toStdString()) + "|";
  }
  return out;
}

}  // namespace

TEST_F(TeamSetupWindow, ShowsTheDemoSetupInRemoteMode) {
  QImage shot;
  auto setup = demoSetup(1);
  const auto before = setup;
  const auto result = editRemote(setup, [&](TeamSetup& w) {
    EXPECT_EQ(w.windowTitle(), "Mannschaftstaktik für FC Beispiel");
    EXPECT_EQ(w.ComOK->caption(), "Speichern");
    EXPECT_EQ(entries(*w.MenuSetupMenu), "Be&enden|");
    EXPECT_EQ(w.txtSetupName->text(), "4-4-2 Grundordnung");
    EXPECT_EQ(w.lblPassLength->caption(), "35 m");
    EXPECT_EQ(w.lblMaxShotDist->caption(), "25 m");
    EXPECT_TRUE(w.optKickOff1[9]->value());
    EXPECT_TRUE(w.optKickOff2[10]->value());
    EXPECT_TRUE(w.optCornerLeft[5]->value());
    EXPECT_TRUE(w.optCornerRight[8]->value());
    shot = testing_support::screenshot(w, "TeamSetup_demo");
    const QPoint field = w.PicField->mapTo(&w, QPoint(0, 0));
    const QPoint ball = w.BallIcon->mapTo(&w, w.BallIcon->rect().center());
    const QPoint keeper = w.NumberIcon->item(0).mapTo(&w, w.NumberIcon->item(0).rect().center());
    const QPoint fitness = w.FitnessLabel[0]->mapTo(&w, QPoint(1, 1));
    EXPECT_TRUE(testing_support::near(testing_support::probe(shot, field.x() + 5, field.y() + 100), QColor(0, 128, 0)));
    EXPECT_TRUE(testing_support::near(testing_support::probe(shot, ball.x(), ball.y()), Qt::white));
    EXPECT_TRUE(testing_support::near(testing_support::probe(shot, keeper.x() - 4, keeper.y() + 5), QColor(0, 0, 255)));
    EXPECT_TRUE(testing_support::near(testing_support::probe(shot, fitness.x(), fitness.y()),
                                      TeamSetup::SkillColor(w.FormSquadSetup->GetPositionPlayer(1)->Fitness())));
    EXPECT_EQ(forms::top(w.NumberIcon->item(0)) + 127.5 > 3800, true) << "the goalkeeper stands near his goal line";
    server().clearReceivedRequests();
    QTest::mouseClick(w.ComOK, Qt::LeftButton);
  });
  EXPECT_EQ(requests(), 0u) << "an unchanged setup is not stored";
  EXPECT_EQ(result, before);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(TeamSetupWindow, AFailedCreateNewShowsTheServersAnswerOnOneLineOfTheStatusBar) {
  // The login check's two queries pass; the new setup's first request gets the server's 500 page.
  afterRequest([&](int ended) {
    if (ended != 2) return;
    zolserver::Fault f;
    f.kind = zolserver::Fault::Kind::FatalError;
    f.requests = 1;
    server().setFault(f);
  });
  QImage shot;
  QRect bar;
  std::vector<QRect> covered;  // what the bar must leave visible
  editRemote({}, [&](TeamSetup& w) {
    afterRequest({});
    const std::string status = w.sbrStatus->text();
    EXPECT_TRUE(status.starts_with("Fehler: HTTP Error occurred: HTTP/1.1 500")) << status;
    const std::size_t lineEnd = status.find('\n');
    ASSERT_NE(lineEnd, std::string::npos) << "the server's page has several lines";
    EXPECT_EQ(w.sbrStatus->panel(1).text().toStdString(), status.substr(0, lineEnd));
    EXPECT_EQ(w.sbrStatus->panel(1).toolTip().toStdString(), status);
    shot = testing_support::screenshot(w, "TeamSetup_failed_create_new");
    bar = QRect(w.sbrStatus->mapTo(&w, QPoint(0, 0)), w.sbrStatus->size());
    for (QWidget* c : {static_cast<QWidget*>(w.PicField), static_cast<QWidget*>(w.picTakerNumber[10])})
      covered.push_back(QRect(c->mapTo(&w, QPoint(0, 0)), c->size()));
    QTest::mouseClick(w.ComCancel, Qt::LeftButton);
  });
  const std::string shown = takeBoxes();
  EXPECT_NE(shown.find("[48, Übertragungsfehler]"), std::string::npos) << shown;
  EXPECT_NE(shown.find("[16, Fehler]"), std::string::npos) << shown;
  EXPECT_LE(bar.height(), 2 * QFontMetrics(window.sbrStatus->panel(1).font()).height()) << "one line high";
  for (const QRect& c : covered) {
    EXPECT_GT(bar.top(), c.bottom()) << "the bar lies below the pitch and the takers";
    EXPECT_TRUE(testing_support::near(testing_support::probe(shot, c.left() + 2, c.bottom() - 1),
                                      testing_support::probe(shot, c.left() + 2, c.top() + 1)))
        << "the control's bottom edge shows as its top does";
  }
}

TEST_F(TeamSetupWindow, EditSetupRefusesAMissingDatabaseAndOtherKinds) {
  auto setup = demoSetup(1);
  const rt::Error none = errorFrom([&] { window.EditSetup(std::nullopt, setup); });
  EXPECT_EQ(none.number(), 2001);
  EXPECT_EQ(none.source(), "TeamSetup.EditSetup");
  EXPECT_EQ(none.description(), "EditSetup may not be used without specifying a database!");
  EXPECT_EQ(errorFrom([&] { window.EditSetup(tactics::DatabaseKind(zol::clsZolConnection()), setup); }).number(), 2001);
  EXPECT_FALSE(window.isLoaded());
  const rt::Error other = errorFrom([&] { window.EditSetup(tactics::DatabaseKind(tactics::OtherDatabase{}), setup); });
  EXPECT_EQ(other.number(), 2009);
  EXPECT_EQ(other.source(), "TeamSetup.EditSetup()");
  EXPECT_EQ(other.description(), "Database type not (yet) supported!");
  EXPECT_FALSE(window.FormCalledViaEditSetup);
  EXPECT_FALSE(window.isLoaded());
  const rt::Error load = errorFrom([&] { window.load(); });
  EXPECT_EQ(load.number(), 2009);
  EXPECT_EQ(load.source(), "TeamSetup");
  EXPECT_EQ(load.description(), "Form must be called via EditSetup()-method!");
  EXPECT_EQ(takeBoxes(), "");
}

TEST_F(TeamSetupWindow, LocalModeShowsTheFileMenuAndClosesWithoutAskingWhenThereIsNoConnection) {
  auto setup = localSetup();
  const auto result = editLocal(setup, {}, [&](TeamSetup& w) {
    EXPECT_EQ(w.ComOK->caption(), "OK");
    EXPECT_EQ(entries(*w.MenuSetupMenu), "&Datei|-|Be&enden|");
    w.txtSetupName->setFocus();
    w.txtSetupName->text("Neu benannt");
    QTest::keyClick(&w.txtSetupName->editor(), Qt::Key_Return);
  });
  EXPECT_EQ(takeBoxes(), "");
  EXPECT_EQ(result, setup);
  EXPECT_EQ(setup->TacticalSetup()->Name(), "Neu benannt");
  EXPECT_TRUE(setup->Changed()) << "the changes stay in the setup handed back";
}

TEST_F(TeamSetupWindow, ClosingAfterChangesWithoutOkPutsTheSetupBack) {
  for (const bool closeBox : {true, false}) {
    SCOPED_TRACE(closeBox ? "close box" : "Abbrechen");
    auto setup = demoSetup(1);
    const auto result = editRemote(setup, [&](TeamSetup& w) {
      w.txtSetupName->setFocus();
      w.txtSetupName->text("Anders");
      QTest::keyClick(&w.txtSetupName->editor(), Qt::Key_Tab);
      w.optCornerLeft[2]->click();
      EXPECT_TRUE(w.FormSquadSetup->Changed());
      server().clearReceivedRequests();
      if (closeBox)
        w.close();
      else
        QTest::mouseClick(w.ComCancel, Qt::LeftButton);
    });
    EXPECT_EQ(requests(), 0u);
    EXPECT_EQ(takeBoxes(), "") << "no question";
    EXPECT_EQ(result, setup);
    EXPECT_EQ(setup->TacticalSetup()->Name(), "4-4-2 Grundordnung");
    EXPECT_FALSE(setup->Changed());
    editRemote(setup, [&](TeamSetup& w) {
      EXPECT_EQ(w.txtSetupName->text(), "4-4-2 Grundordnung") << "reopened: the stored state";
      EXPECT_TRUE(w.optCornerLeft[5]->value());
      w.txtSetupName->setFocus();
      QTest::keyClick(&w.txtSetupName->editor(), Qt::Key_Escape);
    });
    EXPECT_FALSE(window.isVisible());
  }
}

TEST_F(TeamSetupWindow, EveryOpeningStartsFromTheDesign) {
  auto setup = demoSetup(1);
  editRemote(setup, [&](TeamSetup& w) { w.ComCancel->click(); });
  editLocal(localSetup(), {}, [&](TeamSetup& w) {
    EXPECT_EQ(w.ComOK->caption(), "OK") << "the remote opening's caption is gone";
    EXPECT_EQ(entries(*w.MenuSetupMenu), "&Datei|-|Be&enden|");
    EXPECT_EQ(w.sbrStatus->text(), "Bereit.");
    w.ComCancel->click();
  });
}

TEST_F(TeamSetupWindow, TheBenchPanelFollowsTheHeightUnlessTheWindowIsTooLow) {
  editRemote(demoSetup(1), [&](TeamSetup& w) {
    const double top = forms::top(*w.picSubstitutes);
    EXPECT_EQ(forms::height(*w.picSubstitutes), forms::top(*w.sbrStatus) - top - 180);
    w.resize(w.width(), w.height() + 30);
    QTest::qWait(10);
    EXPECT_EQ(forms::height(*w.picSubstitutes), forms::top(*w.sbrStatus) - top - 180);
    const double before = forms::height(*w.picSubstitutes);
    w.resize(w.width(), 300);
    QTest::qWait(10);
    EXPECT_EQ(forms::height(*w.picSubstitutes), before) << "a negative height leaves the panel";
    w.ComCancel->click();
  });
}

TEST_F(TeamSetupWindow, TheRestoreButtonPutsTheSnapshotBackAndShowsIt) {
  auto setup = demoSetup(1);
  editRemote(setup, [&](TeamSetup& w) {
    EXPECT_FALSE(w.comRestoreOriginal->isEnabled()) << "the editing commands enable it";
    w.txtSetupName->setFocus();
    w.txtSetupName->text("Vorher");
    QTest::keyClick(&w.txtSetupName->editor(), Qt::Key_Tab);
    QTest::mouseClick(w.optKickOff1[1], Qt::LeftButton);
    w.comRestoreOriginal->setEnabled(true);
    QTest::mouseClick(w.comRestoreOriginal, Qt::LeftButton);
    EXPECT_EQ(w.txtSetupName->text(), "4-4-2 Grundordnung");
    EXPECT_TRUE(w.optKickOff1[9]->value());
    EXPECT_FALSE(w.FormSquadSetup->Changed());
    w.ComCancel->click();
  });
  EXPECT_EQ(takeBoxes(), "");
}

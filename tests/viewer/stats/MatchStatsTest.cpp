/*
 * Checks the match statistics window in two ways: plain tests feed tables of cases to its shading,
 * percentage and number formatting functions, and window tests drive a real MatchStats widget. For
 * the latter, the fixture builds a recording from two squads and a few ball cells, shows a viewer
 * window and attaches it to the statistics. A test then opens the window through
 * ShowBallPosDistribution and reads its labels, geometry, tool tips or screenshot pixels. The
 * default locale is shared by the whole process and decides the expected texts, so the fixture
 * sets it to German before a test and to the C locale after it.
 */
#include "MatchStats.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLocale>
#include <QMainWindow>
#include <QTest>

#include "ErrorOf.h"
#include "Screenshot.h"
#include "StatsFixtures.h"
#include "forms/ModalDriver.h"
#include "forms/Twips.h"

using statsfixtures::BallCell;
using testing_support::errorOf;
using testing_support::near;
using testing_support::probe;

namespace {

// The expected greens follow two slopes that meet at 16: 64 + 4n below it (15 gives 124) and 112 +
// n from there on (16 gives 128, 142 gives 254), held at 255 from 143 upwards. The largest count
// shows that the limit is applied without the sum overflowing.
TEST(MatchStatsTables, CellShades) {
  struct Row {
    const char* name;
    std::int32_t n;
    int green;
  };
  const Row rows[] = {
      {"empty", 0, 64},      {"once", 1, 68},         {"15 times", 15, 124},       {"16 times", 16, 128},
      {"142 times", 142, 254}, {"143 times", 143, 255}, {"200 times", 200, 255}, {"the largest count", INT32_MAX, 255},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(stats::cellColour(row.n), forms::rgb(0, static_cast<std::uint8_t>(row.green), 0));
  }
}

// The share is a out of a + b, cut to a whole per cent. The 29 and 57 rows guard against floating
// point: 0.29 * 100 comes out just below 29 and would be cut to 28. The last row needs the sum in
// more than 32 bits, and 0 of 0 has no share, so it shows dashes.
TEST(MatchStatsTables, Percentages) {
  struct Row {
    const char* name;
    std::int32_t a;
    std::int32_t b;
    const char* text;
  };
  const Row rows[] = {
      {"none at all", 0, 0, "---"},
      {"2 of 3 rounds down", 2, 1, "66 %"},
      {"1 of 1", 1, 0, "100 %"},
      {"29 of 100 in whole numbers", 29, 71, "29 %"},
      {"57 of 100", 57, 43, "57 %"},
      {"none of 5", 0, 5, "0 %"},
      {"1 of 3", 1, 2, "33 %"},
      {"counts beyond 32 bits when added", INT32_MAX, INT32_MAX, "50 %"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(stats::percentText(row.a, row.b), row.text);
  }
}

// Each value is formatted under two default locales, which differ here only in the decimal mark.
// 0.1 + 0.2 is stored as slightly more than 0.3 and must not show its tail, and 1e-7 must come out
// in plain decimals instead of an exponent.
TEST(MatchStatsTables, ConditionWithItsDecimalsInTheUsersFormat) {
  struct Row {
    const char* name;
    double value;
    const char* english;
    const char* german;
  };
  const Row rows[] = {
      {"whole", 7, "7", "7"},
      {"two decimals", 12.25, "12.25", "12,25"},
      {"a sum with a binary tail", 0.1 + 0.2, "0.3", "0,3"},
      {"small", 1e-7, "0.0000001", "0,0000001"},
      {"negative", -3.5, "-3.5", "-3,5"},
  };
  // A default-constructed QLocale holds the current default, so this keeps it for the last line to
  // restore. The checks between are EXPECTs, which carry on after a failure, so a mismatch does
  // not skip the restoring.
  const QLocale before;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(stats::userNumberText(row.value), row.english);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(stats::userNumberText(row.value), row.german);
  }
  QLocale::setDefault(before);
}

// The cells the window tests probe, and how often the ball was in each.
const std::vector<BallCell> kCells = {{2, 1, 15}, {5, 11, 16}, {17, 12, 200}, {12, 2, 1}};

// Members are built in the order they are declared and destroyed in reverse: the menu has to come
// before the item built on it, and the viewer and the item outlive the statistics window they are
// attached to.
class MatchStatsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const std::vector<statsfixtures::PlayerRow> squads[2] = {statsfixtures::homeTeam(), statsfixtures::awayTeam()};
    match = statsfixtures::recording(squads, kCells);
    viewer.setGeometry(40, 30, 150, 300);
    viewer.show();
    stats.attachViewer(&viewer, &statsItem);
  }
  void TearDown() override {
    stats.unload();
    QLocale::setDefault(QLocale::c());
  }

  // Reads one table row as the user sees it, in the order name, dribblings, tacklings, passes,
  // stops, shots, goals, condition. A hidden label gives "(hidden)" whatever caption it still
  // holds, so leftovers of a longer team cannot pass for shown values.
  std::vector<std::string> row(int r) const {
    std::vector<std::string> texts;
    for (const auto* labels : {&stats.lblPlayerName, &stats.lblDribblings, &stats.lblTacklings, &stats.lblPasses,
                               &stats.lblStops, &stats.lblShots, &stats.lblGoals, &stats.lblCondition})
      texts.push_back((*labels)[r]->isVisible() ? (*labels)[r]->caption() : "(hidden)");
    return texts;
  }
  // The pixel of the window at the centre of grid cell (i along, j across).
  QPoint cellCentre(int i, int j) const {
    // Both axes run backwards on the screen: i grows upwards and j grows to the left. Cell (2, 1)
    // therefore has its centre 13.5 cell widths from the left and 18.5 cell heights from the top
    // of the grid.
    const double w = stats.picField->width() / 15.0;
    const double h = stats.picField->height() / 21.0;
    return stats.picField->mapTo(&stats, QPoint(int((15 - j - 0.5) * w), int((21 - i - 0.5) * h)));
  }
  // Switches teams by keyboard, so the window reacts as it would to the user. One key press is
  // enough because the list has two entries, and Up on the first entry leaves it chosen. The
  // ASSERT ends just this helper, not the calling test.
  void chooseTeam(int index) {
    stats.cmbTeam->setFocus();
    QTest::keyClick(stats.cmbTeam, index == 0 ? Qt::Key_Up : Qt::Key_Down);
    ASSERT_EQ(stats.cmbTeam->currentIndex(), index);
  }

  QMenu menu;
  forms::MenuItem statsItem{menu, "Match Statistics"};
  QMainWindow viewer;
  MatchStats stats;
  std::shared_ptr<ClassMatchRecording> match;
};

TEST_F(MatchStatsWindow, NoRecordingOpensNothing) {
  EXPECT_FALSE(stats.ShowBallPosDistribution(nullptr));
  EXPECT_FALSE(stats.isLoaded());
  EXPECT_FALSE(stats.isVisible());
}

// A direct load() has to throw, and the failed attempt must leave the window neither loaded nor
// visible. FAIL() ends the test at once if no error comes.
TEST_F(MatchStatsWindow, ShownAnyOtherWayItRefusesToLoad) {
  try {
    stats.load();
    FAIL() << "loaded without its public method";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), 2009);
    EXPECT_EQ(e.source(), "MatchStats");
    EXPECT_EQ(e.description(), "Form must be called via ShowBallDistribution()");
  }
  EXPECT_FALSE(stats.isLoaded());
  EXPECT_FALSE(stats.isVisible());
}

TEST_F(MatchStatsWindow, OpensModelessBesideTheViewer) {
  ASSERT_TRUE(stats.ShowBallPosDistribution(match));
  EXPECT_TRUE(stats.isVisible());
  EXPECT_EQ(stats.windowTitle(), "Match-Statistiken");
  // In Qt x() and y() include the window frame, so the viewer's outer width has to be added, not
  // its inner one, for the two frames to touch.
  EXPECT_EQ(stats.pos(), QPoint(viewer.x() + viewer.frameGeometry().width(), viewer.y())) << "right beside it";
  EXPECT_EQ(stats.BallPosCounts, match->BallPos());
  EXPECT_EQ(stats.BallPosCounts[17][12], 200);
  EXPECT_EQ(stats.cmbTeam->count(), 2);
  EXPECT_EQ(stats.cmbTeam->itemText(0).toStdString(), "FC Grün-Weiß Überlingen");
  EXPECT_EQ(stats.cmbTeam->itemText(1).toStdString(), "SV Mönchsbräu");
  EXPECT_EQ(stats.cmbTeam->currentIndex(), 0);
}

// Where the screen has no room right beside the viewer, the window overlaps it, all of it on the screen: its close
// button and every column within reach.
TEST_F(MatchStatsWindow, BesideAViewerAtTheScreensRightEdgeItOverlapsTheViewerOnTheScreen) {
  const QRect screen = viewer.screen()->availableGeometry();
  // QRect::right() is the last pixel inside the rectangle, one less than x + width. The + 1 makes
  // the viewer's frame end exactly at the screen's edge.
  viewer.move(screen.right() + 1 - viewer.frameGeometry().width(), screen.top() + 30);
  ASSERT_TRUE(stats.ShowBallPosDistribution(match));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stats));
  EXPECT_TRUE(screen.contains(stats.frameGeometry()));
  EXPECT_EQ(stats.frameGeometry().right(), screen.right());
  EXPECT_EQ(stats.y(), viewer.y()) << "at the viewer's top";
}

// The position set before opening serves as a marker: finding (7, 9) unchanged afterwards shows
// that opening did not move the window itself.
TEST_F(MatchStatsWindow, BesideAMaximisedViewerTheSystemPlacesIt) {
  viewer.showMaximized();
  stats.move(7, 9);
  ASSERT_TRUE(stats.ShowBallPosDistribution(match));
  EXPECT_EQ(stats.pos(), QPoint(7, 9));
}

// The viewer is itself modal, so the statistics open modally and are closed again before the call returns.
TEST_F(MatchStatsWindow, UnderAModalWindowItOpensModally) {
  forms::ModalDriver driver;
  // The three start values are the opposite of what is expected, so a handler that does not run
  // makes the test fail instead of passing unnoticed.
  bool wasShown = false;
  bool returned = true;
  QWidget* shownModally = nullptr;
  driver.when("MatchStats", [&](QWidget& w) {
    wasShown = w.isVisible();
    shownModally = &w;
    EXPECT_TRUE(w.isModal());
    EXPECT_EQ(row(1)[0], "Ümit Abwehr (4)");
    w.close();  // the close box
  });
  QDialog modalViewer;
  modalViewer.setObjectName("modalViewer");
  driver.when("modalViewer", [&](QWidget& w) {
    // The check mark is set first so that its clearing can be seen. The call below returns only
    // after the MatchStats handler has closed the window, and the result is false because nothing
    // is left open.
    statsItem.checked(true);
    returned = stats.ShowBallPosDistribution(match);
    w.close();
  });
  forms::execModal(modalViewer);
  EXPECT_TRUE(wasShown);
  EXPECT_EQ(shownModally, &stats);
  EXPECT_FALSE(returned);
  EXPECT_FALSE(stats.isLoaded());
  EXPECT_FALSE(stats.isVisible());
  EXPECT_FALSE(statsItem.checked()) << "unloading clears the menu's check mark";
  EXPECT_FALSE(stats.FormCalledViaShowBallPosDistribution);
  EXPECT_EQ(stats.StatsRecording, nullptr);
  // The fixture's own pointer is the one remaining owner, so neither the window nor its members
  // still hold the recording.
  EXPECT_EQ(match.use_count(), 1) << "the recording is released";
  EXPECT_TRUE(driver.unexpected().empty());
}

// The expected texts follow from the fixture rows. The keeper kept 2 balls and lost 1, which gives
// 66 % and the tip "3 gesamt"; he stopped 7 of 9 (77 %) and had no tackling at all, hence the
// dashes with "0 gesamt".
TEST_F(MatchStatsWindow, TheTableOfTheChosenTeam) {
  ASSERT_TRUE(stats.ShowBallPosDistribution(match));
  using Texts = std::vector<std::string>;
  EXPECT_EQ(row(0), (Texts{"Jörg Keeper (1)", "66 %", "---", "80 %", "77 %", "0", "0", "12,25"}));
  EXPECT_EQ(row(1), (Texts{"Ümit Abwehr (4)", "50 %", "29 %", "100 %", "---", "1", "0", "0,3"}));
  EXPECT_EQ(row(10), (Texts{"Spieler 11 (21)", "84 %", "91 %", "47 %", "50 %", "11", "2", "5,5"}));
  EXPECT_EQ(stats.lblTacklings[0]->toolTip().toStdString(), "0 gesamt");
  EXPECT_EQ(stats.lblDribblings[0]->toolTip().toStdString(), "3 gesamt");
  EXPECT_EQ(stats.lblTacklings[1]->toolTip().toStdString(), "100 gesamt");
  EXPECT_EQ(stats.lblStops[1]->toolTip().toStdString(), "0 gesamt");
  EXPECT_TRUE(stats.lblGoals[0]->toolTip().isEmpty()) << "counts carry no tip";

  chooseTeam(1);
  EXPECT_EQ(row(0), (Texts{"Gast 1 (1)", "100 %", "50 %", "50 %", "0 %", "2", "1", "8"}));
  EXPECT_EQ(row(8)[0], "Gast 9 (9)");
  for (int r : {9, 10}) {
    SCOPED_TRACE(r);
    EXPECT_EQ(row(r), Texts(8, "(hidden)")) << "a team of nine hides the last two rows";
  }
  // Going back to the team of eleven checks that the rows hidden for the team of nine are shown
  // and filled again.
  chooseTeam(0);
  EXPECT_EQ(row(9)[0], "Spieler 10 (20)");
  EXPECT_EQ(row(10)[0], "Spieler 11 (21)");
  EXPECT_EQ(stats.BallPosCounts[2][1], 15) << "switching teams keeps the grid";
}

TEST_F(MatchStatsWindow, ScreenshotsOfBothTeams) {
  ASSERT_TRUE(stats.ShowBallPosDistribution(match));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stats));
  // The same pixels are probed for both teams, since the grid belongs to the recording and must
  // look alike whichever team's table is shown. The expected greens are those of the shading
  // table, within a tolerance of 2.
  for (int team : {0, 1}) {
    SCOPED_TRACE(team);
    chooseTeam(team);
    const QImage shot = testing_support::screenshot(stats, team == 0 ? "matchstats-home" : "matchstats-away");
    auto at = [&](QPoint p) { return probe(shot, p.x(), p.y()); };
    EXPECT_TRUE(near(at(cellCentre(2, 1)), QColor(0, 124, 0), 2)) << "15 visits";
    EXPECT_TRUE(near(at(cellCentre(5, 11)), QColor(0, 128, 0), 2)) << "16 visits";
    EXPECT_TRUE(near(at(cellCentre(17, 12)), QColor(0, 255, 0), 2)) << "200 visits";
    EXPECT_TRUE(near(at(cellCentre(12, 2)), QColor(0, 68, 0), 2)) << "one visit";
    EXPECT_TRUE(near(at(cellCentre(8, 1)), QColor(0, 64, 0), 2)) << "never";
    const QPoint grid = stats.picField->mapTo(&stats, QPoint(0, 0));
    const int w = stats.picField->width();
    const int h = stats.picField->height();
    // The halfway line crosses the middle of the 21 rows, at 10.5. It is probed at a quarter of
    // the width to stay clear of the centre circle.
    EXPECT_TRUE(near(at(grid + QPoint(w / 4, int(h * 10.5 / 21))), Qt::white)) << "the halfway line";
    EXPECT_TRUE(near(at(grid + QPoint(w / 2, 0)), Qt::black)) << "the far goal mouth";
    EXPECT_TRUE(near(at(grid + QPoint(w / 2, h - 1)), Qt::black)) << "the near goal mouth";
    // The top and bottom edges are probed at a quarter of the width because their middle is taken
    // up by the black goal mouths.
    for (QPoint edge : {QPoint(w / 4, 0), QPoint(w / 4, h - 1), QPoint(0, h / 4), QPoint(w - 1, h / 4)})
      EXPECT_TRUE(near(at(grid + edge), Qt::white)) << "the outline on every side";
    // Up the middle from just above the halfway line, the first white pixel is the centre circle's top: its
    // radius of 1.83 cells across is as many pixels upwards, so it is round on the screen.
    int circleTop = h / 2 - 2;
    while (circleTop > 0 && !near(at(grid + QPoint(w / 2, circleTop)), Qt::white, 60)) --circleTop;
    // At the designed size the grid is about 135 pixels wide, so a cell is 9 pixels across and the
    // radius about 16.5. One pixel either way is allowed for rounding.
    EXPECT_NEAR(h * 10.5 / 21 - circleTop, 1.83 * w / 15, 1.0) << "the centre circle";
    const QPoint name = stats.lblPlayerName[0]->mapTo(&stats, QPoint(0, 0));
    EXPECT_GT(name.x(), grid.x() + w) << "the table lies right of the grid";
    EXPECT_TRUE(stats.lblPlayerName[10]->isVisible() == (team == 0));
  }
}

// A value label is cut when its text's ink reaches one of its side edges.
bool inkOnASide(const QImage& label) {
  // The middle of the top pixel row stands for the background colour. This relies on no letter
  // reaching that row at the centre of the label.
  const QColor background = probe(label, label.width() / 2, 0);
  for (int y = 0; y < label.height(); ++y)
    for (int x : {0, label.width() - 1})
      if (!near(probe(label, x, y), background, 60)) return true;
  return false;
}

// Three columns get one overlong value each, in different rows: the condition in row 0, the name
// in row 1 and the shots in row 2. The labels are checked for room and for cut text, then the
// columns to their right, the frame and the window for having made way.
TEST_F(MatchStatsWindow, WideValuesWidenTheirColumnsAndTheWindow) {
  std::vector<statsfixtures::PlayerRow> home = statsfixtures::homeTeam();
  home[0].condition = 18.0625;
  home[1].name = "Maximilian Alexander von Hohenzollern-Sigmaringen";
  home[2].shots = 1234567;
  const std::vector<statsfixtures::PlayerRow> squads[2] = {home, statsfixtures::awayTeam()};
  ASSERT_TRUE(stats.ShowBallPosDistribution(statsfixtures::recording(squads, kCells)));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stats));
  const QImage shot = testing_support::screenshot(stats, "matchstats-wide");
  EXPECT_EQ(stats.lblCondition[0]->caption(), "18,0625");
  for (const auto* column : {&stats.lblPlayerName, &stats.lblShots, &stats.lblCondition}) {
    for (int r : {0, 1, 2}) {
      SCOPED_TRACE((*column)[r]->caption());
      forms::Label& label = *(*column)[r];
      EXPECT_GE(label.width(), label.sizeHint().width());
      EXPECT_FALSE(inkOnASide(label.grab().toImage())) << "the text is whole";
    }
  }
  const auto right = [](const QWidget& w) { return w.geometry().right(); };
  // The names are measured by the text's own width and not by the label's, with at least 4 pixels
  // kept free before the next column.
  EXPECT_LE(stats.lblPlayerName[1]->x() + stats.lblPlayerName[1]->sizeHint().width() + 4, stats.lblDribblings[1]->x())
      << "the names push the other columns along";
  EXPECT_LT(right(*stats.lblShots[2]), stats.lblGoals[2]->x());
  EXPECT_LT(right(*stats.lblCondition[0]), stats.fmePlayerStats->width() - 4) << "inside the frame";
  EXPECT_LE(right(*stats.fmePlayerStats), stats.client().width()) << "inside the window";
  EXPECT_EQ(stats.lblColumnHeader[7]->x(), stats.lblCondition[0]->x()) << "headers move with their columns";
  EXPECT_EQ(stats.lblColumnHeader[7]->width(), stats.lblCondition[0]->width());
  const QPoint condition = stats.lblCondition[0]->mapTo(&stats, QPoint(0, 0));
  bool ink = false;
  // Scans one pixel row, 6 pixels below the label's top, for something dark. This looks at the
  // window's screenshot, so it also catches a label that is wide enough but covered or clipped by
  // its frame.
  for (int x = 0; x < stats.lblCondition[0]->width(); ++x)
    ink = ink || probe(shot, condition.x() + x, condition.y() + 6).lightness() < 100;
  EXPECT_TRUE(ink) << "the value is drawn in the window";

  chooseTeam(1);
  // Forms sizes are in twips, 15 to the pixel here: 495 is 33 pixels and 6495 is 433. The second
  // team has only short values, so widening that outlived the team switch would show.
  EXPECT_EQ(forms::width(*stats.lblCondition[0]), 495) << "narrow values: the designed widths again";
  EXPECT_EQ(forms::width(*stats.fmePlayerStats), 6495);
}

// The grid takes its height from the window and its width from that height, at 68 to 105. The
// window's own width stays at 700 pixels throughout and has no influence.
TEST_F(MatchStatsWindow, TheGridFollowsTheWindowsHeightInThePitchsProportions) {
  ASSERT_TRUE(stats.ShowBallPosDistribution(match));
  struct Row {
    const char* name;
    int innerHeightPixels;
  };
  for (const Row& row : {Row{"as designed", 240}, Row{"taller", 420}, Row{"lower", 150}}) {
    SCOPED_TRACE(row.name);
    stats.resize(700, row.innerHeightPixels);
    // Lets pending resize and paint events run before anything is measured.
    QCoreApplication::processEvents();
    // The grid gets the inner height less 360 and 105 twips. At 240 pixels that is 3600 - 465 =
    // 3135, which makes the width about 2030. The tolerance of 15 below is one pixel of rounding.
    const double height = forms::toTwips(row.innerHeightPixels) - 360 - 105;
    EXPECT_NEAR(forms::height(*stats.picField), height, 15);
    EXPECT_NEAR(forms::width(*stats.picField), height * 68 / 105, 15);
    EXPECT_NEAR(forms::left(*stats.fmePlayerStats), forms::width(*stats.picField) + 105, 15);
    ASSERT_NE(stats.picField->surface(), nullptr);
    EXPECT_EQ(stats.picField->surface()->image().size(), stats.picField->size()) << "drawn again at the new size";
  }
}

// Points are computed in window coordinates and mapped back to the grid, which is the widget that
// receives the mouse moves.
TEST_F(MatchStatsWindow, TheTipTellsTheCountUnderTheMouse) {
  ASSERT_TRUE(stats.ShowBallPosDistribution(match));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&stats));
  auto moveTo = [&](QPoint windowPoint) { QTest::mouseMove(stats.picField, stats.picField->mapFrom(&stats, windowPoint)); };
  moveTo(cellCentre(2, 1));
  EXPECT_EQ(stats.picField->toolTip().toStdString(), "Gezählte Ballaufenthalte: 15");
  moveTo(cellCentre(17, 12));
  EXPECT_EQ(stats.picField->toolTip().toStdString(), "Gezählte Ballaufenthalte: 200");
  // The recording ends with a tick of stopped play at (1, 1), which lies in cell (0, 0). The count
  // of 0 therefore also shows that stopped play is left out.
  moveTo(cellCentre(0, 0));
  EXPECT_EQ(stats.picField->toolTip().toStdString(), "Gezählte Ballaufenthalte: 0");
  // Puts a known tip in place again, so the move onto the border line has something to leave
  // unchanged.
  moveTo(cellCentre(17, 12));
  QTest::mouseMove(stats.picField, QPoint(0, stats.picField->height() / 2));
  EXPECT_EQ(stats.picField->toolTip().toStdString(), "Gezählte Ballaufenthalte: 200")
      << "on the left border line there is no cell: the tip stays";
}

// Closing must unload the window, clear the menu's check mark and drop the recording. The second
// opening then uses a recording that differs in squads, cells and pitch, so anything kept from the
// first one shows up.
TEST_F(MatchStatsWindow, ClosingAndOpeningAgain) {
  ASSERT_TRUE(stats.ShowBallPosDistribution(match));
  statsItem.checked(true);
  stats.resize(900, 400);
  stats.close();
  EXPECT_FALSE(stats.isLoaded());
  EXPECT_FALSE(statsItem.checked());
  EXPECT_EQ(stats.StatsRecording, nullptr);

  const std::vector<statsfixtures::PlayerRow> squads[2] = {statsfixtures::awayTeam(), statsfixtures::homeTeam()};
  const auto other = statsfixtures::recording(squads, {{0, 0, 3}}, {90, 60});
  ASSERT_TRUE(stats.ShowBallPosDistribution(other));
  EXPECT_EQ(stats.size(), QSize(588, 240)) << "opened as designed again";
  // The squads are swapped but the team name stays the same, because the names do not come from
  // the squads' players.
  EXPECT_EQ(stats.cmbTeam->itemText(0).toStdString(), "FC Grün-Weiß Überlingen");
  EXPECT_EQ(row(9)[0], "(hidden)") << "the table of the new recording";
  // Three ticks were played in this cell; the tick of stopped play also lies in it and would make
  // the count 4.
  EXPECT_EQ(stats.BallPosCounts[0][0], 3);
  EXPECT_EQ(stats.BallPosCounts[17][12], 0);
  // The grid has its designed height of 3135 twips again, and the 90 by 60 pitch makes it 2090
  // wide instead of about 2030.
  EXPECT_NEAR(forms::width(*stats.picField), 3135.0 * 60 / 90, 15);
}

// The columns are worked out from the texts the window shows, not from what an earlier opening left in them.
TEST_F(MatchStatsWindow, OpenedAgainInTheSameStateItIsTheSameSize) {
  std::vector<statsfixtures::PlayerRow> home = statsfixtures::homeTeam();
  home[1].name = "Maximilian Alexander von Hohenzollern-Sigmaringen";
  const std::vector<statsfixtures::PlayerRow> squads[2] = {home, statsfixtures::awayTeam()};
  const auto wide = statsfixtures::recording(squads, kCells);
  // Two reopenings are compared with the first, so a width that creeps up from one opening to the
  // next is caught. Each size is taken once the window is exposed, when its frame is known.
  std::vector<QSize> sizes;
  for (int opening = 0; opening < 3; ++opening) {
    ASSERT_TRUE(stats.ShowBallPosDistribution(wide));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&stats));
    sizes.push_back(stats.frameGeometry().size());
    stats.close();
  }
  EXPECT_EQ(sizes[1], sizes[0]);
  EXPECT_EQ(sizes[2], sizes[0]);
}

}  // namespace

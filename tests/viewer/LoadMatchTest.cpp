/*
 * Drives the viewer through loading, reloading and closing a match and checks what a user would
 * see: captions, navigation points, slider range, message boxes and dialog requests. A test
 * usually calls start() to show the window with the test match, then loadFromMenu(), which queues
 * the dialog's answer and triggers the menu entry. Two tests send input while a load or unload is
 * still under way, through zero timers that fire once the viewer lets events through. Boxes and
 * file dialogs are scripted, so nothing waits for a user.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QMenuBar>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <tuple>

#include "RegistrySettings.h"
#include "Screenshot.h"
#include "Unreadable.h"
#include "ViewerTestSupport.h"
#include "forms/ModalDriver.h"
#include "registry/Registry.h"

using viewer_support::Look;
using viewer_support::lookOf;
using viewer_support::navigationPoints;

namespace {

// Pieces of the expected box texts. The boxes are compared exactly, so the carriage returns here
// and the line feeds in the hint about missing commentary must both stay as they are.
const std::string kTechnical = "\r\rTechnische Informationen:\r";
const std::string kDefault = "Es ist ein Fehler aufgetreten.";

// Adds a window to the base fixture, which supplies the folder, the test files and the scripted
// services. Being a member of the derived class, the viewer is built after these and destroyed
// before them.
class LoadMatch : public viewer_support::ViewerTest {
 protected:
  ~LoadMatch() override { viewer.unload(); }

  // The window shown with the test match loaded and playing.
  void start() {
    viewer.SetRecordingFile(match);
    viewer.showModeless();
    // A failed assertion leaves start() alone; the calling test goes on.
    ASSERT_TRUE(viewer.FormRecording);
    // From here on boxes.shown() holds just what the test itself causes.
    boxes.clear();
  }
  // "Load match" with the dialog answering path.
  void loadFromMenu(const std::string& path) {
    // The answer has to be queued first, because trigger() runs the command, and with it the
    // dialog, before it returns.
    dialogs.queuePath(path);
    viewer.MenuLoadMatch->trigger();
  }

  MatchViewer viewer;
};

}  // namespace

TEST_F(LoadMatch, TheDialogAsksInTheLastWorkingFolder) {
  // Written before the window is shown, so the setting is there whenever the viewer reads it.
  reg::Key::create(reg::Hive::CurrentUser, SettingsKey).setString("LastWorkingPath", dir.path().string());
  start();
  // An empty answer stands for a cancelled dialog; the request is recorded all the same.
  loadFromMenu("");
  // start() names its file directly and asks nothing, so the one request comes from the menu.
  ASSERT_EQ(dialogs.requests().size(), 1u);
  const forms::FileDialogRequest expected{forms::FileDialogRequest::Kind::Open,
                                          "",
                                          "Fulvanto Recordings (*.fvr)|*.fvr",
                                          dir.path().string(),
                                          "Match laden",
                                          260};
  EXPECT_EQ(dialogs.requests()[0], expected);
}

TEST_F(LoadMatch, AFirstLoadShowsTheMatchWithItsNavigationAndSlider) {
  start();
  EXPECT_EQ(lookOf(viewer), (Look{true, match, true, "Anstoß!", true, true, false})) << "the first tick's sentence";
  EXPECT_EQ(viewer.LogFileName, commentary);
  ASSERT_TRUE(viewer.FormMatchLog);
  EXPECT_EQ(viewer.FormMatchLog->Entries().count(), 2);
  // The number after the bar is the scene a point leads to.
  EXPECT_EQ(navigationPoints(viewer), (std::vector<std::string>{"Start of match|1", "1:0 Müller|2", "1:1 Schmidt|4"}));
  EXPECT_TRUE(viewer.NavPointMenu->item(0).enabled());
  EXPECT_EQ(viewer.MatchSlider->minimum(), 1);
  EXPECT_EQ(viewer.MatchSlider->maximum(), 50);
  EXPECT_EQ(viewer.MatchSlider->tickFrequency(), 2) << "49 / 20 rounds to 2";
  EXPECT_EQ(viewer.PitchLength, 105);
  EXPECT_EQ(viewer.PitchWidth, 68);
  EXPECT_EQ(viewer.windowTitle().toStdString(), "FC Grün-Weiß Überlingen - SV Mönchsbräu  0:0");
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(LoadMatch, AReloadReplacesTheNavigationPoints) {
  start();
  const std::string plain = dir.file("ohne Tore.fvr");
  viewer_fixtures::writeMatch(plain, false);
  viewer_fixtures::writeCommentary(dir.file("ohne Tore.fvl"));
  const auto first = viewer.FormRecording;
  // This match has no goals, so a goal entry still in the list could come just from the match
  // loaded before.
  loadFromMenu(plain);
  EXPECT_NE(viewer.FormRecording, first);
  EXPECT_EQ(viewer.RecordingFileName, plain);
  EXPECT_EQ(navigationPoints(viewer), std::vector<std::string>{"Start of match|1"});
  loadFromMenu(match);
  EXPECT_EQ(navigationPoints(viewer), (std::vector<std::string>{"Start of match|1", "1:0 Müller|2", "1:1 Schmidt|4"}));
  EXPECT_EQ(viewer.NavPointMenu->count(), 3) << "no entries of an earlier load are left";
}

TEST_F(LoadMatch, EachFailureHasItsBoxAndLeavesTheMatchShownBefore) {
  const std::string folder = dir.file("ordner.fvr");
  std::filesystem::create_directory(folder);
  const std::string fifo = dir.file("fifo.fvr");
  // A fifo exists as a file name but isn't a regular file. Opening one for reading can block until
  // a writer appears, so the viewer has to refuse it instead of waiting.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Copies the test recording under a new name, with its commentary if asked, and returns the
  // recording's path. Each case then spoils its own copy and leaves the original intact for the
  // next start().
  auto copyMatch = [&](const std::string& name, bool withCommentary) {
    std::filesystem::copy_file(match, dir.file(name + ".fvr"));
    if (withCommentary) std::filesystem::copy_file(commentary, dir.file(name + ".fvl"));
    return dir.file(name + ".fvr");
  };
  const std::string wrongVersion = copyMatch("version", true);
  viewer_fixtures::replaceIn(wrongVersion, "\"V0.1.1\"", "\"V0.2\"");
  const std::string truncated = copyMatch("kurz", true);
  // Keeps the first 3000 bytes, so the header is still there and reading fails partway through.
  testing_support::writeBytes(truncated, testing_support::readBytes(match).substr(0, 3000));
  const std::string noCommentary = copyMatch("ohne", false);
  const std::string badCommentary = copyMatch("kommentar", true);
  viewer_fixtures::replaceIn(dir.file("kommentar.fvl"), "\"V0.1\"", "\"V0.7\"");
  // Copied without commentary, which leaves the .fvl name free for a folder; the next case puts a
  // fifo there.
  const std::string commentaryFolder = copyMatch("kommentarordner", false);
  std::filesystem::create_directory(dir.file("kommentarordner.fvl"));
  const std::string commentaryFifo = copyMatch("kommentarfifo", false);
  ASSERT_EQ(::mkfifo(dir.file("kommentarfifo.fvl").c_str(), 0600), 0);
  const std::string lockedRecording = copyMatch("gesperrt", true);
  const std::string lockedCommentary = copyMatch("kommentargesperrt", true);
  const std::string missing = dir.file("fehlt.fvr");

  const std::string notFound = "konnte nicht gefunden werden.";
  const std::string commentaryText =
      "Die Datei '" + dir.file("ohne.fvl") + "' " + notFound +
      "\nDiese Datei enthält die Kommentare zum Spiel und sollte sich im selben Verzeichnis befinden wie die .fvr "
      "Datei, ansonsten werden keine Kommentare zum Spiel angezeigt.\nWenn Sie die zugehörige .fvl Datei haben, "
      "müssen Sie diese zur .fvr Datei kopieren und das Spiel erneut laden, um Kommentare angezeigt zu bekommen." +
      kTechnical + "53: File not found";
  // Shared by several rows: a folder or fifo gives error 75 and a file without read permission
  // error 70, whether it takes the place of the recording or the commentary.
  const forms::MessageRequest accessError{kDefault + kTechnical + "75: Path/File access error", 16, "Fehler"};
  const forms::MessageRequest permissionError{kDefault + kTechnical + "70: Permission denied", 16, "Fehler"};
  struct Row {
    const char* name;
    std::string path;  // "" for a cancelled dialog
    std::vector<forms::MessageRequest> boxes;
    bool replaced;           // the new match is shown
    std::string unreadable;  // a file the process may not read
  };
  // Missing commentary is the one problem that still lets the new match in. The two unreadable
  // files come last because their rows may skip the rest of the test, and by then the others have
  // run.
  const Row rows[] = {
      {"missing recording",
       missing,
       {{"Die Datei '" + missing + "' " + notFound + kTechnical + "53: File not found", 48, "Fehler"}},
       false, ""},
      {"a folder", folder, {accessError}, false, ""},
      {"a fifo", fifo, {accessError}, false, ""},
      {"wrong version",
       wrongVersion,
       {{kDefault + kTechnical + "2001: File can't be opened: Unknown file format or format version!", 16, "Fehler"}},
       false, ""},
      {"truncated recording",
       truncated,
       {{kDefault + kTechnical + "62: Input past end of file", 16, "Fehler"}},
       false, ""},
      {"commentary of a wrong version",
       badCommentary,
       {{kDefault + kTechnical + std::to_string(rt::ObjectErrorBase + 2009) + ": Unsupported version: V0.7", 16,
         "Fehler"}},
       false, ""},
      {"missing commentary", noCommentary, {{commentaryText, 64, "FVMatchViewer Hinweis"}}, true, ""},
      {"a folder named like the commentary", commentaryFolder, {accessError}, false, ""},
      {"a fifo named like the commentary", commentaryFifo, {accessError}, false, ""},
      {"cancelled dialog", "", {}, false, ""},
      {"unreadable recording", lockedRecording, {permissionError}, false, lockedRecording},
      {"unreadable commentary", lockedCommentary, {permissionError}, false, dir.file("kommentargesperrt.fvl")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Every row starts from a freshly loaded test match and unloads it at its end, so no row
    // depends on the one before.
    start();
    const auto before = viewer.FormRecording;
    std::optional<testing_support::Unreadable> locked;
    // A privileged process can read a file whatever its mode. The error can't be provoked then, so
    // the test is skipped instead of failing.
    if (!row.unreadable.empty() && !locked.emplace(row.unreadable).holds())
      GTEST_SKIP() << "this process reads a file of mode 000";
    loadFromMenu(row.path);
    // Ends the lock right after the load, before any check.
    locked.reset();
    EXPECT_EQ(boxes.shown(), row.boxes);
    if (row.replaced) {
      // The caption must be empty: without commentary, the old match's sentence must not remain
      // beside the new match.
      EXPECT_EQ(lookOf(viewer), (Look{true, row.path, true, "", true, true, false}));
      EXPECT_NE(viewer.FormRecording, before);
      EXPECT_FALSE(viewer.FormMatchLog) << "plays without commentary";
      EXPECT_EQ(viewer.LogFileName, "");
    } else {
      const std::string file = row.path.empty() ? "" : match;  // a cancel leaves the dialog's empty answer
      EXPECT_EQ(lookOf(viewer), (Look{true, file, true, "Anstoß!", true, true, false}));
      EXPECT_EQ(viewer.FormRecording, before) << "the match shown before stays";
      EXPECT_TRUE(viewer.FormMatchLog);
    }
    // Holds for both outcomes: a failed load keeps the three old points, and the one match that is
    // replaced is a copy with the same events.
    EXPECT_EQ(navigationPoints(viewer).size(), 3u);
    viewer.unload();
  }
}

// From the last tick of a match whose line reads "Schlusspfiff.", paused or playing, to a shorter match with or
// without commentary, or to a load that fails: the line right after the load, and once the next tick is drawn.
TEST_F(LoadMatch, TheCommentaryLineAfterAReload) {
  ClassMatchLog last;
  // Replaces the fixture's commentary, so that the last tick, 50, has a sentence unlike that of
  // the first.
  last.AddEntry("Anstoß!", 1, 0);
  last.AddEntry("Schlusspfiff.", 50, 90);
  last.SaveLogToFile(commentary);
  std::vector<viewer_fixtures::ScenePlan> shortMatch(3);
  // One player in one squad is enough, as this test looks at nothing but the commentary line.
  for (auto& scene : shortMatch) scene.squads[0] = {{"11", 30, 20}};
  const std::string commented = dir.file("kurz.fvr");
  viewer_fixtures::writePlan(commented, shortMatch);
  ClassMatchLog rain;
  // Sentences on ticks 1 and 2 tell the state right after the load from the state one tick later.
  rain.AddEntry("Anpfiff im Regen.", 1, 0);
  rain.AddEntry("Ecke.", 2, 0);
  rain.SaveLogToFile(dir.file("kurz.fvl"));
  const std::string silent = dir.file("stumm.fvr");
  viewer_fixtures::writePlan(silent, shortMatch);
  const std::string badCommentary = dir.file("kaputt.fvr");
  viewer_fixtures::writePlan(badCommentary, shortMatch);
  // The recording beside it is good, so this load fails at the commentary and must leave the old
  // line standing.
  testing_support::writeBytes(dir.file("kaputt.fvl"), "kein Kommentar");
  struct Row {
    const char* name;
    bool paused;
    std::string path;
    std::string afterLoad;
    std::string afterTick;
  };
  // A load that works shows the new match's own line or none. One that fails keeps the old line,
  // also after a tick, because the old match still stands at its end.
  const Row rows[] = {
      {"playing, with commentary", false, commented, "Anpfiff im Regen.", "Ecke."},
      {"paused, with commentary", true, commented, "Anpfiff im Regen.", "Ecke."},
      {"playing, without commentary", false, silent, "", ""},
      {"paused, without commentary", true, silent, "", ""},
      {"playing, the recording is missing", false, dir.file("fehlt.fvr"), "Schlusspfiff.", "Schlusspfiff."},
      {"paused, the recording is missing", true, dir.file("fehlt.fvr"), "Schlusspfiff.", "Schlusspfiff."},
      {"playing, the commentary is unreadable", false, badCommentary, "Schlusspfiff.", "Schlusspfiff."},
      {"paused, the commentary is unreadable", true, badCommentary, "Schlusspfiff.", "Schlusspfiff."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    start();
    // With an hour between ticks the timer can't fire during the test and move the match on
    // unnoticed.
    viewer.GameTick.interval(3600 * 1000);  // on, but the test fires it
    viewer.MatchSlider->setFocus();
    // The End key takes the slider to its maximum, tick 50, where the last sentence appears.
    QTest::keyClick(viewer.MatchSlider, Qt::Key_End);
    if (row.paused) viewer.PauseEnabled->value(1);
    ASSERT_EQ(viewer.lblMatchComment->caption(), "Schlusspfiff.");
    loadFromMenu(row.path);
    EXPECT_EQ(viewer.lblMatchComment->caption(), row.afterLoad) << "right after the load";
    EXPECT_TRUE(viewer.lblMatchComment->isVisible());
    // Ends the pause of the paused rows, so that the tick fired by hand meets the same state in
    // every row.
    viewer.PauseEnabled->value(0);
    viewer.GameTick.Timer();
    EXPECT_EQ(viewer.lblMatchComment->caption(), row.afterTick) << "after the first tick";
    viewer.unload();
  }
}

TEST_F(LoadMatch, AFailedFirstLoadKeepsTheNoMatchLook) {
  viewer.SetRecordingFile(dir.file("fehlt.fvr"));
  viewer.showModeless();
  // With no earlier match to fall back on, the file name is cleared and the line says that no
  // match is loaded.
  EXPECT_EQ(lookOf(viewer), (Look{false, "", true, "kein Match geladen", false, false, false}));
  ASSERT_EQ(boxes.shown().size(), 1u);
}

TEST_F(LoadMatch, TheCommentaryIsFoundWhateverTheCaseOfItsName) {
  // The two names differ in the case of both the stem and the extension, so a plain exchange of
  // the ending wouldn't find the commentary where case matters.
  const std::string upper = dir.file("Finale.FVR");
  std::filesystem::copy_file(match, upper);
  std::filesystem::copy_file(commentary, dir.file("finale.fvl"));
  viewer.SetRecordingFile(upper);
  viewer.showModeless();
  EXPECT_TRUE(boxes.shown().empty());
  // The name as it is spelled on disk, not as derived from the recording.
  EXPECT_EQ(viewer.LogFileName, dir.file("finale.fvl"));
  ASSERT_TRUE(viewer.FormMatchLog);
}

TEST_F(LoadMatch, CommandsDuringALoadWaitOrAreIgnored) {
  start();
  viewer.activateWindow();
  // Key presses go to the focus widget, and there is none until the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
  // Arrive at the first moment the load lets events through.
  QTimer::singleShot(0, &viewer, [&] {
    // Confirms that the timer fired inside the load; otherwise the checks after it would prove
    // nothing.
    EXPECT_TRUE(viewer.busy());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    // Gives a wrongly accepted second load an answer; it would then show up as a second request.
    dialogs.queuePath(match);
    viewer.MenuLoadMatch->trigger();  // another load: ignored
    viewer.close();                   // closing: after the load
    // The close is merely noted for now. The window stays until the load ends, as the checks after
    // loadFromMenu() confirm.
    EXPECT_TRUE(viewer.isVisible());
  });
  loadFromMenu(match);
  EXPECT_EQ(viewer.PauseEnabled->value(), 0) << "the pause key was ignored";
  EXPECT_EQ(dialogs.requests().size(), 1u) << "the second load never asked";
  EXPECT_FALSE(viewer.isLoaded()) << "the close came once the load had ended";
  EXPECT_FALSE(viewer.FormRecording);
  EXPECT_EQ(navigationPoints(viewer).size(), 3u) << "the load had completed";
}

// Every command of the window, given as a user gives it at a moment a load or the closing unload lets events
// through (from its progress display): none runs meanwhile, and the load or unload ends as it would without it. A
// close from the window's close box waits for the load's end. Each case has a window of its own.
TEST_F(LoadMatch, NoCommandRunsWhileALoadOrTheClosingUnloadLetsEventsThrough) {
  using Command = std::function<void(MatchViewer&)>;
  // Builds a command that presses a key where a user's would arrive: at the focus widget, or at
  // the window when nothing has the focus.
  const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = {}) -> Command {
    return [k, modifiers](MatchViewer& v) {
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus ? focus : &v, k, modifiers);
    };
  };
  // The menu's title clicked in the menu bar, then the entry, if the menu opened.
  const auto fromMenu = [](QMenu* MatchViewer::*menu, std::function<QAction*(MatchViewer&)> entry) -> Command {
    // Takes pointers to members instead of widgets, because the table is built before any case has
    // its window; they are resolved when the command is given.
    return [menu, entry](MatchViewer& v) {
      QMenuBar* bar = v.menuBar();
      QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry((v.*menu)->menuAction()).center());
      if ((v.*menu)->isVisible())
        QTest::mouseClick(v.*menu, Qt::LeftButton, {}, (v.*menu)->actionGeometry(entry(v)).center());
    };
  };
  // Finds a fixed menu entry of the window under test; navigationPoint below does the same by
  // index for the list that a load fills.
  const auto entry = [](std::unique_ptr<forms::MenuItem> MatchViewer::*item) {
    return [item](MatchViewer& v) { return (v.*item)->action(); };
  };
  const auto navigationPoint = [](int index) {
    return [index](MatchViewer& v) { return v.NavPointMenu->item(index).action(); };
  };
  const auto clickNearEnd = [](forms::Slider* MatchViewer::*slider) -> Command {
    return [slider](MatchViewer& v) {
      // Three pixels from the right end and near the top: on the track, meant to miss the thumb.
      QTest::mouseClick(v.*slider, Qt::LeftButton, {}, QPoint((v.*slider)->width() - 3, 2));
    };
  };
  struct Row {
    const char* name;
    Command give;
    // Set for commands that mean something just in the pseudo-3-D view. Switching to the strategic
    // view from itself would change nothing, and the case would pass without testing anything.
    bool fromPseudo3D = false;  // the view before the load
  };
  const Row rows[] = {
      {"F2 Match Statistics", key(Qt::Key_F2)},
      {"F3 Strategic", key(Qt::Key_F3), true},
      {"F4 Pseudo-3D", key(Qt::Key_F4)},
      {"F5 Spielernamen anzeigen", key(Qt::Key_F5)},
      {"F12 Pause", key(Qt::Key_F12)},
      {"Ctrl+L Load match", key(Qt::Key_L, Qt::ControlModifier)},
      {"Ctrl+X Exit", key(Qt::Key_X, Qt::ControlModifier)},
      {"space", key(Qt::Key_Space)},
      {"P", key(Qt::Key_P, Qt::ShiftModifier)},
      {"p", key(Qt::Key_P)},
      {"r", key(Qt::Key_R)},
      {"End on the match slider", key(Qt::Key_End)},
      {"Right on the match slider", key(Qt::Key_Right)},
      {"a click on the match slider's track", clickNearEnd(&MatchViewer::MatchSlider)},
      {"a drag of the match slider's thumb",
       [](MatchViewer& v) {
         forms::Slider& s = *v.MatchSlider;
         // Estimates the thumb's centre, with 10 pixels kept free at both ends. For value 3 in 1
         // to 50 and a width of 320 it is 10 + 300 * 2 / 49 = 22 in whole numbers. The maximum has
         // to be above the minimum.
         const QPoint from(10 + (s.width() - 20) * (s.value() - s.minimum()) / (s.maximum() - s.minimum()),
                           s.height() / 2);
         QTest::mousePress(&s, Qt::LeftButton, {}, from);
         QTest::mouseMove(&s, from + QPoint(60, 0));
         QTest::mouseRelease(&s, Qt::LeftButton, {}, from + QPoint(60, 0));
       }},
      {"a click on the speed slider", clickNearEnd(&MatchViewer::sldGameSpeed)},
      {"a click on the angle slider", clickNearEnd(&MatchViewer::AlphaSlider), true},
      {"Load match from its menu", fromMenu(&MatchViewer::MenuMatchViewerMenu, entry(&MatchViewer::MenuLoadMatch))},
      {"Exit from its menu", fromMenu(&MatchViewer::MenuMatchViewerMenu, entry(&MatchViewer::MenuExit))},
      {"Match Statistics from its menu", fromMenu(&MatchViewer::MenuViewMenu, entry(&MatchViewer::MenuViewStats))},
      {"Strategic from its menu", fromMenu(&MatchViewer::MenuViewMenu, entry(&MatchViewer::MenuViewStrategic)), true},
      {"Pseudo-3D from its menu", fromMenu(&MatchViewer::MenuViewMenu, entry(&MatchViewer::MenuViewPseudo3D))},
      {"Spielernamen anzeigen from its menu",
       fromMenu(&MatchViewer::MenuViewMenu, entry(&MatchViewer::MenuViewPlayerNames))},
      {"Pause from its menu", fromMenu(&MatchViewer::MenuNavigationMenu, entry(&MatchViewer::MenuPauseMatch))},
      {"Start of match from its menu", fromMenu(&MatchViewer::MenuNavigationMenu, navigationPoint(0))},
      {"a goal from its menu", fromMenu(&MatchViewer::MenuNavigationMenu, navigationPoint(2))},
      {"Info from its menu", fromMenu(&MatchViewer::MenuHelpMenu, entry(&MatchViewer::MenuInfo))},
      {"the close box", [](MatchViewer& v) { v.close(); }},
  };
  // Finds the statistics window by its object name among the program's top-level windows; a hidden
  // one doesn't count.
  const auto statsShown = [] {
    const auto windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget* w) { return w->objectName() == "MatchStats" && w->isVisible(); });
  };
  for (const bool closing : {false, true})
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (closing ? ", while the window closes" : ", while a match loads"));
      forms::ModalDriver driver;  // a modal window that opens is closed at once and counted
      MatchViewer v;
      // Collects what the commands could change, so that one comparison before and after shows
      // that none ran. The tick reads -1 while there is no recording.
      const auto state = [&] {
        return std::make_tuple(v.FormRecording ? v.FormRecording->CurrentAbsTickNo() : -1, v.PauseEnabled->value(),
                               v.MenuPauseMatch->checked(), v.MenuViewPseudo3D->checked(),
                               v.MenuViewPlayerNames->checked(), statsShown(), v.GameTick.enabled(), v.isLoaded(),
                               v.sldGameSpeed->value(), v.AlphaSlider->value(), dialogs.requests().size(),
                               driver.unexpected().size());
      };
      v.SetRecordingFile(match);
      v.showModeless();
      ASSERT_TRUE(v.FormRecording);
      (row.fromPseudo3D ? v.MenuViewPseudo3D : v.MenuViewStrategic)->trigger();
      v.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
      v.MatchSlider->setFocus();
      // Tick 3 is neither the first nor the last, so a jump to either end would show as a change.
      v.FormRecording->FindTickScene(3);
      v.ScreenUpdate();
      const auto before = v.FormRecording;
      // Requests add up over all the cases, so each one counts from here.
      const std::size_t asked = dialogs.requests().size();
      boxes.clear();
      bool given = false;
      QObject::connect(v.ProgressBar, &QProgressBar::valueChanged, &v, [&](int value) {
        // Acts once, at the first real progress. A reset of the bar to 0 doesn't count, and
        // "given" also keeps the load at the end of the case undisturbed.
        if (given || value == 0) return;
        given = true;
        // Given while the progress display lets events through.
        QTimer::singleShot(0, &v, [&] {
          EXPECT_TRUE(v.busy());
          // Taken just before the command and not at the start of the case, because the load or
          // unload itself has already changed parts of it.
          const auto was = state();
          row.give(v);
          EXPECT_EQ(state(), was) << "nothing ran";
          // A click on a menu title may have opened the menu although its entry does nothing; left
          // open, it would catch the input that follows.
          if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
        });
      });
      if (closing) {
        v.unload();
      } else {
        dialogs.queuePath(match);
        v.MenuLoadMatch->trigger();
      }
      // Fails if the progress never moved, since the command would then not have been tried at
      // all.
      EXPECT_TRUE(given);
      EXPECT_FALSE(v.busy());
      EXPECT_EQ(dialogs.requests().size(), asked + (closing ? 0 : 1)) << "only the load itself asked";
      EXPECT_TRUE(driver.unexpected().empty());
      EXPECT_FALSE(statsShown());
      EXPECT_TRUE(boxes.shown().empty());
      // A close asked for during a load is carried out afterwards, so that case ends like the
      // closing ones. string_view compares the text instead of the pointers.
      if (closing || std::string_view(row.name) == "the close box") {
        EXPECT_FALSE(v.isLoaded()) << "the window closed once the load or unload had ended";
        EXPECT_FALSE(v.FormRecording);
        EXPECT_FALSE(v.GameTick.enabled());
      } else {
        EXPECT_TRUE(v.isLoaded());
        EXPECT_NE(v.FormRecording, before) << "the new match is loaded";
        EXPECT_EQ(lookOf(v), (Look{true, match, true, "Anstoß!", true, true, false}));
        EXPECT_EQ(v.PauseEnabled->value(), 0);
        // The chosen view must survive the load.
        EXPECT_EQ(v.MenuViewPseudo3D->checked(), row.fromPseudo3D);
      }
      v.unload();
      // Shown again, the window loads and stays: nothing of the case is left over.
      v.SetRecordingFile(match);
      // A close request still pending from the case would take this window away again.
      v.showModeless();
      EXPECT_TRUE(v.isLoaded() && v.FormRecording);
      v.unload();
    }
}

TEST_F(LoadMatch, ClosingUnloadsTheMatchWithTheProgressDisplay) {
  start();
  std::vector<double> bar;
  bool labelShown = false;
  // Runs once for each scene being released and notes what the user sees at that moment.
  // labelShown keeps the value from the last step.
  viewer.FormRecording->FreeMem.connect([&](double&) {
    bar.push_back(viewer.ProgressBar->position());
    labelShown = viewer.UnloadObjProgressLabel->isVisible() && !viewer.lblMatchComment->isVisible();
  });
  EXPECT_TRUE(viewer.unload());
  EXPECT_FALSE(viewer.FormRecording);
  EXPECT_FALSE(viewer.GameTick.enabled());
  EXPECT_TRUE(labelShown);
  // An assertion, because front() below needs at least one reading.
  ASSERT_EQ(bar.size(), 5u) << "one step per scene";
  EXPECT_EQ(bar.front(), 0) << "the handler runs before the bar moves";
}

TEST_F(LoadMatch, PauseKeysFlipThePauseAndRStartsTheTimer) {
  start();
  viewer.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&viewer));
  struct Row {
    Qt::Key key;
    int pause;
    bool timer;
    bool label;
  };
  // The rows build on each other. R in the fourth starts the timer while the pause and its label
  // stay, and the space key then ends that pause.
  const Row rows[] = {
      {Qt::Key_Space, 1, false, true}, {Qt::Key_P, 0, true, false},     {Qt::Key_P, 1, false, true},
      {Qt::Key_R, 1, true, true},      {Qt::Key_Space, 0, true, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    // P is sent with Shift where it ends the pause and without where it sets it, so both "P" and
    // "p" are covered.
    QTest::keyClick(QApplication::focusWidget(), row.key,
                    row.key == Qt::Key_P && row.pause == 0 ? Qt::ShiftModifier : Qt::NoModifier);
    EXPECT_EQ(viewer.PauseEnabled->value(), row.pause);
    EXPECT_EQ(viewer.GameTick.enabled(), row.timer);
    EXPECT_EQ(viewer.PauseLabel->isVisible(), row.label);
  }
  EXPECT_EQ(QApplication::focusWidget(), viewer.MatchSlider) << "activation gives the match slider the focus";
}

TEST_F(LoadMatch, TheWindowAfterLoading) {
  start();
  viewer.activateWindow();
  const QImage shot = testing_support::screenshot(viewer, "viewer-loaded");
  const int w = viewer.width();
  const int h = viewer.height();
  const QColor green(0, 128, 0);
  EXPECT_TRUE(testing_support::near(testing_support::probe(shot, w / 2, h / 2), green));
  // The commentary line's white text at the bottom left, the match slider reaching the right edge.
  const QRect comment = viewer.lblMatchComment->geometry().translated(viewer.client().pos());
  EXPECT_EQ(comment.bottom(), viewer.client().geometry().bottom());
  bool white = false;
  // Looks for one bright pixel in the label's first 60 columns and stops there, so the check
  // doesn't depend on the shapes of the letters.
  for (int x = comment.left(); x < comment.left() + 60 && !white; ++x)
    for (int y = comment.top(); y <= comment.bottom() && !white; ++y)
      white = testing_support::probe(shot, x, y).lightness() > 200;
  EXPECT_TRUE(white);
  // QRect::right() is the last column inside, one less than left plus width, hence the + 1.
  EXPECT_EQ(viewer.MatchSlider->geometry().right() + 1, viewer.client().width());
}

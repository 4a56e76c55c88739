/*
 * Drives a match recording through its file format in both directions: hand-written files of
 * several versions are loaded, and recordings built in memory are saved, reloaded and compared.
 * Broken input, a missing scene or tick, and a full disk are covered with the error number and the
 * state that is left behind. A file holds a header, the statistics of both squads, then an event
 * before each scene and one final event without a scene, so the events outnumber the scenes by
 * one. Many expected counts here follow from that order.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ClassMatchRecording.h"
#include "DiskFull.h"
#include "FailingFile.h"
#include "RecordingFixtures.h"
#include "SeqWriter.h"
#include "TempDir.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

using fixtures::addFinalEvent;
using fixtures::addScene;
using fixtures::errorOf;
using fixtures::openFiles;
using fixtures::ticksFrom;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// A two-scene file written by hand (Windows-1252), in the layout of the given version: "V0.1" has four-field
// player lines and scene lines without the sides flag.
std::string recordingText(const std::string& version) {
  // Every version other than "V0.1" gets the long layout, including those the loader is expected
  // to reject.
  const bool old = version == "V0.1";
  const auto stats = [&](const char* identity, const char* counters) {
    return std::string(identity) + (old ? "" : counters) + "\r\n";
  };
  // The counts are the goals of both squads, the number of active players of both squads and the
  // number of ticks: "0,0,2,1,2" is 0:0 with two and one players and two ticks.
  const auto sceneLine = [&](const char* counts, const char* sides) {
    return std::string(counts) + (old ? "" : sides) + "\r\n";
  };
  // Three identifiers in a row, which the scene line's counts 2 and 1 split into two for squad 0
  // and one for squad 1.
  const std::string active = "\"  4711 \"\r\n\"Ab\"\r\n\"21\"\r\n";
  // The 3 after the version counts events, so two scenes follow. A tick line holds tick, minute,
  // ball position, stopped flag and the player count of each squad; a player line holds
  // identifier, position, vector and prone flag. Ticks carry no goals of their own.
  return "\"" + version + "\",3\r\n" + "77,#2024-03-02 15:30:00#\r\n5,105,68\r\n" +
         "100,\"FC Gr\xFCn\",2\r\n200,\"SV Wei\xDF\",1\r\n" +
         stats("1,\"  4711 \",7,\"J\xF6rg\"", ",1,2,3,4,5,6,7,8,0.5,9,10") +
         stats("2,\"Ab\",9,\"Anton\"", ",0,0,0,0,0,0,0,0,0,0,0") + stats("1,\"21\",1,\"Carl\"", ",0,0,0,0,0,0,0,0,0,0,0") +
         "0,0,6,\"StartMatch\",\"Anpfiff\",\"\",0\r\n" + sceneLine("0,0,2,1,2", ",#TRUE#") + active +
         "10,0,52.5,34,0,#FALSE#,2,1\r\n"
         "\"  4711 \",1,2,0,0.5,0,0,#TRUE#\r\n\"Ab\",3,4,0,0,0,0,#FALSE#\r\n\"21\",5,6,0,0,0,0,#FALSE#\r\n"
         "11,0,53.5,34,1.5,#TRUE#,2,1\r\n"
         "\"  4711 \",1.5,2,0,0.5,0,0,#TRUE#\r\n\"Ab\",3.5,4,0,0,0,0,#FALSE#\r\n\"21\",5.5,6,0,0,0,0,#FALSE#\r\n"
         "11,0,1,\"ThrowIn\",\"Einwurf\",\"21\",1\r\n" +
         sceneLine("1,0,2,1,1", ",#FALSE#") + active +
         "12,1,60,68,0,#TRUE#,2,1\r\n"
         "\"  4711 \",7,2,0,0,0,0,#FALSE#\r\n\"Ab\",8,4,0,0,0,0,#FALSE#\r\n\"21\",9,6,0,0,0,0,#TRUE#\r\n"
         "12,1,11,\"MatchOver\",\"Abpfiff\",\"\",0\r\n";
}

// Text that is not found is reported as a failure, because an unchanged fixture would otherwise be
// tested as if it were the damaged one.
std::string replaceFirst(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  if (at == std::string::npos) ADD_FAILURE() << "not in the fixture: " << from;
  else text.replace(at, from.size(), to);
  return text;
}

// The given line itself is kept, so the cut falls exactly before the record that follows it.
std::string cutAfter(const std::string& text, const std::string& line) {
  const auto at = text.find(line);
  if (at == std::string::npos) ADD_FAILURE() << "not in the fixture: " << line;
  return text.substr(0, at + line.size());
}

TEST(RecordingFile, Versions) {
  struct Row {
    const char* version;
    bool read;
    bool sides;  // the scene line carries the sides flag
  };
  // "V0.1.5" reads like "V0.1.1", while "V0.2" is already too new. The lower-case "v0.1" is
  // rejected, so the version text is compared with regard to case. The sides column has no effect
  // on rows that are not read.
  const Row rows[] = {
      {"V0.1", true, false},  {"V0.1.1", true, true}, {"V0.1.5", true, true},
      {"V0.2", false, true}, {"V1.0", false, true},  {"v0.1", false, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.version);
    TempDir dir;
    writeBytes(dir.file("m.fvr"), recordingText(r.version));
    ClassMatchRecording rec;
    // Taken before the load, so that an equal count afterwards shows the file was closed, on the
    // failing path as well as on the good one.
    const int files = openFiles();
    if (!r.read) {
      // The source and the description are part of the contract here, so the error is caught
      // directly instead of being reduced to its number by errorOf.
      try {
        rec.LoadFromFile(dir.file("m.fvr"));
        ADD_FAILURE() << "loaded";
      } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), 2001);
        EXPECT_EQ(e.source(), "method ClassMatch.RecordingLoadFromFile");
        EXPECT_EQ(e.description(), "File can't be opened: Unknown file format or format version!");
      }
      EXPECT_EQ(openFiles(), files);
      EXPECT_EQ(rec.LastSceneNo(), 0);
      continue;
    }
    rec.LoadFromFile(dir.file("m.fvr"));
    EXPECT_EQ(openFiles(), files);
    ASSERT_EQ(rec.LastSceneNo(), 2);
    EXPECT_EQ(rec.Events().count(), 3);
    // The old layout has no sides flag and the scene falls back to false, although the same scene
    // is marked as inverted in the newer layout.
    EXPECT_EQ(rec.Scenes().item(1)->InvertedSides(), r.sides);
    EXPECT_FALSE(rec.Scenes().item(2)->InvertedSides());
    EXPECT_EQ(rec.PlayerStats(0).item(1)->BallsWon(), r.sides ? 1 : 0);
    EXPECT_EQ(rec.PlayerStats(0).item(1)->GoalsScored(), r.sides ? 10 : 0);
    EXPECT_EQ(rec.PlayerStats(1).item(1)->PlayerName(), "Carl");
    EXPECT_EQ(rec.TeamName(0), "FC Grün");
    EXPECT_EQ(rec.TeamName(1), "SV Weiß");
    EXPECT_EQ(rec.TeamID(1), 200);
    EXPECT_EQ(rec.FieldLength(), 105);
    EXPECT_EQ(rec.FieldWidth(), 68);
    EXPECT_EQ(rec.MinTick(), 10);
    EXPECT_EQ(rec.MaxTick(), 12);
    // A successful load places the recording on its first tick, which is number 10 and not 0 or 1
    // in this file.
    EXPECT_EQ(rec.CurrentAbsTickNo(), 10);
    EXPECT_EQ(rec.Scenes().item(2)->ReplayTicks()->item(1)->Goals(0), 1);  // the scene's goals
    EXPECT_EQ(rec.Events().item(2)->EventName(), "ThrowIn");
    EXPECT_EQ(rec.Events().item(2)->PlayerID(), "21");
    EXPECT_EQ(rec.Events().item(2)->Squad(), 1);
  }
}

TEST(RecordingFile, IdentifiersAreTrimmed) {
  TempDir dir;
  writeBytes(dir.file("m.fvr"), recordingText("V0.1.1"));
  ClassMatchRecording rec;
  rec.LoadFromFile(dir.file("m.fvr"));
  // The file holds "  4711 " with blanks. Lookups use the trimmed text, and "aB" finds "Ab"
  // because keys ignore case.
  EXPECT_EQ(rec.PlayerNames(0).item("4711"), "Jörg");
  EXPECT_EQ(rec.PlayerNumbers(0).item("4711"), 7);
  EXPECT_EQ(rec.PlayerNumbers(0).item("aB"), 9);
  // The statistics object keeps the identifier as it was read; only the key it is filed under is
  // trimmed.
  EXPECT_EQ(rec.PlayerStats(0).item(1)->PlayerID(), "  4711 ");
  const auto& scene = *rec.Scenes().item(1);
  // Here the stored value is trimmed as well, so position and key both lead to the clean text.
  EXPECT_EQ(scene.ActivePlayerIDs(0).item(1), "4711");
  EXPECT_EQ(scene.ActivePlayerIDs(0).item("4711"), "4711");
  const auto& tick = *rec.CurrentTick();
  EXPECT_EQ(tick.PlayerID(0).item(1), "4711");
  EXPECT_EQ(tick.PlayerCoord(0).item("4711").ToString(), "(1 /2 /0 )");
  EXPECT_EQ(tick.PlayerVector(0).item("4711").l(), 0.5);
  EXPECT_TRUE(tick.PlayerProne(0).item("4711"));
  EXPECT_FALSE(tick.PlayerProne(0).item("AB"));
  EXPECT_EQ(tick.PlayerCoord(1).item("21").x(), 5);
}

TEST(RecordingFile, MalformedFiles) {
  const std::string good = recordingText("V0.1.1");
  struct Row {
    const char* name;
    std::string bytes;
    int error;
    // An event is stored before its scene is read, and a scene is stored once it is complete. A
    // failure inside the first scene therefore leaves 0 scenes and 1 event, and one inside the
    // second leaves 1 and 2.
    int scenes, events;  // what stays read
  };
  // A huge count must not be believed before the data is there: with 2147483647 events the third
  // event is no longer the last, a third scene is expected and the input ends, leaving 2 scenes
  // and 3 events. The duplicate rows differ in blanks or case, which do not make a new player. The
  // last two rows expect InputPastEnd although bytes are left in the file.
  const Row rows[] = {
      {"empty file", "", rt::err::InputPastEnd, 0, 0},
      {"ends in the middle of a tick", cutAfter(good, "11,0,53.5,34,1.5,#TRUE#,2,1\r\n"), rt::err::InputPastEnd, 0, 1},
      {"ends in the second scene", cutAfter(good, "12,1,60,68,0,#TRUE#,2,1\r\n"), rt::err::InputPastEnd, 1, 2},
      {"ends before the final event", cutAfter(good, "\"21\",9,6,0,0,0,0,#TRUE#\r\n"), rt::err::InputPastEnd, 2, 2},
      {"huge event count", replaceFirst(good, "\"V0.1.1\",3", "\"V0.1.1\",2147483647"), rt::err::InputPastEnd, 2, 3},
      {"huge tick count at the end",
       cutAfter(replaceFirst(good, "1,0,2,1,1,#FALSE#", "1,0,2,1,2000000000,#FALSE#"), "\"21\",9,6,0,0,0,0,#TRUE#\r\n"),
       rt::err::InputPastEnd, 1, 2},
      {"ball NaN", replaceFirst(good, "52.5,34", "nan,34"), rt::err::TypeMismatch, 0, 1},
      {"player infinite", replaceFirst(good, "\"Ab\",3,4", "\"Ab\",-inf,4"), rt::err::TypeMismatch, 0, 1},
      {"ball beyond double", replaceFirst(good, "53.5,34", "1e400,34"), rt::err::Overflow, 0, 1},
      {"ball no number", replaceFirst(good, "52.5,34", "\"x\",34"), rt::err::TypeMismatch, 0, 1},
      {"prone no flag", replaceFirst(good, "#TRUE#\r\n\"Ab\",3,4", "vielleicht\r\n\"Ab\",3,4"), rt::err::TypeMismatch,
       0, 1},
      {"minute beyond 16 bits", replaceFirst(good, "12,1,60", "12,40000,60"), rt::err::Overflow, 1, 2},
      {"pitch beyond 16 bits", replaceFirst(good, "5,105,68", "5,105,68000"), rt::err::Overflow, 0, 0},
      {"no date", replaceFirst(good, "#2024-03-02 15:30:00#", "#2024-13-02#"), rt::err::TypeMismatch, 0, 0},
      {"statistics: same player twice", replaceFirst(good, "2,\"Ab\",9", "2,\" 4711\",9"), rt::err::DuplicateKey, 0,
       0},
      {"active players: same player in another case",
       replaceFirst(good, "\"  4711 \"\r\n\"Ab\"", "\"AB\"\r\n\"Ab\""), rt::err::DuplicateKey, 0, 1},
      {"tick players: same player in another case", replaceFirst(good, "\"  4711 \",1,2,0", "\"aB\",1,2,0"),
       rt::err::DuplicateKey, 0, 1},
      {"a team name beyond 1 MiB", replaceFirst(good, "SV Wei\xDF", std::string((1 << 20) - 1, 'W')),
       rt::err::InputPastEnd, 0, 0},
      {"zeros in place of the scenes",
       cutAfter(good, "1,\"21\",1,\"Carl\",0,0,0,0,0,0,0,0,0,0,0\r\n") + std::string(3 << 20, '\0'),
       rt::err::InputPastEnd, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TempDir dir;
    writeBytes(dir.file("m.fvr"), r.bytes);
    ClassMatchRecording rec;
    const int files = openFiles();
    EXPECT_EQ(errorOf([&] { rec.LoadFromFile(dir.file("m.fvr")); }), r.error);
    EXPECT_EQ(openFiles(), files);
    EXPECT_EQ(rec.LastSceneNo(), r.scenes);
    EXPECT_EQ(rec.Events().count(), r.events);
    // Placement comes after reading, so a failed load leaves no current tick even when complete
    // scenes were kept.
    EXPECT_EQ(rec.CurrentTick(), nullptr);
  }
}

TEST(RecordingFile, MissingFile) {
  TempDir dir;
  ClassMatchRecording rec;
  EXPECT_EQ(errorOf([&] { rec.LoadFromFile(dir.file("none.fvr")); }), rt::err::FileNotFound);
  EXPECT_EQ(errorOf([&] { rec.LoadFromFile(dir.path().string()); }), rt::err::PathFileAccess);  // a folder
}

// Saving accepts such recordings and the whole file is read back; the error comes at the end, when
// no tick is found to stand on. That is why scenes and events are complete although the load
// fails.
TEST(RecordingFile, NoSceneOrNoTickCannotBePlaced) {
  struct Row {
    const char* name;
    std::function<void(ClassMatchRecording&)> build;
    int scenes;
  };
  const Row rows[] = {
      {"no scene", [](ClassMatchRecording& rec) { addFinalEvent(rec); }, 0},
      {"no scene with a tick",
       [](ClassMatchRecording& rec) {
         addScene(rec, MatchEventType::StartMatch, {});
         addScene(rec, MatchEventType::FirstHalfOver, {});
         addFinalEvent(rec);
       },
       2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClassMatchRecording rec;
    r.build(rec);
    TempDir dir;
    rec.SaveToFile(dir.file("m.fvr"), fixtures::StubMatch());
    ClassMatchRecording back;
    // Load is raised once per scene read, so the number of calls also shows that reading got
    // through before the error.
    int loads = 0;
    auto c = back.Load.connect([&](double&) { ++loads; });
    EXPECT_EQ(errorOf([&] { back.LoadFromFile(dir.file("m.fvr")); }), rt::err::SubscriptOutOfRange);
    EXPECT_EQ(loads, r.scenes);
    EXPECT_EQ(back.LastSceneNo(), r.scenes);
    // One event per scene plus the final one: 1 without scenes, 3 with two.
    EXPECT_EQ(back.Events().count(), r.scenes + 1);
    EXPECT_EQ(back.CurrentTick(), nullptr);
  }
}

TEST(RecordingFile, LoadProgress) {
  TempDir dir;
  writeBytes(dir.file("m.fvr"), recordingText("V0.1.1"));
  ClassMatchRecording rec;
  std::vector<double> progress;
  std::vector<int> scenesSeen;
  auto c = rec.Load.connect([&](double& p) {
    // The value is copied before it is overwritten below, since the handler gets it by reference.
    progress.push_back(p);
    scenesSeen.push_back(rec.LastSceneNo());
    p = 0;  // a handler cannot disturb the count
  });
  rec.LoadFromFile(dir.file("m.fvr"));
  // Three events mean two scenes, so each one is worth 50 percent.
  EXPECT_EQ(progress, (std::vector<double>{50, 100}));
  // The signal comes after the scene was added, so a handler can already see it.
  EXPECT_EQ(scenesSeen, (std::vector<int>{1, 2}));
}

TEST(RecordingFile, LoadingAgainStartsEmpty) {
  TempDir dir;
  writeBytes(dir.file("m.fvr"), recordingText("V0.1.1"));
  ClassMatchRecording rec;
  rec.LoadFromFile(dir.file("m.fvr"));
  // Moves off the first tick and has the ball positions computed, so that the second load has both
  // a place and a result to discard.
  rec.ShowNextTick();
  (void)rec.BallPos();
  rec.LoadFromFile(dir.file("m.fvr"));
  EXPECT_EQ(rec.LastSceneNo(), 2);
  EXPECT_EQ(rec.Events().count(), 3);
  EXPECT_EQ(rec.PlayerStats(0).count(), 2);
  EXPECT_EQ(rec.CurrentAbsTickNo(), 10);
  // Ticks 11 and 12 are stopped and do not count, which leaves tick 10 with the ball at 52.5, 34.
  // Counting on top of the first load's result would give more than 1.
  EXPECT_EQ(rec.BallPos()[10][7], 1);  // computed again: one tick in play
}

TEST(RecordingFile, BinaryFlag) {
  TempDir dir;
  writeBytes(dir.file("m.fvr"), recordingText("V0.1.1"));
  ClassMatchRecording rec;
  rec.LoadFromFile(dir.file("m.fvr"));
  // With the flag set, saving returns without an error and creates no file.
  rec.SaveToFile(dir.file("b.fvr"), fixtures::StubMatch(), true);
  EXPECT_FALSE(std::filesystem::exists(dir.file("b.fvr")));
  // The path does not exist, yet no FileNotFound is raised. The recording is emptied all the same,
  // which shows because it was filled by the load above.
  rec.LoadFromFile(dir.file("none.fvr"), true);
  EXPECT_EQ(rec.PlayerNames(0).count(), 0);
  EXPECT_EQ(rec.PlayerStats(1).count(), 0);
  EXPECT_EQ(rec.LastSceneNo(), 0);
  EXPECT_EQ(rec.CurrentTick(), nullptr);
}

// A recording as the engine fills it: players with blanks in their IDs, a scene without ticks, inverted sides.
std::unique_ptr<ClassMatchRecording> engineRecording() {
  auto rec = std::make_unique<ClassMatchRecording>();
  // The key "a" is unrelated to the identifier. After the round trip the player is found under
  // "4711", so saving takes the identifier from the player and not from the key.
  rec->AllPlayers(0).add(std::make_shared<fixtures::StubPlayer>(1, "  4711 ", "Jörg"), "a");
  rec->AllPlayers(0).add(std::make_shared<fixtures::StubPlayer>(2, "12", "Änne \"Wirbel\""));
  rec->AllPlayers(1).add(std::make_shared<fixtures::StubPlayer>(1, "21", "Ümit"));
  addScene(*rec, MatchEventType::StartMatch, ticksFrom(0, 3));
  rec->Events().item(1)->SetStartMatch(0, 0, "Anpfiff");
  // The ball lies beyond the pitch length of 105 and the ticks are stopped, so positions off the
  // pitch have to survive as well.
  addScene(*rec, MatchEventType::Goal, {{4, 105.5, 34, 0.2, true}, {5, 106, 34.5, 0, true}}, 1, 0);
  rec->Events().item(2)->SetGoal("  4711 ", 0, 3, 1, "1:0 Jörg (1.)");
  // A scene without ticks between two that have some; its tick count of 0 must not shift the
  // reading of what follows.
  addScene(*rec, MatchEventType::FirstHalfOver, {}, 1, 0);
  auto scene = addScene(*rec, MatchEventType::KickOff, ticksFrom(9, 11), 1, 0, true);
  // This identifier reaches the file with its blanks and comes back trimmed, which
  // expectSameScenes allows for.
  scene->ActivePlayerIDs(1).add("  Zz ", "zz");
  // Ticks 9 to 11 are numbered from 1 in the list, so this is tick 10.
  auto tick = scene->ReplayTicks()->item(2);
  // Values that are hard on a text form: a sum with 17 significant digits, a very small and a very
  // large exponent and a negative zero.
  const std::vector<TickPlayer> away{{"21", {0.1 + 0.2, 1e-7, -0.0, 1e300, -2.5, 3}, true},
                                     {"  Zz ", {99.75, 67.125, 1.5, 0, 0, 0}, false}};
  // Replaces the squad 1 players that addScene filled in; the other ticks of the scene keep
  // theirs.
  tick->SetPlayers(1, away);
  tick->minute(46);
  addFinalEvent(*rec);
  // Four scenes brought four events, so the final one is number 5.
  rec->Events().item(5)->SetMatchOver(11, 90, "Abpfiff");
  return rec;
}

// The first argument is the original and the second the reloaded recording; they cannot be
// swapped, because identifiers are trimmed on one side only. A failed ASSERT leaves this helper
// but not the calling test.
void expectSameScenes(const ClassMatchRecording& a, const ClassMatchRecording& b) {
  ASSERT_EQ(a.Events().count(), b.Events().count());
  for (int k = 1; k <= a.Events().count(); ++k) {
    const auto &x = *a.Events().item(k), &y = *b.Events().item(k);
    EXPECT_EQ(std::make_tuple(x.tick(), x.minute(), x.EventType(), x.EventName(), x.EventText(), x.PlayerID(), x.Squad()),
              std::make_tuple(y.tick(), y.minute(), y.EventType(), y.EventName(), y.EventText(), y.PlayerID(), y.Squad()));
  }
  ASSERT_EQ(a.LastSceneNo(), b.LastSceneNo());
  for (int k = 1; k <= a.LastSceneNo(); ++k) {
    SCOPED_TRACE("scene " + std::to_string(k));
    const auto &x = *a.Scenes().item(k), &y = *b.Scenes().item(k);
    EXPECT_EQ(x.InvertedSides(), y.InvertedSides());
    ASSERT_EQ(x.TickCount(), y.TickCount());
    for (std::int16_t s = 0; s < 2; ++s) {
      EXPECT_EQ(x.Goals(s), y.Goals(s));
      ASSERT_EQ(x.ActivePlayerIDs(s).count(), y.ActivePlayerIDs(s).count());
      for (int i = 1; i <= x.ActivePlayerIDs(s).count(); ++i)
        EXPECT_EQ(rt::trimBlanks(x.ActivePlayerIDs(s).item(i)), y.ActivePlayerIDs(s).item(i));
    }
    for (int t = 1; t <= x.TickCount(); ++t) {
      const auto &p = *x.ReplayTicks()->item(t), &q = *y.ReplayTicks()->item(t);
      EXPECT_EQ(std::make_tuple(p.tick(), p.minute(), p.MatchStopped()),
                std::make_tuple(q.tick(), q.minute(), q.MatchStopped()));
      EXPECT_TRUE(p.BallCoord().Equals(q.BallCoord()));
      for (std::int16_t s = 0; s < 2; ++s) {
        // The file has no goals in its tick lines, so a reloaded tick must have taken them from
        // its scene.
        EXPECT_EQ(q.Goals(s), y.Goals(s));
        ASSERT_EQ(p.PlayerID(s).count(), q.PlayerID(s).count());
        for (int i = 1; i <= p.PlayerID(s).count(); ++i) {
          // Ticks trim identifiers when they are filled, so the reloaded text serves as a key on
          // both sides, and comparing by key does not depend on the active players' list.
          const std::string& id = q.PlayerID(s).item(i);
          EXPECT_EQ(p.PlayerID(s).item(i), id);
          EXPECT_TRUE(p.PlayerCoord(s).item(id).Equals(q.PlayerCoord(s).item(id)));
          EXPECT_TRUE(p.PlayerVector(s).item(id).Equals(q.PlayerVector(s).item(id)));
          EXPECT_EQ(p.PlayerProne(s).item(id), q.PlayerProne(s).item(id));
        }
      }
    }
  }
}

TEST(RecordingFile, RoundTrip) {
  const auto rec = engineRecording();
  TempDir dir;
  rec->SaveToFile(dir.file("m.fvr"), fixtures::StubMatch());
  const std::string bytes = readBytes(dir.file("m.fvr"));
  // Compares the header byte by byte up to the first statistics line, which pins the Windows-1252
  // encoding and the event count of 5. The literal is split after \xDC because the following "be"
  // are hex digits and would become part of the escape.
  EXPECT_EQ(bytes.substr(0, bytes.find("1,\"  4711")),
            "\"V0.1.1\",5\r\n77,#2024-03-02 15:30:00#\r\n5,105,68\r\n100,\"FC Gr\xFCn-Wei\xDF \xDC"
            "berlingen\",2\r\n200,\"SV M\xF6nchsbr\xE4u\",1\r\n");
  ClassMatchRecording back;
  back.LoadFromFile(dir.file("m.fvr"));
  expectSameScenes(*rec, back);
  EXPECT_EQ(back.TeamName(0), "FC Grün-Weiß Überlingen");
  EXPECT_EQ(back.TeamID(0), 100);
  EXPECT_EQ(back.TeamName(1), "SV Mönchsbräu");
  EXPECT_EQ(back.FieldLength(), 105);
  // The engine's player objects are not restored; a loaded recording offers names, numbers and
  // statistics instead.
  EXPECT_EQ(back.AllPlayers(0).count(), 0);
  ASSERT_EQ(back.PlayerStats(0).count(), 2);
  EXPECT_EQ(back.PlayerNames(0).item("4711"), "Jörg");
  EXPECT_EQ(back.PlayerNames(0).item("12"), "Änne 'Wirbel'");
  EXPECT_EQ(back.PlayerNumbers(1).item("21"), 21);
  const auto& s = *back.PlayerStats(0).item(2);
  // The player at position 2 has counters of 2 plus their place in the line, so a swapped pair of
  // fields shows at once. BallsCaught is not in the line and stays 0.
  EXPECT_EQ(std::vector<std::int32_t>({s.PositionNumber(), s.BallsWon(), s.BallsNotWon(), s.BallsKept(),
                                       s.BallsLost(), s.BallsStopped(), s.BallsNotStopped(), s.BallsCaught(),
                                       s.GoodPasses(), s.BadPasses(), s.ShotsOnGoal(), s.GoalsScored()}),
            (std::vector<std::int32_t>{2, 3, 4, 5, 6, 7, 8, 0, 9, 10, 12, 13}));
  EXPECT_EQ(s.ConditionUsed(), 2.25);
}

// Replaces the disk-full prompt and the writer's file factory to make saving fail on demand. Each
// test gets its own folder and a freshly built recording.
class RecordingSaveFailure : public ::testing::Test {
 protected:
  // Both hooks are set through static functions and outlive the test object, so without the reset
  // later tests in the process would still write to failing files.
  void TearDown() override {
    diskfull::setPrompt(nullptr);
    seq::Writer::setFileFactory(nullptr);
  }
  TempDir dir_;
  std::unique_ptr<ClassMatchRecording> rec_ = engineRecording();
};

TEST_F(RecordingSaveFailure, DiskFullRetryCompletesTheFile) {
  // Comes after the final event of engineRecording, but adds one event and one scene, so six
  // events still face five scenes as saving needs. The 2000 ticks make the file large enough to be
  // written in several pieces.
  addScene(*rec_, MatchEventType::ThrowIn, ticksFrom(12, 2011));  // beyond the writer's buffer
  // The reference file has to be saved before the factory is replaced below.
  rec_->SaveToFile(dir_.file("plain.fvr"), fixtures::StubMatch());
  int asked = 0;
  diskfull::setPrompt([&](const std::string& title, const std::string&) {
    EXPECT_EQ(title, "Saving not possible");
    // Agrees to retry twice and would refuse a third time, so a retry that does not get ahead ends
    // in an error instead of a loop.
    return ++asked <= 2;
  });
  seq::Writer::setFileFactory(
      [](const std::string& path) { return std::make_unique<testing_support::FailingFile>(path, 2, 1000); });
  rec_->SaveToFile(dir_.file("m.fvr"), fixtures::StubMatch());
  EXPECT_EQ(asked, 2);
  // Equal bytes show that a retry neither drops nor repeats a part of the data.
  EXPECT_EQ(readBytes(dir_.file("m.fvr")), readBytes(dir_.file("plain.fvr")));
}

TEST_F(RecordingSaveFailure, DiskFullCancelKeepsTheOldFile) {
  writeBytes(dir_.file("m.fvr"), "old");
  // Refusing the retry turns the full disk into an error for the caller.
  diskfull::setPrompt([](const std::string&, const std::string&) { return false; });
  seq::Writer::setFileFactory(
      [](const std::string& path) { return std::make_unique<testing_support::FailingFile>(path, 1, 100); });
  EXPECT_EQ(errorOf([&] { rec_->SaveToFile(dir_.file("m.fvr"), fixtures::StubMatch()); }), rt::err::DiskFull);
  // The old content is still there after a failed save, so the target is not overwritten until the
  // new data is complete.
  EXPECT_EQ(readBytes(dir_.file("m.fvr")), "old");
}

TEST_F(RecordingSaveFailure, MissingFinalEventKeepsTheOldFile) {
  writeBytes(dir_.file("m.fvr"), "old");
  // Leaves four events for four scenes, so the access to the closing event fails.
  rec_->Events().remove(rec_->Events().count());
  EXPECT_EQ(errorOf([&] { rec_->SaveToFile(dir_.file("m.fvr"), fixtures::StubMatch()); }),
            rt::err::SubscriptOutOfRange);
  EXPECT_EQ(readBytes(dir_.file("m.fvr")), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 1);  // no temporary file left
}

}  // namespace

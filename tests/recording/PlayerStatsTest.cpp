/*
 * Checks that one player's statistics survive the text line they are stored as, and that the
 * format version decides which fields are read. Lines come either from raw bytes or from the
 * class's own writer, and are then read back through a real file. The reader position after a line
 * matters as much as the values, since the next record starts there.
 */
#include <gtest/gtest.h>

#include "ClassPlayerMatchStats.h"
#include "RecordingFixtures.h"
#include "SeqReader.h"
#include "SeqWriter.h"
#include "TempDir.h"
#include "runtime/Error.h"

using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

// Files hold Windows-1252: "J\xF6rg" is "Jörg".
const char* const kLine = "3,\" 4711 \",7,\"J\xF6rg\",1,2,3,4,5,6,7,8,0.75,9,10\r\n\"next\"\r\n";

TEST(ClassPlayerMatchStats, VersionDecidesTheFields) {
  struct Row {
    const char* version;
    bool counters;
  };
  const Row rows[] = {{"V0.1", false}, {"V0.1.0", false}, {"V0.1.1", true}, {"V0.1.5", true}, {"V0.2", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.version);
    TempDir dir;
    // The bytes must match the version: a reader that expects counters would run into the second
    // line of a four-field row. Reading "next" at the end shows that exactly one line was
    // consumed.
    writeBytes(dir.file("p"), r.counters ? kLine : "3,\" 4711 \",7,\"J\xF6rg\"\r\n\"next\"\r\n");
    seq::Reader file(dir.file("p"));
    ClassPlayerMatchStats s;
    s.ReadFromFile(file, r.version);
    EXPECT_EQ(s.PositionNumber(), 3);
    EXPECT_EQ(s.PlayerID(), " 4711 ");  // the blanks stay here; the recording keys without them
    EXPECT_EQ(s.PlayerNumber(), 7);
    EXPECT_EQ(s.PlayerName(), "Jörg");
    EXPECT_EQ(s.BallsWon(), r.counters ? 1 : 0);
    EXPECT_EQ(s.GoalsScored(), r.counters ? 10 : 0);
    EXPECT_EQ(s.ConditionUsed(), r.counters ? 0.75 : 0);
    EXPECT_EQ(file.readText(), "next");
  }
}

TEST(ClassPlayerMatchStats, LineRoundTrip) {
  TempDir dir;
  ClassPlayerMatchStats s;
  s.PositionNumber(11);
  s.PlayerID("  4711 ");
  s.PlayerNumber(-3);
  s.PlayerName("Özil, \"der\" Zauberer");
  s.BallsWon(1);
  s.BallsNotWon(2);
  s.BallsKept(3);
  s.BallsLost(4);
  s.BallsStopped(5);
  s.BallsNotStopped(6);
  // The line has no place for this counter, so 99 is lost on the way and comes back as 0.
  s.BallsCaught(99);
  s.GoodPasses(7);
  s.BadPasses(8);
  // The sum is 0.30000000000000004, so a text form with fewer than 17 significant digits would
  // fail the exact comparison.
  s.ConditionUsed(0.1 + 0.2);
  s.ShotsOnGoal(2147483647);
  s.GoalsScored(-2147483647 - 1);
  {
    seq::Writer w(dir.file("p"));
    s.WriteToFile(w);
    w.close();
  }
  seq::Reader r(dir.file("p"));
  ClassPlayerMatchStats b;
  b.ReadFromFile(r, "V0.1.1");
  EXPECT_TRUE(r.atEnd());
  EXPECT_EQ(b.PositionNumber(), 11);
  EXPECT_EQ(b.PlayerID(), "  4711 ");
  EXPECT_EQ(b.PlayerNumber(), -3);
  EXPECT_EQ(b.PlayerName(), "Özil, 'der' Zauberer");  // the text form has no escape for a double quote
  EXPECT_EQ(b.BallsWon(), 1);
  EXPECT_EQ(b.BallsNotWon(), 2);
  EXPECT_EQ(b.BallsKept(), 3);
  EXPECT_EQ(b.BallsLost(), 4);
  EXPECT_EQ(b.BallsStopped(), 5);
  EXPECT_EQ(b.BallsNotStopped(), 6);
  EXPECT_EQ(b.BallsCaught(), 0);
  EXPECT_EQ(b.GoodPasses(), 7);
  EXPECT_EQ(b.BadPasses(), 8);
  EXPECT_EQ(b.ConditionUsed(), 0.1 + 0.2);
  EXPECT_EQ(b.ShotsOnGoal(), 2147483647);
  EXPECT_EQ(b.GoalsScored(), -2147483647 - 1);
}

TEST(ClassPlayerMatchStats, BadLines) {
  struct Row {
    const char* name;
    const char* bytes;
    const char* version;
    int error;
    std::int16_t position;  // what was stored before the failure
  };
  // Fields are stored one by one as they are read, so position 3 stays when a later field fails.
  // An invalid version is rejected before the first field, which leaves the position at 0.
  const Row rows[] = {
      {"invalid version", kLine, "Vx.1", rt::err::TypeMismatch, 0},
      {"shirt number beyond 16 bits", "3,\"1\",40000,\"a\"", "V0.1", rt::err::Overflow, 3},
      {"counter is no number", "3,\"1\",7,\"a\",x", "V0.1.1", rt::err::TypeMismatch, 3},
      {"line ends early", "3,\"1\",7,\"a\",1,2", "V0.1.1", rt::err::InputPastEnd, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TempDir dir;
    writeBytes(dir.file("p"), r.bytes);
    seq::Reader file(dir.file("p"));
    ClassPlayerMatchStats s;
    EXPECT_EQ(fixtures::errorOf([&] { s.ReadFromFile(file, r.version); }), r.error);
    EXPECT_EQ(s.PositionNumber(), r.position);
  }
}

}  // namespace

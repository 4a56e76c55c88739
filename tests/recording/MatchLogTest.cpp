/*
 * Checks how a match log joins sentences, finds them by tick, and writes and reads its file.
 * AddEntry compares the new sentence's player, squad and positive flag with those of the last one
 * and puts a joining word in front, so the order of calls decides the text. The log keeps this
 * state apart from its entries, which are written once. The disk tests replace the file behind
 * seq::Writer and the retry prompt, which are both global hooks.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ClassMatchLog.h"
#include "DiskFull.h"
#include "FailingFile.h"
#include "SeqWriter.h"
#include "TempDir.h"
#include "runtime/Error.h"
#include "ErrorOf.h"

using testing_support::TempDir;
using testing_support::writeBytes;

namespace {

using testing_support::errorOf;

std::vector<std::string> sentences(const ClassMatchLog& log) {
  std::vector<std::string> out;
  for (const auto& e : log.Entries()) out.push_back(e->sentence());
  return out;
}

TEST(ClassMatchLog, PrefixTable) {
  // From a state with last player p, last squad s and last positive L, add a sentence for (player, squad, positive).
  auto p = std::make_shared<int>(1), q = std::make_shared<int>(2);
  auto s = std::make_shared<int>(3), t = std::make_shared<int>(4);
  struct Row {
    bool samePlayer, sameSquad, lastPositive, positive;
    const char* prefix;
  };
  // A change of squad turns the sense round: two positive sentences of one player join with UND
  // within a squad, but with ABER across squads.
  const Row rows[] = {
      {true, true, true, true, "UND: "},    {true, true, true, false, "ABER: "},
      {true, true, false, true, "DOCH: "},  {true, true, false, false, "UND: "},
      {true, false, true, true, "ABER: "},  {true, false, true, false, "UND: "},
      {true, false, false, true, "UND: "},  {true, false, false, false, "DOCH: "},
      {false, true, true, true, ""},        {false, true, true, false, "ABER: "},
      {false, true, false, true, "DOCH: "}, {false, true, false, false, "UND: "},
      {false, false, true, true, "ABER: "}, {false, false, true, false, "UND: "},
      {false, false, false, true, ""},      {false, false, false, false, "ABER: "},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.samePlayer << r.sameSquad << r.lastPositive << r.positive);
    ClassMatchLog log;
    log.AddEntry("first", 1, 0, p, s, r.lastPositive);
    log.AddEntry("second", 2, 0, r.samePlayer ? p : q, r.sameSquad ? s : t, r.positive);
    EXPECT_EQ(sentences(log).back(), std::string(r.prefix) + "second");
  }
}

TEST(ClassMatchLog, JoiningSequence) {
  auto p = std::make_shared<int>(1), s = std::make_shared<int>(2);
  ClassMatchLog log;
  log.AddEntry("Pass", 1, 0, p, s, true);
  log.AddEntry("Pass", 2, 0, nullptr, nullptr, false);  // a repeat changes nothing, not even the state
  // Had the repeat counted, its missing player and squad would have cleared the state and this
  // sentence would get no ABER.
  log.AddEntry("Fehlpass", 3, 0, p, s, false);
  log.AddEntry("Tor", 4, 0, p, s, true);
  log.AddEntry("Abpfiff", 5, 0);
  log.AddEntry("Ecke", 6, 0, p, s);  // the last player and squad were cleared by the sentence without them
  EXPECT_EQ(sentences(log), (std::vector<std::string>{"Pass", "ABER: Fehlpass", "DOCH: Tor", "Abpfiff", "Ecke"}));
  log.Clear();
  log.AddEntry("Ecke", 7, 0, p, s);  // cleared: no repeat and no prefix
  EXPECT_EQ(sentences(log).back(), "Ecke");
  // Clear resets the joining state but keeps the entries: five from before plus this one.
  EXPECT_EQ(log.Entries().count(), 6);
}

TEST(ClassMatchLog, EmptySentenceIsRefusedBeforeAnythingChanges) {
  auto p = std::make_shared<int>(1), s = std::make_shared<int>(2);
  ClassMatchLog log;
  log.AddEntry("Pass", 1, 0, p, s, true);
  EXPECT_EQ(errorOf([&] { log.AddEntry("", 2, 0, p, s, false); }), rt::ObjectErrorBase + 2008);
  // Had the refused negative sentence changed the state, this one would start with DOCH instead of
  // UND.
  log.AddEntry("Tor", 3, 0, p, s, true);
  EXPECT_EQ(sentences(log), (std::vector<std::string>{"Pass", "UND: Tor"}));  // joined to "Pass", still positive
  ClassMatchLogEntry e;
  e.SetEntry("x", 1, 0);
  try {
    e.SetEntry("y", 2, 0);
    FAIL();
  } catch (const rt::Error& err) {
    EXPECT_EQ(err.number(), static_cast<std::int32_t>(0x800407D9));
    EXPECT_EQ(err.source(), "ClassMatchLogEntry.SetEntry()");
    EXPECT_EQ(err.description(), "Modifying an existing entry is not allowed!");
  }
  EXPECT_EQ(e.sentence(), "x");
}

TEST(ClassMatchLog, GetEntryAtTick) {
  ClassMatchLog empty;
  EXPECT_EQ(empty.GetEntryAtTick(5), nullptr);
  struct Row {
    const char* name;
    std::vector<std::int32_t> ticks;
    std::int32_t tick;
    int entry;
  };
  // Of several entries at the wanted tick the first is found: 20 in 10, 20, 20, 30 gives entry 2.
  // A tick in a gap gives the entry before it, so 15 gives entry 1, and a tick outside the log
  // gives the nearest end.
  const Row rows[] = {
      {"repeated tick", {10, 20, 20, 30}, 20, 2},    {"between", {10, 20, 20, 30}, 15, 1},
      {"after the last", {10, 20, 20, 30}, 35, 4},   {"before the first", {10, 20, 20, 30}, 5, 1},
      {"two, before", {10, 20}, 5, 1},              {"five, before", {10, 20, 30, 40, 50}, 5, 1},
      {"six, before", {10, 20, 30, 40, 50, 60}, 5, 1}, {"missing tick", {10, 20, 30, 40, 50}, 12, 1},
      {"run of equal ticks", {10, 20, 20, 20, 30}, 20, 2}, {"beyond 16 bits", {10, 40000, 70000}, 69999, 2},
      {"single", {10}, 3, 1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    ClassMatchLog log;
    int n = 0;
    // Numbered sentences, since a repeat of the last one would not be added and would shift the
    // positions.
    for (auto t : r.ticks) log.AddEntry("s" + std::to_string(++n), t, 0);
    EXPECT_EQ(log.GetEntryAtTick(r.tick)->sentence(), "s" + std::to_string(r.entry));
  }
}

TEST(ClassMatchLog, FileRoundTrip) {
  TempDir dir;
  auto p = std::make_shared<int>(1), s = std::make_shared<int>(2);
  ClassMatchLog log;
  log.AddEntry("Anpfiff, los!", 3, 0);
  log.AddEntry("Müller passt", 40000, 66, p, s, true);
  log.AddEntry("verliert den Ball", 40010, 66, p, s, false);
  log.SaveLogToFile(dir.file("m.fvl"));
  // The header holds version and count, an entry holds tick, minute and quoted sentence; the
  // quotes keep the comma in "Anpfiff, los!" from ending the field.
  EXPECT_EQ(testing_support::readBytes(dir.file("m.fvl")).substr(0, 31), "\"V0.1\",3\r\n3,0,\"Anpfiff, los!\"\r\n");
  ClassMatchLog back;
  back.LoadLogFromFile(dir.file("m.fvl"));
  ASSERT_EQ(back.Entries().count(), 3);
  for (int i = 1; i <= 3; ++i) {
    // The third sentence was stored as "ABER: verliert den Ball", so loading must take it as it is
    // and not join it again.
    EXPECT_EQ(back.Entries().item(i)->sentence(), log.Entries().item(i)->sentence());
    EXPECT_EQ(back.Entries().item(i)->tick(), log.Entries().item(i)->tick());
    EXPECT_EQ(back.Entries().item(i)->minute(), log.Entries().item(i)->minute());
  }
}

TEST(ClassMatchLog, BadFiles) {
  struct Row {
    const char* name;
    std::string bytes;
    std::int32_t error;
    int entriesLeft;
  };
  // Entries read before the failure stay in the log, as the truncated file shows with 1 left. The
  // version is checked for each entry and not in the header, so a wrong one passes when the count
  // is 0. A count of 32768 is one more than a signed 16-bit number holds.
  const Row rows[] = {
      {"other version, no entries", "\"V0.2\",0\r\n", 0, 0},
      {"other version", "\"V0.2\",1\r\n1,0,\"x\"\r\n", rt::ObjectErrorBase + 2009, 0},
      {"count beyond 16 bits", "\"V0.1\",32768\r\n", rt::err::Overflow, 0},
      {"truncated", "\"V0.1\",3\r\n1,0,\"a\"\r\n2,0", rt::err::InputPastEnd, 1},
      {"huge count in a small file", "\"V0.1\",32767\r\n1,0,\"a\"\r\n", rt::err::InputPastEnd, 1},
      {"negative count", "\"V0.1\",-5\r\n", 0, 0},
      {"tick no number", "\"V0.1\",1\r\nx,0,\"a\"\r\n", rt::err::TypeMismatch, 0},
      {"a sentence beyond 1 MiB", "\"V0.1\",2\r\n1,0,\"a\"\r\n2,0,\"" + std::string(1 << 20, 'b') + "\"\r\n",
       rt::err::InputPastEnd, 1},
      {"zeros in place of the entries", "\"V0.1\",2\r\n" + std::string(3 << 20, '\0'), rt::err::InputPastEnd, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TempDir dir;
    writeBytes(dir.file("m.fvl"), r.bytes);
    ClassMatchLog log;
    EXPECT_EQ(errorOf([&] { log.LoadLogFromFile(dir.file("m.fvl")); }), r.error);
    EXPECT_EQ(log.Entries().count(), r.entriesLeft);
  }
  ClassMatchLog log;
  TempDir dir;
  try {
    log.LoadLogFromFile(dir.file("none.fvl"));
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), rt::err::FileNotFound);
  }
  writeBytes(dir.file("v.fvl"), "\"V0.3\",1\r\n1,0,\"x\"\r\n");
  try {
    log.LoadLogFromFile(dir.file("v.fvl"));
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.description(), "Unsupported version: V0.3");
    EXPECT_EQ(e.source(), "ClassMatchLogEntry.ReadFromFile()");
  }
}

class DiskFullTest : public ::testing::Test {
 protected:
  // Both hooks are global and hold lambdas that refer to a test's locals, so they must be reset
  // before the next test runs.
  void TearDown() override {
    diskfull::setPrompt(nullptr);
    seq::Writer::setFileFactory(nullptr);
  }
};

TEST_F(DiskFullTest, CancelPassesErrorSixtyOneOn) {
  int asked = 0;
  diskfull::setPrompt([&](const std::string& title, const std::string& text) {
    ++asked;
    EXPECT_EQ(title, "Saving not possible");
    EXPECT_EQ(text.substr(0, 45), "There is not enough space left on the drive!\r");
    return false;
  });
  ClassMatchLog log;
  log.AddEntry("a", 1, 0);
  // /dev/full is a Linux device that fails writes as a full disk does.
  EXPECT_EQ(errorOf([&] { log.SaveLogToFile("/dev/full"); }), rt::err::DiskFull);
  EXPECT_EQ(asked, 1);
}

TEST_F(DiskFullTest, RetryCompletesTheFile) {
  TempDir dir;
  std::vector<testing_support::FailingFile*> files;
  seq::Writer::setFileFactory([&](const std::string& path) {
    // The first failure comes at 70000 bytes and moves the limit to 135536. The 5000 sentences
    // make about 137000 bytes, so the second limit is reached too; far fewer would leave one
    // failure unused.
    auto f = std::make_unique<testing_support::FailingFile>(path, 2, 70000);
    files.push_back(f.get());
    return f;
  });
  int asked = 0;
  // A third question would be answered with cancel, so a retry that gets nowhere ends in an error
  // and not in an endless loop.
  diskfull::setPrompt([&](const std::string&, const std::string&) { return ++asked <= 2; });
  ClassMatchLog log;
  for (int i = 0; i < 5000; ++i) log.AddEntry("Satz Nummer " + std::to_string(i), i, static_cast<std::int16_t>(i / 60));
  log.SaveLogToFile(dir.file("m.fvl"));
  EXPECT_EQ(asked, 2);
  ClassMatchLog back;
  back.LoadLogFromFile(dir.file("m.fvl"));
  ASSERT_EQ(back.Entries().count(), 5000);
  for (int i = 1; i <= 5000; ++i) ASSERT_EQ(back.Entries().item(i)->sentence(), log.Entries().item(i)->sentence());
}

}  // namespace

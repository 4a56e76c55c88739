/*
 * Checks how a squad is written to a setup file of CR LF lines and read back, and that a load or
 * save that fails leaves the squad and the old file as they were. The fixture saves a known squad
 * to a temporary folder and keeps the file's lines; tests edit those lines, write them back and
 * load the result into another squad. Lines are addressed by index: version, team, position count,
 * 11 player lines, bench count, bench players, distances, then two sections of 35 cells. An edit
 * that adds or drops a line shifts the indices behind it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "ClassSquadSetup.h"
#include "MapRecord.h"
#include "TacticsTestSupport.h"
#include "TempDir.h"
#include "Unreadable.h"

using tactics::cellKey;
using tactics_test::errorOf;
using tactics_test::errorText;
using tactics_test::ids;
using tactics_test::initSquad;
using tactics_test::lineUp;
using tactics_test::pointOf;
using testing_support::readBytes;
using testing_support::TempDir;
using testing_support::writeBytes;
using Lines = std::vector<std::string>;
using Strings = std::vector<std::string>;

namespace {

// Splits at each CR LF and drops the pair. A tail without CR LF is left out of the result and
// reported, because start then stays short of the file's size; an empty file gives no lines and
// passes.
Lines readLines(const std::string& path) {
  const std::string bytes = readBytes(path);
  Lines lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(bytes.substr(start, end - start));
  EXPECT_EQ(start, bytes.size()) << "every line ends with CR LF";
  return lines;
}

// The reverse of readLines: the last line gets its CR LF too, so a file shortened by dropping
// lines still ends on a whole line.
void writeLines(const std::string& path, const Lines& lines) {
  std::string bytes;
  for (const auto& l : lines) bytes += l + "\r\n";
  writeBytes(path, bytes);
}

// Finds the first match. A cell key such as "0#0" stands in both sections, so in a saved file the
// result lies in the offensive one, which is written first. A line not found is reported without
// ending the test, and the result is then lines.size(), which is no valid index.
std::size_t indexOf(const Lines& lines, const std::string& line) {
  const auto it = std::find(lines.begin(), lines.end(), line);
  EXPECT_NE(it, lines.end()) << line;
  return static_cast<std::size_t>(it - lines.begin());
}

// Item i (from 0) of a line of comma-separated items replaced.
void setItem(std::string& line, std::size_t i, const std::string& value) {
  // Each round steps past one comma: in "a,b,c" with i = 1, start becomes 2 and just "b" is
  // replaced. Item i must exist, because a find without a match wraps start round to 0. The last
  // item may lack a comma behind it; the replacement then runs to the end of the line.
  std::size_t start = 0;
  for (; i > 0; --i) start = line.find(',', start) + 1;
  line.replace(start, line.find(',', start) - start, value);
}

// ID and shirt number are put over the values of playerRow before ReadFromRec takes the row. The
// shirt number is the last two digits of the ID, so IDs that differ by 100 share one.
std::shared_ptr<ClassPlayerFile> namedPlayer(std::int32_t id, double skill) {
  tactics_test::MapRecord row = tactics_test::playerRow(skill, 1.8);
  row.fields["PlayerID"] = id;
  row.fields["ShirtNumber"] = static_cast<std::int16_t>(id % 100);
  auto p = std::make_shared<ClassPlayerFile>();
  p->ReadFromRec(row);
  return p;
}

// Players 1..11 on positions 1..11 except 4, players 20 and 21 on the bench, distinct points,
// pass length 0 and shooting distance 33.
void buildSquad(ClassSquadSetup& squad) {
  // The 0 asks for no bench players, so the bench holds just 20 and 21, in the order the tests
  // expect. Skills follow the ID, from 1 / 20.0 = 0.05 to 11 / 20.0 = 0.55, so that two players
  // mixed up in the file show.
  initSquad(squad, 0);
  for (std::int16_t i = 1; i <= 11; ++i)
    if (i != 4) squad.AssignPlayerToPosition(namedPlayer(i, i / 20.0), i);
  squad.AddToSubstitutes(namedPlayer(20, 0.3));
  squad.AddToSubstitutes(namedPlayer(21, 0.7));
  squad.MaxPassLength(0);
  squad.MaxShootingDistance(33);
}

// Compares 2 sides x 11 positions x 35 cells = 770 points. ASSERT leaves this helper at the first
// difference but not the calling test, which goes on with its next check.
void expectSamePoints(const ClassTacticalSetup& a, const ClassTacticalSetup& b) {
  for (bool own : {true, false})
    for (int i = 1; i <= 11; ++i)
      for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 5; ++r) {
          const std::string key = cellKey(c, r);
          ASSERT_TRUE(pointOf(a, own, i, key).Equals(pointOf(b, own, i, key))) << own << " " << i << " " << key;
        }
}

// The values are compared for equality without a tolerance, so the text in the file has to give
// back the very same numbers.
void expectSamePlayer(const ClassPlayerFile& a, const ClassPlayerFile& b) {
  EXPECT_EQ(a.PlayerID(), b.PlayerID());
  EXPECT_EQ(a.PlayerName(), b.PlayerName());
  EXPECT_EQ(a.PlayerNumber(), b.PlayerNumber());
  EXPECT_EQ(a.BodyHeight(), b.BodyHeight());
  EXPECT_EQ(a.BallControlSkill(), b.BallControlSkill());
  EXPECT_EQ(a.CombinationSkill(), b.CombinationSkill());
  EXPECT_EQ(a.ShotStrength(), b.ShotStrength());
  EXPECT_EQ(a.MidfieldSkill(), b.MidfieldSkill());
}

// googletest makes a new fixture object for each test, so a test may overwrite the file or change
// squad and lines without touching another test.
class SetupFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the squad has to be filled before it is saved, and lines are read from
    // the file just written.
    buildSquad(squad);
    squad.SaveSetupToFile(path);
    lines = readLines(path);
  }
  // The index of the pass and shot line.
  std::size_t passLine() const { return indexOf(lines, "\"Offensive\",7,5") - 1; }

  // dir has to stand before path: members are initialised in the order of their declaration, and
  // path asks dir for its name.
  TempDir dir;
  std::string path = dir.file("setup.fvs");
  ClassSquadSetup squad;
  Lines lines;
};

TEST_F(SetupFile, WrittenForm) {
  // 158 lines without a bench: version, team, position count, 11 players, bench count, distances,
  // and two sections of one header and 35 cells with two lines each (2 x 71 = 142). The two bench
  // players add one line each.
  EXPECT_EQ(lines.size(), 158u + 2u);
  EXPECT_EQ(lines[0], "\"V1.0.2\"");
  EXPECT_EQ(lines[1], "0,\"\"");
  EXPECT_EQ(lines[2], "11");
  // An empty position keeps its line, with ID -1 and the full 23 items, so the player lines can be
  // counted off by position. Position 4 is at index 3 + 4 - 1 = 6.
  std::string emptyPosition = "\"-1\",\"\"";
  for (int i = 0; i < 21; ++i) emptyPosition += ",0";
  EXPECT_EQ(lines[6], emptyPosition);
  EXPECT_EQ(lines[14], "2");
  EXPECT_EQ(lines[17], "0,33");
  EXPECT_EQ(lines[18], "\"Offensive\",7,5");
  EXPECT_EQ(lines[19], "\"0#0\"");
  const std::string& positions = lines[20];
  // 11 positions with x and y make 22 numbers, and each has a comma behind it, the last one
  // included.
  EXPECT_EQ(std::count(positions.begin(), positions.end(), ','), 22);
  EXPECT_EQ(positions.back(), ',');
  // The offensive cells start at index 19 and take 35 x 2 = 70 lines, which puts the next header
  // at 89.
  EXPECT_EQ(lines[89], "\"Defensive\",7,5");
  EXPECT_EQ(lines.back().back(), ',');
  EXPECT_FALSE(squad.Changed());
}

TEST_F(SetupFile, RoundTrip) {
  ClassSquadSetup loaded;
  loaded.LoadSetupFromFile(path);
  EXPECT_EQ(lineUp(loaded), lineUp(squad));
  EXPECT_EQ(ids(loaded.Players()), ids(squad.Players()));
  EXPECT_EQ(ids(loaded.Substitutes()), (Strings{"20", "21"}));
  // Position 4 is empty and gives a null player, so it is passed over here; that it stays empty is
  // covered by the line-up comparison.
  for (std::int16_t i = 1; i <= 11; ++i)
    if (const auto p = squad.GetPositionPlayer(i)) expectSamePlayer(*loaded.GetPositionPlayer(i), *p);
  expectSamePlayer(*loaded.Substitutes().item("21"), *squad.Substitutes().item("21"));
  expectSamePoints(*loaded.TacticalSetup(), *squad.TacticalSetup());
  EXPECT_EQ(loaded.MaxPassLength(), 0);  // a V1.0.2 file's own values, 0 included
  EXPECT_EQ(loaded.MaxShootingDistance(), 33);
  EXPECT_EQ(loaded.TacticalSetup()->SetupNo(), 0);
  EXPECT_EQ(loaded.TacticalSetup()->Name(), "");  // not in the file: those of a new setup
  EXPECT_EQ(loaded.TacticalSetup()->KickOffPlayerIndex(1), 8);
  EXPECT_EQ(loaded.AllowedPlayers(), 11);
  EXPECT_FALSE(loaded.Changed());
  // Saved again, the file is the same.
  const std::string again = dir.file("again.fvs");
  // Comparing the bytes of a second save also covers items that the getters above do not show.
  loaded.SaveSetupToFile(again);
  EXPECT_EQ(readBytes(again), readBytes(path));
}

TEST_F(SetupFile, PointsOnThePitchsEdgesLoad) {
  // Items 0 and 1 are x and y of position 1. Both ends of the range from 0 to 1 count as on the
  // pitch; BrokenFilesChangeNothing holds the values beyond them.
  std::string& positions = lines[indexOf(lines, "\"0#0\"") + 1];
  setItem(positions, 0, "0");
  setItem(positions, 1, "1");
  writeLines(path, lines);
  ClassSquadSetup loaded;
  loaded.LoadSetupFromFile(path);
  EXPECT_TRUE(pointOf(*loaded.TacticalSetup(), true, 1, "0#0").Equals(ClassCoordinates(0, 1, 0)));
}

TEST_F(SetupFile, LoadingForATeamSeatsNobody) {
  ClassSquadSetup loaded;
  // With a team given, the file serves as a template: its points are taken, its players are not,
  // and team and setup number come from the arguments instead of the file.
  loaded.LoadSetupFromFile(path, 12, "FC Test", 3);
  EXPECT_EQ(loaded.TeamID(), 12);
  EXPECT_EQ(loaded.TeamName(), "FC Test");
  EXPECT_EQ(loaded.TacticalSetup()->SetupNo(), 3);
  EXPECT_TRUE(loaded.Players().empty());
  EXPECT_TRUE(loaded.Substitutes().empty());
  expectSamePoints(*loaded.TacticalSetup(), *squad.TacticalSetup());
  // The given team goes into the saved file, so a later load without a team finds it in the header
  // line.
  loaded.SaveSetupToFile(path);
  EXPECT_EQ(readLines(path)[1], "12,\"FC Test\"");
  ClassSquadSetup again;
  again.LoadSetupFromFile(path);
  EXPECT_EQ(again.TeamID(), 12);
  EXPECT_EQ(again.TeamName(), "FC Test");
}

TEST_F(SetupFile, OlderVersionsAndTheirDistances) {
  struct Row {
    const char* name;
    const char* version;
    const char* header;  // the V1.0.1 header's two items
    std::int32_t pass, shot;
  };
  // V1.0 has neither a team line nor distances, so a new squad keeps its 40 and 25. V1.0.1 holds
  // both distances in the team line, and there a pass length of 0 leaves the 40 in place, unlike
  // in V1.0.2, where 0 is taken as it is.
  const Row rows[] = {
      {"V1.0 into a new squad", "V1.0", nullptr, 40, 25},
      {"V1.0.7 is read like V1.0", "V1.0.7", nullptr, 40, 25},
      {"V1.0.1 header", "V1.0.1", "\"30\",\"20\"", 30, 20},
      {"V1.0.1 header with 0", "V1.0.1", "\"0\",\"20\"", 40, 20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Lines old = lines;
    old.erase(old.begin() + static_cast<std::ptrdiff_t>(passLine()));
    old[0] = std::string("\"") + row.version + "\"";
    // The V1.0.1 header becomes 5,"Alt","30","20": team, name, pass length, shooting distance.
    if (row.header) old[1] = "5,\"Alt\"," + std::string(row.header);
    else old.erase(old.begin() + 1);
    writeLines(path, old);
    ClassSquadSetup loaded;
    loaded.LoadSetupFromFile(path);
    EXPECT_EQ(loaded.MaxPassLength(), row.pass);
    EXPECT_EQ(loaded.MaxShootingDistance(), row.shot);
    EXPECT_EQ(loaded.TeamID(), row.header ? 5 : 0);
    EXPECT_EQ(lineUp(loaded), lineUp(squad));
    expectSamePoints(*loaded.TacticalSetup(), *squad.TacticalSetup());
  }
}

TEST_F(SetupFile, VersionOneKeepsTheSquadsDistancesAndTeam) {
  Lines old = lines;
  old.erase(old.begin() + static_cast<std::ptrdiff_t>(passLine()));
  old.erase(old.begin() + 1);
  old[0] = "\"V1.0\"";
  const std::string oldPath = dir.file("old.fvs");
  writeLines(oldPath, old);
  ClassSquadSetup loaded;
  // This first load gives the squad a team but no players, and the distances are then set to
  // values that differ from a new squad's 40 and 25. Whatever the second load overwrites is thus
  // visible, and the line-up at the end can come from the old file alone.
  loaded.LoadSetupFromFile(path, 7, "Sieben");
  loaded.MaxPassLength(50);
  loaded.MaxShootingDistance(30);
  loaded.LoadSetupFromFile(oldPath);
  EXPECT_EQ(loaded.MaxPassLength(), 50);
  EXPECT_EQ(loaded.MaxShootingDistance(), 30);
  EXPECT_EQ(loaded.TeamID(), 7);
  EXPECT_EQ(loaded.TeamName(), "Sieben");
  EXPECT_EQ(lineUp(loaded), lineUp(squad));
}

TEST_F(SetupFile, WrongVersion) {
  for (const char* version : {"V2.0", "v1.0", "V1.", "1.0.2", ""}) {
    SCOPED_TRACE(version);
    // The file ends after the team line, yet the error is about the version and not the end of
    // input, so the version is checked before the rest is asked for. "v1.0" shows that the case of
    // the V counts.
    writeLines(path, {std::string("\"") + version + "\"", "0,\"\""});
    EXPECT_EQ(errorText([&] { squad.LoadSetupFromFile(path); }),
              "2009 ClassSquad.LoadSetupFromFile(): Wrong version of setup file!");
  }
}

TEST_F(SetupFile, SectionsInEitherOrderAndAnyCase) {
  const std::size_t off = indexOf(lines, "\"Offensive\",7,5");
  const std::size_t def = indexOf(lines, "\"Defensive\",7,5");
  // Puts the file together anew as the lines before the sections, then the defensive section, then
  // the offensive one. The loader has to go by the section's name, since its place no longer tells
  // the side.
  Lines swapped(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(off));
  swapped.insert(swapped.end(), lines.begin() + static_cast<std::ptrdiff_t>(def), lines.end());
  swapped.insert(swapped.end(), lines.begin() + static_cast<std::ptrdiff_t>(off),
                 lines.begin() + static_cast<std::ptrdiff_t>(def));
  swapped[indexOf(swapped, "\"Offensive\",7,5")] = "\"OFFENSIVE\",7,5";
  writeLines(path, swapped);
  ClassSquadSetup loaded;
  loaded.LoadSetupFromFile(path);
  expectSamePoints(*loaded.TacticalSetup(), *squad.TacticalSetup());
}

TEST_F(SetupFile, PlayerLineItems) {
  // Item 4 (the extra value) is carried to the next file; items 21 and 23 (derived) are recomputed.
  const auto items = [](std::string line) {
    // The line is a copy, eaten from the front: each round takes the text before the first comma
    // and erases it with the comma. What is left after the last comma is pushed separately. Quotes
    // are not looked at, so a name with a comma would be split.
    Strings out;
    for (std::size_t comma; (comma = line.find(',')) != std::string::npos; line.erase(0, comma + 1))
      out.push_back(line.substr(0, comma));
    out.push_back(line);
    return out;
  };
  const auto join = [](const Strings& s) {
    std::string line;
    for (const auto& item : s) line += (line.empty() ? "" : ",") + item;
    return line;
  };
  Strings first = items(lines[3]);
  ASSERT_EQ(first.size(), 23u);
  // Indices count from 0: first[3] is item 4, first[20] and first[22] are items 21 and 23.
  first[3] = "12.5";
  first[20] = "9";
  first[22] = "9";
  lines[3] = join(first);
  writeLines(path, lines);
  ClassSquadSetup loaded;
  loaded.LoadSetupFromFile(path);
  EXPECT_EQ(loaded.GetPositionPlayer(1)->ShotStrength(), squad.GetPositionPlayer(1)->ShotStrength());
  EXPECT_EQ(loaded.GetPositionPlayer(1)->StoppingSkill(), squad.GetPositionPlayer(1)->StoppingSkill());
  loaded.SaveSetupToFile(path);
  EXPECT_EQ(items(readLines(path)[3])[3], "12.5");
}

TEST_F(SetupFile, BrokenFilesChangeNothing) {
  struct Row {
    const char* name;
    std::function<void(Lines&)> spoil;
    std::int32_t error;
    const char* description;  // a part of it, for the refusals of the reader's own checks
  };
  // The first "0#0" belongs to the offensive section, so this is index 20, the points of its first
  // cell.
  const auto positionsLine = [](const Lines& l) { return indexOf(l, "\"0#0\"") + 1; };
  // The last line holds the points of cell 6#4 in the defensive section. The return type has to be
  // a reference, or a row would edit a copy.
  const auto lastLine = [](Lines& l) -> std::string& { return l.back(); };
  // Cutting to 120 lines keeps the players and the whole offensive section, so an unchanged target
  // shows that nothing is taken over before the end is read. The bad coordinates are told apart as
  // well: 1E999 does not fit a double and overflows, while 1E+308 is a valid number that is
  // refused for lying off the pitch.
  const Row rows[] = {
      {"truncated", [](Lines& l) { l.resize(120); }, rt::err::InputPastEnd, ""},
      {"cut inside a positions line", [&](Lines& l) { l.resize(positionsLine(l) + 1); l.back().resize(30); },
       rt::err::InputPastEnd, ""},
      {"a cell missing",
       [](Lines& l) {
         // Key and points go together, so the section is short by one cell and the reader meets
         // the "Defensive" header where it expects the 35th key.
         const auto block = l.begin() + static_cast<std::ptrdiff_t>(indexOf(l, "\"3#2\""));
         l.erase(block, block + 2);
       },
       2009, "\"Defensive\" in section \"Offensive\" is no cell of the ball grid!"},
      {"a cell twice", [](Lines& l) { l[indexOf(l, "\"3#2\"")] = "\"3#1\""; }, 2009,
       "Cell 3#1 appears twice in section \"Offensive\"!"},
      {"a cell outside the grid", [](Lines& l) { l[indexOf(l, "\"6#4\"")] = "\"7#0\""; }, 2009, "is no cell"},
      {"a cell key with a leading zero", [](Lines& l) { l[indexOf(l, "\"6#4\"")] = "\"06#4\""; }, 2009,
       "is no cell"},
      {"eleven positions plus one", [](Lines& l) { l[2] = "12"; }, 2009,
       "The setup file holds 12 positions; a setup has 1 to 11!"},
      {"no positions", [](Lines& l) { l[2] = "0"; }, 2009, "holds 0 positions"},
      {"a section of 8 x 5", [](Lines& l) { l[indexOf(l, "\"Offensive\",7,5")] = "\"Offensive\",8,5"; }, 2009,
       "Section \"Offensive\" has 8 x 5 cells instead of 7 x 5!"},
      {"two offensive sections", [](Lines& l) { l[indexOf(l, "\"Defensive\",7,5")] = "\"offensive\",7,5"; }, 2009,
       "The setup file holds the offensive positions twice!"},
      {"NaN", [&](Lines& l) { l[positionsLine(l)].replace(0, 3, "nan"); }, rt::err::TypeMismatch, ""},
      {"infinity", [&](Lines& l) { l[positionsLine(l)].insert(0, "inf,"); }, rt::err::TypeMismatch, ""},
      {"a coordinate too large", [&](Lines& l) { l[positionsLine(l)].insert(0, "1E999,"); }, rt::err::Overflow, ""},
      {"a coordinate of 5", [&](Lines& l) { setItem(l[positionsLine(l)], 0, "5"); }, 2009,
       "The positions line of cell 0#0 in section \"Offensive\" puts position 1 at 5, "},
      {"a negative coordinate", [&](Lines& l) { setItem(l[positionsLine(l)], 2, "-0.25"); }, 2009,
       "cell 0#0 in section \"Offensive\" puts position 2 at -0.25, "},
      {"a coordinate of 1E+308", [&](Lines& l) { setItem(lastLine(l), 21, "1E+308"); }, 2009,
       "cell 6#4 in section \"Defensive\" puts position 11 at "},
      {"a negative bench", [](Lines& l) { l[14] = "-1"; }, 2009, "holds -1 substitutes"},
      {"a player on a position and on the bench", [](Lines& l) { l[15].replace(0, 4, "\"3\""); }, 2009,
       "PlayerID=3 appears more than once in the setup file!"},
      {"a player ID that is no number", [](Lines& l) { l[3].replace(0, 3, "\"x\""); }, rt::err::TypeMismatch, ""},
      {"a count that is no number", [](Lines& l) { l[2] = "elf"; }, rt::err::TypeMismatch, ""},
      {"a team name beyond 1 MiB", [](Lines& l) { l[1] = "0,\"" + std::string((1 << 20) + 1, 'x') + "\""; },
       rt::err::InputPastEnd, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The target must differ from the file for a partial load to show: player 20 sits on position
    // 4, which the file leaves empty. The move also sets the changed flag, which has to survive.
    ClassSquadSetup target;
    buildSquad(target);
    target.MoveSubstituteToPlayer(20, 4);
    // Held to compare the object itself: the points equal those in the file, so they alone would
    // not reveal a setup that was replaced.
    const auto tactics = target.TacticalSetup();
    Lines broken = lines;
    row.spoil(broken);
    writeLines(path, broken);
    const std::string error = errorText([&] { target.LoadSetupFromFile(path); });
    // The text starts with the error number and a blank, so the part before the first blank is
    // compared, for example "2009".
    EXPECT_EQ(error.substr(0, error.find(' ')), std::to_string(row.error)) << error;
    EXPECT_NE(error.find(row.description), std::string::npos) << error;
    EXPECT_EQ(target.TacticalSetup(), tactics);
    EXPECT_EQ(lineUp(target), (Strings{"1:1", "2:2", "3:3", "4:20", "5:5", "6:6", "7:7", "8:8", "9:9", "10:10",
                                       "11:11"}));
    EXPECT_EQ(ids(target.Substitutes()), Strings{"21"});
    expectSamePoints(*target.TacticalSetup(), *squad.TacticalSetup());
    EXPECT_EQ(target.MaxShootingDistance(), 33);
    EXPECT_TRUE(target.Changed());
  }
}

TEST_F(SetupFile, NothingToLoad) {
  // Player 1 goes to the end of the bench, which gives 20, 21, 1 where the file has 20, 21. A load
  // that took effect would undo this.
  squad.MovePlayerToSubstitute(1);
  squad.LoadSetupFromFile("");
  EXPECT_EQ(ids(squad.Substitutes()), (Strings{"20", "21", "1"}));
  EXPECT_TRUE(squad.Changed());
  EXPECT_EQ(errorOf([&] { squad.LoadSetupFromFile(dir.file("missing.fvs")); }), rt::err::FileNotFound);
  EXPECT_EQ(ids(squad.Substitutes()), (Strings{"20", "21", "1"}));
}

// The user learns why a setup file cannot be read: missing, not his to read, or no file at all.
TEST_F(SetupFile, EachOpenFailureHasItsNumber) {
  const std::string folder = dir.file("ordner.fvs");
  std::filesystem::create_directory(folder);
  const std::string fifo = dir.file("fifo.fvs");
  // A plain open of a FIFO for reading waits until someone writes to it, so a load that did not
  // refuse it would hang here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Row {
    const char* name;
    std::string path;
    std::int32_t error;
  };
  const Row rows[] = {
      {"missing", dir.file("fehlt.fvs"), rt::err::FileNotFound},
      {"a folder", folder, rt::err::PathFileAccess},
      {"a FIFO", fifo, rt::err::PathFileAccess},
      {"unreadable", path, rt::err::PermissionDenied},
  };
  // Taken after SetUp has written and read the file. The row that needs it stands last, because
  // GTEST_SKIP leaves the whole test and the other rows have to run before that.
  const testing_support::Unreadable locked(path);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A privileged process may read a file whatever its mode; the refusal cannot be brought about
    // then.
    if (row.path == path && !locked.holds()) GTEST_SKIP() << "this process reads a file of mode 000";
    ClassSquadSetup target;
    buildSquad(target);
    const auto tactics = target.TacticalSetup();
    EXPECT_EQ(errorOf([&] { target.LoadSetupFromFile(row.path); }), row.error);
    EXPECT_EQ(target.TacticalSetup(), tactics);
    EXPECT_EQ(ids(target.Substitutes()), (Strings{"20", "21"}));
  }
}

TEST_F(SetupFile, AFailedSaveKeepsTheOldFile) {
  const std::string old = readBytes(path);
  squad.MovePlayerToSubstitute(1);
  // The offensive side stays whole and position 7 is missing on the defensive side, whose section
  // comes last in the file.
  squad.TacticalSetup()->DefCoords()->remove("7");
  // The save wraps the inner error: number 2009 outside, the inner number 5 and its text in the
  // description.
  EXPECT_EQ(errorText([&] { squad.SaveSetupToFile(path); }),
            "2009 ClassSquad.SaveSetupToFile(): Error when saving: 5\nInvalid procedure call or argument");
  EXPECT_EQ(readBytes(path), old);
  EXPECT_TRUE(squad.Changed());  // nothing was saved
  // The folder held nothing but setup.fvs, so a second entry could only be a leftover of the
  // failed save.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary file left
  EXPECT_TRUE(errorText([&] { squad.SaveSetupToFile(dir.file("no/such/folder.fvs")); })
                  .starts_with("2009 ClassSquad.SaveSetupToFile(): Error when saving: 76\n"));
}

}  // namespace

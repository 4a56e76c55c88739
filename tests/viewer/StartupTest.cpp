/*
 * Checks the way from command-line arguments to the first window. GetCommandLineFile is tested
 * alone as a string function, then Main is run whole with a driver that inspects the viewer and
 * closes it. The fixture's scripted message boxes collect the errors that a bad path produces, so
 * both the window's look and the boxes can be compared for each command line.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ViewerTestSupport.h"
#include "basFVMVMain.h"
#include "forms/ModalDriver.h"

using viewer_support::Look;
using viewer_support::lookOf;

TEST(GetCommandLineFile, JoinsTrimsAndTakesOffOnePairOfQuotes) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::string file;
  };
  // The arguments are joined with one blank, which restores a path the shell has split. Quotes go
  // only as a pair at both ends: a single character cannot be a pair and stays, and "a" "b" loses
  // its outermost two.
  const Row rows[] = {
      {"quoted path with blanks", {"\"/home/anna/meine spiele/a.fvr\""}, "/home/anna/meine spiele/a.fvr"},
      {"unquoted, split by the shell", {"/home/anna/meine", "spiele/a.fvr"}, "/home/anna/meine spiele/a.fvr"},
      {"blanks around", {"  ", "/x/a.fvr  "}, "/x/a.fvr"},
      {"a lone quote", {"\""}, "\""},
      {"a leading quote only", {"\"/x/a b.fvr"}, "\"/x/a b.fvr"},
      {"two quotes", {"\"\""}, ""},
      {"quotes inside stay", {"\"a\" \"b\""}, "a\" \"b"},
      {"empty", {}, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(GetCommandLineFile(row.arguments), row.file);
  }
}

namespace {

class Startup : public viewer_support::ViewerTest {
 protected:
  // Runs the program with the arguments and returns the window's look once it is shown; then closes it.
  Look run(const std::vector<std::string>& arguments) {
    forms::ModalDriver driver;
    Look seen;
    // The handler must be in place before Main is called, because Main shows the window itself. It
    // copies the look into seen before closing, as the window cannot be asked afterwards.
    driver.when("MatchViewer", [&](QWidget& w) {
      auto& viewer = static_cast<MatchViewer&>(w);
      seen = lookOf(viewer);
      EXPECT_EQ(forms::left(viewer), 0);
      EXPECT_EQ(forms::top(viewer), 0);
      viewer.close();
    });
    Main(arguments);
    EXPECT_EQ(driver.pending(), 0u) << "the window was shown";
    EXPECT_TRUE(driver.unexpected().empty());
    return seen;
  }
};

}  // namespace

TEST_F(Startup, EachCommandLineGivesItsWindow) {
  const std::string folder = dir.file("meine spiele");
  std::filesystem::create_directory(folder);
  const std::string spaced = folder + "/spiel.fvr";
  std::filesystem::copy_file(match, spaced);
  // The commentary has the recording's base name in the same folder; its first entry is the
  // "Anstoß!" expected in the playing look.
  std::filesystem::copy_file(commentary, folder + "/spiel.fvl");
  const std::string notFound = "konnte nicht gefunden werden.";
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    Look look;
    // Expected boxes; inside the test the plain name boxes means the fixture's scripted service.
    std::vector<forms::MessageRequest> boxes;
  };
  const Look playing{true, spaced, true, "Anstoß!", true, true, false};
  const Look noMatch{false, "", true, "kein Match geladen", false, false, false};
  const Row rows[] = {
      {"quoted path with blanks", {"\"" + spaced + "\""}, playing, {}},
      {"unquoted path with blanks", {dir.file("meine"), "spiele/spiel.fvr"}, playing, {}},
      {"a lone quote", {"\""}, noMatch, {{"Die Datei '\"' " + notFound, 48, "Fehler"}}},
      {"a leading quote only", {"\"" + spaced}, noMatch, {{"Die Datei '\"" + spaced + "' " + notFound, 48, "Fehler"}}},
      {"empty", {}, noMatch, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The service lives as long as the test, so boxes from the previous row would otherwise be
    // counted again.
    boxes.clear();
    EXPECT_EQ(run(row.arguments), row.look);
    // Must stop on a mismatch, since the loop below indexes both lists.
    ASSERT_EQ(boxes.shown().size(), row.boxes.size());
    for (std::size_t i = 0; i < row.boxes.size(); ++i) {
      EXPECT_EQ(boxes.shown()[i].title, row.boxes[i].title);
      EXPECT_EQ(boxes.shown()[i].style, row.boxes[i].style);
      // Compared as a prefix that ends with the error number, so the wording that follows it is
      // left open.
      EXPECT_TRUE(boxes.shown()[i].text.starts_with(row.boxes[i].text + "\r\rTechnische Informationen:\r53: "))
          << boxes.shown()[i].text;
    }
  }
}

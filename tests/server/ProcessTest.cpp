// The zolserver program, started as a child process the way other tests and the README start it.

#include <QProcess>

#include "ServerTestSupport.h"
#include "runtime/Error.h"
#include "server/ServerProcess.h"

namespace server_test {
namespace {

using zolserver::ServerProcess;

// Runs the program to its end; its exit code and what it wrote to standard error.
std::pair<int, std::string> runProgram(const QStringList& arguments, const QByteArray& input = {}) {
  QProcess process;
  process.start(QString::fromStdString(ServerProcess::program()), arguments);
  process.write(input);
  // Closing the channel gives the program an end of input, so one that reads standard input does
  // not wait for more.
  process.closeWriteChannel();
  // After ten seconds the check fails but the function still returns. Destroying the QProcess then
  // ends a program that is still running.
  EXPECT_TRUE(process.waitForFinished(10000));
  return {process.exitCode(), process.readAllStandardError().toStdString()};
}

class ProcessTest : public ::testing::Test {
 protected:
  // The file is written by the test itself and served by a child process, so the two share nothing
  // but the path.
  std::string demo() {
    const std::string path = dir_.file("demo.sqlite");
    zolserver::createDatabase(path);
    return path;
  }
  testing_support::TempDir dir_;
};

TEST_F(ProcessTest, ServesTheDemoDatabase) {
  // The port is asked for right after construction, so the constructor must not return before the
  // server has reported it.
  ServerProcess process(demo());
  EXPECT_NE(process.port(), 0);
  EXPECT_EQ(process.url(), "127.0.0.1:" + std::to_string(process.port()) + "/zol");
  const std::string session = sessionOf(exchange(process.port(), loginRequest("demo", "demo")));
  ASSERT_EQ(session.size(), 32u);
  EXPECT_NE(bodyOf(exchange(process.port(), queryRequest(session, "SELECT Name FROM Team WHERE TeamID=7")))
                .find("<VALUE>FC Beispiel</VALUE>"),
            std::string::npos);
}

TEST_F(ProcessTest, TakesAFaultAndAnIdleTimeFromItsCommandLine) {
  // The login does not count as the one spoiled request. The first query therefore gets the
  // timeout and the same query, repeated in the same session, succeeds.
  ServerProcess process(demo(), {"--fault", "session-timeout:count=1", "--session-idle", "3600"});
  const std::string session = sessionOf(exchange(process.port(), loginRequest("demo", "demo")));
  EXPECT_EQ(bodyOf(exchange(process.port(), queryRequest(session, "SELECT 1"))),
            "<ERR>Session timeout - please log in again.</ERR>");
  EXPECT_TRUE(bodyOf(exchange(process.port(), queryRequest(session, "SELECT 1"))).starts_with("<ACK>OK</ACK>"));
}

TEST_F(ProcessTest, CreatesDatabaseFiles) {
  const std::string path = dir_.file("fresh.sqlite");
  // Creating the file is a run of its own that ends with exit code 0. A second process then serves
  // what the first one left on disk.
  EXPECT_EQ(runProgram({"--init-demo", QString::fromStdString(path)}).first, 0);
  ServerProcess process(path, {"--prefix", "/spiel"});
  EXPECT_EQ(sessionOf(exchange(process.port(), loginRequest("demo", "demo", "/spiel/"))).size(), 32u);
  EXPECT_EQ(runProgram({"--init-schema", QString::fromStdString(dir_.file("empty.sqlite"))}).first, 0);
}

TEST_F(ProcessTest, SetsAPasswordReadFromStandardInput) {
  const std::string path = demo();
  // The newline ends the input and is not part of the password, since the login below works
  // without it. The blanks and the ampersand are kept.
  EXPECT_EQ(runProgram({"--db", QString::fromStdString(path), "--set-password", "arbeitslos"}, "neu & geheim\n").first,
            0);
  // The server starts after the password run has ended, so a successful login shows that the
  // change was stored in the file.
  ServerProcess process(path);
  EXPECT_EQ(sessionOf(exchange(process.port(), loginRequest("arbeitslos", "neu & geheim"))).size(), 32u);
  EXPECT_TRUE(sessionOf(exchange(process.port(), loginRequest("arbeitslos", "demo"))).empty());
}

TEST_F(ProcessTest, ReportsWhatKeepsItFromStarting) {
  struct Row {
    const char* name;
    std::string database;
    std::vector<std::string> arguments;
    const char* message;
  };
  const Row rows[] = {
      {"missing database", dir_.file("missing.sqlite"), {}, "No such database file"},
      {"bad fault", demo(), {"--fault", "sleep"}, "Bad fault \"sleep\""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // A child that fails to start shows up as an exception from the constructor, and its
    // description carries the message of the program itself.
    try {
      ServerProcess process(r.database, r.arguments);
      ADD_FAILURE() << "started";
    } catch (const rt::Error& error) {
      EXPECT_EQ(error.number(), rt::err::CannotCreateObject);
      EXPECT_NE(error.description().find(r.message), std::string::npos) << error.description();
    }
  }
  // 99999 is beyond the highest port number, 65535. The program is run directly here because its
  // exit code and its error prefix are what is checked.
  const auto [code, errors] = runProgram({"--listen", "127.0.0.1:99999", "--db", QString::fromStdString(demo())});
  EXPECT_EQ(code, 1);
  EXPECT_NE(errors.find("zolserver: "), std::string::npos);
}

}  // namespace
}  // namespace server_test

// What the server refuses, and that a refusal changes nothing.

#include <chrono>

#include "ServerTestSupport.h"

namespace server_test {
namespace {

using namespace std::chrono_literals;

// Each test gets its own server on a fresh demo database from the base fixture and talks to it in
// raw HTTP, one connection per request, so the session identifier is what ties requests together.
// Refusals come in two forms: errors of login, session, SQL or parameters arrive as 200 OK with an
// <ERR> body, while malformed or misdirected HTTP gets a 4xx or 5xx status line without such a
// body. The larger tests run a table of rows against one server and one session. Where data could
// be touched, a snapshot taken before the rows is compared with one taken after them.
constexpr const char* SessionTimeout = "<ERR>Session timeout - please log in again.</ERR>";
constexpr const char* LoginFailed = "<ERR>Login failed: wrong user name or password.</ERR>";

class RefusalTest : public ServerTest {
 protected:
  // SetUp calls this while it builds the server, so the shorter limit holds from the first request
  // on. The base supplies the database path and the /zol/ prefix, which must stay as they are for
  // the request helpers to work.
  zolserver::ServerOptions options() const override {
    zolserver::ServerOptions options = ServerTest::options();
    // Ends the endless query in QueriesThatCannotRun quickly. It has to stay well below the 5000
    // ms the raw client waits for data, or the client gives up before the answer comes.
    options.statementTimeLimit = 300ms;
    return options;
  }

  // The stored setups of team 7 and the demo teams, to see that nothing changed.
  std::string snapshot(const std::string& session) {
    // ORDER BY fixes the row order, so two snapshots can be compared as plain text. The session
    // must be valid at both calls, since an error answer would be compared like any other text.
    return query(session, "SELECT * FROM TeamSetup ORDER BY TeamID, SetupNo") +
           query(session, "SELECT * FROM Team ORDER BY TeamID");
  }
};

TEST_F(RefusalTest, BadLogins) {
  struct Row {
    const char* name;
    std::string request;
    std::string answer;
  };
  // A wrong password and an unknown user get the same text, so the answer does not tell which
  // names exist. Name and password both depend on case. An empty "pass=" is a failed login,
  // whereas leaving the parameter out has an error of its own.
  const Row rows[] = {
      {"wrong password", loginRequest("demo", "Demo"), LoginFailed},
      {"unknown user", loginRequest("nobody", "demo"), LoginFailed},
      {"name in another case", loginRequest("DEMO", "demo"), LoginFailed},
      {"empty password", loginRequest("demo", ""), LoginFailed},
      {"no password", postRequest("/zol/SetSession.php", "db_name=Fulvanto&user=demo"),
       "<ERR>Missing parameter 'pass'.</ERR>"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Compares the whole HTTP answer, headers included: LoginFailed is 53 bytes long, so
    // Content-Length must be 53 and the status still 200.
    EXPECT_EQ(send(r.request), okAnswer(r.answer));
  }
}

TEST_F(RefusalTest, SessionsThatAreUnknownOrExpired) {
  const std::string session = login();
  EXPECT_EQ(query("", "SELECT 1"), SessionTimeout);
  EXPECT_EQ(query("NoSuchSession0000000000000000000", "SELECT 1"), SessionTimeout);
  // Here zol_sess is left out altogether, while the first query above sends it empty; both count
  // as a timeout.
  EXPECT_EQ(ask(getRequest("/zol/ExecuteQuery.php", "query=SELECT%201")), SessionTimeout);
  EXPECT_TRUE(query(session, "SELECT 1").starts_with("<ACK>")) << "a session in use stays valid";

  server().expireSessions();
  EXPECT_EQ(query(session, "SELECT 1"), SessionTimeout);

  const std::string idle = login();
  // The idle time applies to sessions that already exist, so the login has to come before this
  // call.
  server().setSessionIdleTime(0ms);
  EXPECT_EQ(query(idle, "SELECT 1"), SessionTimeout) << "idle for no time is idle too long";
  // One hour would cover a login made moments ago, so the refusal that follows shows that expiry
  // is final and not worked out anew from the current limit. The last login also needs this longer
  // time, as with 0 ms it would expire at once.
  server().setSessionIdleTime(1h);
  EXPECT_EQ(query(idle, "SELECT 1"), SessionTimeout) << "an expired session stays expired";
  EXPECT_TRUE(query(login(), "SELECT 1").starts_with("<ACK>"));
}

TEST_F(RefusalTest, EveryWriteNeedsASession) {
  for (const char* script : {"InsertRecord.php", "UpdateRecord.php", "DeleteRecord.php"}) {
    SCOPED_TRACE(script);
    // "expired" is an identifier the server never gave out. The condition names one existing row,
    // so for DeleteRecord.php the session is the only thing wrong.
    EXPECT_EQ(ask(writeRequest(script, "expired", "TeamSetup", {{"SQL_WHERE_CONDITION", "TeamID=7 AND SetupNo=1"}})),
              SessionTimeout);
  }
}

TEST_F(RefusalTest, QueriesThatCannotRun) {
  struct Row {
    const char* name;
    const char* sql;
    // A prefix is enough where the rest is left open: SELECT * on the login table is refused at
    // some column, and the row does not fix which one.
    const char* answer;  // its start
  };
  // DELETE is turned away as not being a SELECT, but a statement that begins with WITH gets
  // further and is stopped by SQLite's authorizer, hence "not authorized". In the NUL row the C++
  // literal sends a backslash and a zero, not a NUL byte. The recursive query has no end
  // condition, so only the statement time limit stops it.
  const Row rows[] = {
      {"unknown table", "SELECT * FROM Nope", "<ERR>SQL error: no such table: Nope</ERR>"},
      {"unknown column", "SELECT Bogus FROM Team", "<ERR>SQL error: no such column: Bogus</ERR>"},
      {"syntax", "SELECT FROM WHERE", "<ERR>SQL error: near \"FROM\": syntax error</ERR>"},
      {"delete", "DELETE FROM Team", "<ERR>Only SELECT statements are allowed in a query.</ERR>"},
      {"update", "UPDATE Team SET Name='x'", "<ERR>Only SELECT statements are allowed in a query.</ERR>"},
      {"pragma", "PRAGMA table_info(Team)", "<ERR>Only SELECT statements are allowed in a query.</ERR>"},
      {"attach", "ATTACH DATABASE 'x.db' AS x", "<ERR>Only SELECT statements are allowed in a query.</ERR>"},
      {"a second statement", "SELECT 1; DELETE FROM Team", "<ERR>Only one statement is allowed.</ERR>"},
      {"a second select", "SELECT 1;SELECT 2", "<ERR>Only one statement is allowed.</ERR>"},
      {"a CTE that writes", "WITH x AS (SELECT 1) DELETE FROM Team", "<ERR>SQL error: not authorized</ERR>"},
      {"parameters", "SELECT * FROM Team WHERE TeamID=?", "<ERR>Parameters are not allowed in a query.</ERR>"},
      {"the login table", "SELECT * FROM zolserver_login", "<ERR>SQL error: access to zolserver_login."},
      {"the login table in a subquery", "SELECT (SELECT Hash FROM zolserver_login LIMIT 1)",
       "<ERR>SQL error: access to zolserver_login.Hash is prohibited</ERR>"},
      {"the schema", "SELECT sql FROM sqlite_master",
       "<ERR>SQL error: access to sqlite_master.sql is prohibited</ERR>"},
      {"unterminated literal", "SELECT * FROM Team WHERE Name='x",
       "<ERR>Unterminated string literal in SQL text.</ERR>"},
      {"NUL escape", "SELECT 'a\\0b'", "<ERR>NUL characters are not supported in SQL text.</ERR>"},
      {"a value beyond the limit", "SELECT length(zeroblob(100000000))",
       "<ERR>SQL error: string or blob too big</ERR>"},
      {"runs too long", "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) SELECT MAX(n) FROM c",
       "<ERR>The statement took too long and was stopped.</ERR>"},
  };
  const std::string session = login();
  const std::string before = snapshot(session);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string answer = query(session, r.sql);
    EXPECT_TRUE(answer.starts_with(r.answer)) << answer;
  }
  // Runs once after the loop, so a difference here does not tell which row caused it.
  EXPECT_EQ(snapshot(session), before);
}

TEST_F(RefusalTest, WritesThatCannotBeDone) {
  struct Row {
    const char* name;
    std::string request;
    std::string answer;
  };
  // The login must come before the table, because the rows build their request texts with this
  // identifier in them.
  const std::string s = login();
  // The counts follow from team 7's three setups: SetupNo<3 matches two, SetupNo=3 none, and
  // TeamID=7 alone all three. Setup 1 is among them, which makes the insert of key 7, 1 a
  // duplicate. Column names are compared without regard to case, so TeamID and teamid collide.
  // "SetupNo=1) OR (1=1" has as many opening as closing parentheses, but closes one before any is
  // open, so counting alone would not catch it. A blank condition and an absent one have different
  // messages.
  const Row rows[] = {
      {"unknown table", writeRequest("InsertRecord.php", s, "Nope", {{"TeamID", "7"}}),
       "<ERR>Unknown table 'Nope'.</ERR>"},
      {"the login table", writeRequest("InsertRecord.php", s, "zolserver_login", {{"UserID", "x"}}),
       "<ERR>Unknown table 'zolserver_login'.</ERR>"},
      {"unknown column", writeRequest("InsertRecord.php", s, "TeamSetup", {{"TeamID", "7"}, {"Bogus", "1"}}),
       "<ERR>Unknown column 'Bogus' in table 'TeamSetup'.</ERR>"},
      {"unknown column in an update",
       writeRequest("UpdateRecord.php", s, "Team", {{"Nam\"e", "x"}, {"SQL_WHERE_CONDITION", "TeamID=7"}}),
       "<ERR>Unknown column 'Nam\"e' in table 'Team'.</ERR>"},
      {"a column twice", writeRequest("InsertRecord.php", s, "Team", {{"TeamID", "5"}, {"teamid", "6"}}),
       "<ERR>Column 'TeamID' is given twice.</ERR>"},
      {"an existing key", writeRequest("InsertRecord.php", s, "TeamSetup", {{"TeamID", "7"}, {"SetupNo", "1"}}),
       "<ERR>SQL error: UNIQUE constraint failed: TeamSetup.TeamID, TeamSetup.SetupNo</ERR>"},
      {"no key", writeRequest("InsertRecord.php", s, "TeamSetup", {{"Name", "x"}}),
       "<ERR>SQL error: NOT NULL constraint failed: TeamSetup.TeamID</ERR>"},
      {"a text for a number", writeRequest("InsertRecord.php", s, "TeamSetup", {{"TeamID", "sieben"}}),
       "<ERR>Incorrect integer value 'sieben' for column 'TeamID'.</ERR>"},
      {"a text for a float",
       writeRequest("InsertRecord.php", s, "Arena", {{"ArenaID", "9"}, {"EnergyLossOnBounce", "nan"}}),
       "<ERR>Incorrect number 'nan' for column 'EnergyLossOnBounce'.</ERR>"},
      {"no columns", writeRequest("InsertRecord.php", s, "Team", {}), "<ERR>No columns to insert.</ERR>"},
      {"no table", postRequest("/zol/InsertRecord.php", "zol_sess=" + s + "&TeamID=5"),
       "<ERR>Missing parameter 'table'.</ERR>"},
      {"an update matching two rows",
       writeRequest("UpdateRecord.php", s, "TeamSetup",
                    {{"Name", "x"}, {"SQL_WHERE_CONDITION", "TeamID=7 AND SetupNo<3"}}),
       "<ERR>SQL_WHERE_CONDITION matches 2 rows; exactly one row must match.</ERR>"},
      {"an update matching none",
       writeRequest("UpdateRecord.php", s, "TeamSetup",
                    {{"Name", "x"}, {"SQL_WHERE_CONDITION", "TeamID=7 AND SetupNo=3"}}),
       "<ERR>SQL_WHERE_CONDITION matches 0 rows; exactly one row must match.</ERR>"},
      {"a delete matching three rows",
       writeRequest("DeleteRecord.php", s, "TeamSetup", {{"SQL_WHERE_CONDITION", "TeamID=7"}}),
       "<ERR>SQL_WHERE_CONDITION matches 3 rows; exactly one row must match.</ERR>"},
      {"a delete without condition", writeRequest("DeleteRecord.php", s, "TeamSetup", {}),
       "<ERR>Missing parameter 'SQL_WHERE_CONDITION'.</ERR>"},
      {"an empty condition", writeRequest("DeleteRecord.php", s, "TeamSetup", {{"SQL_WHERE_CONDITION", " "}}),
       "<ERR>SQL_WHERE_CONDITION is missing.</ERR>"},
      {"a second statement in the condition",
       writeRequest("DeleteRecord.php", s, "TeamSetup",
                    {{"SQL_WHERE_CONDITION", "TeamID=7 AND SetupNo=1; DROP TABLE Team"}}),
       "<ERR>SQL error: near \";\": syntax error</ERR>"},
      {"a condition breaking out of its parentheses",
       writeRequest("DeleteRecord.php", s, "TeamSetup", {{"SQL_WHERE_CONDITION", "SetupNo=1) OR (1=1"}}),
       "<ERR>Unbalanced parentheses in SQL_WHERE_CONDITION.</ERR>"},
      {"a condition writing elsewhere",
       writeRequest("DeleteRecord.php", s, "TeamSetup",
                    {{"SQL_WHERE_CONDITION", "SetupNo=(SELECT COUNT(*) FROM zolserver_login)"}}),
       "<ERR>SQL error: not authorized</ERR>"},
      {"a parameter in the condition",
       writeRequest("UpdateRecord.php", s, "Team", {{"Name", "x"}, {"SQL_WHERE_CONDITION", "TeamID=?"}}),
       "<ERR>Parameters are not allowed in SQL_WHERE_CONDITION.</ERR>"},
  };
  const std::string before = snapshot(s);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(send(r.request), okAnswer(r.answer));
  }
  EXPECT_EQ(snapshot(s), before);
}

TEST_F(RefusalTest, ValuesAreStoredAsTextNotAsSql) {
  const std::string session = login();
  // Pasted into a quoted SQL literal, the apostrophe would end the string and the rest would run
  // as SQL.
  const std::string name = "x'); DROP TABLE Team; --";
  EXPECT_EQ(
      ask(writeRequest("UpdateRecord.php", session, "Team", {{"Name", name}, {"SQL_WHERE_CONDITION", "TeamID=8"}})),
      "<ACK>OK</ACK>");
  // The surrounding tags make this a match of the complete value, which comes back with its
  // apostrophe unchanged.
  EXPECT_NE(query(session, "SELECT Name FROM Team WHERE TeamID=8").find("<VALUE>" + name + "</VALUE>"),
            std::string::npos);
}

TEST_F(RefusalTest, BadHttpRequests) {
  struct Row {
    const char* name;
    std::string request;
    const char* statusLine;
  };
  const std::string s = login();
  // The first three rows carry a valid session, so the path alone earns the 404. "%2" is an escape
  // with one digit missing. The oversized body is only announced, never sent: the server must
  // answer from Content-Length without waiting for the bytes.
  const Row rows[] = {
      {"unknown script", getRequest("/zol/Nope.php", "zol_sess=" + s), "HTTP/1.1 404 Not Found\r\n"},
      {"script in another folder", getRequest("/zol/x/ExecuteQuery.php", "zol_sess=" + s),
       "HTTP/1.1 404 Not Found\r\n"},
      {"script in another case", getRequest("/zol/executequery.php", "zol_sess=" + s), "HTTP/1.1 404 Not Found\r\n"},
      {"no request line", "\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n"},
      {"not HTTP", "HELLO\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n"},
      {"unknown version", "GET /zol/ExecuteQuery.php HTTP/2.0\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n"},
      {"header without colon", "GET /zol/ExecuteQuery.php HTTP/1.1\r\nHost\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n"},
      {"bad length", "POST /zol/SetSession.php HTTP/1.1\r\nContent-Length: -1\r\n\r\n", "HTTP/1.1 400 Bad Request\r\n"},
      {"bad escape", getRequest("/zol/ExecuteQuery.php", "zol_sess=" + s + "&query=SELECT%2"),
       "HTTP/1.1 400 Bad Request\r\n"},
      {"other method", "PUT /zol/ExecuteQuery.php HTTP/1.1\r\n\r\n", "HTTP/1.1 405 Method Not Allowed\r\n"},
      {"chunked body", "POST /zol/SetSession.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n",
       "HTTP/1.1 501 Not Implemented\r\n"},
      {"body too large", "POST /zol/SetSession.php HTTP/1.1\r\nContent-Length: 99999999999\r\n\r\n",
       "HTTP/1.1 413 Payload Too Large\r\n"},
  };
  zolserver::Fault once;
  once.kind = zolserver::Fault::Kind::ErrorAnswer;
  once.text = "Access denied";
  // The fault is good for one request. It is set after the login, which could otherwise use it up,
  // and must still be waiting when the loop ends.
  once.requests = 1;
  server().setFault(once);
  // Drops the login from the record, so that what is found in the loop comes from the rows.
  server().clearReceivedRequests();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string answer = send(r.request);
    EXPECT_TRUE(answer.starts_with(r.statusLine)) << answer;
    EXPECT_NE(answer.find("Connection: close\r\n"), std::string::npos);
    EXPECT_EQ(answer.find("<ACK>"), std::string::npos);
    // The waiting fault would answer with <ERR>, so this also catches a row that sets it off too
    // early.
    EXPECT_EQ(answer.find("<ERR>"), std::string::npos);
    // An ASSERT, as calling back() on an empty container is undefined; a failure ends the test
    // here.
    ASSERT_FALSE(server().receivedRequests().empty());
    EXPECT_EQ(server().receivedRequests().back(), r.request) << "a refused request is kept as sent";
  }
  EXPECT_EQ(query(s, "SELECT 1"), "<ERR>Access denied</ERR>") << "no refusal used up the counted fault";
  // The query before took the single fault, so the same session works normally again.
  EXPECT_TRUE(query(s, "SELECT 1").starts_with("<ACK>"));
}

TEST_F(RefusalTest, ASessionIdentifierNeverShowsInAnAnswer) {
  const std::string session = login();
  // Reads the user table with the very session that must not appear in the result.
  const std::string answer = query(session, "SELECT * FROM _ApplicationUser");
  EXPECT_EQ(answer.find(session), std::string::npos);
  // When both searches stop at the same place, the value after the first one ending in "demo"
  // begins with "Demo Manager", with no other column between them.
  EXPECT_EQ(answer.find("demo</VALUE><VALUE>Demo Manager"), answer.find("demo</VALUE>"));
}

}  // namespace
}  // namespace server_test

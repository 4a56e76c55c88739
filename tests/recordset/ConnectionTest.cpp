/*
 * Runs a connection object against the fixture's test server and checks what its callers and event
 * handlers see, from a plain login to an answer that is broken, late or absent. A typical test
 * logs in, sets a fault on the server, runs a query and then compares the result, the raised error
 * and the event log kept by the fixture. Failures mostly come back as raised errors, while a
 * cancelled query returns a null record set without raising. Many tests end with IsBusy(), because
 * a connection that stayed busy would refuse its next request.
 */
#include <QTcpServer>
#include <algorithm>
#include <chrono>

#include "ZolErrors.h"
#include "ZolServerFixture.h"
#include "winsock/WinSock.h"

namespace {

using testing_support::raisedBy;
using testing_support::ZolServerTest;
using testing_support::Entries;
using testing_support::Kind;
using namespace std::chrono_literals;

// Written without a semicolon, since the first test expects Source() to be exactly this text with
// one added.
constexpr const char* kTeamQuery = "SELECT * FROM Team WHERE UserID='demo'";

class Connection : public ZolServerTest {};

TEST_F(Connection, OpensASessionAndQueries) {
  EXPECT_FALSE(connection->HasValidConnection());
  EXPECT_FALSE(connection->IsBusy());
  ASSERT_TRUE(connection->SetConnection("http://" + url(), "demo", "demo"));
  EXPECT_TRUE(connection->HasValidConnection());
  EXPECT_FALSE(connection->IsBusy());
  // The blanks around the statement must be gone from Source() further down, which is compared
  // with the bare text.
  const auto rs = query("  " + std::string(kTeamQuery) + "  ");
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->RecordCount(), 1);
  EXPECT_EQ(value(rs, "Name").toString(), "FC Beispiel");
  EXPECT_TRUE(value(rs, "TeamID") == rt::Variant(7));
  EXPECT_EQ(rs->Source(), std::string(kTeamQuery) + ";");
  EXPECT_EQ(rs->Connection(), connection);
  // With no transfer under way, asking for the last error raises ObjectNotSet. During a transfer
  // the same call returns an empty text, see WhileBusy.
  EXPECT_EQ(raisedBy([&] { connection->LastTransferError(); }).number, rt::err::ObjectNotSet);
}

TEST_F(Connection, LoginDataReachTheServerIntact) {
  // The demo user with a quote and a backslash in the name and URL-special characters in the password.
  ASSERT_TRUE(connection->SetConnection(url(), "O'Brien\\", "a&b=c%d e"));
  const auto rs = query("SELECT Name FROM Team WHERE UserID='O\\'Brien\\\\'");
  ASSERT_TRUE(rs);
  EXPECT_EQ(value(rs, "Name").toString(), "Dublin Backslash United");
  // Logs in again on the open connection without closing it first, this time with letters outside
  // ASCII in both name and password.
  ASSERT_TRUE(connection->SetConnection(url(), "müller", "grün"));
  EXPECT_EQ(value(query("SELECT Name FROM Team WHERE TeamID=8"), "Name").toString(), "SV Grün-Weiß Übersee");
}

TEST_F(Connection, DatabaseNameDefaultsToLocalhost) {
  ASSERT_TRUE(connection->SetConnection(url(), "demo", "demo"));
  // back() on an empty list would be undefined, so the test has to stop here if no request was
  // recorded.
  ASSERT_FALSE(server().receivedRequests().empty());
  // The search text starts with the blank line that ends the HTTP header, so db_name must be the
  // first field of the body.
  EXPECT_NE(server().receivedRequests().back().find("\r\n\r\ndb_name=localhost&user=demo&pass=demo"),
            std::string::npos);
}

TEST_F(Connection, WrongLogin) {
  login();
  // The session opened by login() does not survive the refused login: the query at the end fails
  // with NoSession rather than running in the old one.
  const auto raised = raisedBy([&] { connection->SetConnection(url(), "demo", "wrong"); });
  EXPECT_EQ(raised.number, zol::err::ServerError);
  EXPECT_EQ(raised.source, "ZolRecordSet");
  EXPECT_FALSE(raised.description.empty());
  EXPECT_FALSE(connection->HasValidConnection());
  EXPECT_FALSE(connection->IsBusy());
  EXPECT_EQ(raisedBy([&] { query(kTeamQuery); }).number, zol::err::NoSession);
}

TEST_F(Connection, QueriesNeedASession) {
  const auto raised = raisedBy([&] { query(kTeamQuery); });
  EXPECT_EQ(raised.number, zol::err::NoSession);
  EXPECT_EQ(raised.description, "The connection must be set first via the SetConnection() method!");
  login();
  connection->CloseConnection();
  EXPECT_FALSE(connection->HasValidConnection());
  EXPECT_EQ(raisedBy([&] { query(kTeamQuery); }).number, zol::err::NoSession);
  // The refused queries must fail before anything is sent, so the server has seen no script.
  EXPECT_TRUE(scripts().empty());
}

TEST_F(Connection, ServerErrorsCarryTheServersText) {
  login();
  const auto raised = raisedBy([&] { query("SELECT * FROM NoSuchTable"); });
  EXPECT_EQ(raised.number, zol::err::ServerError);
  EXPECT_NE(raised.description.find("NoSuchTable"), std::string::npos);
  EXPECT_FALSE(connection->IsBusy());
}

TEST_F(Connection, EventsOfANormalRequest) {
  login();
  zolserver::Fault held;
  held.kind = Kind::Delay;
  held.pause = zolserver::Fault::Held;
  server().setFault(held);
  // The answer is held back until the connection has reported its connected state.
  connection->StateChange.connect([&](std::int16_t s) {
    if (s == winsock::sckConnected) server().release();
  });
  ASSERT_TRUE(query(kTeamQuery));
  // The whole list is compared, so order and number both count: one progress event, and the closed
  // state before the stop event. An entry "stop 0 0 " ends in a blank because the error text that
  // follows the number is empty.
  EXPECT_EQ(log->entries, (Entries{"state 6", "start", "state 7", "progress", "state 0", "stop 0 0 "}));
}

TEST_F(Connection, AnswersSplitAnywhereArrive) {
  login();
  for (const Kind kind : {Kind::SplitAnswer, Kind::HeaderFirst, Kind::Trickle}) {
    SCOPED_TRACE(static_cast<int>(kind));
    zolserver::Fault f;
    f.kind = kind;
    f.splitAt = {3, 17, 45, 60, 61, 150};
    // Pauses long enough that a loaded machine still reads the pieces one by one.
    f.chunk = 64;
    f.pause = 25ms;
    server().setFault(f);
    // Each round counts its own progress events; those of an earlier round would otherwise satisfy
    // the check at the end of the loop.
    log->clear();
    const auto rs = query(kTeamQuery);
    ASSERT_TRUE(rs);
    EXPECT_EQ(value(rs, "Name").toString(), "FC Beispiel");
    // More than one progress event shows that the answer really came in several pieces and was put
    // together again.
    EXPECT_GT(log->progress, 1);
  }
}

TEST_F(Connection, HttpFailures) {
  login();
  struct Row {
    Kind kind;
    int number;
    const char* start;
    bool failedOnClose;  // reported by StopDataTransfer, or found only by the waiting member
  };
  // Has to outlive the table below, which keeps only the pointer from c_str().
  const std::string noTag = "Could not parse Tag, as string does not start with '<ACK>' or '<ERR>'.";
  const Row rows[] = {
      {Kind::NotFound, zol::err::FilesNotFound, "The required files are not located", true},
      {Kind::FatalError, zol::err::HttpError, "HTTP Error occurred: HTTP/1.1 500", true},
      {Kind::Garbage, zol::err::NoHttp, "Server response is not a valid http response.", true},
      // Nothing arrived, so there is no header to judge: the answer is empty, which the framing refuses.
      {Kind::CloseWithoutAnswer, zol::err::InvalidState, noTag.c_str(), false},
  };
  // There is no new login between the rows, so each failure must also leave the session usable for
  // the next query.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.start);
    setFault(r.kind);
    log->clear();
    const auto raised = raisedBy([&] { query(kTeamQuery); });
    EXPECT_EQ(raised.number, r.number);
    // rfind() with position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(raised.description.rfind(r.start, 0), 0u) << raised.description;
    EXPECT_EQ(raised.source, "ZolRecordSet");
    ASSERT_FALSE(log->entries.empty());
    // A failure found when the transfer closes appears in the stop event with flag 1, its number
    // and its text. For CloseWithoutAnswer the transfer itself ends normally with "stop 0 0 ", and
    // the error is raised only when the empty answer is read.
    const std::string stop = r.failedOnClose ? "stop 1 " + std::to_string(r.number) + " " + r.start : "stop 0 0 ";
    EXPECT_EQ(log->entries.back().rfind(stop, 0), 0u) << log->entries.back();
    EXPECT_FALSE(connection->IsBusy());
  }
  // The table compares only the start of the text. Here the rest is checked as well: the server's
  // own message must follow on a line of its own.
  const auto fatal = raisedBy([&] {
    setFault(Kind::FatalError);
    query(kTeamQuery);
  });
  EXPECT_NE(fatal.description.find("\nFatal error"), std::string::npos) << fatal.description;
}

TEST_F(Connection, AnswerBeyondTheLimit) {
  login();
  connection->AnswerLimit(100);
  const auto raised = raisedBy([&] { query(kTeamQuery); });
  EXPECT_EQ(raised.number, zol::err::AnswerTooLarge);
  EXPECT_EQ(raised.description, "The answer of the server is larger than the limit of 100 bytes.");
  EXPECT_FALSE(connection->IsBusy());
  // With the limit restored, the next query succeeds without a login, so the refused answer cost
  // neither the session nor the connection.
  connection->AnswerLimit(zol::AnswerBuffer::DefaultLimit);
  EXPECT_TRUE(query(kTeamQuery));
}

TEST_F(Connection, CancelFromAProgressHandler) {
  login();
  zolserver::Fault endless;
  endless.kind = Kind::Endless;
  endless.pause = 5ms;
  server().setFault(endless);
  // Cancels from inside the running request. The query then returns null instead of raising, and
  // the stop event carries no error.
  connection->Progress.connect([&] { connection->Cancel(); });
  EXPECT_EQ(query(kTeamQuery), nullptr);
  // Guards the index size() - 2 below, which would wrap around to a huge number on a shorter list.
  ASSERT_GE(log->entries.size(), 2u);
  EXPECT_EQ(log->entries.back(), "stop 0 0 ");
  EXPECT_EQ(log->entries[log->entries.size() - 2], "state 0");
  EXPECT_FALSE(connection->IsBusy());
  EXPECT_EQ(raisedBy([&] { connection->LastTransferError(); }).number, rt::err::ObjectNotSet);
}

TEST_F(Connection, LateCancelDoesNotCancelTheNextRequest) {
  login();
  connection->Cancel();  // nothing under way: does nothing
  // A cancel that was remembered instead of dropped would make this query return null.
  EXPECT_TRUE(query(kTeamQuery));
}

TEST_F(Connection, WhileBusy) {
  login();
  zolserver::Fault trickle;
  trickle.kind = Kind::Trickle;
  // Small pieces make progress events arrive while the rest of the answer is still outstanding,
  // which is when the handler must run.
  trickle.chunk = 40;
  server().setFault(trickle);
  // Progress is reported repeatedly, but the checks should run once. The flag also proves after
  // the query that the handler was called at all.
  bool checked = false;
  connection->Progress.connect([&] {
    if (checked) return;
    checked = true;
    EXPECT_TRUE(connection->IsBusy());
    EXPECT_EQ(connection->LastTransferError(), "");
    const auto busy = raisedBy([&] { connection->ExecuteQuery("SELECT * FROM Player"); });
    EXPECT_EQ(busy.number, zol::err::Busy);
    EXPECT_EQ(busy.description, "Object is still busy!");
    EXPECT_EQ(raisedBy([&] { connection->SetConnection(url(), "demo", "demo"); }).number, zol::err::Busy);
    EXPECT_EQ(raisedBy([&] { connection->CloseConnection(); }).number, zol::err::Busy);
  });
  const auto rs = query(kTeamQuery);
  EXPECT_TRUE(checked);
  // The three calls refused in the handler must not disturb the outer request: it still delivers
  // its row, and the session stays open.
  ASSERT_TRUE(rs);
  EXPECT_EQ(value(rs, "Name").toString(), "FC Beispiel");
  EXPECT_TRUE(connection->HasValidConnection());
}

TEST_F(Connection, LastReferenceDroppedInAHandler) {
  login();
  std::weak_ptr<clsZolConnection> weak = connection;
  auto rs = std::shared_ptr<clsZolRecordSet>();
  connection->Progress.connect([&] { connection.reset(); });
  // The temporary pointer from lock() lives until the end of this statement. It keeps the
  // connection alive during the call after the handler has dropped the fixture's reference; from
  // then on the record set holds it.
  rs = weak.lock()->ExecuteQuery(kTeamQuery);
  ASSERT_TRUE(rs);
  EXPECT_EQ(value(rs, "Name").toString(), "FC Beispiel");
  EXPECT_FALSE(weak.expired());  // the record set keeps its connection
  rs.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(Connection, Timeout) {
  login();
  setFault(Kind::Silence);
  connection->TransferTimeout(200ms);
  // A timeout does not raise: the caller gets null, and the reason is found in the stop event. No
  // progress is logged, as nothing arrived.
  EXPECT_EQ(query(kTeamQuery), nullptr);
  EXPECT_EQ(log->entries,
            (Entries{"state 6", "start", "state 7", "state 0", "stop 1 " + std::to_string(zol::err::Timeout) + " Connection timeout. Please try again."}));
  EXPECT_FALSE(connection->IsBusy());
  EXPECT_TRUE(connection->HasValidConnection());
  setFault(Kind::Silence);
  // A query that timed out left the session valid, but a login that times out returns false and
  // leaves no session.
  EXPECT_FALSE(connection->SetConnection(url(), "demo", "demo"));
  EXPECT_FALSE(connection->HasValidConnection());
}

TEST_F(Connection, RefusedConnection) {
  std::uint16_t port = 0;
  {
    // Listening on port 0 lets the system choose a free port. The inner scope closes the server
    // again, so nothing listens there when the connection tries it.
    QTcpServer unused;
    unused.listen(QHostAddress::LocalHost, 0);
    port = unused.serverPort();
  }
  const auto raised = raisedBy([&] { connection->SetConnection("127.0.0.1:" + std::to_string(port), "a", "b"); });
  EXPECT_EQ(raised.number, 10061);
  EXPECT_EQ(raised.description, "Connection is forcefully rejected");
  EXPECT_EQ(raised.source, "ZolRecordSet");
  // The SCode is the error number added to 0x800A0000 and read as a signed 32-bit value: 10061 is
  // 0x274D, and 0x800A274D is -2146818227.
  EXPECT_EQ(boxes, Entries{"Fehler: 10061: Connection is forcefully rejected\nSCode: -2146818227\nSource: Winsock1"});
  // Only the connecting state is logged. The refusal comes before a transfer starts, so there is
  // no start or stop event.
  EXPECT_EQ(log->entries, Entries{"state 6"});
  EXPECT_FALSE(connection->IsBusy());
  EXPECT_FALSE(connection->HasValidConnection());
}

TEST_F(Connection, UnknownHost) {
  // The top-level domain "invalid" is reserved and does not resolve, so the attempt ends in the
  // host lookup (state 4) and never reaches connecting (state 6).
  const auto raised = raisedBy([&] { connection->SetConnection("nohost.invalid/zol", "a", "b"); });
  EXPECT_EQ(raised.number, 11001);
  EXPECT_EQ(raised.description, "Authoritative answer: Host not found");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].rfind("Fehler: 11001: Authoritative answer: Host not found\nSCode: ", 0), 0u);
  EXPECT_EQ(log->entries, Entries{"state 4"});
  EXPECT_FALSE(connection->IsBusy());
}

TEST_F(Connection, InvalidAddress) {
  const auto raised = raisedBy([&] { connection->SetConnection("host name/zol", "a", "b"); });
  EXPECT_EQ(raised.number, rt::err::InvalidArgument);
  EXPECT_EQ(raised.description, "Invalid server address: host name/zol");
  EXPECT_FALSE(connection->IsBusy());
}

TEST_F(Connection, SessionTimeoutReopensTheSessionOnce) {
  login();
  // One expired answer is hidden from the caller: the connection logs in again and repeats the
  // query, which gives the three scripts listed below.
  setFault(Kind::SessionTimeout, 1);
  const auto rs = query(kTeamQuery);
  ASSERT_TRUE(rs);
  EXPECT_EQ(value(rs, "Name").toString(), "FC Beispiel");
  EXPECT_EQ(scripts(), (Entries{"ExecuteQuery.php", "SetSession.php", "ExecuteQuery.php"}));

  // Without this, scripts() would still contain the three requests of the first half.
  server().clearReceivedRequests();
  // Now the repeated query meets an expired session too. The error is raised at that point, so the
  // script list is the same as before, with no second login.
  setFault(Kind::SessionTimeout, 2);
  const auto raised = raisedBy([&] { query(kTeamQuery); });
  EXPECT_EQ(raised.number, zol::err::SessionTimeout);
  EXPECT_EQ(raised.description.substr(0, 15), "Session timeout");
  EXPECT_EQ(scripts(), (Entries{"ExecuteQuery.php", "SetSession.php", "ExecuteQuery.php"}));
  EXPECT_FALSE(connection->IsBusy());
}

TEST_F(Connection, CancelledReopeningSendsNothingAgain) {
  login();
  setFault(Kind::SessionTimeout, 1);
  int started = 0;
  connection->StartDataTransfer.connect([&] {
    if (++started == 2) connection->Cancel();  // the login that reopens the session
  });
  EXPECT_EQ(query(kTeamQuery), nullptr);
  const Entries sent = scripts();
  // The first start belongs to the query and the second to the login. Cancelling that login must
  // leave the query sent once, with no third transfer.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "ExecuteQuery.php"), 1);
  EXPECT_EQ(started, 2);
  EXPECT_FALSE(connection->IsBusy());
}

TEST_F(Connection, HandlerErrorsReachTheCaller) {
  login();
  // An error raised in a handler must pass through the connection with its number, source and text
  // unchanged, and still leave it ready for use.
  connection->StartDataTransfer.connect([] { rt::raise(2009, "handler", "from the client"); });
  const auto raised = raisedBy([&] { query(kTeamQuery); });
  EXPECT_EQ(raised.number, 2009);
  EXPECT_EQ(raised.source, "handler");
  EXPECT_EQ(raised.description, "from the client");
  EXPECT_FALSE(connection->IsBusy());
}

TEST_F(Connection, TwoConnectionsKeepTheirEventsApart) {
  login();
  auto other = clsZolConnection::Create();
  testing_support::EventLog otherLog(*other);
  ASSERT_TRUE(other->SetConnection(url(), "müller", "grün"));
  otherLog.clear();
  std::shared_ptr<clsZolRecordSet> inner;
  connection->StartDataTransfer.connect([&] {
    // Runs a complete query on the second connection while the first is inside its own start
    // event. The test keeps inner so that a further start event would not run it again.
    if (!inner) inner = other->ExecuteQuery("SELECT Name FROM Team WHERE UserID='müller'");
  });
  const auto outer = query(kTeamQuery);
  ASSERT_TRUE(outer && inner);
  EXPECT_EQ(value(outer, "Name").toString(), "FC Beispiel");
  EXPECT_EQ(value(inner, "Name").toString(), "SV Grün-Weiß Übersee");
  EXPECT_EQ(otherLog.entries.back(), "stop 0 0 ");
  // One start in each log shows that neither connection reported the other's transfer.
  EXPECT_EQ(std::count(log->entries.begin(), log->entries.end(), "start"), 1);
  EXPECT_EQ(std::count(otherLog.entries.begin(), otherLog.entries.end(), "start"), 1);
}

}  // namespace

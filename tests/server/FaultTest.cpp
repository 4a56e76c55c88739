// Each fault mode shapes the answer as a misbehaving web server would.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "ServerTestSupport.h"
#include "server/Fault.h"

namespace server_test {
namespace {

using namespace std::chrono_literals;
using zolserver::Fault;
using Kind = Fault::Kind;

// The pause defaults to Fault::Held, so a fault made with the kind alone waits for
// server().release() instead of for time. Tests that pass a real duration run to the end unaided.
// Fields that one kind alone needs, such as splitAt, chunk or text, are set on the returned value.
Fault fault(Kind kind, std::chrono::milliseconds pause = Fault::Held) {
  Fault f;
  f.kind = kind;
  f.pause = pause;
  return f;
}

// SetUp fetches one answer before a fault is set and keeps it in normal_. The tests then compare
// what arrives under a fault with that text byte for byte, so request() must go on asking for a
// row that the tests leave unchanged.
class FaultTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    session_ = login();
    normal_ = send(request());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test compares against an
    // unusable reference answer.
    ASSERT_TRUE(normal_.starts_with("HTTP/1.1 200 OK\r\n"));
  }

  std::string request() const { return request(session_); }
  static std::string request(std::string_view session) {
    return queryRequest(session, "SELECT * FROM Team WHERE TeamID=7");
  }
  // The four added bytes are the blank line itself, so the length covers the head and its
  // terminator. In "HTTP/1.1 200 OK\r\n\r\n" the search finds 15 and the result is 19.
  std::size_t headLength() const { return normal_.find("\r\n\r\n") + 4; }

  // A connection whose request meets the fault.
  RawClient& sendWith(const Fault& f) {
    // The fault has to be in place before the request goes out, because the server picks the fault
    // for a request when it reads it.
    server().setFault(f);
    // The fixture owns the client, so the returned reference stays valid until the test ends or
    // sendWith is called again, which replaces the connection.
    client_ = std::make_unique<RawClient>(port());
    client_->send(request());
    return *client_;
  }

  // Lets the held pauses go and checks that the whole answer arrived unchanged.
  void expectRestAfterRelease(RawClient& client, int releases = 1) {
    // One release lets one held pause go. A test that has already released some passes the number
    // still outstanding, otherwise the connection would not reach its end.
    server().release(releases);
    EXPECT_TRUE(client.readUntilClosed());
    EXPECT_EQ(client.received(), normal_);
  }

  // Until the server has read that many requests (since the last clearReceivedRequests).
  void waitForRequests(std::size_t count) {
    // The deadline turns a request that does not arrive into a failed check instead of an endless
    // loop.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (server().receivedRequests().size() < count && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(1ms);
    // The count must match exactly, so a leftover request from an earlier step fails here too. The
    // assertion leaves this helper but not the calling test, which carries on.
    ASSERT_EQ(server().receivedRequests().size(), count);
  }

  std::string session_;
  std::string normal_;  // the answer without a fault
  std::unique_ptr<RawClient> client_;
};

TEST_F(FaultTest, SplitAnswerArrivesPieceByPiece) {
  Fault split = fault(Kind::SplitAnswer);
  // The positions are unsorted, repeated and partly past the end on purpose. They come down to
  // cuts at 10 and 60, which makes three pieces with two held pauses: one is released below, the
  // other in expectRestAfterRelease.
  split.splitAt = {60, 10, 10, 100000};
  RawClient& client = sendWith(split);
  EXPECT_EQ(client.readAtLeast(1), normal_.substr(0, 10));
  server().release();
  // readAtLeast counts from the start of the answer, so 11 means at least one byte beyond the
  // first piece. Equality with the first 60 bytes shows that the second piece came whole and the
  // third is still held.
  EXPECT_EQ(client.readAtLeast(11), normal_.substr(0, 60));
  expectRestAfterRelease(client);
}

TEST_F(FaultTest, HeaderFirstSendsTheHeaderAlone) {
  RawClient& client = sendWith(fault(Kind::HeaderFirst));
  // Waiting for one byte is enough, since the head is sent as one piece. The comparison would fail
  // if part of the body came with it.
  EXPECT_EQ(client.readAtLeast(1), normal_.substr(0, headLength()));
  EXPECT_EQ(client.received().find("<ACK>"), std::string::npos);
  expectRestAfterRelease(client);
}

TEST_F(FaultTest, DelayHoldsTheWholeAnswerBack) {
  RawClient& client = sendWith(fault(Kind::Delay));
  // An early close would look like an empty answer, so the test checks that the connection stays
  // open as well as that nothing has arrived.
  EXPECT_TRUE(client.staysOpenFor(100));
  EXPECT_EQ(client.received(), "");
  expectRestAfterRelease(client);
}

TEST_F(FaultTest, TrickleSendsAFewBytesAtATime) {
  Fault trickle = fault(Kind::Trickle);
  trickle.chunk = 7;
  RawClient& client = sendWith(trickle);
  EXPECT_EQ(client.readAtLeast(1), normal_.substr(0, 7));
  server().release();
  EXPECT_EQ(client.readAtLeast(8), normal_.substr(0, 14));
  // With seven bytes to a chunk there are fewer pauses than bytes, so the size of the answer is a
  // simple upper bound that releases whatever is left.
  expectRestAfterRelease(client, static_cast<int>(normal_.size()));
}

TEST_F(FaultTest, TimedPausesKeepTheAnswerIntact) {
  Fault split = fault(Kind::SplitAnswer, 5ms);
  // The first cut leaves a single byte, and the one at 17 falls right behind the status line,
  // whose 15 characters are followed by CR and LF.
  split.splitAt = {1, 17, 200};
  Fault trickle = fault(Kind::Trickle, 1ms);
  trickle.chunk = 16;
  const std::pair<const char*, Fault> rows[] = {
      {"split", split},
      {"header first", fault(Kind::HeaderFirst, 5ms)},
      {"delay", fault(Kind::Delay, 20ms)},
      {"trickle", trickle},
  };
  for (const auto& [name, f] : rows) {
    SCOPED_TRACE(name);
    server().setFault(f);
    // Nothing is released here: the pauses run out by themselves and send() must still return the
    // unchanged answer.
    EXPECT_EQ(send(request()), normal_);
  }
}

TEST_F(FaultTest, SilenceNeverAnswersButTheServerGoesOn) {
  server().setFault(fault(Kind::Silence));
  // The login and the reference request from SetUp are recorded as well, so they are dropped
  // before waitForRequests(1) counts.
  server().clearReceivedRequests();
  RawClient silent(port());
  silent.send(request());
  // The fault may be cleared only after the silent request has been read. Cleared earlier, it
  // would no longer apply and the request would get a normal answer.
  waitForRequests(1);
  server().clearFault();
  // A normal answer on a second connection shows that the silent one does not block the server.
  EXPECT_EQ(send(request()), normal_);
  EXPECT_TRUE(silent.staysOpenFor(200));
  EXPECT_EQ(silent.received(), "");
  server().stop();
  EXPECT_TRUE(silent.readUntilClosed()) << "stopping the server ends the silence";
}

// The server decides the fault and the sessions for a request before the test can see it, so a change made as soon
// as the request is seen is for the next one, even when the server thread is slow to decide.
TEST_F(FaultTest, AChangeOnceARequestIsSeenIsForTheNextOne) {
  const std::string timeout = okAnswer("<ERR>Session timeout - please log in again.</ERR>");
  const std::string denied = okAnswer("<ERR>Access denied</ERR>");
  Fault deny = fault(Kind::ErrorAnswer);
  deny.text = "Access denied";
  // The field before is the fault in force when the first request is read, and change runs once
  // that request has been seen. The two texts are the whole answers expected on either side of the
  // change.
  struct Row {
    const char* name;
    Fault before;
    std::function<void()> change;
    std::string first;  // the answer to the request seen before the change; "": none, the connection stays open
    std::string next;
  };
  const Row rows[] = {
      {"fault cleared", fault(Kind::Silence), [&] { server().clearFault(); }, "", normal_},
      {"fault set", Fault{}, [&] { server().setFault(deny); }, normal_, denied},
      {"sessions expired", Fault{}, [&] { server().expireSessions(); }, normal_, timeout},
      {"idle time shortened", Fault{}, [&] { server().setSessionIdleTime(0ms); }, normal_, timeout},
  };
  // The hook runs on the server's thread while the test sets the flag, hence the atomic. The hook
  // holds its own share of the pointer, so the flag lives as long as the hook does.
  const auto hold = std::make_shared<std::atomic<bool>>(false);
  server().setDecisionHook([hold] {
    // The exchange disarms the flag as it reads it, so one decision sleeps for 300 ms and the
    // following request is decided without delay. The sleep widens the gap in which a change could
    // wrongly reach the first request.
    if (hold->exchange(false)) std::this_thread::sleep_for(300ms);
  });
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The previous row may have left a fault, a zero idle time or expired sessions behind. These
    // are reset before the login, because under Silence, for example, the login would get no
    // answer.
    server().setFault(Fault{});
    server().setSessionIdleTime(1h);
    const std::string session = login();
    server().setFault(r.before);
    // The login is removed from the record so that the wait below counts just the first request.
    // The hook is armed after the login too, or the login would use up the sleep.
    server().clearReceivedRequests();
    *hold = true;
    RawClient first(port());
    first.send(request(session));
    waitForRequests(1);
    r.change();
    EXPECT_EQ(send(request(session)), r.next);
    // The server answers on one thread, so an answer to the first request would have been sent by now.
    if (r.first.empty())
      EXPECT_TRUE(first.staysOpenFor(200));
    else
      EXPECT_TRUE(first.readUntilClosed());
    EXPECT_EQ(first.received(), r.first);
  }
  server().setDecisionHook({});
}

TEST_F(FaultTest, EndlessAnswerNeverEnds) {
  server().setFault(fault(Kind::Endless, 1ms));
  {
    RawClient client(port());
    client.send(request());
    // 256 * 1024 bytes is far more than the normal answer for one row, so reaching it shows that
    // the body keeps growing.
    const std::string& received = client.readAtLeast(256 * 1024, 10000);
    ASSERT_GE(received.size(), 256u * 1024);
    EXPECT_TRUE(received.starts_with("HTTP/1.1 200 OK\r\n"));
    // Without a length the client has nothing that announces an end, and the connection is still
    // open.
    EXPECT_EQ(received.find("Content-Length"), std::string::npos);
    EXPECT_NE(received.find("\r\n\r\n<ACK>OK</ACK><QUERYRESULT><QUERYSTRUCTURE>"), std::string::npos);
    EXPECT_FALSE(client.closed());
  }
  // The client was destroyed with the block above, in the middle of its answer. The normal answer
  // that follows shows that the server got over the broken connection.
  server().clearFault();
  EXPECT_EQ(send(request()), normal_);
}

TEST_F(FaultTest, KeepAliveAnswersWithALengthAndStaysOpen) {
  server().setFault(fault(Kind::KeepAlive));
  RawClient client(port());
  client.send(request());
  std::string expected = normal_;
  // "Connection: close" is 17 characters long. Nothing else in the expected text changes, since
  // Content-Length counts the body alone.
  expected.replace(expected.find("Connection: close"), 17, "Connection: keep-alive");
  // The connection does not close, so the end is found by counting bytes. The later look at
  // received() makes sure that nothing followed.
  EXPECT_EQ(client.readAtLeast(expected.size()), expected);
  EXPECT_TRUE(client.staysOpenFor(200));
  EXPECT_EQ(client.received(), expected);
}

TEST_F(FaultTest, AnswersThatReplaceTheScripts) {
  struct Row {
    const char* name;
    Fault fault;
    std::string start;  // of the whole answer
    std::string part;   // somewhere in it
  };
  Fault error = fault(Kind::ErrorAnswer);
  error.text = "Access denied";
  // Empty texts match whatever arrives, so the close row proves little inside the loop. The check
  // for a size of 0 after it covers that case, as that row's fault is still set.
  const Row rows[] = {
      {"404", fault(Kind::NotFound), "HTTP/1.1 404 Not Found\r\n", "Connection: close\r\n"},
      {"500", fault(Kind::FatalError), "HTTP/1.1 500 Internal Server Error\r\n",
       "<b>Fatal error</b>:  Uncaught Error: Call to undefined function mysql_connect() in "
       "/var/www/zol/ExecuteQuery.php"},
      {"garbage", fault(Kind::Garbage), "\x16\x03\x01", " not a web server\r\n"},
      {"close", fault(Kind::CloseWithoutAnswer), "", ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    server().setFault(r.fault);
    const std::string answer = send(request());
    EXPECT_TRUE(answer.starts_with(r.start)) << answer;
    EXPECT_NE(answer.find(r.part), std::string::npos) << answer;
    EXPECT_EQ(answer.find("<ACK>"), std::string::npos);
    EXPECT_EQ(answer.find("<ERR>"), std::string::npos);
  }
  EXPECT_EQ(send(request()).size(), 0u) << "a fault lasts until cleared";
  // This fault stays out of the table because its answer contains <ERR>, which the loop forbids.
  server().setFault(error);
  EXPECT_EQ(send(request()), okAnswer("<ERR>Access denied</ERR>"));
}

TEST_F(FaultTest, SessionTimeoutForTheNextRequestsSparesLogins) {
  Fault timeout = fault(Kind::SessionTimeout);
  // The first query uses up one of the two, the login none, and the query in the new session the
  // second. The old session then works again, so the fault fakes the message without ending the
  // session.
  timeout.requests = 2;
  server().setFault(timeout);
  EXPECT_EQ(send(request()), okAnswer("<ERR>Session timeout - please log in again.</ERR>"));
  const std::string fresh = login();
  EXPECT_EQ(fresh.size(), 32u) << "a login is not spoiled";
  EXPECT_EQ(ask(queryRequest(fresh, "SELECT 1")), "<ERR>Session timeout - please log in again.</ERR>");
  EXPECT_EQ(send(request()), normal_) << "two requests spoiled, the third one answered";
}

TEST_F(FaultTest, AFaultForOneScriptLeavesTheOthersAlone) {
  Fault notFound = fault(Kind::NotFound);
  notFound.script = "InsertRecord.php";
  notFound.requests = 1;
  server().setFault(notFound);
  // A query goes to another script, so it passes and does not use up the single request the fault
  // is good for.
  EXPECT_EQ(send(request()), normal_);
  const std::string insert =
      writeRequest("InsertRecord.php", session_, "TeamSetup", {{"TeamID", "7"}, {"SetupNo", "3"}});
  EXPECT_TRUE(send(insert).starts_with("HTTP/1.1 404 Not Found\r\n"));
  // The demo data has no setup 3 for this team, so a count of 0 proves that the insert was not
  // carried out. The same request succeeds below because the fault is then spent.
  EXPECT_EQ(query(session_, "SELECT COUNT(*) FROM TeamSetup WHERE TeamID=7 AND SetupNo=3"),
            "<ACK>OK</ACK><QUERYRESULT><QUERYSTRUCTURE><FIELD TYPE=\"long\" TABLE=\"\" FLAGS=\"\">COUNT(*)</FIELD>"
            "</QUERYSTRUCTURE><QUERYDATA><DATAROW><VALUE>0</VALUE></DATAROW></QUERYDATA></QUERYRESULT>")
      << "a spoiled write is not carried out";
  EXPECT_TRUE(ask(insert).starts_with("<ACK>OK</ACK><INSERTRESULT>"));
}

TEST_F(FaultTest, ReceivedRequestsAreKeptForTheTest) {
  server().clearReceivedRequests();
  send(request());
  ASSERT_EQ(server().receivedRequests().size(), 1u);
  // The record holds the request text exactly as sent, head included.
  EXPECT_EQ(server().receivedRequests().front(), request());
}

}  // namespace
}  // namespace server_test

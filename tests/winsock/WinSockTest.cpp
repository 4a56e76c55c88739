/*
 * Tests WinSock over real loopback connections, with a Qt server as the other end. A Recorder
 * subscribes to the socket's events and writes them to a log along with the socket state, and the
 * tests compare that log with the expected order. Events arrive only while the Qt event loop runs,
 * so tests pass through waitFor before they look at the log. Two mappings, from Qt errors to error
 * numbers and from those to scodes, are checked directly as well.
 */
#include <gtest/gtest.h>

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "winsock/WinSock.h"

namespace {

using winsock::WinSock;

// Runs the event loop until the condition holds or 5 seconds have passed.
bool waitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  // Asks once more, so a condition met in the last round still counts. The condition is evaluated
  // many times and has to bear that.
  return done();
}

// What a socket reported, in order.
struct Recorder {
  // Hooks up the handlers, which capture this recorder and the socket by address; neither may be
  // moved or copied away while events can still arrive. In the tests' logs the state after
  // "connect" is 7, after "close" 8 and after "error" 9.
  explicit Recorder(WinSock& s) {
    s.ConnectEvent.connect([this, &s] { log.push_back("connect " + std::to_string(s.state())); });
    s.DataArrival.connect([this, &s](std::int64_t) {
      if (readData) data += s.GetData();
      log.push_back("data");
    });
    s.CloseEvent.connect([this, &s] {
      // Reads whatever is left, even with readData off, so a test can tell data held back until
      // the close from data that was lost.
      data += s.GetData();
      log.push_back("close " + std::to_string(s.state()));
    });
    s.ErrorEvent.connect([this, &s](std::int32_t number, const std::string& description, std::int32_t scode,
                                    const std::string& source) {
      log.push_back("error " + std::to_string(number) + " " + description + " " + std::to_string(scode) + " " +
                    source + " " + std::to_string(s.state()));
    });
  }
  bool has(const std::string& prefix) const {
    for (const auto& l : log)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  std::vector<std::string> log;
  std::string data;
  bool readData = true;
};

// A loopback peer that accepts one connection.
class Peer {
 public:
  // Port 0 lets the system pick a free port, which port() then reports.
  Peer() { server_.listen(QHostAddress::LocalHost, 0); }
  std::uint16_t port() const { return server_.serverPort(); }
  // Waits for the connection on the first call and returns the same socket afterwards, or null if
  // none came in time. The server owns the socket, so the pointer is good only as long as the Peer
  // lives.
  QTcpSocket* accepted() {
    waitFor([&] { return server_.hasPendingConnections() || socket_; });
    if (!socket_) socket_ = server_.nextPendingConnection();
    return socket_;
  }

 private:
  QTcpServer server_;
  QTcpSocket* socket_ = nullptr;
};

TEST(WinSock, ExchangeUntilThePeerCloses) {
  Peer peer;
  WinSock s;
  Recorder r(s);
  s.Connect("127.0.0.1", peer.port());
  // A numeric address needs no lookup, so the state goes straight to connecting; the unknown host
  // below starts with resolving.
  EXPECT_EQ(s.state(), winsock::sckConnecting);
  ASSERT_TRUE(waitFor([&] { return r.has("connect"); }));
  EXPECT_EQ(r.log.front(), "connect 7");
  s.SendData("request");
  QTcpSocket* p = peer.accepted();
  ASSERT_TRUE(p);
  ASSERT_TRUE(waitFor([&] { return p->bytesAvailable() >= 7; }));
  EXPECT_EQ(p->readAll().toStdString(), "request");
  p->write(QByteArray(100000, 'x'));
  // Qt sends what is still in the write buffer before it disconnects, so all 100000 bytes must
  // arrive ahead of the close.
  p->disconnectFromHost();
  ASSERT_TRUE(waitFor([&] { return r.has("close"); }));
  EXPECT_EQ(r.data.size(), 100000u);
  EXPECT_EQ(r.log.back(), "close 8");
  EXPECT_EQ(r.log[r.log.size() - 2], "data");
  s.Close();
  EXPECT_EQ(s.state(), winsock::sckClosed);
}

TEST(WinSock, TailIsOfferedBeforeTheClose) {
  Peer peer;
  WinSock s;
  Recorder r(s);
  // The data event is still logged, which lets the last check show that it came before the close.
  r.readData = false;  // nothing is read while data arrives: all of it waits for the close
  s.Connect("127.0.0.1", peer.port());
  QTcpSocket* p = peer.accepted();
  ASSERT_TRUE(p);
  p->write("abc");
  p->flush();
  p->disconnectFromHost();
  ASSERT_TRUE(waitFor([&] { return r.has("close"); }));
  EXPECT_EQ(r.data, "abc");
  EXPECT_EQ(r.log[r.log.size() - 2], "data");
}

TEST(WinSock, OwnCloseRaisesNoCloseEvent) {
  Peer peer;
  WinSock s;
  Recorder r(s);
  s.Connect("127.0.0.1", peer.port());
  ASSERT_TRUE(waitFor([&] { return r.has("connect"); }));
  QTcpSocket* p = peer.accepted();
  s.Close();
  EXPECT_EQ(s.state(), winsock::sckClosed);
  // Waits until the peer has noticed the end and then runs the loop once more, giving an unwanted
  // close event the chance to appear in the log.
  waitFor([&] { return p->state() == QAbstractSocket::UnconnectedState; });
  QCoreApplication::processEvents();
  EXPECT_EQ(r.log, std::vector<std::string>{"connect 7"});
}

TEST(WinSock, RefusedConnection) {
  std::uint16_t port = 0;
  {
    // The peer lives only in this block. Its port is free again afterwards with nobody listening,
    // so connecting to it is refused.
    Peer closed;
    port = closed.port();
  }
  WinSock s;
  Recorder r(s);
  s.Connect("127.0.0.1", port);
  ASSERT_TRUE(waitFor([&] { return r.has("error"); }));
  EXPECT_EQ(r.log, std::vector<std::string>{
                       "error 10061 Connection is forcefully rejected " + std::to_string(winsock::errorScode(10061)) +
                       " Winsock1 9"});
  // The scode carries the error number in its low 16 bits, 10061 being 0x274D, beneath 0x800A. The
  // cast is needed because the value is negative as a signed 32-bit number.
  EXPECT_EQ(winsock::errorScode(10061), static_cast<std::int32_t>(0x800A274D));
}

TEST(WinSock, UnknownHost) {
  WinSock s;
  Recorder r(s);
  // The top-level domain "invalid" is reserved and does not resolve, so the lookup is bound to
  // fail.
  s.Connect("nohost.invalid", 80);
  EXPECT_EQ(s.state(), winsock::sckResolvingHost);
  ASSERT_TRUE(waitFor([&] { return r.has("error"); }));
  EXPECT_EQ(r.log.front().substr(0, 43), "error 11001 Authoritative answer: Host not ");
  EXPECT_EQ(s.state(), winsock::sckError);
}

// Checks the mapping without a socket, which also covers errors that are hard to bring about over
// loopback, such as a time-out.
TEST(WinSock, ErrorNumbers) {
  struct Row {
    QAbstractSocket::SocketError qt;
    std::int32_t number;
    const char* description;
  };
  const Row rows[] = {
      {QAbstractSocket::HostNotFoundError, 11001, "Authoritative answer: Host not found"},
      {QAbstractSocket::ConnectionRefusedError, 10061, "Connection is forcefully rejected"},
      {QAbstractSocket::SocketTimeoutError, 10060, "Connection timed out"},
      {QAbstractSocket::RemoteHostClosedError, 10054, "The connection is reset by remote side"},
      {QAbstractSocket::UnknownSocketError, 10050, "Network subsystem failed"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.description);
    const auto e = winsock::socketError(r.qt);
    EXPECT_EQ(e.number, r.number);
    EXPECT_EQ(e.description, r.description);
  }
}

}  // namespace

#pragma once
// Raw-socket clients and request texts, written from the wire protocol, for the tests of zolserver.

#include <gtest/gtest.h>

#include <QTcpSocket>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "TempDir.h"
#include "runtime/Cp1252.h"
#include "server/DemoDatabase.h"
#include "server/ZolServer.h"

namespace server_test {

// "%XX" for every byte but ASCII letters and digits, of the text in Windows-1252.
inline std::string urlEncode(std::string_view utf8) {
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : rt::toCp1252(utf8)) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z')) {
      out += c;
    } else {
      out += '%';
      out += Hex[u >> 4];
      out += Hex[u & 15];
    }
  }
  return out;
}

inline std::string getRequest(std::string_view path, std::string_view query) {
  return "GET " + std::string(path) + "?" + std::string(query) +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\nConnection: close\r\n\r\n";
}

inline std::string postRequest(std::string_view path, std::string_view body) {
  return "POST " + std::string(path) +
         " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept: */*\r\nConnection: close\r\n"
         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + std::string(body);
}

inline std::string loginRequest(std::string_view user, std::string_view password, std::string_view path = "/zol/") {
  return postRequest(std::string(path) + "SetSession.php",
                     "db_name=Fulvanto&user=" + urlEncode(user) + "&pass=" + urlEncode(password));
}

inline std::string queryRequest(std::string_view session, std::string_view sql) {
  return getRequest("/zol/ExecuteQuery.php", "zol_sess=" + std::string(session) + "&query=" + urlEncode(sql));
}

// A POST to a write script: zol_sess, table, then the pairs as given (values URL-encoded).
inline std::string writeRequest(std::string_view script, std::string_view session, std::string_view table,
                                std::initializer_list<std::pair<std::string_view, std::string_view>> pairs) {
  std::string body = "zol_sess=" + std::string(session) + "&table=" + urlEncode(table);
  for (const auto& [name, value] : pairs) body += "&" + std::string(name) + "=" + urlEncode(value);
  return postRequest("/zol/" + std::string(script), body);
}

// The whole HTTP answer that carries the body (given in UTF-8).
inline std::string okAnswer(std::string_view body) {
  const std::string bytes = rt::toCp1252(body);
  return "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=windows-1252\r\nContent-Length: " +
         std::to_string(bytes.size()) + "\r\nConnection: close\r\n\r\n" + bytes;
}

// The body of an answer, converted to UTF-8.
inline std::string bodyOf(const std::string& answer) {
  const std::size_t end = answer.find("\r\n\r\n");
  return end == std::string::npos ? std::string() : rt::fromCp1252(answer.substr(end + 4));
}

// One connection to the server, read without an event loop.
class RawClient {
 public:
  explicit RawClient(std::uint16_t port) {
    socket_.connectToHost("127.0.0.1", port);
    EXPECT_TRUE(socket_.waitForConnected(5000));
  }

  void send(std::string_view bytes) {
    socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
    socket_.waitForBytesWritten(5000);
  }

  // Reads until at least `count` bytes have arrived in all, the server has closed, or the time is up.
  const std::string& readAtLeast(std::size_t count, int milliseconds = 5000) {
    while (received_.size() < count && read(milliseconds)) {
    }
    return received_;
  }

  // Reads until the server closes; false when it did not within the time.
  bool readUntilClosed(int milliseconds = 5000) {
    while (read(milliseconds)) {
    }
    return closed_;
  }

  // Whatever arrives within the time; true when the connection is still open afterwards.
  bool staysOpenFor(int milliseconds) {
    read(milliseconds);
    return !closed_;
  }

  const std::string& received() const { return received_; }
  bool closed() const { return closed_; }

 private:
  // One wait for data; false once closed or when nothing came in time.
  bool read(int milliseconds) {
    if (closed_) return false;
    const bool ready = socket_.bytesAvailable() > 0 || socket_.waitForReadyRead(milliseconds);
    const QByteArray bytes = socket_.readAll();
    received_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (socket_.state() != QAbstractSocket::ConnectedState) {
      closed_ = true;
      return false;
    }
    return ready;
  }

  QTcpSocket socket_;
  std::string received_;
  bool closed_ = false;
};

// Sends the request on a connection of its own and returns all the server sent until it closed.
inline std::string exchange(std::uint16_t port, std::string_view request) {
  RawClient client(port);
  client.send(request);
  EXPECT_TRUE(client.readUntilClosed()) << "the server did not close the connection";
  return client.received();
}

// The session identifier of an "<ACK>id</ACK>" answer, or "" for anything else.
inline std::string sessionOf(const std::string& answer) {
  const std::string body = bodyOf(answer);
  if (!body.starts_with("<ACK>") || !body.ends_with("</ACK>")) return {};
  return body.substr(5, body.size() - 11);
}

// A server on a fresh demo database, and a session of the user demo.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zolserver::createDatabase(databasePath());
    server_ = std::make_unique<zolserver::ZolServer>(options());
    server_->start();
  }

  virtual zolserver::ServerOptions options() const { return {databasePath(), "/zol/"}; }
  std::string databasePath() const { return dir_.file("demo.sqlite"); }

  std::uint16_t port() const { return server_->port(); }
  zolserver::ZolServer& server() { return *server_; }

  std::string send(std::string_view request) { return exchange(port(), request); }
  // The body of the answer, in UTF-8.
  std::string ask(std::string_view request) { return bodyOf(send(request)); }
  std::string login(std::string_view user = "demo", std::string_view password = "demo") {
    return sessionOf(send(loginRequest(user, password)));
  }
  std::string query(std::string_view session, std::string_view sql) { return ask(queryRequest(session, sql)); }

 private:
  testing_support::TempDir dir_;
  std::unique_ptr<zolserver::ZolServer> server_;
};

}  // namespace server_test

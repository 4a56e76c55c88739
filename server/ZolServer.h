#pragma once
// The stand-in game server in-process, on a thread of its own, for tests: start it on a fresh database,
// point the client at address(), switch fault modes while it runs. Needs a QCoreApplication (or QApplication).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Fault.h"
#include "ServerCore.h"

class QThread;

namespace zolserver {

class ServerControl;

class ZolServer {
 public:
  explicit ZolServer(ServerOptions options);
  ~ZolServer();
  ZolServer(const ZolServer&) = delete;
  ZolServer& operator=(const ZolServer&) = delete;

  // Opens the database and listens on the host (an IP address) and port; port 0 picks a free one.
  // Returns the port. rt::Error 53 or 75 for the database, 5 when it cannot listen.
  std::uint16_t start(const std::string& host = "127.0.0.1", std::uint16_t port = 0);
  // Closes every connection and the database; start may be called again.
  void stop();
  bool running() const { return core_ != nullptr; }

  std::uint16_t port() const { return port_; }
  // "127.0.0.1:PORT"
  std::string address() const;
  // The server address as a client configures it: "127.0.0.1:PORT" followed by the scripts' folder ("/zol").
  std::string url() const;

  // The fault applies to the following requests (see Fault); setting one replaces the one before.
  void setFault(Fault fault);
  void clearFault();
  // Lets that many held pauses go on (Fault::Held); releases given before a pause is reached are kept.
  void release(int count = 1);

  void setSessionIdleTime(std::chrono::milliseconds idleTime);
  // Every session given out so far is unknown from the next request on.
  void expireSessions();

  // The requests received so far, bytes as they arrived (secrets included: memory only, never written out). A request
  // is listed once its fault and sessions are decided: what a test changes after seeing it is for later requests.
  std::vector<std::string> receivedRequests() const;
  void clearReceivedRequests();

  // Runs on the server thread just before each request's fault and sessions are decided (see ServerControl).
  void setDecisionHook(std::function<void()> hook);

 private:
  ServerOptions options_;
  std::shared_ptr<ServerControl> control_;
  std::unique_ptr<QThread> thread_;
  ServerCore* core_ = nullptr;  // lives on thread_
  std::string host_;
  std::uint16_t port_ = 0;
};

}  // namespace zolserver

#pragma once
// The server on one thread: listens, reads each connection's request, answers it through the scripts (or as
// the fault mode says) and delivers the answer.

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include "DeliveryPlan.h"
#include "HttpRequest.h"
#include "ServerControl.h"
#include "SessionTable.h"

class QTcpServer;

namespace zolserver {

class ClientConnection;
class Database;
class ScriptHandler;

struct ServerOptions {
  std::string database;                                 // the SQLite file (see createDatabase)
  std::string prefix = "/zol/";                         // the scripts' folder; "/" works as well
  std::chrono::milliseconds statementTimeLimit{10000};  // a statement running longer is stopped and refused
};

class ServerCore : public QObject {
 public:
  ServerCore(ServerOptions options, std::shared_ptr<ServerControl> control);
  ~ServerCore() override;

  // Opens the database and listens; rt::Error 53 or 75 for the database, 5 when it cannot listen.
  void listen(const QHostAddress& address, quint16 port);
  quint16 port() const;
  QHostAddress address() const;
  // Stops listening, drops every connection and closes the database.
  void shutdown();

  // The delivery of the answer to a request read from a connection.
  DeliveryPlan answer(std::string_view received, const ParsedRequest& parsed);
  // A connection at a held pause goes on when the test releases it (or at once when a release is waiting).
  void waitForRelease(ClientConnection* connection);
  // Lets waiting connections go on, one per release.
  void wakeReleased();

 private:
  struct Admission;

  std::string scriptOf(const std::string& path) const;
  Admission admit(const ParsedRequest& parsed) const;

  ServerOptions options_;
  std::shared_ptr<ServerControl> control_;
  QTcpServer* server_;
  std::unique_ptr<Database> database_;
  SessionTable sessions_;
  std::unique_ptr<ScriptHandler> scripts_;
  std::deque<QPointer<ClientConnection>> held_;
};

}  // namespace zolserver

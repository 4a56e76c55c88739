/*
 * Accepts connections and works out how each request is answered. A request is first admitted or
 * refused, then the control decides on faults and sessions, and only then may a script run; the
 * result becomes a delivery plan. Calling listen must come first, as it creates the database and
 * the script handler. Text is UTF-8 inside and code page 1252 on the wire. Connections that wait
 * for a release queue up in held_ and are woken in order of arrival.
 */
#include "ServerCore.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include "ClientConnection.h"
#include "Database.h"
#include "FormFields.h"
#include "ScriptHandler.h"
#include "TaggedAnswer.h"
#include "runtime/Cp1252.h"
#include "runtime/Error.h"

namespace zolserver {
namespace {

// The empty fault keeps a configured fault from changing how a refusal is delivered.
DeliveryPlan plainError(int status) { return planDelivery(httpAnswer(status, errorPage(status)), Fault{}); }

// "zol" becomes "/zol/" and an empty prefix "/". scriptOf relies on both slashes when it cuts the
// folder off a path.
std::string folder(std::string prefix) {
  if (prefix.empty() || prefix.front() != '/') prefix.insert(prefix.begin(), '/');
  if (prefix.back() != '/') prefix += '/';
  return prefix;
}

// The parameters of the query string and, for a POST, of the body, in UTF-8.
std::optional<std::vector<FormField>> parametersOf(const HttpRequest& request) {
  auto parameters = decodeForm(request.query);
  if (!parameters) return std::nullopt;
  if (request.method == "POST") {
    auto body = decodeForm(request.body);
    if (!body) return std::nullopt;
    // Body fields go behind those of the query string, and findField takes the first match, so the
    // query string wins when a name is in both.
    parameters->insert(parameters->end(), body->begin(), body->end());
  }
  for (FormField& field : *parameters) {
    // Converted only after decodeForm, because a "%XX" stands for a byte of the code page, not for
    // a UTF-8 character.
    field.name = rt::fromCp1252(field.name);
    field.value = rt::fromCp1252(field.value);
  }
  return parameters;
}

}  // namespace

ServerCore::ServerCore(ServerOptions options, std::shared_ptr<ServerControl> control)
    : options_(std::move(options)), control_(std::move(control)), server_(new QTcpServer(this)) {
  options_.prefix = folder(options_.prefix);
  // One signal may stand for several waiting connections, so the loop takes them until none is
  // left.
  connect(server_, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = server_->nextPendingConnection()) new ClientConnection(socket, *this);
  });
}

ServerCore::~ServerCore() = default;

void ServerCore::listen(const QHostAddress& address, quint16 port) {
  // Everything a request needs is created before the port opens.
  database_ = std::make_unique<Database>(options_.database);
  database_->setStatementTimeLimit(options_.statementTimeLimit);
  scripts_ = std::make_unique<ScriptHandler>(*database_, sessions_);
  if (!server_->listen(address, port))
    rt::raise(rt::err::InvalidArgument, "zolserver",
              "Cannot listen on " + address.toString().toStdString() + ":" + std::to_string(port) + ": " +
                  server_->errorString().toStdString());
}

void ServerCore::shutdown() {
  // Closing comes first so that no connection is added during the clean-up. The script handler
  // holds a reference to the database and therefore goes before it.
  server_->close();
  held_.clear();
  qDeleteAll(findChildren<ClientConnection*>(Qt::FindDirectChildrenOnly));
  scripts_.reset();
  database_.reset();
}

// After listening on port 0 this gives the port the system has chosen.
quint16 ServerCore::port() const { return server_->serverPort(); }

QHostAddress ServerCore::address() const { return server_->serverAddress(); }

std::string ServerCore::scriptOf(const std::string& path) const {
  // With the prefix "/zol/" both "/ExecuteQuery.php" and "/zol/ExecuteQuery.php" name the script;
  // "/zol/x/ExecuteQuery.php" gives an empty name.
  for (const std::string_view folder : {std::string_view("/"), std::string_view(options_.prefix)}) {
    if (!path.starts_with(folder)) continue;
    const std::string name = path.substr(folder.size());
    if (ScriptHandler::isScript(name)) return name;
  }
  return {};
}

// A request for a script, or the status it is refused with before any script.
struct ServerCore::Admission {
  // Not explicit, so that admit can return a bare status number.
  Admission(int status) : refusal(status) {}
  Admission(std::string name, std::vector<FormField> fields) : script(std::move(name)), parameters(std::move(fields)) {}

  int refusal = 0;
  std::string script;
  std::vector<FormField> parameters;
};

ServerCore::Admission ServerCore::admit(const ParsedRequest& parsed) const {
  if (parsed.status == RequestStatus::TooLarge) return 413;
  if (parsed.status == RequestStatus::Unsupported) return 501;
  // An Incomplete request that gets this far is answered with 400 as well.
  if (parsed.status != RequestStatus::Complete) return 400;
  const HttpRequest& request = parsed.request;
  std::string script = scriptOf(request.path);
  if (script.empty()) return 404;
  if (request.method != "GET" && request.method != "POST") return 405;
  auto parameters = parametersOf(request);
  if (!parameters) return 400;
  return {std::move(script), std::move(*parameters)};
}

DeliveryPlan ServerCore::answer(std::string_view received, const ParsedRequest& parsed) {
  const Admission admission = admit(parsed);
  // Asked for refused requests too, so they are recorded and a pending session expiry takes
  // effect. Their script name is empty, which leaves the fault's count alone.
  const ServerControl::Decision decision = control_->decide(std::string(received), admission.script);
  if (decision.expireSessions) sessions_.clear();
  if (admission.refusal != 0) return plainError(admission.refusal);

  const std::string& script = admission.script;
  const Fault& fault = decision.fault;
  std::string answer;
  // The kinds listed by name replace the script: it does not run, so the database stays unchanged.
  switch (fault.kind) {
    case Fault::Kind::NotFound: answer = httpAnswer(404, errorPage(404)); break;
    case Fault::Kind::FatalError: answer = httpAnswer(500, phpFatalErrorPage(script)); break;
    case Fault::Kind::Garbage: answer = garbageAnswer(); break;
    case Fault::Kind::SessionTimeout: answer = httpAnswer(200, rt::toCp1252(errAnswer(SessionTimeoutMessage))); break;
    case Fault::Kind::ErrorAnswer: answer = httpAnswer(200, rt::toCp1252(errAnswer(fault.text))); break;
    case Fault::Kind::Silence:
    case Fault::Kind::CloseWithoutAnswer:
    // The answer stays empty for these three kinds; planDelivery learns from the fault what to do.
    case Fault::Kind::Endless: break;
    default: {
      // Runs without a fault and also for the remaining kinds, which planDelivery receives along
      // with the real answer.
      const std::string body = scripts_->run(script, admission.parameters, decision.sessionIdleTime);
      answer = httpAnswer(200, rt::toCp1252(body),
                          fault.kind == Fault::Kind::KeepAlive ? Closing::KeepAlive : Closing::Close);
    }
  }
  return planDelivery(answer, fault);
}

void ServerCore::waitForRelease(ClientConnection* connection) {
  held_.emplace_back(connection);
  // A release may have been added before this connection began to wait, so it is tried at once.
  wakeReleased();
}

void ServerCore::wakeReleased() {
  for (;;) {
    while (!held_.empty() && !held_.front()) held_.pop_front();
    // Deleted connections have been dropped above, so no release is spent on them. The queue is
    // tested first, so a release stays counted while nobody waits.
    if (held_.empty() || !control_->takeRelease()) return;
    const QPointer<ClientConnection> connection = held_.front();
    held_.pop_front();
    // The connection resumes from the event loop, after the caller has returned. As it is also the
    // timer's context object, the call is dropped if it is deleted before then.
    QTimer::singleShot(0, connection, [connection] { connection->resume(); });
  }
}

}  // namespace zolserver

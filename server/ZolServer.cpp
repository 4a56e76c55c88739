/*
 * Runs a ServerCore on its own thread and passes calls from the owner's thread to it. Starting and
 * stopping block until the core has done its part, so their results can be used at once. Faults,
 * session settings and the request log go through the shared control object instead, which
 * outlives a stop and serves the next start too.
 */
#include "ZolServer.h"

#include <QThread>
#include <optional>

#include "ServerControl.h"
#include "runtime/Error.h"

namespace zolserver {

ZolServer::ZolServer(ServerOptions options)
    : options_(std::move(options)), control_(std::make_shared<ServerControl>(true)) {}

ZolServer::~ZolServer() { stop(); }

std::uint16_t ZolServer::start(const std::string& host, std::uint16_t port) {
  // A second start replaces the running server.
  stop();
  QHostAddress address;
  if (!address.setAddress(QString::fromStdString(host)))
    rt::raise(rt::err::InvalidArgument, "ZolServer.start", "No IP address: " + host);
  thread_ = std::make_unique<QThread>();
  thread_->start();
  // Created without a parent, as Qt moves no object that has one to another thread.
  core_ = new ServerCore(options_, control_);
  core_->moveToThread(thread_.get());
  // The core belongs to the other thread, so it is deleted there when that thread finishes.
  QObject::connect(thread_.get(), &QThread::finished, core_, &QObject::deleteLater);
  std::optional<rt::Error> failure;
  // The caller waits until the lambda is done, which keeps its references to the locals valid.
  // Calling this from the server thread itself would deadlock.
  QMetaObject::invokeMethod(
      core_,
      [&] {
        try {
          core_->listen(address, port);
          port_ = core_->port();
        } catch (const rt::Error& error) {
          // An exception must not pass through Qt's event loop, so it is carried over as a copy
          // and thrown again on the caller's thread.
          failure = error;
        }
      },
      Qt::BlockingQueuedConnection);
  if (failure) {
    stop();
    throw *failure;
  }
  host_ = host;
  return port_;
}

void ZolServer::stop() {
  if (!thread_) return;
  if (ServerCore* core = core_)
    QMetaObject::invokeMethod(
        core, [core] { core->shutdown(); }, Qt::BlockingQueuedConnection);
  core_ = nullptr;  // deleted on its thread as the thread finishes
  // The core is shut down before the loop ends, since a blocking call needs a running loop to
  // answer it.
  thread_->quit();
  thread_->wait();
  thread_.reset();
  port_ = 0;
}

std::string ZolServer::address() const {
  const bool v6 = host_.find(':') != std::string::npos;
  return (v6 ? "[" + host_ + "]" : host_) + ":" + std::to_string(port_);
}

std::string ZolServer::url() const {
  // "/zol/" becomes "/zol", "zol" gains its leading slash, and "/" leaves nothing after the port.
  std::string folder = options_.prefix;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  if (!folder.empty() && folder.front() != '/') folder.insert(folder.begin(), '/');
  return address() + folder;
}

void ZolServer::setFault(Fault fault) { control_->setFault(std::move(fault)); }

void ZolServer::clearFault() { control_->clearFault(); }

void ZolServer::release(int count) {
  // Counted before the wake-up is queued, so that the core finds the releases when it runs.
  // Without a running core they just stay counted.
  control_->addReleases(count);
  if (ServerCore* core = core_)
    QMetaObject::invokeMethod(
        core, [core] { core->wakeReleased(); }, Qt::QueuedConnection);
}

void ZolServer::setSessionIdleTime(std::chrono::milliseconds idleTime) { control_->setSessionIdleTime(idleTime); }

void ZolServer::expireSessions() { control_->expireSessions(); }

std::vector<std::string> ZolServer::receivedRequests() const { return control_->requests(); }

void ZolServer::clearReceivedRequests() { control_->clearRequests(); }

void ZolServer::setDecisionHook(std::function<void()> hook) { control_->setDecisionHook(std::move(hook)); }

}  // namespace zolserver

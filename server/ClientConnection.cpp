#include "ClientConnection.h"

#include <QTcpSocket>
#include <QTimer>

#include "ServerCore.h"
#include "TaggedAnswer.h"

namespace zolserver {
namespace {

// A client that has not sent its whole request by then gets 408.
constexpr std::chrono::seconds RequestTimeout{30};
// An endless answer waits while this much is still unsent, so a client that stops reading costs nothing.
constexpr qint64 EndlessBacklog = 64 * 1024;

}  // namespace

ClientConnection::ClientConnection(QTcpSocket* socket, ServerCore& core)
    : QObject(&core), socket_(socket), core_(core), requestTimer_(new QTimer(this)) {
  socket_->setParent(this);
  connect(socket_, &QTcpSocket::readyRead, this, &ClientConnection::readRequest);
  connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
  requestTimer_->setSingleShot(true);
  connect(requestTimer_, &QTimer::timeout, this, &ClientConnection::answerLate);
  requestTimer_->start(RequestTimeout);
  readRequest();
}

bool ClientConnection::connected() const { return socket_->state() == QAbstractSocket::ConnectedState; }

void ClientConnection::readRequest() {
  const QByteArray bytes = socket_->readAll();
  if (answered_) return;
  received_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  const ParsedRequest parsed = parseHttpRequest(received_);
  if (parsed.status == RequestStatus::Incomplete) return;
  deliver(core_.answer(received_, parsed));
}

void ClientConnection::answerLate() {
  if (!answered_) deliver(planDelivery(httpAnswer(408, errorPage(408)), Fault{}));
}

void ClientConnection::deliver(DeliveryPlan plan) {
  answered_ = true;
  requestTimer_->stop();
  received_.clear();
  plan_ = std::move(plan);
  step_ = 0;
  next();
}

void ClientConnection::resume() { next(); }

void ClientConnection::next() {
  while (step_ < plan_.size() && connected()) {
    const DeliveryStep& step = plan_[step_++];
    switch (step.action) {
      case DeliveryStep::Action::Write:
        socket_->write(step.bytes.data(), static_cast<qint64>(step.bytes.size()));
        break;
      case DeliveryStep::Action::Wait:
        if (step.pause == Fault::Held)
          core_.waitForRelease(this);
        else
          QTimer::singleShot(step.pause, this, &ClientConnection::next);
        return;
      case DeliveryStep::Action::Close: socket_->disconnectFromHost(); return;
      case DeliveryStep::Action::StayOpen: return;
      case DeliveryStep::Action::Endless:
        --step_;
        pumpEndless();
        return;
    }
  }
}

void ClientConnection::pumpEndless() {
  if (!connected()) return;
  const DeliveryStep& step = plan_[step_];
  if (socket_->bytesToWrite() < EndlessBacklog)
    socket_->write(step.bytes.data(), static_cast<qint64>(step.bytes.size()));
  QTimer::singleShot(step.pause, this, &ClientConnection::pumpEndless);
}

}  // namespace zolserver

#pragma once
// One client's connection: reads its one request, then delivers the answer step by step.

#include <QObject>
#include <string>

#include "DeliveryPlan.h"

class QTcpSocket;
class QTimer;

namespace zolserver {

class ServerCore;

class ClientConnection : public QObject {
  Q_OBJECT  // its own meta-object, so that a look-up by type (the core's findChildren) finds connections only

 public:
  // Takes over the socket; the connection deletes itself when the client has gone.
  ClientConnection(QTcpSocket* socket, ServerCore& core);

  // Goes on after a held pause.
  void resume();

 private:
  void readRequest();
  void answerLate();
  void deliver(DeliveryPlan plan);
  void next();
  void pumpEndless();
  bool connected() const;

  QTcpSocket* socket_;
  ServerCore& core_;
  QTimer* requestTimer_;
  std::string received_;
  bool answered_ = false;
  DeliveryPlan plan_;
  std::size_t step_ = 0;
};

}  // namespace zolserver

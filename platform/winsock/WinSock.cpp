/*
 * Turns the signals of one QTcpSocket into the state numbers and events of the Windows socket
 * control. The constructor ties the signals to handlers that keep state_ current and raise the
 * events; sending and reading go straight to the socket. Two members decide which signals count:
 * closing_ silences whatever an own Close sets off, and state_ tells a close by the peer from a
 * failure. An error passes through socketError for its number and text and through errorScode for
 * its status code.
 */
#include "WinSock.h"

#include <QHostAddress>
#include <QTcpSocket>

namespace winsock {
namespace {

constexpr const char* kSource = "Winsock1";

}  // namespace

// Timeouts and general network errors share 10060, and a Qt error without a case of its own
// becomes 10050, so the caller gets a number and a text for any value.
SocketError socketError(int qtSocketError) {
  switch (static_cast<QAbstractSocket::SocketError>(qtSocketError)) {
    case QAbstractSocket::HostNotFoundError: return {err::HostNotFound, "Authoritative answer: Host not found"};
    case QAbstractSocket::ConnectionRefusedError: return {err::ConnectionRefused, "Connection is forcefully rejected"};
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError: return {err::TimedOut, "Connection timed out"};
    case QAbstractSocket::RemoteHostClosedError:
      return {err::ConnectionReset, "The connection is reset by remote side"};
    case QAbstractSocket::SocketAccessError: return {10013, "Permission denied"};
    case QAbstractSocket::SocketResourceError: return {10055, "No buffer space is available"};
    case QAbstractSocket::AddressInUseError: return {10048, "Address in use"};
    case QAbstractSocket::SocketAddressNotAvailableError:
      return {10049, "Address not available from the local machine"};
    case QAbstractSocket::UnsupportedSocketOperationError: return {10043, "The specified port is not supported"};
    default: return {10050, "Network subsystem failed"};
  }
}

// Keeps the low 16 bits of the number below 0x800A: 10061 is 0x274D and gives 0x800A274D, which is
// negative as a signed value.
std::int32_t errorScode(std::int32_t number) { return static_cast<std::int32_t>(0x800A0000u | (number & 0xFFFF)); }

WinSock::WinSock() : socket_(std::make_unique<QTcpSocket>()) {
  QObject::connect(socket_.get(), &QAbstractSocket::stateChanged, [this](auto s) { onStateChanged(s); });
  QObject::connect(socket_.get(), &QAbstractSocket::connected, [this] {
    if (!closing_) ConnectEvent();
  });
  QObject::connect(socket_.get(), &QIODevice::readyRead, [this] { onReadyRead(); });
  QObject::connect(socket_.get(), &QAbstractSocket::disconnected, [this] { onDisconnected(); });
  QObject::connect(socket_.get(), &QAbstractSocket::errorOccurred, [this](auto e) { onError(e); });
}

WinSock::~WinSock() {
  // The handlers capture this, and abort emits signals while it runs; cutting the connections
  // first keeps events from being raised during destruction.
  socket_->disconnect();
  socket_->abort();
}

void WinSock::Connect(const std::string& remoteHost, std::uint16_t remotePort) {
  // Ends an earlier connection without events, since the socket must be unconnected before it can
  // be bound or connected again.
  Close();
  if (localPort_ != 0) socket_->bind(QHostAddress::Any, localPort_);
  socket_->connectToHost(QString::fromStdString(remoteHost), remotePort);
}

void WinSock::SendData(std::string_view bytes) {
  socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string WinSock::GetData() {
  const QByteArray bytes = socket_->readAll();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

std::size_t WinSock::GetData(char* into, std::size_t maxLen) {
  // A failed read gives -1, which is returned as 0, the same as when nothing is waiting.
  const qint64 n = socket_->read(into, static_cast<qint64>(maxLen));
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::int64_t WinSock::BytesReceived() const { return socket_->bytesAvailable(); }

void WinSock::Close() {
  closing_ = true;
  // The signals of abort arrive within this call, so the flag has to cover just this line; state_
  // is set by hand afterwards because the handlers ignored them.
  socket_->abort();
  closing_ = false;
  state_ = sckClosed;
}

void WinSock::onStateChanged(int qtState) {
  if (closing_) return;
  switch (static_cast<QAbstractSocket::SocketState>(qtState)) {
    case QAbstractSocket::HostLookupState: state_ = sckResolvingHost; break;
    case QAbstractSocket::ConnectingState: state_ = sckConnecting; break;
    case QAbstractSocket::ConnectedState: state_ = sckConnected; break;
    default: return;  // the end of a connection is set by its close or error
  }
  StateChanged();
}

void WinSock::onReadyRead() {
  // The count is all that waits, not just the new part: 100 unread bytes and 50 new ones give 150.
  if (!closing_ && socket_->bytesAvailable() > 0) DataArrival(socket_->bytesAvailable());
}

void WinSock::onDisconnected() {
  // After an error, ErrorEvent has already reported the end, so no CloseEvent follows.
  if (closing_ || state_ == sckError) return;
  state_ = sckClosing;
  // What arrived last stays readable after the close; it is offered before the close is reported.
  if (socket_->bytesAvailable() > 0) DataArrival(socket_->bytesAvailable());
  // A DataArrival handler may have called Close or Connect, which moves state_ on; the old close
  // is then not reported.
  if (state_ == sckClosing) CloseEvent();
}

void WinSock::onError(int qtSocketError) {
  // A close by the peer of an open connection is its close event, not an error.
  if (closing_ || (qtSocketError == QAbstractSocket::RemoteHostClosedError && state_ == sckConnected)) return;
  // Set before the event, so that handlers read sckError and onDisconnected ignores a disconnect
  // that follows.
  state_ = sckError;
  const SocketError e = socketError(qtSocketError);
  ErrorEvent(e.number, e.description, errorScode(e.number), kSource);
}

}  // namespace winsock

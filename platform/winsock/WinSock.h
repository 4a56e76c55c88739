#pragma once
// A TCP client socket with the operations, state numbers and events of the Windows socket control, on
// QTcpSocket. Events are raised from the Qt event loop of the thread that owns the socket.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/Event.h"

class QTcpSocket;

namespace winsock {

// The control's state numbers.
enum State : std::int16_t {
  sckClosed = 0,
  sckOpen = 1,
  sckListening = 2,
  sckConnectionPending = 3,
  sckResolvingHost = 4,
  sckHostResolved = 5,
  sckConnecting = 6,
  sckConnected = 7,
  sckClosing = 8,  // the peer has closed; what it sent can still be read
  sckError = 9,
};

// The control's error numbers and descriptions (the socket errors of the platform).
struct SocketError {
  std::int32_t number;
  std::string description;
};
namespace err {
inline constexpr std::int32_t ConnectionReset = 10054;
inline constexpr std::int32_t TimedOut = 10060;
inline constexpr std::int32_t ConnectionRefused = 10061;
inline constexpr std::int32_t HostNotFound = 11001;
}  // namespace err
// The error of a QAbstractSocket::SocketError value.
SocketError socketError(int qtSocketError);
// The status code the control reports with an error: the error number in the control facility.
std::int32_t errorScode(std::int32_t number);

class WinSock {
 public:
  WinSock();
  ~WinSock();
  WinSock(const WinSock&) = delete;
  WinSock& operator=(const WinSock&) = delete;

  // Starts connecting; the outcome comes as ConnectEvent or ErrorEvent.
  void Connect(const std::string& remoteHost, std::uint16_t remotePort);
  void SendData(std::string_view bytes);
  // Everything received and not read yet.
  std::string GetData();
  // Up to maxLen of the received bytes, into `into`; returns how many.
  std::size_t GetData(char* into, std::size_t maxLen);
  std::int64_t BytesReceived() const;
  // Closes at once; raises no CloseEvent.
  void Close();
  State state() const { return state_; }
  std::uint16_t LocalPort() const { return localPort_; }
  // The local port of the next connection; 0 lets the system choose.
  void LocalPort(std::uint16_t port) { localPort_ = port; }

  rt::Event<> ConnectEvent;
  rt::Event<std::int64_t> DataArrival;  // bytes waiting
  // The peer closed the connection; everything it sent has been offered through DataArrival before.
  rt::Event<> CloseEvent;
  // Any change of state(); the control has no such event, its users poll the state.
  rt::Event<> StateChanged;
  // number, description, status code, source
  rt::Event<std::int32_t, const std::string&, std::int32_t, const std::string&> ErrorEvent;

 private:
  void onStateChanged(int qtState);
  void onReadyRead();
  void onDisconnected();
  void onError(int qtSocketError);

  std::unique_ptr<QTcpSocket> socket_;
  State state_ = sckClosed;
  std::uint16_t localPort_ = 0;
  bool closing_ = false;  // our own Close: its signals are no events
};

}  // namespace winsock

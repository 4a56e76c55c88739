#pragma once
// The connection to the game's database through the server scripts: opens a session, runs queries and
// carries out its record sets' row writes, one request at a time over a socket of its own. Every request
// blocks its caller while the Qt event loop runs, so socket events, the connection's own events and the
// client's window events run inside the call. Without an application object every request fails at once
// with +2096.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "AnswerBuffer.h"
#include "WireRequest.h"
#include "clsTransferInfo.h"
#include "runtime/Event.h"
#include "runtime/Error.h"

class QEventLoop;
class clsZolRecordSet;
namespace winsock {
class WinSock;
}

class clsZolConnection : public std::enable_shared_from_this<clsZolConnection> {
 public:
  // How the wait for an answer ended.
  enum class WaitEnd { Answered, Cancelled, TimedOut };
  // Shows the socket error box (text, title); without one installed the text goes to standard error.
  using MessageBoxHandler = std::function<void(const std::string& text, const std::string& title)>;

  // Connections are shared: a request keeps its connection alive even when a handler drops the last reference.
  static std::shared_ptr<clsZolConnection> Create();
  ~clsZolConnection();
  clsZolConnection(const clsZolConnection&) = delete;
  clsZolConnection& operator=(const clsZolConnection&) = delete;

  bool HasValidConnection() const { return mvarSessionOpen; }
  bool IsBusy() const { return mvarBusy || mvarCurrentTransfer != nullptr; }
  // The current transfer's error text (empty while it runs); 91 without a transfer.
  std::string LastTransferError() const;
  // None after Cancel or the timeout.
  std::shared_ptr<clsZolRecordSet> ExecuteQuery(const std::string& iSQLString);
  // False after Cancel or the timeout.
  bool SetConnection(const std::string& iURL, const std::string& iUserName, const std::string& iPassword,
                     const std::string& iDBName = "localhost");
  // Stops the request under way at the wait's next pass; does nothing without one.
  void Cancel();
  void CloseConnection();

  rt::Event<std::int16_t> StateChange;  // NewState
  rt::Event<> Progress;
  rt::Event<> StartDataTransfer;
  rt::Event<bool, std::int32_t, const std::string&> StopDataTransfer;  // Cancelled, ErrNumber, ErrDescription

  // For the record set: each sends the row write and waits for its acknowledgement, raising every failure.
  WaitEnd SendInsert(const std::shared_ptr<clsFields>& fields, const std::string& table, clsDataBuffer& rows);
  WaitEnd SendUpdate(const std::shared_ptr<clsFields>& fields, const std::string& table);
  WaitEnd SendDelete(const std::shared_ptr<clsFields>& fields, const std::string& table);

  // Test seams: the wait's limit (30 s) and the largest answer taken (256 MiB).
  void TransferTimeout(std::chrono::milliseconds timeout) { mvarTimeout = timeout; }
  void AnswerLimit(std::size_t bytes) { mvarAnswerLimit = bytes; }
  static void SetMessageBoxHandler(MessageBoxHandler handler);

 private:
  clsZolConnection();

  WaitEnd OpenSession(const std::string& address, const std::string& user, const std::string& password,
                      const std::string& dbName);
  // One request from its start to its checked acknowledgement, then `step` on the transfer; a second
  // attempt with a reopened session when the server reports the session timed out.
  WaitEnd Request(TransferType kind, std::shared_ptr<clsFields> fields, const std::string& table,
                  const std::function<void(clsTransferInfo&)>& step);
  WaitEnd RunTransfer(const std::shared_ptr<clsTransferInfo>& transfer);
  void StartTransfer(const std::shared_ptr<clsTransferInfo>& transfer);
  WaitEnd WaitForTransfer();
  void RunEventLoopUntil(std::chrono::steady_clock::time_point deadline);
  std::string CheckTransferResult(clsTransferInfo& transfer);
  std::string BuildRequest(const clsTransferInfo& transfer) const;
  void EndTransfer();
  void CloseSocket();
  void ReportState(std::int16_t state);
  void Wake();

  void OnConnect();
  void OnDataArrival();
  void OnClose();
  void OnError(std::int32_t number, const std::string& description, std::int32_t scode, const std::string& source);
  // Runs a socket event's work; an error of a client's handler is kept for the waiting member.
  template <class F>
  void Guarded(F&& work) noexcept;

  std::unique_ptr<winsock::WinSock> mvarWinSock;
  std::shared_ptr<clsTransferInfo> mvarCurrentTransfer;
  bool mvarBusy = false;
  bool mvarCancel = false;
  std::int16_t mvarLastState = 0;
  std::optional<zol::AnswerBuffer> mvarChunks;  // made when connected, dropped when closed
  zol::AnswerBuffer mvarResponse;
  std::string_view mvarAnswerText;  // in mvarResponse, from the tag on
  std::string_view mvarPayload;     // in mvarResponse, after the acknowledgement
  std::optional<rt::Error> mvarHandlerError;
  std::string mvarEncodedQuery;
  std::string mvarAddress, mvarDBName, mvarUserName, mvarPassword;
  zol::ServerAddress mvarServer;
  std::string mvarSessionID;
  bool mvarSessionOpen = false;
  std::chrono::milliseconds mvarTimeout{30000};
  std::size_t mvarAnswerLimit = zol::AnswerBuffer::DefaultLimit;
  QEventLoop* mvarWaitLoop = nullptr;
  bool mvarWoken = false;
};

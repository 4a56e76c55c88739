/*
 * Makes requests over an event-driven socket look like blocking calls. Request starts a transfer
 * and waits in a local Qt event loop, while the socket's events send the request, collect the
 * answer and end the transfer. mvarCurrentTransfer links the two sides: the wait is over once an
 * event has reset it, and the transfer object then holds any error. CheckTransferResult turns that
 * outcome into an exception or a payload, which the caller's step parses. When the session has
 * expired, it is opened again and the request repeated once.
 */
#include "clsZolConnection.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <iostream>
#include <utility>

#include "WireAnswer.h"
#include "ZolErrors.h"
#include "clsZolRecordSet.h"
#include "runtime/Convert.h"
#include "runtime/Cp1252.h"
#include "winsock/WinSock.h"

namespace {

constexpr const char* kBusy = "Object is still busy!";
constexpr const char* kTimeout = "Connection timeout. Please try again.";

// The handler lives in a function so that it is constructed on first use: it can then be set
// during the static initialisation of another source file, whatever the order of the files.
clsZolConnection::MessageBoxHandler& messageBoxHandler() {
  static clsZolConnection::MessageBoxHandler handler;
  return handler;
}

void showMessageBox(const std::string& text, const std::string& title) {
  if (const auto& handler = messageBoxHandler()) handler(text, title);
  else std::cerr << title << ": " << text << '\n';
}

// Sets the busy flag for the member that holds it, and clears it on every way out.
class BusyScope {
 public:
  explicit BusyScope(bool& busy) : busy_(busy) { busy_ = true; }
  ~BusyScope() { busy_ = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  bool& busy_;
};

const char* writeName(TransferType kind) {
  switch (kind) {
    case trfInsertRecord: return "Insert";
    case trfUpdateRecord: return "Update";
    default: return "Delete";
  }
}

// Overwrites a secret before its memory goes back.
void wipe(std::string& secret) {
  std::fill(secret.begin(), secret.end(), '\0');
  secret.clear();
}

}  // namespace

// The request methods call shared_from_this(), which needs an object already owned by a
// shared_ptr.
std::shared_ptr<clsZolConnection> clsZolConnection::Create() {
  return std::shared_ptr<clsZolConnection>(new clsZolConnection());
}

// The handlers may hold a bare this because the socket belongs to this object. A state change only
// wakes the wait, which then reports the new state itself.
clsZolConnection::clsZolConnection() : mvarWinSock(std::make_unique<winsock::WinSock>()) {
  auto& s = *mvarWinSock;
  s.ConnectEvent.connect([this] { Guarded([this] { OnConnect(); }); });
  s.DataArrival.connect([this](std::int64_t) { Guarded([this] { OnDataArrival(); }); });
  s.CloseEvent.connect([this] { Guarded([this] { OnClose(); }); });
  s.ErrorEvent.connect([this](std::int32_t number, const std::string& description, std::int32_t scode,
                              const std::string& source) {
    Guarded([&] { OnError(number, description, scode, source); });
  });
  s.StateChanged.connect([this] { Wake(); });
}

clsZolConnection::~clsZolConnection() { wipe(mvarPassword); }

void clsZolConnection::SetMessageBoxHandler(MessageBoxHandler handler) { messageBoxHandler() = std::move(handler); }

std::string clsZolConnection::LastTransferError() const {
  if (!mvarCurrentTransfer) rt::raise(rt::err::ObjectNotSet);
  return mvarCurrentTransfer->TransferError();
}

std::shared_ptr<clsZolRecordSet> clsZolConnection::ExecuteQuery(const std::string& iSQLString) {
  if (IsBusy()) zol::raise(zol::err::Busy, kBusy);
  if (!mvarSessionOpen)
    zol::raise(zol::err::NoSession, "The connection must be set first via the SetConnection() method!");
  // Client handlers run during the wait and may drop the last outside reference; self keeps the
  // object alive until the call ends. It is declared before the BusyScope, so that the flag is
  // cleared while the object still exists.
  const auto self = shared_from_this();
  BusyScope busy(mvarBusy);
  // Encoded once, before the request starts, so a repeat after an expired session sends the same
  // text.
  mvarEncodedQuery = URLEncode(zol::trimSpaces(iSQLString));
  std::shared_ptr<clsZolRecordSet> records;
  const WaitEnd end = Request(trfExecuteQuery, nullptr, {}, [&](clsTransferInfo& transfer) {
    transfer.ParseQueryResult(mvarPayload);
    records = std::make_shared<clsZolRecordSet>();
    records->InitFromTransfer(self, iSQLString, transfer);
  });
  // Only a cancelled or timed-out query gives null; an error from the server or the socket leaves
  // as an exception.
  return end == WaitEnd::Answered ? records : nullptr;
}

bool clsZolConnection::SetConnection(const std::string& iURL, const std::string& iUserName,
                                     const std::string& iPassword, const std::string& iDBName) {
  if (IsBusy()) zol::raise(zol::err::Busy, kBusy);
  // This has to come before the BusyScope, as CloseConnection refuses to work on a busy object.
  if (mvarSessionOpen) CloseConnection();
  const auto self = shared_from_this();
  BusyScope busy(mvarBusy);
  return OpenSession(iURL, iUserName, iPassword, iDBName) == WaitEnd::Answered;
}

void clsZolConnection::Cancel() {
  if (!mvarCurrentTransfer || mvarCurrentTransfer->Kind() == trfNothing) return;
  // Only leaves a note: WaitForTransfer closes the socket when it sees the flag, so the request is
  // still running when this returns.
  mvarCancel = true;
  Wake();
}

// Ends the session on this side only, without a request to the server; ExecuteQuery then fails
// until SetConnection has succeeded again.
void clsZolConnection::CloseConnection() {
  if (IsBusy()) zol::raise(zol::err::Busy, kBusy);
  mvarWinSock->Close();
  mvarWinSock->LocalPort(0);
  mvarSessionOpen = false;
}

clsZolConnection::WaitEnd clsZolConnection::SendInsert(const std::shared_ptr<clsFields>& fields,
                                                       const std::string& table, clsDataBuffer& rows) {
  const auto self = shared_from_this();
  BusyScope busy(mvarBusy);
  return Request(trfInsertRecord, fields, table,
                 [&](clsTransferInfo& transfer) { transfer.ParseInsertResult(mvarPayload, rows); });
}

clsZolConnection::WaitEnd clsZolConnection::SendUpdate(const std::shared_ptr<clsFields>& fields,
                                                       const std::string& table) {
  const auto self = shared_from_this();
  BusyScope busy(mvarBusy);
  return Request(trfUpdateRecord, fields, table, [](clsTransferInfo&) {});
}

clsZolConnection::WaitEnd clsZolConnection::SendDelete(const std::shared_ptr<clsFields>& fields,
                                                       const std::string& table) {
  const auto self = shared_from_this();
  BusyScope busy(mvarBusy);
  return Request(trfDeleteRecord, fields, table, [](clsTransferInfo&) {});
}

// Request passes the members themselves as arguments when it reopens a session, so the assignments
// below may assign a string to itself. The transfer runs without Request, so an expired session
// reported here is not retried.
clsZolConnection::WaitEnd clsZolConnection::OpenSession(const std::string& address, const std::string& user,
                                                        const std::string& password, const std::string& dbName) {
  mvarServer = zol::parseServerAddress(address);
  mvarAddress = address;
  mvarDBName = dbName;
  mvarUserName = user;
  mvarPassword = password;
  auto transfer = std::make_shared<clsTransferInfo>();
  transfer->InitTransfer(trfSetSession, nullptr, {});
  const WaitEnd end = RunTransfer(transfer);
  if (end != WaitEnd::Answered) return end;
  std::string session = CheckTransferResult(*transfer);
  // The answer's message is the session id; it is checked before it replaces the old one.
  zol::checkSessionId(session);
  mvarSessionID = std::move(session);
  mvarSessionOpen = true;
  return WaitEnd::Answered;
}

clsZolConnection::WaitEnd clsZolConnection::Request(TransferType kind, std::shared_ptr<clsFields> fields,
                                                    const std::string& table,
                                                    const std::function<void(clsTransferInfo&)>& step) {
  // Each attempt needs a fresh transfer object, because the old one carries the outcome of its
  // attempt. The new session id reaches the second attempt by itself, as BuildRequest reads it
  // when the socket connects.
  for (bool retried = false;; retried = true) {
    auto transfer = std::make_shared<clsTransferInfo>();
    transfer->InitTransfer(kind, fields, table);
    try {
      const WaitEnd end = RunTransfer(transfer);
      if (end != WaitEnd::Answered) return end;
      CheckTransferResult(*transfer);
      step(*transfer);
      // The answer is released only now, after step has read the payload.
      mvarResponse = zol::AnswerBuffer();
      return WaitEnd::Answered;
    } catch (const rt::Error& e) {
      // Any other error, or a second expiry in a row, goes to the caller.
      if (e.number() != zol::err::SessionTimeout || retried) throw;
    }
    const WaitEnd reopened = OpenSession(mvarAddress, mvarUserName, mvarPassword, mvarDBName);
    if (reopened != WaitEnd::Answered) return reopened;
  }
}

clsZolConnection::WaitEnd clsZolConnection::RunTransfer(const std::shared_ptr<clsTransferInfo>& transfer) {
  try {
    StartTransfer(transfer);
    return WaitForTransfer();
  } catch (...) {
    // A client's handler failed while the request ran: the request ends quietly, the error goes on.
    if (mvarCurrentTransfer) CloseSocket();
    mvarChunks.reset();
    throw;
  }
}

void clsZolConnection::StartTransfer(const std::shared_ptr<clsTransferInfo>& transfer) {
  // Without an application object Qt runs no event loop: the wait would spin for ever and never see an answer.
  if (!QCoreApplication::instance())
    zol::raise(zol::err::NoApplication, "The connection needs a running application object (QCoreApplication or "
                                        "QApplication) to wait for the server.");
  // All of this must be set before Connect: OnConnect does nothing without a current transfer, and
  // a cancel or handler error left from an earlier request would end this one at once.
  mvarCurrentTransfer = transfer;
  mvarCancel = false;
  mvarHandlerError.reset();
  mvarWinSock->Connect(mvarServer.hostName, mvarServer.port);
  ReportState(mvarWinSock->state());
}

clsZolConnection::WaitEnd clsZolConnection::WaitForTransfer() {
  // The time counts for each transfer, so a request that has to reopen its session may take up to
  // three times mvarTimeout.
  const auto deadline = std::chrono::steady_clock::now() + mvarTimeout;
  for (;;) {
    // Cleared before the checks, so that a wake during them, such as a Cancel from a state
    // handler, is noticed below and the loop looks again instead of going to sleep.
    mvarWoken = false;
    // Looked at before the end of the transfer: an event can end the transfer and then fail in a
    // client's handler, which would otherwise pass for an answer.
    if (mvarHandlerError) {
      const rt::Error error = *std::exchange(mvarHandlerError, std::nullopt);
      if (mvarCurrentTransfer) {
        mvarCurrentTransfer->SetFinished(true, error.description(), error.number());
        EndTransfer();
      }
      throw error;
    }
    // Answered means only that the transfer is over, perhaps with an error; CheckTransferResult
    // tells the two apart.
    if (!mvarCurrentTransfer) return WaitEnd::Answered;
    if (mvarCancel) {
      EndTransfer();
      return WaitEnd::Cancelled;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      mvarCurrentTransfer->SetFinished(true, kTimeout, zol::err::Timeout);
      EndTransfer();
      return WaitEnd::TimedOut;
    }
    ReportState(mvarWinSock->state());
    if (!mvarWoken) RunEventLoopUntil(deadline);
  }
}

// Runs the event loop until a socket event, a Cancel or the deadline wakes the wait.
void clsZolConnection::RunEventLoopUntil(std::chrono::steady_clock::time_point deadline) {
  using namespace std::chrono;
  QEventLoop loop;
  QTimer timer;
  timer.setSingleShot(true);
  timer.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
  // The cast cuts off fractions, so one millisecond is added to avoid waking just before the
  // deadline: 2.7 ms left gives 2 + 1 = 3. The upper bound keeps the value within int, about 12
  // days; a longer wait wakes early and simply starts another round.
  const auto left = duration_cast<milliseconds>(deadline - steady_clock::now()) + milliseconds(1);
  timer.start(static_cast<int>(std::clamp<milliseconds::rep>(left.count(), 1, 1 << 30)));
  mvarWaitLoop = &loop;
  loop.exec();
  // The loop is a local object, so a later Wake must not find its address.
  mvarWaitLoop = nullptr;
}

void clsZolConnection::Wake() {
  mvarWoken = true;
  if (mvarWaitLoop) mvarWaitLoop->quit();
}

// Returns the message of a successful answer, which is the session id for trfSetSession; Request
// ignores it and uses mvarPayload. A failure noted on the transfer comes first, since there may be
// no answer text to split then.
std::string clsZolConnection::CheckTransferResult(clsTransferInfo& transfer) {
  if (transfer.ErrorOccurred()) rt::raise(transfer.TransferErrNo(), zol::Source, transfer.TransferError());
  const ResultTag tag = SplitResultTag(mvarAnswerText);
  mvarPayload = tag.payload;
  if (!tag.isError) {
    transfer.SetFinished(false, {}, 0);
    return rt::fromCp1252(tag.message);
  }
  transfer.SetFinished(true, zol::quoteAnswer(tag.message), 0);
  zol::raiseErrorAnswer(tag.message);
}

std::string clsZolConnection::BuildRequest(const clsTransferInfo& transfer) const {
  const TransferType kind = transfer.Kind();
  if (kind == trfSetSession) return zol::sessionRequest(mvarServer, mvarDBName, mvarUserName, mvarPassword);
  if (kind == trfExecuteQuery) return zol::queryRequest(mvarServer, mvarSessionID, mvarEncodedQuery);
  // Writes need the one table that the query's columns came from. The error is raised while the
  // socket connects, so OnConnect stores it on the transfer and the waiting call raises it again.
  if (transfer.TableName().empty())
    zol::raise(zol::err::NotSupported,
               std::string(writeName(kind)) + " operation not supported for Queries over more than one table.");
  const clsFields& fields = *transfer.QueryFields();
  if (kind == trfInsertRecord) return zol::insertRequest(mvarServer, mvarSessionID, transfer.TableName(), fields);
  if (kind == trfUpdateRecord) return zol::updateRequest(mvarServer, mvarSessionID, transfer.TableName(), fields);
  return zol::deleteRequest(mvarServer, mvarSessionID, transfer.TableName(), fields);
}

void clsZolConnection::EndTransfer() {
  const std::int16_t noted = mvarWinSock->state();
  // CloseSocket resets the member, so the outcome is kept here for the closing event. Handlers run
  // after that reset, and a Cancel from one of them finds nothing to cancel.
  const auto transfer = mvarCurrentTransfer;
  CloseSocket();
  mvarChunks.reset();
  mvarCancel = false;
  if (mvarWinSock->state() != noted) StateChange(mvarWinSock->state());
  if (transfer) StopDataTransfer(transfer->ErrorOccurred(), transfer->TransferErrNo(), transfer->TransferError());
}

void clsZolConnection::CloseSocket() {
  mvarWinSock->Close();
  // Port 0 lets the system choose a free local port for the next connection.
  mvarWinSock->LocalPort(0);
  mvarCurrentTransfer.reset();
}

void clsZolConnection::ReportState(std::int16_t state) {
  if (state == mvarLastState) return;
  // Stored before the event is raised, so a handler that fails is not called again for the same
  // state.
  mvarLastState = state;
  StateChange(state);
}

// The socket calls these handlers from inside Qt's event loop, which exceptions must not cross.
// The first error is kept for WaitForTransfer to throw to the caller; later ones are dropped. The
// wake at the end makes the wait look at what the event changed, with or without an error.
template <class F>
void clsZolConnection::Guarded(F&& work) noexcept {
  try {
    work();
  } catch (const rt::Error& e) {
    if (!mvarHandlerError) mvarHandlerError = e;
  } catch (const std::exception& e) {
    if (!mvarHandlerError) mvarHandlerError = rt::Error(rt::err::InvalidArgument, zol::Source, e.what());
  }
  Wake();
}

void clsZolConnection::OnConnect() {
  if (!mvarCurrentTransfer) return;
  // From here on an existing mvarChunks means that the connection was made; OnClose uses this to
  // tell an answer from a connection that never opened.
  mvarChunks.emplace(mvarAnswerLimit);
  mvarResponse = zol::AnswerBuffer();
  std::string request;
  try {
    request = BuildRequest(*mvarCurrentTransfer);
  } catch (const rt::Error& e) {
    mvarCurrentTransfer->SetFinished(true, e.description(), e.number());
    EndTransfer();
    return;
  }
  mvarWinSock->SendData(request);
  // A session request carries the password, so the text does not stay in memory after sending.
  wipe(request);
  StartDataTransfer();
}

void clsZolConnection::OnDataArrival() {
  if (mvarWinSock->state() == winsock::sckClosed || !mvarChunks) return;
  try {
    const auto count = static_cast<std::size_t>(mvarWinSock->BytesReceived());
    // The socket writes straight into the space prepared for it, and only the number of bytes it
    // really delivered is counted.
    mvarChunks->commit(mvarWinSock->GetData(mvarChunks->prepare(count), count));
  } catch (const rt::Error& e) {
    if (mvarCurrentTransfer) mvarCurrentTransfer->SetFinished(true, e.description(), e.number());
    // With the transfer ended, the wait returns and CheckTransferResult raises the error stored
    // above.
    EndTransfer();
    return;
  }
  Progress();
}

// The server closing the connection marks the end of the answer, so the collected bytes become the
// answer text here. Parsing is left to the waiting call, where an error can reach the client
// directly.
void clsZolConnection::OnClose() {
  const auto transfer = mvarCurrentTransfer;
  CloseSocket();
  mvarResponse = zol::AnswerBuffer();
  mvarAnswerText = {};
  if (!mvarChunks) {
    if (transfer) transfer->SetFinished(true, "WinSock closed without retrieving data.", zol::err::Timeout);
  } else {
    mvarResponse = std::move(*mvarChunks);
    // Moving out of an optional leaves it engaged, so it must be emptied explicitly.
    mvarChunks.reset();
    try {
      mvarAnswerText = mvarResponse.answerText();
    } catch (const rt::Error& e) {
      if (transfer) transfer->SetFinished(true, e.description(), e.number());
    }
  }
  StateChange(mvarWinSock->state());
  if (transfer) StopDataTransfer(transfer->ErrorOccurred(), transfer->TransferErrNo(), transfer->TransferError());
  else StopDataTransfer(false, 0, {});
}

void clsZolConnection::OnError(std::int32_t number, const std::string& description, std::int32_t scode,
                               const std::string& source) {
  // The box comes first, while the transfer is still current; if its handler throws,
  // WaitForTransfer finds the transfer and ends it with that error.
  showMessageBox(rt::formatInt(number) + ": " + description + "\nSCode: " + rt::formatInt(scode) +
                     "\nSource: " + source,
                 "Fehler");
  if (mvarCurrentTransfer) mvarCurrentTransfer->SetFinished(true, description, number);
  CloseSocket();
  mvarChunks.reset();
  mvarResponse = zol::AnswerBuffer();
}

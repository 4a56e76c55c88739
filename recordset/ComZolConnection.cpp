/*
 * Connects COM clients with the connection object that does the work: calls go inwards with their
 * strings converted to UTF-8, events come back out to the clients' sinks. Handlers are attached
 * once, in the constructor, before any client can call. The two calls that wait for the server
 * also hold a reference to this object, since client code may run in an event before they return.
 */
#include "ComZolConnection.h"

#include <chrono>
#include <cstdlib>

#include "ComZolRecordSet.h"
#include "com/Bstr.h"
#include "com/Errors.h"
#include "runtime/Convert.h"

namespace zolcom {

using namespace com;
using zol::_clsZolConnection;

const MemberTable<_clsZolConnection>& ComZolConnection::members() {
  using C = _clsZolConnection;
  static const MemberTable<C> table{
      propertyGet<&C::get_HasValidConnection>("HasValidConnection", 0x68030002),
      propertyGet<&C::get_IsBusy>("IsBusy", 0x68030001),
      propertyGet<&C::get_LastTransferError>("LastTransferError", 0x68030000),
      function<&C::ExecuteQuery>("ExecuteQuery", 0x60030005),
      function<&C::SetConnection>("SetConnection", 0x60030007).withDefaults({rt::Variant("localhost")}),
      method<&C::Cancel>("Cancel", 0x60030008),
      method<&C::CloseConnection>("CloseConnection", 0x6003000D),
  };
  return table;
}

namespace {

// A shorter wait for an answer than the 30 seconds, in milliseconds, so that tests can see a timeout happen.
// Only a whole number of 1 or more counts.
constexpr const char* kTimeoutVariable = "FV_ZOL_TIMEOUT_MS";

void applyTimeoutSetting(clsZolConnection& connection) {
  const char* setting = std::getenv(kTimeoutVariable);
  if (!setting || !rt::isNumberText(setting)) return;
  const double ms = rt::parseDouble(setting);
  // The range is tested before the cast, because converting a double that does not fit into int is
  // undefined. "2500" sets 2.5 seconds; 0, 1.5 and 40000 leave the default in place.
  if (ms >= 1 && ms <= 30000 && ms == static_cast<int>(ms))
    connection.TransferTimeout(std::chrono::milliseconds(static_cast<int>(ms)));
}

}  // namespace

// The handlers capture a plain this; a counted reference would make the object keep itself alive.
// They are declared after connection_ and therefore destroyed before this object lets go of it.
ComZolConnection::ComZolConnection() {
  auto& c = *connection_;
  applyTimeoutSetting(c);
  handlers_.emplace_back(c.StateChange.connect([this](std::int16_t state) { fire(zol::dispid::StateChange, {state}); }));
  handlers_.emplace_back(c.Progress.connect([this] { fire(zol::dispid::Progress); }));
  handlers_.emplace_back(c.StartDataTransfer.connect([this] { fire(zol::dispid::StartDataTransfer); }));
  handlers_.emplace_back(
      c.StopDataTransfer.connect([this](bool cancelled, std::int32_t number, const std::string& description) {
        fire(zol::dispid::StopDataTransfer, {cancelled, number, description});
      }));
}

template <class Body>
HRESULT ComZolConnection::waiting(Body&& body) {
  // Declared before guard runs, so the reference is released only after the body has finished and
  // its HRESULT is known.
  const Ptr<ComZolConnection> self(this);
  return guard(std::forward<Body>(body));
}

HRESULT ComZolConnection::get_HasValidConnection(VARIANT_BOOL* r) {
  return guard([&] { deref(r) = toVariantBool(connection_->HasValidConnection()); });
}
HRESULT ComZolConnection::get_IsBusy(VARIANT_BOOL* r) {
  return guard([&] { deref(r) = toVariantBool(connection_->IsBusy()); });
}
HRESULT ComZolConnection::get_LastTransferError(BSTR* r) {
  return guard([&] { deref(r) = allocString(connection_->LastTransferError()); });
}

HRESULT ComZolConnection::ExecuteQuery(BSTR* iSQLString, zol::_clsZolRecordSet** r) {
  return waiting([&] {
    zol::_clsZolRecordSet*& result = deref(r);
    // Cleared first, so the caller finds null and not an old pointer when the query throws or
    // yields no record set.
    result = nullptr;
    const auto records = connection_->ExecuteQuery(toUtf8(deref(iSQLString)));
    // The record set receives a reference to this connection, so the connection can outlive the
    // client's own reference. detach passes the new object's reference to the caller.
    if (records) result = make<ComZolRecordSet>(records, Ptr<_clsZolConnection>(this)).detach();
  });
}

HRESULT ComZolConnection::SetConnection(BSTR* iURL, BSTR* iUserName, BSTR* iPassword, BSTR* iDBName,
                                        VARIANT_BOOL* r) {
  return waiting([&] {
    const bool opened = connection_->SetConnection(toUtf8(deref(iURL)), toUtf8(deref(iUserName)),
                                                   toUtf8(deref(iPassword)), toUtf8(deref(iDBName)));
    // An attempt that returns false is reported through the result and not as a failed HRESULT, so
    // clients have to look at both.
    deref(r) = toVariantBool(opened);
  });
}

HRESULT ComZolConnection::Cancel() { return guard([&] { connection_->Cancel(); }); }
HRESULT ComZolConnection::CloseConnection() { return guard([&] { connection_->CloseConnection(); }); }

}  // namespace zolcom

#pragma once
// clsZolConnection as a COM object: the creatable class of the component; its events go to the clients'
// sinks through its connection point.

#include <memory>
#include <vector>

#include "ZolInterfaces.h"
#include "clsZolConnection.h"
#include "com/Dispatch.h"
#include "com/EventSource.h"
#include "com/Object.h"
#include "runtime/Event.h"

namespace zolcom {

using com::BSTR;
using com::HRESULT;
using com::VARIANT_BOOL;

class ComZolConnection final
    : public com::Object<ComZolConnection, com::Dual<ComZolConnection, zol::_clsZolConnection>,
                         com::EventSource<zol::__clsZolConnection>> {
 public:
  static constexpr com::CLSID clsid = zol::CLSID_clsZolConnection;
  static const com::MemberTable<zol::_clsZolConnection>& members();

  ComZolConnection();

  HRESULT get_HasValidConnection(VARIANT_BOOL* result) override;
  HRESULT get_IsBusy(VARIANT_BOOL* result) override;
  HRESULT get_LastTransferError(BSTR* result) override;
  HRESULT ExecuteQuery(BSTR* iSQLString, zol::_clsZolRecordSet** result) override;
  HRESULT SetConnection(BSTR* iURL, BSTR* iUserName, BSTR* iPassword, BSTR* iDBName, VARIANT_BOOL* result) override;
  HRESULT Cancel() override;
  HRESULT CloseConnection() override;

 private:
  // A member that waits for the server: the object outlives a handler that drops the last reference to it.
  template <class Body>
  HRESULT waiting(Body&& body);

  std::shared_ptr<clsZolConnection> connection_ = clsZolConnection::Create();
  std::vector<rt::ScopedConnection> handlers_;  // the connection's events to the sinks
};

}  // namespace zolcom

/*
 * Keeps the list of connected sinks and delivers events to them. Advise stores a sink under a new
 * cookie, Unadvise removes it by that cookie, and fire calls Invoke on a copy of the list,
 * checking each cookie against the live list first. References to the point are counted on its
 * owner.
 */
#include "EventSource.h"

#include <algorithm>
#include <new>

#include "com/Api.h"
#include "com/Var.h"

namespace com {

HRESULT ConnectionPoint::QueryInterface(const IID* iid, void** object) {
  if (!object || !iid) return E_POINTER;
  *object = nullptr;
  // The container's interfaces are not answered here; GetConnectionPointContainer leads to them.
  if (*iid != IUnknown::iid && *iid != IConnectionPoint::iid) return E_NOINTERFACE;
  AddRef();
  *object = static_cast<IConnectionPoint*>(this);
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionInterface(IID* iid) {
  if (!iid) return E_POINTER;
  *iid = events_;
  return S_OK;
}

HRESULT ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** container) {
  if (!container) return E_POINTER;
  owner_.AddRef();
  *container = &owner_;
  return S_OK;
}

HRESULT ConnectionPoint::Advise(IUnknown* sink, std::uint32_t* cookie) {
  if (!cookie) return E_POINTER;
  *cookie = 0;
  if (!sink) return E_POINTER;
  Ptr<IDispatch> events;
  if (FAILED(sink->QueryInterface(&events_, events.outVoid())) || !events) return CONNECT_E_CANNOTCONNECT;
  try {
    // The counter advances only once the sink is stored. Cookies start at 1, which leaves 0 to
    // mean no connection.
    sinks_.push_back({nextCookie_, std::move(events)});
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  *cookie = nextCookie_++;
  return S_OK;
}

HRESULT ConnectionPoint::Unadvise(std::uint32_t cookie) {
  const auto it = std::find_if(sinks_.begin(), sinks_.end(), [&](const Sink& s) { return s.cookie == cookie; });
  if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
  const Ptr<IDispatch> leaving = std::move(it->sink);  // released after the list is consistent again
  sinks_.erase(it);
  return S_OK;
}

HRESULT ConnectionPoint::EnumConnections(IUnknown** connections) {
  if (connections) *connections = nullptr;
  return E_NOTIMPL;
}

bool ConnectionPoint::connected(std::uint32_t cookie) const {
  return std::any_of(sinks_.begin(), sinks_.end(), [&](const Sink& s) { return s.cookie == cookie; });
}

void ConnectionPoint::fire(DISPID id, std::initializer_list<rt::Variant> arguments) {
  if (sinks_.empty()) return;
  Arguments values(arguments);
  const Ptr<IConnectionPointContainer> keepAlive(&owner_);
  const std::vector<Sink> calling = sinks_;  // sinks may connect and disconnect while the event runs
  for (const Sink& s : calling) {
    // If sink 1 disconnects sink 2 during the event, sink 2 is still in the copy but is skipped
    // here. A sink that connects meanwhile is not in the copy and waits for the next event.
    if (!connected(s.cookie)) continue;
    DISPPARAMS params = values.params();
    EXCEPINFO exception;
    std::uint32_t argumentError = 0;
    const HRESULT hr =
        s.sink->Invoke(id, &IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &exception, &argumentError);
    // The strings a sink leaves in exception belong to the caller, which frees them whether or not
    // Invoke failed.
    fvcom_string_free(exception.bstrSource);
    fvcom_string_free(exception.bstrDescription);
    fvcom_string_free(exception.bstrHelpFile);
    // Drops what the failed sink may have recorded on this thread, so that a later failure with
    // the same HRESULT does not report it.
    if (FAILED(hr)) fvcom_error_clear();
  }
}

}  // namespace com

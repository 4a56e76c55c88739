/*
 * Receives events as an IDispatch and manages the subscription that delivers them. Connection asks
 * the source for its container, finds the point for the event interface and advises the sink; each
 * event then arrives through Invoke, which converts the arguments and calls the handler. A nonzero
 * cookie means one Unadvise is still owed.
 */
#include "EventSink.h"

#include <vector>

#include "com/Errors.h"
#include "com/Var.h"

namespace com {

// Advise queries the sink for the event interface's own identifier, a run-time value that Object's
// interface list cannot hold.
HRESULT EventSink::QueryInterface(const IID* iid, void** object) {
  if (iid && object && *iid == events_) {
    AddRef();
    *object = static_cast<IDispatch*>(this);
    return S_OK;
  }
  return Object::QueryInterface(iid, object);
}

HRESULT EventSink::GetTypeInfoCount(std::uint32_t* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT EventSink::GetTypeInfo(std::uint32_t, LCID, IUnknown** typeInfo) {
  if (typeInfo) *typeInfo = nullptr;
  return DISP_E_BADINDEX;
}

HRESULT EventSink::GetIDsOfNames(const IID*, const char* const*, std::uint32_t count, LCID, DISPID* ids) {
  for (std::uint32_t i = 0; ids && i < count; ++i) ids[i] = DISPID_UNKNOWN;
  return DISP_E_UNKNOWNNAME;
}

HRESULT EventSink::Invoke(DISPID id, const IID*, LCID, std::uint16_t, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                          std::uint32_t*) {
  if (!params || (params->cArgs > 0 && !params->rgvarg)) return E_POINTER;
  return guard([&] {
    std::vector<rt::Variant> arguments;
    arguments.reserve(params->cArgs);
    // rgvarg holds the arguments last first, so counting down restores declared order: {2, 1}
    // becomes 1, 2.
    for (std::uint32_t i = params->cArgs; i-- > 0;) arguments.push_back(toValue(params->rgvarg[i]));
    const Ptr<EventSink> keepAlive(this);  // the handler may disconnect this sink
    handler_(id, arguments);
  });
}

Connection::Connection(IUnknown* source, const IID& events, IUnknown* sink) {
  if (!source || !sink) rt::raise(rt::err::ObjectNotSet);
  Ptr<IConnectionPointContainer> container;
  check(source->QueryInterface(&IConnectionPointContainer::iid, container.outVoid()));
  Ptr<IConnectionPoint> point;
  check(container->FindConnectionPoint(&events, point.out()));
  std::uint32_t cookie = 0;
  check(point->Advise(sink, &cookie));
  // Set only after Advise succeeds; an earlier throw leaves nothing to unadvise.
  point_ = std::move(point);
  cookie_ = cookie;
}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this != &other) {
    disconnect();
    point_ = std::move(other.point_);
    cookie_ = std::exchange(other.cookie_, 0);
  }
  return *this;
}

void Connection::disconnect() noexcept {
  // The cookie becomes 0 before Unadvise runs, so a repeated disconnect sends nothing.
  if (cookie_ != 0) point_->Unadvise(std::exchange(cookie_, 0));
  point_.reset();
}

}  // namespace com

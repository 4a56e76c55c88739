#pragma once
// Events of an object raised through a connection point: sinks (IDispatch objects of the client) connect to
// the object's outgoing dispatch interface with Advise, and each event calls Invoke on every sink with the
// event's DISPID and its arguments by value, synchronously, in the order the sinks connected.

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "com/Ptr.h"
#include "runtime/Variant.h"

namespace com {

// The connection point of one outgoing interface. It lives inside its container and shares its reference
// count, so that a client holding the point keeps the object alive.
class ConnectionPoint final : public IConnectionPoint {
 public:
  ConnectionPoint(IConnectionPointContainer& owner, const IID& events) : owner_(owner), events_(events) {}
  ConnectionPoint(const ConnectionPoint&) = delete;
  ConnectionPoint& operator=(const ConnectionPoint&) = delete;
  ~ConnectionPoint() = default;

  HRESULT QueryInterface(const IID* iid, void** object) override;
  std::uint32_t AddRef() override { return owner_.AddRef(); }
  std::uint32_t Release() override { return owner_.Release(); }
  HRESULT GetConnectionInterface(IID* iid) override;
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) override;
  // The sink must answer QueryInterface for the outgoing interface (a dispatch interface).
  HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) override;
  HRESULT Unadvise(std::uint32_t cookie) override;
  HRESULT EnumConnections(IUnknown** connections) override;

  const IID& events() const { return events_; }
  // A sink that fails or raises does not stop the others; the failure stays with the sink. The object stays
  // alive until every sink has been called, even when a sink releases the last reference to it. 13 for an
  // argument that cannot travel in a variant.
  void fire(DISPID id, std::initializer_list<rt::Variant> arguments);

 private:
  struct Sink {
    std::uint32_t cookie;
    Ptr<IDispatch> sink;
  };
  bool connected(std::uint32_t cookie) const;

  IConnectionPointContainer& owner_;
  IID events_;
  std::vector<Sink> sinks_;
  std::uint32_t nextCookie_ = 1;
};

// The connection point container of an object with one outgoing interface Events (a struct derived from
// IDispatch naming the interface's iid). List it in the class's Object<...>; raise events with fire.
template <class Events>
class EventSource : public IConnectionPointContainer {
 public:
  HRESULT EnumConnectionPoints(IUnknown** points) override {
    if (points) *points = nullptr;
    return E_NOTIMPL;
  }
  HRESULT FindConnectionPoint(const IID* iid, IConnectionPoint** point) override {
    if (!point || !iid) return E_POINTER;
    *point = nullptr;
    if (*iid != Events::iid) return CONNECT_E_NOCONNECTION;
    point_.AddRef();
    *point = &point_;
    return S_OK;
  }

 protected:
  EventSource() : point_(*this, Events::iid) {}
  ~EventSource() = default;

  // Raises event id with its arguments in declared order (by value: Integer as std::int16_t, Long as
  // std::int32_t, Boolean as bool, String as std::string).
  void fire(DISPID id, std::initializer_list<rt::Variant> arguments = {}) { point_.fire(id, arguments); }

 private:
  ConnectionPoint point_;
};

}  // namespace com

#pragma once
// The client's side of events: a sink that receives the events of one outgoing dispatch interface, and the
// connection that joins it to an object's connection point for as long as it lives.

#include <cstdint>
#include <functional>
#include <span>

#include "com/Object.h"
#include "runtime/Variant.h"

namespace com {

// Hands each event to the handler with its DISPID and its arguments in declared order. A handler cannot
// raise into the object that fires: an exception it lets escape ends its own event and is recorded as the
// failure of that Invoke, which the firing object ignores.
class EventSink final : public Object<EventSink, IDispatch> {
 public:
  using Handler = std::function<void(DISPID id, std::span<const rt::Variant> arguments)>;
  EventSink(const IID& events, Handler handler) : events_(events), handler_(std::move(handler)) {}

  HRESULT QueryInterface(const IID* iid, void** object) override;
  HRESULT GetTypeInfoCount(std::uint32_t* count) override;
  HRESULT GetTypeInfo(std::uint32_t index, LCID locale, IUnknown** typeInfo) override;
  HRESULT GetIDsOfNames(const IID* iid, const char* const* names, std::uint32_t count, LCID locale,
                        DISPID* ids) override;
  HRESULT Invoke(DISPID id, const IID* iid, LCID locale, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, std::uint32_t* argumentError) override;

 private:
  IID events_;
  Handler handler_;
};

// A sink connected to an object's connection point for the outgoing interface; disconnects when destroyed.
// It holds the connection point and so keeps the object alive.
class Connection {
 public:
  Connection() = default;
  // Raises the failure when the object raises no events (430), lacks this outgoing interface or refuses the
  // sink.
  Connection(IUnknown* source, const IID& events, IUnknown* sink);
  Connection(Connection&& other) noexcept
      : point_(std::move(other.point_)), cookie_(std::exchange(other.cookie_, 0)) {}
  Connection& operator=(Connection&& other) noexcept;
  ~Connection() { disconnect(); }

  void disconnect() noexcept;
  bool connected() const { return cookie_ != 0; }

 private:
  Ptr<IConnectionPoint> point_;
  std::uint32_t cookie_ = 0;
};

}  // namespace com

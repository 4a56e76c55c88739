#pragma once
// The base of every object of the object model: reference counting, QueryInterface over the interfaces the
// class lists, and the count of live objects and locks that DllCanUnloadNow answers from.

#include <atomic>
#include <cstdint>
#include <utility>

#include "com/Ptr.h"

namespace com {

// The live objects and locks of this binary. Each component library has its own count, because the com
// glue is linked into it statically and a component exports nothing but its four functions.
namespace module {
void objectCreated() noexcept;
void objectDestroyed() noexcept;
void lock() noexcept;
void unlock() noexcept;
bool inUse() noexcept;
}  // namespace module

namespace detail {
// Whether iid names I or an interface I extends.
template <class I>
constexpr bool extendsOrIs(const IID& iid) {
  if (I::iid == iid) return true;
  if constexpr (requires { typename I::Base; })
    return extendsOrIs<typename I::Base>(iid);
  else
    return false;
}
}  // namespace detail

// Derived is the class itself; Interfaces are the interfaces it implements, or implementation helpers
// derived from exactly one interface each (Dual, EventSource). The first one answers for IUnknown. An object
// starts with no reference: create it with make<T>(...) and it deletes itself on its last Release.
template <class Derived, class First, class... Rest>
class Object : public First, public Rest... {
 public:
  HRESULT QueryInterface(const IID* iid, void** object) override {
    if (!object || !iid) return E_POINTER;
    *object = find(*iid);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  std::uint32_t AddRef() override { return refs_.fetch_add(1, std::memory_order_relaxed) + 1; }
  std::uint32_t Release() override {
    const std::uint32_t left = refs_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) delete this;
    return left;
  }

  // The object's identity (its IUnknown).
  IUnknown* unknown() { return static_cast<First*>(this); }

 protected:
  Object() { module::objectCreated(); }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { module::objectDestroyed(); }

  // The interface pointer for iid, or null.
  void* find(const IID& iid) {
    if (iid == IUnknown::iid) return unknown();
    void* found = match<First>(iid);
    ((found = found ? found : match<Rest>(iid)), ...);
    return found;
  }

 private:
  template <class Part>
  void* match(const IID& iid) {
    return detail::extendsOrIs<Part>(iid) ? static_cast<IUnknown*>(static_cast<Part*>(this)) : nullptr;
  }

  std::atomic<std::uint32_t> refs_{0};
};

// A new object of class T with one reference, held by the result.
template <class T, class... Args>
Ptr<T> make(Args&&... args) {
  return Ptr<T>(new T(std::forward<Args>(args)...));
}

}  // namespace com

#pragma once
// An owning reference to an object of the object model: AddRef on copy, Release on destruction.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "com/Interfaces.h"

namespace com {

template <class T>
class Ptr {
 public:
  Ptr() = default;
  Ptr(std::nullptr_t) {}
  // Takes a new reference to p.
  explicit Ptr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  Ptr(const Ptr& other) : Ptr(other.p_) {}
  Ptr(Ptr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ptr(const Ptr<U>& other) : Ptr(other.get()) {}
  ~Ptr() { reset(); }
  Ptr& operator=(Ptr other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  // Adopts a reference the caller already owns (one a call handed out).
  static Ptr adopt(T* p) {
    Ptr r;
    r.p_ = p;
    return r;
  }
  // Gives up the reference without releasing it.
  T* detach() { return std::exchange(p_, nullptr); }
  void reset() {
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  // For a call that hands out a reference: releases the current one first.
  T** out() {
    reset();
    return &p_;
  }
  void** outVoid() { return reinterpret_cast<void**>(out()); }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // The object's interface U, or null when it has none.
  template <class U>
  Ptr<U> query() const {
    Ptr<U> r;
    if (p_) p_->QueryInterface(&U::iid, r.outVoid());
    return r;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace com

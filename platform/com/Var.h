#pragma once
// An owned automation variant, and the passage between automation variants and rt::Variant: Empty, Null,
// Integer, Long, Single, Double, Date, String, Boolean and object references keep their kind both ways.

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "com/Ptr.h"
#include "runtime/Variant.h"

namespace com {

// An object of the object model held in an rt::Variant.
class ObjectRef : public rt::Object {
 public:
  explicit ObjectRef(Ptr<IUnknown> object) : object_(std::move(object)), dispatch_(object_.query<IDispatch>()) {}
  const Ptr<IUnknown>& unknown() const { return object_; }
  // Null when the object has no late-bound interface.
  const Ptr<IDispatch>& dispatch() const { return dispatch_; }

 private:
  Ptr<IUnknown> object_;
  Ptr<IDispatch> dispatch_;
};

// The empty object reference (Nothing).
inline rt::Variant nothing() { return std::shared_ptr<rt::Object>(); }

// rt::Variant of a variant (by-reference variants are read through). A null object is an empty object
// reference (Nothing). 13 for a kind that rt::Variant lacks (VT_ERROR).
rt::Variant toValue(const VARIANT& v);
// The object an rt::Variant refers to: null for Nothing; 13 for a value that is no object of the object model.
Ptr<IUnknown> objectOf(const rt::Variant& value);
// An rt::Variant referring to the object (Nothing for null).
rt::Variant objectValue(IUnknown* object);

class Var {
 public:
  Var() = default;
  // 13 for an object reference that is no object of the object model; std::bad_alloc for a string.
  explicit Var(const rt::Variant& value);
  // Takes a new reference to the object: VT_DISPATCH.
  explicit Var(IDispatch* object);
  Var(const Var& other);
  Var(Var&& other) noexcept : v_(other.detach()) {}
  ~Var() { clear(); }
  Var& operator=(Var other) noexcept {
    std::swap(v_, other.v_);
    return *this;
  }

  // Takes ownership of what v owns; v is left empty.
  static Var adopt(VARIANT& v) noexcept {
    Var r;
    r.v_ = std::exchange(v, VARIANT{});
    return r;
  }
  VARIANT detach() noexcept { return std::exchange(v_, VARIANT{}); }
  void clear() noexcept;

  const VARIANT& get() const { return v_; }
  VARIANT* ref() { return &v_; }
  // For a result parameter: clears first.
  VARIANT* out() {
    clear();
    return &v_;
  }
  rt::Variant value() const { return toValue(v_); }

 private:
  VARIANT v_;
};

// The arguments of a late-bound call, by value, in the reverse order DISPPARAMS keeps them.
class Arguments {
 public:
  explicit Arguments(std::span<const rt::Variant> inDeclaredOrder);
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  ~Arguments();

  // Valid while this object lives.
  DISPPARAMS params() { return DISPPARAMS{v_.data(), nullptr, static_cast<std::uint32_t>(v_.size()), 0}; }

 private:
  std::vector<VARIANT> v_;
};

}  // namespace com

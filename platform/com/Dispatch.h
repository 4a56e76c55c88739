#pragma once
// Late binding driven by one member table per dual interface. A table row names a member (found by
// GetIDsOfNames without regard to case), its DISPID, its kind (method, property get, put or put-by-reference)
// and the interface function that serves it; the row learns the parameter types from the function. Invoke
// then checks the kind and the argument count, fills left-out optional arguments with their defaults,
// converts each argument to its parameter type, calls the function through the interface and turns its
// result into the result variant. By-reference arguments: one of the parameter's own type goes straight
// through, so that the member changes the caller's variable; a by-reference Variant of another kind gets the
// member's new value in the parameter's type; a by-reference variable of another fixed type is a type
// mismatch. Arguments by value are converted copies. A member that fails makes Invoke answer
// DISP_E_EXCEPTION with the exception record and the thread's error information holding the member's error
// number, source and description.
//
//   const com::MemberTable<_clsField>& clsField::members() {
//     static const com::MemberTable<_clsField> table{
//         com::propertyGet<&_clsField::get_Name>("Name", 0x68030007),
//         com::propertyGet<&_clsField::get_Value>("Value", com::DISPID_VALUE),   // the default member
//         com::propertyPut<&_clsField::put_Value>("Value", com::DISPID_VALUE),
//     };
//     return table;
//   }
//
// A row for a method with a result and an optional last parameter:
//   com::function<&_clsFieldCondition::Matches>("Matches", 0x60030004).withDefaults({com::nothing()})

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "com/Api.h"
#include "com/Bstr.h"
#include "com/Var.h"
#include "runtime/Error.h"

namespace com {

enum class MemberKind : std::uint16_t {
  Method = DISPATCH_METHOD,
  PropertyGet = DISPATCH_PROPERTYGET,
  PropertyPut = DISPATCH_PROPERTYPUT,
  PropertyPutRef = DISPATCH_PROPERTYPUTREF,
};

// The outcome of one call through a table row: the member's HRESULT, or the declared parameter (0-based)
// whose argument could not be converted.
struct CallOutcome {
  HRESULT hr = S_OK;
  int badParameter = -1;
};

// Calls the member on self with the arguments in declared order (none null: defaults are filled in);
// result may be null when the caller does not want it.
using Invoker = CallOutcome (*)(IDispatch* self, VARIANT* const* arguments, VARIANT* result);

struct Member {
  const char* name;
  DISPID id;
  MemberKind kind;
  std::uint16_t parameters;  // declared parameters, without the result
  bool hasResult;
  Invoker invoker;
  std::vector<rt::Variant> defaults;  // of the last defaults.size() parameters, which are optional
};

// A row built for interface I.
template <class I>
struct TypedMember : Member {
  // The last values.size() parameters are optional with these defaults.
  TypedMember&& withDefaults(std::initializer_list<rt::Variant> values) && {
    defaults.assign(values);
    return std::move(*this);
  }
};

template <class I>
class MemberTable {
 public:
  MemberTable(std::initializer_list<TypedMember<I>> rows) : rows_(rows.begin(), rows.end()) {}
  std::span<const Member> rows() const { return rows_; }

 private:
  std::vector<Member> rows_;
};

// The two halves of IDispatch over a table.
HRESULT dispatchIdsOfNames(std::span<const Member> table, const IID* iid, const char* const* names,
                           std::uint32_t count, DISPID* ids) noexcept;
HRESULT dispatchInvoke(std::span<const Member> table, IDispatch* self, DISPID id, const IID* iid,
                       std::uint16_t flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                       std::uint32_t* argumentError) noexcept;

namespace detail {

// How a parameter or result type travels in a variant.
template <class T>
struct Traits;

template <class T, VARTYPE Vt, T VARIANT::* Value, T* VARIANT::* Pointer>
struct ScalarTraits {
  static constexpr VARTYPE vt = Vt;
  static constexpr auto value = Value;
  static constexpr auto pointer = Pointer;
  static void release(T&) {}
};
template <>
struct Traits<std::int16_t> : ScalarTraits<std::int16_t, VT_I2, &VARIANT::iVal, &VARIANT::piVal> {
  static std::int16_t from(const rt::Variant& v) { return v.toInt16(); }
};
template <>
struct Traits<std::int32_t> : ScalarTraits<std::int32_t, VT_I4, &VARIANT::lVal, &VARIANT::plVal> {
  static std::int32_t from(const rt::Variant& v) { return v.toInt32(); }
};
template <>
struct Traits<float> : ScalarTraits<float, VT_R4, &VARIANT::fltVal, &VARIANT::pfltVal> {
  static float from(const rt::Variant& v) { return v.toSingle(); }
};
template <>
struct Traits<double> : ScalarTraits<double, VT_R8, &VARIANT::dblVal, &VARIANT::pdblVal> {
  static double from(const rt::Variant& v) { return v.toDouble(); }
};
template <>
struct Traits<DATE> : ScalarTraits<DATE, VT_DATE, &VARIANT::date, &VARIANT::pdate> {
  static DATE from(const rt::Variant& v) { return DATE{v.toDate().oleDate()}; }
};
template <>
struct Traits<VARIANT_BOOL> : ScalarTraits<VARIANT_BOOL, VT_BOOL, &VARIANT::boolVal, &VARIANT::pboolVal> {
  static VARIANT_BOOL from(const rt::Variant& v) { return toVariantBool(v.toBool()); }
};
template <>
struct Traits<BSTR> {
  static constexpr VARTYPE vt = VT_BSTR;
  static constexpr auto value = &VARIANT::bstrVal;
  static constexpr auto pointer = &VARIANT::pbstrVal;
  static BSTR from(const rt::Variant& v) { return allocString(v.toString()); }
  static void release(BSTR& s) { fvcom_string_free(std::exchange(s, nullptr)); }
};
template <>
struct Traits<VARIANT> {
  static constexpr VARTYPE vt = VT_VARIANT;
  static constexpr auto pointer = &VARIANT::pvarVal;
  static void release(VARIANT& v) { fvcom_variant_clear(&v); }
};
// Interface pointers, as results only.
template <class I>
  requires std::is_base_of_v<IUnknown, I>
struct Traits<I*> {
  static constexpr bool dispatch = std::is_base_of_v<IDispatch, I>;
  static constexpr VARTYPE vt = dispatch ? VT_DISPATCH : VT_UNKNOWN;
  static void release(I*& p) {
    if (I* q = std::exchange(p, nullptr)) q->Release();
  }
};

// Moves value into the empty variant out.
template <class T>
void store(VARIANT& out, T& value) {
  if constexpr (std::is_same_v<T, VARIANT>) {
    out = std::exchange(value, VARIANT{});
  } else if constexpr (std::is_pointer_v<T> && !std::is_same_v<T, BSTR>) {
    out.vt = Traits<T>::vt;
    if constexpr (Traits<T>::dispatch)
      out.pdispVal = static_cast<IDispatch*>(std::exchange(value, nullptr));
    else
      out.punkVal = static_cast<IUnknown*>(std::exchange(value, nullptr));
  } else {
    out.vt = Traits<T>::vt;
    out.*Traits<T>::value = std::exchange(value, T{});
  }
}

// Converts from into the parameter type; DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW or E_OUTOFMEMORY on failure.
HRESULT convertArgument(const VARIANT& from, VARIANT& to) noexcept;
template <class T>
HRESULT convertArgument(const VARIANT& from, T& to) noexcept {
  VARIANT value;
  if (HRESULT hr = convertArgument(from, value); FAILED(hr)) return hr;
  const Var owned = Var::adopt(value);
  try {
    to = Traits<T>::from(owned.value());
    return S_OK;
  } catch (const rt::Error& e) {
    return e.number() == rt::err::Overflow ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}
// Stores value (moved) where the by-reference variant points, when value has the pointee's kind.
void storeThroughReference(VARIANT& byRef, VARIANT& value) noexcept;

// One argument on its way to a parameter of type T*.
template <class T>
class Argument {
  static_assert(!std::is_pointer_v<T> || std::is_same_v<T, BSTR>, "interface parameters are not supported");

 public:
  Argument() = default;
  Argument(const Argument&) = delete;
  Argument& operator=(const Argument&) = delete;
  ~Argument() { Traits<T>::release(temp_); }

  HRESULT bind(VARIANT& argument) noexcept {
    if (argument.vt == (VT_BYREF | Traits<T>::vt)) {
      target_ = argument.*Traits<T>::pointer;  // the caller's own variable
      return S_OK;
    }
    if constexpr (std::is_same_v<T, VARIANT>) {
      if (argument.vt & VT_BYREF) writeBack_ = &argument;
    } else if (argument.vt == (VT_BYREF | VT_VARIANT)) {
      VARIANT& inner = *argument.pvarVal;
      if (inner.vt == Traits<T>::vt) {
        target_ = &(inner.*Traits<T>::value);
        return S_OK;
      }
      writeBack_ = &inner;
    } else if (argument.vt & VT_BYREF) {
      return DISP_E_TYPEMISMATCH;  // a variable of another type cannot take the parameter's value
    }
    return convertArgument(argument, temp_);
  }
  T* pointer() { return target_; }
  // Hands the member's new value to the caller's by-reference variable.
  void writeBack() noexcept {
    if (!writeBack_) return;
    if constexpr (std::is_same_v<T, VARIANT>) {
      storeThroughReference(*writeBack_, temp_);
    } else {
      fvcom_variant_clear(writeBack_);
      store(*writeBack_, temp_);
    }
  }

 private:
  T temp_{};
  T* target_ = &temp_;
  VARIANT* writeBack_ = nullptr;
};

template <class F>
struct Signature;
template <class I, class... P>
struct Signature<HRESULT (I::*)(P...)> {
  static_assert((std::is_pointer_v<P> && ...), "every parameter is passed by reference");
  using Interface = I;
  static constexpr std::size_t count = sizeof...(P);
  template <std::size_t N>
  using Param = std::remove_pointer_t<std::tuple_element_t<N, std::tuple<P...>>>;
};

template <auto F, bool HasResult>
CallOutcome invokeMember(IDispatch* self, VARIANT* const* arguments, VARIANT* result) {
  using Sig = Signature<decltype(F)>;
  using I = typename Sig::Interface;
  constexpr std::size_t declared = Sig::count - (HasResult ? 1 : 0);
  return [&]<std::size_t... Is>(std::index_sequence<Is...>) {
    std::tuple<Argument<typename Sig::template Param<Is>>...> slots;
    CallOutcome outcome;
    [[maybe_unused]] auto bindOne = [&](auto& slot, std::size_t index) {
      outcome.hr = slot.bind(*arguments[index]);
      if (FAILED(outcome.hr)) outcome.badParameter = static_cast<int>(index);
      return SUCCEEDED(outcome.hr);
    };
    if (!(bindOne(std::get<Is>(slots), Is) && ...)) return outcome;
    I* object = static_cast<I*>(self);
    if constexpr (HasResult) {
      using R = typename Sig::template Param<declared>;
      R value{};
      outcome.hr = (object->*F)(std::get<Is>(slots).pointer()..., &value);
      if (SUCCEEDED(outcome.hr) && result) {
        fvcom_variant_clear(result);
        store(*result, value);
      }
      Traits<R>::release(value);
    } else {
      outcome.hr = (object->*F)(std::get<Is>(slots).pointer()...);
    }
    (std::get<Is>(slots).writeBack(), ...);
    return outcome;
  }(std::make_index_sequence<declared>{});
}

template <auto F, MemberKind Kind, bool HasResult>
TypedMember<typename Signature<decltype(F)>::Interface> row(const char* name, DISPID id) {
  constexpr std::size_t count = Signature<decltype(F)>::count;
  static_assert(count >= (HasResult ? 1 : 0));
  TypedMember<typename Signature<decltype(F)>::Interface> m;
  m.name = name;
  m.id = id;
  m.kind = Kind;
  m.parameters = static_cast<std::uint16_t>(count - (HasResult ? 1 : 0));
  m.hasResult = HasResult;
  m.invoker = &invokeMember<F, HasResult>;
  return m;
}

}  // namespace detail

// A method without result: every parameter of F is a declared parameter.
template <auto F>
auto method(const char* name, DISPID id) {
  return detail::row<F, MemberKind::Method, false>(name, id);
}
// A method with a result: F's last parameter is the result.
template <auto F>
auto function(const char* name, DISPID id) {
  return detail::row<F, MemberKind::Method, true>(name, id);
}
// A property read: F's last parameter is the result, any before it are indices.
template <auto F>
auto propertyGet(const char* name, DISPID id) {
  return detail::row<F, MemberKind::PropertyGet, true>(name, id);
}
// A property assignment (Let): F's last parameter is the new value.
template <auto F>
auto propertyPut(const char* name, DISPID id) {
  static_assert(detail::Signature<decltype(F)>::count >= 1);
  return detail::row<F, MemberKind::PropertyPut, false>(name, id);
}
// An object property assignment (Set).
template <auto F>
auto propertyPutRef(const char* name, DISPID id) {
  static_assert(detail::Signature<decltype(F)>::count >= 1);
  return detail::row<F, MemberKind::PropertyPutRef, false>(name, id);
}

// The IDispatch half of a dual interface I of class Derived, over the table Derived::members() (a
// const MemberTable<I>&). List it in the class's Object<...> in place of I.
template <class Derived, class I>
class Dual : public I {
 public:
  HRESULT GetTypeInfoCount(std::uint32_t* count) override {
    if (!count) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(std::uint32_t, LCID, IUnknown** typeInfo) override {
    if (typeInfo) *typeInfo = nullptr;
    return DISP_E_BADINDEX;
  }
  HRESULT GetIDsOfNames(const IID* iid, const char* const* names, std::uint32_t count, LCID,
                        DISPID* ids) override {
    return dispatchIdsOfNames(Derived::members().rows(), iid, names, count, ids);
  }
  HRESULT Invoke(DISPID id, const IID* iid, LCID, std::uint16_t flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, std::uint32_t* argumentError) override {
    return dispatchInvoke(Derived::members().rows(), this, id, iid, flags, params, result, exception,
                          argumentError);
  }

 protected:
  ~Dual() = default;
};

}  // namespace com

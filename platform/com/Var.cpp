/*
 * Converts values between automation variants and rt::Variant and manages what the converted
 * variants own. Incoming variants pass through toValue, which wraps object pointers in an
 * ObjectRef; outgoing values pass through the Var constructor, which unwraps them with objectOf.
 * Strings are copied and objects gain a reference on the way, so each side can release its own
 * value independently. Arguments builds on Var to hold a whole call's values.
 */
#include "Var.h"

#include <new>

#include "com/Api.h"
#include "com/Bstr.h"
#include "runtime/Error.h"

namespace com {

rt::Variant toValue(const VARIANT& v) {
  // Must come before the mask below: a reference to a variant is followed to the inner variant,
  // which may itself be a reference. A VT_VARIANT without VT_BYREF ends in the default case and
  // raises.
  if (v.vt == (VT_BYREF | VT_VARIANT)) return toValue(*v.pvarVal);
  const bool byRef = (v.vt & VT_BYREF) != 0;
  switch (v.vt & ~VT_BYREF) {
    case VT_EMPTY: return {};
    case VT_NULL: return rt::Null;
    case VT_I2: return byRef ? *v.piVal : v.iVal;
    case VT_I4: return byRef ? *v.plVal : v.lVal;
    case VT_R4: return byRef ? *v.pfltVal : v.fltVal;
    case VT_R8: return byRef ? *v.pdblVal : v.dblVal;
    case VT_DATE: return rt::DateTime((byRef ? *v.pdate : v.date).value);
    case VT_BSTR: return std::string(view(byRef ? *v.pbstrVal : v.bstrVal));
    case VT_BOOL: return isTrue(byRef ? *v.pboolVal : v.boolVal);
    case VT_DISPATCH: return objectValue(byRef ? *v.ppdispVal : v.pdispVal);
    case VT_UNKNOWN: return objectValue(byRef ? *v.ppunkVal : v.punkVal);
    default: rt::raise(rt::err::TypeMismatch);
  }
}

rt::Variant objectValue(IUnknown* object) {
  if (!object) return std::shared_ptr<rt::Object>();
  return std::shared_ptr<rt::Object>(std::make_shared<ObjectRef>(Ptr<IUnknown>(object)));
}

Ptr<IUnknown> objectOf(const rt::Variant& value) {
  const auto& object = value.object();
  if (!object) return nullptr;
  // Other kinds of rt::Object can sit in an rt::Variant too; only an ObjectRef carries an
  // interface pointer to hand out.
  const auto* ref = dynamic_cast<const ObjectRef*>(object.get());
  if (!ref) rt::raise(rt::err::TypeMismatch);
  return ref->unknown();
}

namespace {

// v must own nothing on entry, as its old content is overwritten. Nothing becomes a null
// VT_DISPATCH, which toValue reads back as Nothing. Objects with a late-bound interface prefer
// VT_DISPATCH, and detach passes the reference from query on to v.
void setObject(VARIANT& v, const Ptr<IUnknown>& object) {
  if (!object) {
    v.vt = VT_DISPATCH;
    v.pdispVal = nullptr;
  } else if (auto dispatch = object.query<IDispatch>()) {
    v.vt = VT_DISPATCH;
    v.pdispVal = dispatch.detach();
  } else {
    v.vt = VT_UNKNOWN;
    // The temporary copy adds a reference and detach leaves it to v, so the caller's own reference
    // is untouched.
    v.punkVal = Ptr<IUnknown>(object).detach();
  }
}

}  // namespace

Var::Var(const rt::Variant& value) {
  switch (value.type()) {
    case rt::VarType::Empty: break;
    case rt::VarType::Null: v_.vt = VT_NULL; break;
    case rt::VarType::Integer: v_.vt = VT_I2, v_.iVal = *value.getIf<std::int16_t>(); break;
    case rt::VarType::Long: v_.vt = VT_I4, v_.lVal = *value.getIf<std::int32_t>(); break;
    case rt::VarType::Single: v_.vt = VT_R4, v_.fltVal = *value.getIf<float>(); break;
    case rt::VarType::Double: v_.vt = VT_R8, v_.dblVal = *value.getIf<double>(); break;
    case rt::VarType::Date: v_.vt = VT_DATE, v_.date = DATE{value.getIf<rt::DateTime>()->oleDate()}; break;
    case rt::VarType::Boolean: v_.vt = VT_BOOL, v_.boolVal = toVariantBool(*value.getIf<bool>()); break;
    case rt::VarType::String:
      v_.bstrVal = allocString(*value.getIf<std::string>());
      v_.vt = VT_BSTR;
      break;
    case rt::VarType::Object: setObject(v_, objectOf(value)); break;
  }
}

Var::Var(IDispatch* object) {
  v_.vt = VT_DISPATCH;
  v_.pdispVal = Ptr<IDispatch>(object).detach();
}

Var::Var(const Var& other) {
  const HRESULT hr = fvcom_variant_copy(&v_, &other.v_);
  if (hr == E_OUTOFMEMORY) throw std::bad_alloc();
  if (FAILED(hr)) rt::raise(rt::err::TypeMismatch);
}

void Var::clear() noexcept { fvcom_variant_clear(&v_); }

Arguments::Arguments(std::span<const rt::Variant> inDeclaredOrder) {
  // Reserving up front means push_back never reallocates, so it cannot throw after detach and lose
  // a variant that no one owns any more.
  v_.reserve(inDeclaredOrder.size());
  try {
    // Values declared as a, b, c are stored as c, b, a. detach empties the temporary Var, so its
    // destructor does not free what the vector now holds.
    for (auto it = inDeclaredOrder.rbegin(); it != inDeclaredOrder.rend(); ++it) v_.push_back(Var(*it).detach());
  } catch (...) {
    // The destructor does not run when a constructor throws, so the variants converted so far are
    // cleared here.
    for (VARIANT& v : v_) fvcom_variant_clear(&v);
    throw;
  }
}

Arguments::~Arguments() {
  for (VARIANT& v : v_) fvcom_variant_clear(&v);
}

}  // namespace com

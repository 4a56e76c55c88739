/*
 * Serves GetIDsOfNames and Invoke from a member table. An Invoke picks the row by DISPID and call
 * kind, lines the caller's reversed arguments up with the declared parameters, adds defaults and
 * hands over to the row's invoker, which converts the arguments and calls the member. Trouble with
 * the call itself is answered with a plain DISP_E code, while a failure inside the member becomes
 * DISP_E_EXCEPTION. The two functions in detail serve the invoker's argument slots, one before the
 * member runs and one after.
 */
#include "Dispatch.h"

#include <array>
#include <new>

#include "com/Errors.h"
#include "runtime/Cp1252.h"

namespace com {

namespace {

bool isPut(MemberKind kind) { return kind == MemberKind::PropertyPut || kind == MemberKind::PropertyPutRef; }

// The row that serves a call of this kind. A client that cannot tell a method from a property read asks for
// both; a read also reaches a method with a result (a default member that is a method, such as Item).
const Member* pick(std::span<const Member> table, DISPID id, std::uint16_t flags) {
  // A property's get and put rows share one DISPID, so rows are sorted by kind first. Should two
  // rows have the same DISPID and kind, the later one wins.
  const Member* byKind[4] = {};  // method, get, put, put by reference
  for (const Member& m : table) {
    if (m.id != id) continue;
    switch (m.kind) {
      case MemberKind::Method: byKind[0] = &m; break;
      case MemberKind::PropertyGet: byKind[1] = &m; break;
      case MemberKind::PropertyPut: byKind[2] = &m; break;
      case MemberKind::PropertyPutRef: byKind[3] = &m; break;
    }
  }
  const auto [method, get, put, putRef] = byKind;
  if (flags & DISPATCH_PROPERTYPUT) return put;
  if (flags & DISPATCH_PROPERTYPUTREF) return putRef;
  // With both read flags set, a method row goes before a get row of the same DISPID.
  if ((flags & DISPATCH_METHOD) && method) return method;
  if ((flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET)) && get) return get;
  if ((flags & DISPATCH_PROPERTYGET) && method && method->hasResult) return method;
  return nullptr;
}

// A client leaves out an argument in the middle of the list by passing this error value in its
// place.
bool isMissing(const VARIANT* v) { return !v || (v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND); }

// Fills the exception record from the failure of a member, and records its error again as the error
// information of the DISP_E_EXCEPTION that Invoke answers.
HRESULT reportException(HRESULT failure, EXCEPINFO* exception) {
  // The member's error is copied into e first, since fvcom_error_set replaces the thread's record.
  const rt::Error e = errorFrom(failure);
  fvcom_error_set(DISP_E_EXCEPTION, e.number(), e.source().data(), static_cast<std::uint32_t>(e.source().size()),
                  e.description().data(), static_cast<std::uint32_t>(e.description().size()));
  if (exception) {
    *exception = EXCEPINFO{};
    // The failure goes into scode and wCode is left alone, so a reader of the record gets the
    // number by translating scode.
    exception->scode = failure;
    exception->bstrSource = fvcom_string_alloc(e.source().data(), static_cast<std::uint32_t>(e.source().size()));
    exception->bstrDescription =
        fvcom_string_alloc(e.description().data(), static_cast<std::uint32_t>(e.description().size()));
  }
  return DISP_E_EXCEPTION;
}

HRESULT invokeRow(const Member& m, IDispatch* self, DISPPARAMS& params, VARIANT* result, EXCEPINFO* exception,
                  std::uint32_t* argumentError) {
  const bool put = isPut(m.kind);
  if (params.cNamedArgs > 0 &&
      !(put && params.cNamedArgs == 1 && params.rgdispidNamedArgs &&
        params.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT))
    return DISP_E_NONAMEDARGS;
  const std::uint32_t given = params.cArgs;
  const std::uint32_t declared = m.parameters;
  // A put needs at least its value; position relies on this when it computes given - 1.
  if (given > declared || (put && given == 0)) return DISP_E_BADPARAMCOUNT;
  if (given > 0 && !params.rgvarg) return E_POINTER;

  // Where declared parameter k came in (a put's value is always the first variant), or npos when left out.
  constexpr std::uint32_t npos = ~0u;
  // Variants arrive last argument first. With 3 parameters declared and 2 given, parameter 0 is at
  // index 1, parameter 1 at index 0 and parameter 2 is npos. For a put with one index and a value,
  // the value is at 0 and the index at 1.
  auto position = [&](std::uint32_t k) -> std::uint32_t {
    if (put && k == declared - 1) return 0;
    const std::uint32_t positional = put ? given - 1 : given;
    return k < positional ? given - 1 - k : npos;
  };

  // With 3 parameters and 1 default this is 2, so only parameter 2 may be left out. A row must not
  // have more defaults than parameters, or the subtraction wraps.
  const std::size_t firstOptional = declared - m.defaults.size();
  // Owns the default values during the call. It gets its full size here because arguments keeps
  // pointers to its elements.
  std::vector<Var> defaults(declared);
  std::vector<VARIANT*> arguments(declared);
  for (std::uint32_t k = 0; k < declared; ++k) {
    const std::uint32_t at = position(k);
    VARIANT* argument = at == npos ? nullptr : &params.rgvarg[at];
    if (!isMissing(argument)) {
      arguments[k] = argument;
      continue;
    }
    // A required parameter marked as missing is reported with its index; one beyond the given
    // arguments counts as a wrong argument count.
    if (k < firstOptional) {
      if (argumentError && argument) *argumentError = at;
      return argument ? DISP_E_PARAMNOTOPTIONAL : DISP_E_BADPARAMCOUNT;
    }
    defaults[k] = Var(m.defaults[k - firstOptional]);
    arguments[k] = defaults[k].ref();
  }

  const CallOutcome outcome = m.invoker(self, arguments.data(), result);
  if (outcome.badParameter >= 0) {
    // The invoker reports the declared index, but the caller expects the index in its own reversed
    // array. A default that fails to convert has no such index, so argumentError stays as it was.
    const std::uint32_t at = position(static_cast<std::uint32_t>(outcome.badParameter));
    if (argumentError && at != npos) *argumentError = at;
    return outcome.hr;
  }
  return FAILED(outcome.hr) ? reportException(outcome.hr, exception) : outcome.hr;
}

}  // namespace

HRESULT dispatchIdsOfNames(std::span<const Member> table, const IID* iid, const char* const* names,
                           std::uint32_t count, DISPID* ids) noexcept {
  if (!iid || (count > 0 && (!names || !ids))) return E_POINTER;
  if (*iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  HRESULT hr = S_OK;
  for (std::uint32_t i = 0; i < count; ++i) {
    ids[i] = DISPID_UNKNOWN;
    // Only the first name can be a member. Any further name gets DISPID_UNKNOWN and makes the
    // whole call answer DISP_E_UNKNOWNNAME, though ids[0] is still filled in when the member was
    // found.
    if (i == 0 && names[0]) {
      for (const Member& m : table) {
        if (rt::equalsNoCase(m.name, names[0])) {
          ids[0] = m.id;
          break;
        }
      }
    }
    if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;  // parameters are not known by name
  }
  return hr;
}

HRESULT dispatchInvoke(std::span<const Member> table, IDispatch* self, DISPID id, const IID* iid,
                       std::uint16_t flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                       std::uint32_t* argumentError) noexcept {
  if (!iid || !params) return E_POINTER;
  if (*iid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  const Member* m = pick(table, id, flags);
  if (!m) return DISP_E_MEMBERNOTFOUND;
  try {
    // Building the argument lists can throw, and the function is noexcept, so exceptions are
    // turned into an HRESULT here.
    return invokeRow(*m, self, *params, result, exception, argumentError);
  } catch (...) {
    return setErrorFromCurrentException();
  }
}

namespace detail {

HRESULT convertArgument(const VARIANT& from, VARIANT& to) noexcept {
  to = VARIANT{};
  if (!(from.vt & VT_BYREF)) return fvcom_variant_copy(&to, &from);
  try {
    // A by-reference variant owns nothing, so the value it points to is read into a variant of its
    // own, which the caller of this function must clear.
    to = Var(toValue(from)).detach();
    return S_OK;
  } catch (const rt::Error&) {
    return DISP_E_TYPEMISMATCH;
  } catch (...) {
    return E_OUTOFMEMORY;
  }
}

void storeThroughReference(VARIANT& byRef, VARIANT& value) noexcept {
  // A VT_BYREF | VT_I4 target takes a VT_I4 value only. On a mismatch value keeps its contents,
  // and its owner still has to free them.
  if (value.vt != (byRef.vt & ~VT_BYREF)) return;  // the caller's variable cannot hold another kind
  switch (value.vt) {
    case VT_I2: *byRef.piVal = value.iVal; break;
    case VT_I4: *byRef.plVal = value.lVal; break;
    case VT_R4: *byRef.pfltVal = value.fltVal; break;
    case VT_R8: *byRef.pdblVal = value.dblVal; break;
    case VT_DATE: *byRef.pdate = value.date; break;
    case VT_BOOL: *byRef.pboolVal = value.boolVal; break;
    // The new pointer goes in before the old string is freed; the object cases below likewise
    // store first and release afterwards.
    case VT_BSTR: fvcom_string_free(std::exchange(*byRef.pbstrVal, value.bstrVal)); break;
    case VT_DISPATCH:
      if (IDispatch* old = std::exchange(*byRef.ppdispVal, value.pdispVal)) old->Release();
      break;
    case VT_UNKNOWN:
      if (IUnknown* old = std::exchange(*byRef.ppunkVal, value.punkVal)) old->Release();
      break;
    default: return;
  }
  // The caller's variable owns the string or reference now; emptying value keeps the argument slot
  // from releasing it a second time.
  value = VARIANT{};  // moved
}

}  // namespace detail

}  // namespace com

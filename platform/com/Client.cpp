/*
 * Makes late-bound calls through IDispatch and turns failed HRESULTs into exceptions. The by-name
 * helpers first resolve the name with dispidOf, then pass the DISPID to invoke, so each costs two
 * calls on the object. The enumeration skips the look-up, because its DISPID is fixed. A member's
 * own failure arrives as DISP_E_EXCEPTION and is rebuilt by exceptionError; other results go
 * through check.
 */
#include "Client.h"

#include <string>
#include <utility>

#include "com/Bstr.h"
#include "com/Var.h"

namespace com {

namespace {

IDispatch& required(IDispatch* object) {
  if (!object) rt::raise(rt::err::ObjectNotSet);
  return *object;
}

// The error behind DISP_E_EXCEPTION: the error information when the member recorded it, else the record.
rt::Error exceptionError(EXCEPINFO& e) {
  // The record's strings belong to this side after the call, so they are adopted or freed first,
  // whichever source the error is then built from.
  const Bstr source = Bstr::adopt(std::exchange(e.bstrSource, nullptr));
  const Bstr description = Bstr::adopt(std::exchange(e.bstrDescription, nullptr));
  fvcom_string_free(std::exchange(e.bstrHelpFile, nullptr));
  std::int32_t number = 0;
  BSTR s = nullptr;
  BSTR d = nullptr;
  if (fvcom_error_take(DISP_E_EXCEPTION, &number, &s, &d))
    return rt::Error(number, Bstr::adopt(s).str(), Bstr::adopt(d).str());
  // A component fills either wCode or scode; a nonzero wCode is already the error number, while
  // scode has to be translated.
  number = e.wCode != 0 ? e.wCode : numberFromHresult(e.scode);
  return description.view().empty() ? rt::Error(number, source.str())
                                    : rt::Error(number, source.str(), description.str());
}

}  // namespace

DISPID dispidOf(IDispatch* object, std::string_view name) {
  // GetIDsOfNames wants a terminated string, which a string_view does not promise.
  const std::string text(name);
  const char* names[] = {text.c_str()};
  DISPID id = DISPID_UNKNOWN;
  check(required(object).GetIDsOfNames(&IID_NULL, names, 1, 0, &id));
  return id;
}

rt::Variant invoke(IDispatch* object, DISPID id, std::uint16_t flags, std::span<const rt::Variant> arguments) {
  IDispatch& target = required(object);
  Arguments values(arguments);
  DISPPARAMS params = values.params();
  // A put must name its new value with this DISPID, or the callee answers DISP_E_NONAMEDARGS. The
  // variable stays in scope because params keeps its address until Invoke returns.
  DISPID named = DISPID_PROPERTYPUT;
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    params.rgdispidNamedArgs = &named;
    params.cNamedArgs = 1;
  }
  Var result;
  EXCEPINFO exception;
  std::uint32_t argumentError = 0;
  const HRESULT hr = target.Invoke(id, &IID_NULL, 0, flags, &params, result.out(), &exception, &argumentError);
  if (hr == DISP_E_EXCEPTION) throw exceptionError(exception);
  check(hr);
  return result.value();
}

rt::Variant call(IDispatch* object, std::string_view name, std::initializer_list<rt::Variant> arguments) {
  return invoke(object, dispidOf(object, name), DISPATCH_METHOD | DISPATCH_PROPERTYGET, arguments);
}

rt::Variant get(IDispatch* object, std::string_view name, std::initializer_list<rt::Variant> indices) {
  return invoke(object, dispidOf(object, name), DISPATCH_PROPERTYGET, indices);
}

void put(IDispatch* object, std::string_view name, const rt::Variant& value) {
  invoke(object, dispidOf(object, name), DISPATCH_PROPERTYPUT, std::span(&value, 1));
}

std::vector<rt::Variant> enumerate(IDispatch* collection) {
  const rt::Variant enumerator = invoke(collection, DISPID_NEWENUM, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
  const Ptr<IEnumVARIANT> items = objectOf(enumerator).query<IEnumVARIANT>();
  if (!items) rt::raise(rt::err::NoAutomationInterface);
  std::vector<rt::Variant> result;
  for (;;) {
    Var item;
    std::uint32_t fetched = 0;
    const HRESULT hr = items->Next(1, item.out(), &fetched);
    check(hr);
    // The end is told by the count, as Next answers the success code S_FALSE there, not a failure.
    if (fetched == 0) break;
    result.push_back(item.value());
  }
  return result;
}

}  // namespace com

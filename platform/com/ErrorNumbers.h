#pragma once
// How an error number travels as an HRESULT and back. Object errors (ObjectErrorBase + n) and other HRESULT
// values are their own number; a plain error number up to 65535 travels in the control facility
// (13 as 0x800A000D); the standard failures of the object model read as the platform's error numbers.

#include <cstdint>

#include "com/Types.h"
#include "runtime/Error.h"

namespace com {

// The HRESULT a member returns for an error it raises with this number.
constexpr HRESULT hresultFromNumber(std::int32_t number) {
  if (number < 0) return number;
  if (number <= 0xFFFF && number > 0) return FACILITY_CONTROL_BASE | number;
  return E_FAIL;
}

// The error number a client sees for a failed HRESULT that carries no error information of its own.
constexpr std::int32_t numberFromHresult(HRESULT hr) {
  if ((static_cast<std::uint32_t>(hr) & 0xFFFF0000u) == static_cast<std::uint32_t>(FACILITY_CONTROL_BASE))
    return hr & 0xFFFF;
  switch (hr) {
    case E_OUTOFMEMORY: return rt::err::OutOfMemory;
    case E_INVALIDARG: return rt::err::InvalidArgument;
    case E_NOINTERFACE: return rt::err::NoAutomationInterface;
    case DISP_E_MEMBERNOTFOUND:
    case DISP_E_UNKNOWNNAME: return rt::err::MemberNotSupported;
    case DISP_E_NONAMEDARGS: return rt::err::NamedArgumentsNotSupported;
    case DISP_E_PARAMNOTOPTIONAL: return rt::err::ArgumentNotOptional;
    case DISP_E_BADPARAMCOUNT: return rt::err::WrongArgumentCount;
    case DISP_E_TYPEMISMATCH: return rt::err::TypeMismatch;
    case DISP_E_OVERFLOW: return rt::err::Overflow;
    case DISP_E_BADINDEX: return rt::err::SubscriptOutOfRange;
    case REGDB_E_CLASSNOTREG:
    case CLASS_E_CLASSNOTAVAILABLE: return rt::err::CannotCreateObject;
    default: return hr;
  }
}

}  // namespace com

#pragma once
// The binary types of the object model: results, Booleans, dates, automation strings and variants, the
// arguments of a late-bound call and its exception record. Everything here has a fixed C layout, because it
// crosses the edge between shared libraries; no C++ library type may appear in it.

#include <cstdint>

#include "com/Guid.h"

namespace com {

// ---- Results ----
using HRESULT = std::int32_t;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr HRESULT hresult(std::uint32_t bits) { return static_cast<HRESULT>(bits); }

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = hresult(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = hresult(0x80004002);
inline constexpr HRESULT E_POINTER = hresult(0x80004003);
inline constexpr HRESULT E_ABORT = hresult(0x80004004);
inline constexpr HRESULT E_FAIL = hresult(0x80004005);
inline constexpr HRESULT E_UNEXPECTED = hresult(0x8000FFFF);
inline constexpr HRESULT E_OUTOFMEMORY = hresult(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = hresult(0x80070057);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = hresult(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = hresult(0x80020003);
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = hresult(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = hresult(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = hresult(0x80020006);
inline constexpr HRESULT DISP_E_NONAMEDARGS = hresult(0x80020007);
inline constexpr HRESULT DISP_E_BADVARTYPE = hresult(0x80020008);
inline constexpr HRESULT DISP_E_EXCEPTION = hresult(0x80020009);
inline constexpr HRESULT DISP_E_OVERFLOW = hresult(0x8002000A);
inline constexpr HRESULT DISP_E_BADINDEX = hresult(0x8002000B);
inline constexpr HRESULT DISP_E_PARAMNOTOPTIONAL = hresult(0x8002000F);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = hresult(0x8002000E);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = hresult(0x80040110);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hresult(0x80040111);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = hresult(0x80040154);
inline constexpr HRESULT CONNECT_E_NOCONNECTION = hresult(0x80040200);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = hresult(0x80040202);
// Errors a component raises with a plain error number (up to 65535) travel in this facility.
inline constexpr HRESULT FACILITY_CONTROL_BASE = hresult(0x800A0000);

// ---- Scalars ----
// The automation Boolean: True is -1; any other non-zero value also reads as True.
enum class VARIANT_BOOL : std::int16_t { False = 0, True = -1 };
inline constexpr VARIANT_BOOL VARIANT_FALSE = VARIANT_BOOL::False;
inline constexpr VARIANT_BOOL VARIANT_TRUE = VARIANT_BOOL::True;
constexpr VARIANT_BOOL toVariantBool(bool b) { return b ? VARIANT_TRUE : VARIANT_FALSE; }
constexpr bool isTrue(VARIANT_BOOL b) { return b != VARIANT_FALSE; }

// A date as days since 1899-12-30 with the time as the fraction; its own type so that it never passes for a
// Double.
struct DATE {
  double value;
  friend constexpr bool operator==(DATE, DATE) = default;
};

using DISPID = std::int32_t;
using LCID = std::uint32_t;

inline constexpr DISPID DISPID_VALUE = 0;      // the default member
inline constexpr DISPID DISPID_UNKNOWN = -1;   // a name GetIDsOfNames does not know
inline constexpr DISPID DISPID_PROPERTYPUT = -3;  // the named argument that carries a put's value
inline constexpr DISPID DISPID_NEWENUM = -4;   // the enumerator

// Kinds of a late-bound call (they may be combined: a client that cannot tell asks for method or get).
inline constexpr std::uint16_t DISPATCH_METHOD = 1;
inline constexpr std::uint16_t DISPATCH_PROPERTYGET = 2;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUT = 4;
inline constexpr std::uint16_t DISPATCH_PROPERTYPUTREF = 8;

// ---- Automation string ----
// UTF-8 bytes preceded by their 32-bit byte count and followed by a NUL; may hold NULs. The pointer points
// at the first byte; a null pointer is the empty string. Allocated and freed only by the com library, so
// that a string made on one side of a library edge can be freed on the other. The distinct character type
// keeps a plain C string from passing for one.
using BSTR = char8_t*;

// ---- Variant ----
using VARTYPE = std::uint16_t;
inline constexpr VARTYPE VT_EMPTY = 0;
inline constexpr VARTYPE VT_NULL = 1;
inline constexpr VARTYPE VT_I2 = 2;
inline constexpr VARTYPE VT_I4 = 3;
inline constexpr VARTYPE VT_R4 = 4;
inline constexpr VARTYPE VT_R8 = 5;
inline constexpr VARTYPE VT_DATE = 7;
inline constexpr VARTYPE VT_BSTR = 8;
inline constexpr VARTYPE VT_DISPATCH = 9;
inline constexpr VARTYPE VT_ERROR = 10;  // with DISP_E_PARAMNOTFOUND: an argument left out
inline constexpr VARTYPE VT_BOOL = 11;
inline constexpr VARTYPE VT_VARIANT = 12;  // only with VT_BYREF
inline constexpr VARTYPE VT_UNKNOWN = 13;
inline constexpr VARTYPE VT_BYREF = 0x4000;

struct IUnknown;
struct IDispatch;

struct VARIANT {
  VARTYPE vt = VT_EMPTY;
  std::uint16_t reserved1 = 0, reserved2 = 0, reserved3 = 0;
  union {
    std::int16_t iVal;
    std::int32_t lVal;
    float fltVal;
    double dblVal;
    DATE date;
    VARIANT_BOOL boolVal;
    HRESULT scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    std::int16_t* piVal;
    std::int32_t* plVal;
    float* pfltVal;
    double* pdblVal;
    DATE* pdate;
    VARIANT_BOOL* pboolVal;
    HRESULT* pscode;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    VARIANT* pvarVal;
    std::uint64_t bits = 0;
  };
};
static_assert(sizeof(VARIANT) == 16);

// ---- Late-bound calls ----
// Arguments in reverse order: rgvarg[cArgs - 1] is the first.
struct DISPPARAMS {
  VARIANT* rgvarg = nullptr;
  DISPID* rgdispidNamedArgs = nullptr;
  std::uint32_t cArgs = 0;
  std::uint32_t cNamedArgs = 0;
};

// What a member that failed reports to a late-bound caller; the caller frees the strings.
struct EXCEPINFO {
  std::uint16_t wCode = 0;
  std::uint16_t wReserved = 0;
  BSTR bstrSource = nullptr;
  BSTR bstrDescription = nullptr;
  BSTR bstrHelpFile = nullptr;
  std::uint32_t dwHelpContext = 0;
  void* pvReserved = nullptr;
  HRESULT (*pfnDeferredFillIn)(EXCEPINFO*) = nullptr;
  HRESULT scode = S_OK;
};

}  // namespace com

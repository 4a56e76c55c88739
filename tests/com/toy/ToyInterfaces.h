#pragma once
// The interfaces of the toy component, as its clients and the component itself see them.

#include <cstdint>

#include "com/Interfaces.h"

namespace toy {

using com::BSTR;
using com::HRESULT;
using com::VARIANT;
using com::VARIANT_BOOL;

inline constexpr com::GUID libid = com::guid("{3F0C2A11-5B6E-4C1D-9A7F-2E8B1D4C6A01}");

struct _clsItems : com::IDispatch {
  static constexpr com::IID iid = com::guid("{3F0C2A11-5B6E-4C1D-9A7F-2E8B1D4C6A10}");
  using Base = com::IDispatch;

  virtual HRESULT Item(VARIANT* iIndex, VARIANT* result) = 0;  // DISPID 0
  virtual HRESULT get_Count(std::int32_t* result) = 0;
  virtual HRESULT NewEnum(com::IUnknown** result) = 0;  // DISPID -4
};

struct _clsCounter : com::IDispatch {
  static constexpr com::IID iid = com::guid("{3F0C2A11-5B6E-4C1D-9A7F-2E8B1D4C6A20}");
  using Base = com::IDispatch;

  virtual HRESULT get_Count(std::int32_t* result) = 0;           // slot 7
  virtual HRESULT put_Count(std::int32_t* value) = 0;            // slot 8
  virtual HRESULT get_Name(BSTR* result) = 0;                    // slot 9, default member
  virtual HRESULT put_Name(BSTR* value) = 0;                     // slot 10, default member
  virtual HRESULT Add(std::int32_t* iAmount, std::int32_t* result) = 0;  // raises Changed
  // iGreeting is optional, default "Hello".
  virtual HRESULT Greet(BSTR* iWho, BSTR* iGreeting, BSTR* result) = 0;
  // Appends "!" to ioText and stores its length in ioLength.
  virtual HRESULT Shout(BSTR* ioText, VARIANT* ioLength) = 0;
  virtual HRESULT IsPositive(VARIANT* iValue, VARIANT_BOOL* result) = 0;
  // Raises the error it is given.
  virtual HRESULT Fail(std::int32_t* iNumber, BSTR* iSource, BSTR* iDescription) = 0;
  virtual HRESULT get_Items(_clsItems** result) = 0;
  // Raises Named with the arguments.
  virtual HRESULT Announce(BSTR* iName, VARIANT_BOOL* iFlag, std::int16_t* iSmall) = 0;
};

// The counter's events (a dispatch interface): 1 Changed(NewCount Long), 2 Named(Name String, Flag Boolean,
// Small Integer).
struct __clsCounter : com::IDispatch {
  static constexpr com::IID iid = com::guid("{3F0C2A11-5B6E-4C1D-9A7F-2E8B1D4C6A21}");
  using Base = com::IDispatch;
};

inline constexpr com::CLSID clsidCounter = com::guid("{3F0C2A11-5B6E-4C1D-9A7F-2E8B1D4C6A02}");
inline constexpr com::CLSID clsidItems = com::guid("{3F0C2A11-5B6E-4C1D-9A7F-2E8B1D4C6A03}");

namespace dispid {
inline constexpr com::DISPID Count = 0x68030001;
inline constexpr com::DISPID Add = 0x60030002;
inline constexpr com::DISPID Greet = 0x60030003;
inline constexpr com::DISPID Shout = 0x60030004;
inline constexpr com::DISPID Changed = 1;
inline constexpr com::DISPID Named = 2;
}  // namespace dispid

}  // namespace toy

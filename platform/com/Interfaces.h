#pragma once
// The standard interfaces of the object model as C++ abstract classes. With the Itanium C++ ABI an interface
// of pure virtual functions only (no data, no virtual destructor) is a pointer to a table of functions in
// declaration order, each taking the object as its first argument: slots 0-2 IUnknown, 3-6 IDispatch, an
// interface's own members from slot 7. Each interface names its identifier (iid) and the interface it
// extends (Base), which the object base uses to answer QueryInterface.

#include <cstdint>

#include "com/Types.h"

namespace com {

struct IUnknown {
  static constexpr IID iid = guid("{00000000-0000-0000-C000-000000000046}");

  virtual HRESULT QueryInterface(const IID* iid, void** object) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  ~IUnknown() = default;  // objects go away through Release only
};

// Late binding: members found by name, called with variant arguments. The type-information slots exist for
// the layout; objects of this system report no type information.
struct IDispatch : IUnknown {
  static constexpr IID iid = guid("{00020400-0000-0000-C000-000000000046}");
  using Base = IUnknown;

  virtual HRESULT GetTypeInfoCount(std::uint32_t* count) = 0;
  virtual HRESULT GetTypeInfo(std::uint32_t index, LCID locale, IUnknown** typeInfo) = 0;
  // names: UTF-8, NUL-terminated; the first is the member, the others would be its parameters.
  virtual HRESULT GetIDsOfNames(const IID* iid, const char* const* names, std::uint32_t count, LCID locale,
                                DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID member, const IID* iid, LCID locale, std::uint16_t flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* exception, std::uint32_t* argumentError) = 0;

 protected:
  ~IDispatch() = default;
};

struct IClassFactory : IUnknown {
  static constexpr IID iid = guid("{00000001-0000-0000-C000-000000000046}");
  using Base = IUnknown;

  virtual HRESULT CreateInstance(IUnknown* outer, const IID* iid, void** object) = 0;
  // A lock keeps the library loaded without any object; lock is 0 to release one.
  virtual HRESULT LockServer(std::int32_t lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// The enumerator a collection hands out at DISPID_NEWENUM.
struct IEnumVARIANT : IUnknown {
  static constexpr IID iid = guid("{00020404-0000-0000-C000-000000000046}");
  using Base = IUnknown;

  // Copies up to count items into items (which the caller clears); S_FALSE when fewer were left.
  virtual HRESULT Next(std::uint32_t count, VARIANT* items, std::uint32_t* fetched) = 0;
  virtual HRESULT Skip(std::uint32_t count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumVARIANT** copy) = 0;

 protected:
  ~IEnumVARIANT() = default;
};

struct IConnectionPointContainer;

// One outgoing (event) interface of an object; sinks connect to it with Advise.
struct IConnectionPoint : IUnknown {
  static constexpr IID iid = guid("{B196B286-BAB4-101A-B69C-00AA00341D07}");
  using Base = IUnknown;

  virtual HRESULT GetConnectionInterface(IID* iid) = 0;
  virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
  virtual HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) = 0;
  virtual HRESULT Unadvise(std::uint32_t cookie) = 0;
  // Enumeration of the connections is not offered (E_NOTIMPL).
  virtual HRESULT EnumConnections(IUnknown** connections) = 0;

 protected:
  ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown {
  static constexpr IID iid = guid("{B196B284-BAB4-101A-B69C-00AA00341D07}");
  using Base = IUnknown;

  // Enumeration of the connection points is not offered (E_NOTIMPL); find one by its interface instead.
  virtual HRESULT EnumConnectionPoints(IUnknown** points) = 0;
  virtual HRESULT FindConnectionPoint(const IID* iid, IConnectionPoint** point) = 0;

 protected:
  ~IConnectionPointContainer() = default;
};

}  // namespace com

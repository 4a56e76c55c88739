#pragma once
// A component library: its classes, its type library, and the four functions it exports.
//
//   const com::ClassEntry classes[] = {
//       com::creatable<clsZolConnection>("ZolRecordSet.clsZolConnection"),
//       com::notCreatable<clsField>("ZolRecordSet.clsField"),
//   };
//   const com::ServerInfo server{{libid, 17, 0, 0x0409, "ZolRecordSet"}, classes};
//   FV_COM_SERVER_EXPORTS(server)
//
// and in CMake: fv_com_component(target), which makes these four the only exported symbols.

#include <cstdint>
#include <span>

#include "com/Errors.h"
#include "com/Object.h"

namespace com {

struct ClassEntry {
  CLSID clsid;
  const char* name;
  // Makes a new object and hands out its interface iid; null for a class that clients cannot create.
  HRESULT (*create)(const IID* iid, void** object);
};

template <class T>
HRESULT createObject(const IID* iid, void** object) noexcept {
  try {
    return make<T>()->QueryInterface(iid, object);
  } catch (...) {
    return setErrorFromCurrentException();
  }
}

// T names its class identifier as T::clsid.
template <class T>
constexpr ClassEntry creatable(const char* name) {
  return {T::clsid, name, &createObject<T>};
}
template <class T>
constexpr ClassEntry notCreatable(const char* name) {
  return {T::clsid, name, nullptr};
}

struct TypeLibraryInfo {
  GUID libid;
  std::uint16_t major;
  std::uint16_t minor;
  LCID locale;
  const char* name;
};

struct ServerInfo {
  TypeLibraryInfo typeLibrary;
  std::span<const ClassEntry> classes;
};

// The four exports. Registration writes each class as an apartment-threaded in-process server of the library
// that holds info (found from info's address), with the type library's identifier and version, and the type
// library itself; unregistration removes both.
HRESULT serverCanUnloadNow() noexcept;
HRESULT serverGetClassObject(const ServerInfo& info, const CLSID* clsid, const IID* iid, void** object) noexcept;
HRESULT serverRegister(const ServerInfo& info) noexcept;
HRESULT serverUnregister(const ServerInfo& info) noexcept;

}  // namespace com

#define FV_COM_SERVER_EXPORTS(info)                                                                        \
  extern "C" __attribute__((visibility("default"))) com::HRESULT DllCanUnloadNow() {                      \
    return com::serverCanUnloadNow();                                                                      \
  }                                                                                                        \
  extern "C" __attribute__((visibility("default"))) com::HRESULT DllGetClassObject(                       \
      const com::CLSID* clsid, const com::IID* iid, void** object) {                                       \
    return com::serverGetClassObject(info, clsid, iid, object);                                            \
  }                                                                                                        \
  extern "C" __attribute__((visibility("default"))) com::HRESULT DllRegisterServer() {                    \
    return com::serverRegister(info);                                                                      \
  }                                                                                                        \
  extern "C" __attribute__((visibility("default"))) com::HRESULT DllUnregisterServer() {                  \
    return com::serverUnregister(info);                                                                    \
  }

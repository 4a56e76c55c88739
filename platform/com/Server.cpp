/*
 * Answers class requests for one component library and writes or removes its registrations, all
 * driven by the ServerInfo table. A request walks the table to the matching entry and gets a
 * ClassFactory bound to it, whose CreateInstance then calls that entry's create function.
 * Registration writes the type library first and then each class, using the library path found
 * from the table's own address. Exceptions thrown while making a factory or registering are turned
 * into an HRESULT, because these functions are noexcept.
 */
#include "Server.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>

#include "com/Api.h"

namespace com {

namespace {

// Hands out the objects of one creatable class; holding it or a lock on it keeps the library loaded.
class ClassFactory final : public Object<ClassFactory, IClassFactory> {
 public:
  // Keeps a reference and no copy, so the class table must outlive every factory; a table with
  // static storage does.
  explicit ClassFactory(const ClassEntry& entry) : entry_(entry) {}

  HRESULT CreateInstance(IUnknown* outer, const IID* iid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return entry_.create(iid, object);
  }
  HRESULT LockServer(std::int32_t lock) override {
    lock ? module::lock() : module::unlock();
    return S_OK;
  }

 private:
  const ClassEntry& entry_;
};

// The absolute path of the library that holds address.
std::string libraryPath(const void* address) {
  // dladdr finds the loaded module that contains the address. The address must therefore lie in
  // the component library itself, as a static ServerInfo does; one on the stack or heap belongs to
  // no module.
  Dl_info where{};
  if (!::dladdr(address, &where) || !where.dli_fname) rt::raise(rt::err::FileNotFound, "fvcom");
  // With a null second argument realpath allocates the result with malloc, hence free as the
  // deleter.
  const std::unique_ptr<char, decltype(&std::free)> path(::realpath(where.dli_fname, nullptr), &std::free);
  if (!path) rt::raise(rt::err::FileNotFound, "fvcom");
  return path.get();
}

std::string versionText(const TypeLibraryInfo& lib) {
  return std::to_string(lib.major) + "." + std::to_string(lib.minor);
}

}  // namespace

HRESULT serverCanUnloadNow() noexcept { return module::inUse() ? S_FALSE : S_OK; }

HRESULT serverGetClassObject(const ServerInfo& info, const CLSID* clsid, const IID* iid, void** object) noexcept {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!clsid || !iid) return E_POINTER;
  for (const ClassEntry& entry : info.classes) {
    if (entry.clsid != *clsid) continue;
    // The class is registered and listed but clients cannot create it, so it gets the same answer
    // as an unknown identifier.
    if (!entry.create) return CLASS_E_CLASSNOTAVAILABLE;
    try {
      return make<ClassFactory>(entry)->QueryInterface(iid, object);
    } catch (...) {
      return setErrorFromCurrentException();
    }
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

HRESULT serverRegister(const ServerInfo& info) noexcept {
  try {
    const std::string path = libraryPath(&info);
    const std::string version = versionText(info.typeLibrary);
    const TypeLibraryInfo& lib = info.typeLibrary;
    // The registration records only borrow pointers, so path and version must stay alive until the
    // calls below return.
    const TypeLibraryRegistration library{&lib.libid, lib.major, lib.minor, lib.locale, lib.name, path.c_str()};
    if (const HRESULT hr = fvcom_register_type_library(&library); FAILED(hr)) return hr;
    for (const ClassEntry& entry : info.classes) {
      const ClassRegistration c{&entry.clsid, entry.name, path.c_str(), "Apartment", &lib.libid, version.c_str()};
      if (const HRESULT hr = fvcom_register_class(&c); FAILED(hr)) return hr;
    }
    return S_OK;
  } catch (...) {
    return setErrorFromCurrentException();
  }
}

// Classes go first and the type library last; the first failure ends the run and is returned,
// leaving the type library registered.
HRESULT serverUnregister(const ServerInfo& info) noexcept {
  for (const ClassEntry& entry : info.classes)
    if (const HRESULT hr = fvcom_unregister_class(&entry.clsid); FAILED(hr)) return hr;
  const TypeLibraryInfo& lib = info.typeLibrary;
  return fvcom_unregister_type_library(&lib.libid, lib.major, lib.minor);
}

}  // namespace com

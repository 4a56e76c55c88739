/*
 * Finds the library that serves a class, loads it and gets objects from its class factory.
 * Creation first fetches the factory through fvcom_get_class_object, which looks up the path,
 * loads the library and calls its DllGetClassObject. The map of loaded libraries is shared by all
 * threads under a mutex.
 */
#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

#include "Registration.h"
#include "com/Api.h"
#include "com/Errors.h"
#include "com/Ptr.h"

namespace com {

namespace {

// Component libraries stay loaded for the life of the process, as their objects may live anywhere.
void* load(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, void*> loaded;
  const std::lock_guard lock(mutex);
  if (const auto it = loaded.find(path); it != loaded.end()) return it->second;
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  // Only successes are remembered, so a path that failed to load is tried again at the next
  // request.
  if (handle) loaded.emplace(path, handle);
  return handle;
}

// Records error 429 under the very hr it returns, because fvcom_error_take hands out a record only
// for the matching HRESULT.
HRESULT cannotCreate(HRESULT hr) {
  const std::string text = rt::describe(rt::err::CannotCreateObject);
  fvcom_error_set(hr, rt::err::CannotCreateObject, nullptr, 0, text.data(), static_cast<std::uint32_t>(text.size()));
  return hr;
}

}  // namespace

HRESULT fvcom_get_class_object(const CLSID* clsid, const IID* iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!clsid || !iid) return E_POINTER;
  std::optional<std::string> path;
  try {
    path = registeredLibrary(*clsid);
  } catch (...) {
    return setErrorFromCurrentException();
  }
  // Only an absolute path: a relative one would load whatever the search path or working folder offers.
  if (!path || path->empty() || path->front() != '/') return cannotCreate(REGDB_E_CLASSNOTREG);
  void* library = load(*path);
  if (!library) return cannotCreate(CLASS_E_CLASSNOTAVAILABLE);
  const auto getClassObject = reinterpret_cast<DllGetClassObjectFn>(::dlsym(library, "DllGetClassObject"));
  if (!getClassObject) return cannotCreate(CLASS_E_CLASSNOTAVAILABLE);
  const HRESULT hr = getClassObject(clsid, iid, object);
  // Only the answer that the class is not served becomes 429; another failure of the component
  // passes unchanged.
  return hr == CLASS_E_CLASSNOTAVAILABLE ? cannotCreate(hr) : hr;
}

HRESULT fvcom_create_instance(const CLSID* clsid, const IID* iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  Ptr<IClassFactory> factory;
  if (const HRESULT hr = fvcom_get_class_object(clsid, &IClassFactory::iid, factory.outVoid()); FAILED(hr)) return hr;
  // The local Ptr drops the factory on return; the new object carries its own reference.
  return factory->CreateInstance(nullptr, iid, object);
}

}  // namespace com

// Class and type library registrations, kept in the classes hive the usual way:
//   CLSID\{clsid}                      (default) = class name
//   CLSID\{clsid}\InprocServer32       (default) = library path, ThreadingModel
//   CLSID\{clsid}\TypeLib              (default) = {libid}
//   CLSID\{clsid}\VERSION              (default) = version
//   TypeLib\{libid}\<major.minor hex>  (default) = name; FLAGS, HELPDIR, <locale hex>\linux64 = library path
#include "Registration.h"

#include <filesystem>
#include <string>

#include "com/Api.h"
#include "com/Errors.h"
#include "registry/Registry.h"

namespace com {

namespace {

constexpr reg::Hive hive = reg::Hive::ClassesRoot;

std::string classKey(const CLSID& clsid) { return "CLSID\\" + toString(clsid); }

std::string hex(std::uint32_t n) {
  constexpr char digits[] = "0123456789abcdef";
  std::string s;
  do {
    s.insert(s.begin(), digits[n & 0xF]);
    n >>= 4;
  } while (n);
  return s;
}

std::string typeLibraryKey(const GUID& libid, std::uint16_t major, std::uint16_t minor) {
  return "TypeLib\\" + toString(libid) + "\\" + hex(major) + "." + hex(minor);
}

void setDefault(const std::string& path, const char* value) {
  reg::Key::create(hive, path).setString("", value ? value : "");
}

bool isAbsolutePath(const char* path) { return path && std::filesystem::path(path).is_absolute(); }

HRESULT invalidArgument() { return setError(rt::err::InvalidArgument, "fvcom", rt::describe(rt::err::InvalidArgument)); }

}  // namespace

std::optional<std::string> registeredLibrary(const CLSID& clsid) {
  const auto key = reg::Key::open(hive, classKey(clsid) + "\\InprocServer32");
  if (!key) return std::nullopt;
  const auto value = key->query("");
  if (!value || value->type != reg::ValueType::String) return std::nullopt;
  return value->data;
}

HRESULT fvcom_register_class(const ClassRegistration* r) {
  if (!r || !r->clsid || !isAbsolutePath(r->libraryPath)) return invalidArgument();
  return guard([&] {
    const std::string key = classKey(*r->clsid);
    reg::Key::removeTree(hive, key);
    setDefault(key, r->name);
    const reg::Key server = reg::Key::create(hive, key + "\\InprocServer32");
    server.setString("", r->libraryPath);
    server.setString("ThreadingModel", r->threadingModel ? r->threadingModel : "Apartment");
    if (r->typeLibrary) setDefault(key + "\\TypeLib", toString(*r->typeLibrary).c_str());
    if (r->version) setDefault(key + "\\VERSION", r->version);
  });
}

HRESULT fvcom_unregister_class(const CLSID* clsid) {
  if (!clsid) return invalidArgument();
  return guard([&] { reg::Key::removeTree(hive, classKey(*clsid)); });
}

HRESULT fvcom_register_type_library(const TypeLibraryRegistration* r) {
  if (!r || !r->libid || !isAbsolutePath(r->libraryPath)) return invalidArgument();
  return guard([&] {
    const std::string key = typeLibraryKey(*r->libid, r->major, r->minor);
    reg::Key::removeTree(hive, key);
    setDefault(key, r->name);
    setDefault(key + "\\FLAGS", "0");
    setDefault(key + "\\HELPDIR", std::filesystem::path(r->libraryPath).parent_path().c_str());
    setDefault(key + "\\" + hex(r->locale) + "\\linux64", r->libraryPath);
  });
}

HRESULT fvcom_unregister_type_library(const GUID* libid, std::uint16_t major, std::uint16_t minor) {
  if (!libid) return invalidArgument();
  return guard([&] {
    reg::Key::removeTree(hive, typeLibraryKey(*libid, major, minor));
    const std::string library = "TypeLib\\" + toString(*libid);
    if (const auto key = reg::Key::open(hive, library); key && key->subKeyNames().empty())
      reg::Key::removeTree(hive, library);
  });
}

}  // namespace com

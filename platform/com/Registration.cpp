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

// Builds lowercase hexadecimal from the lowest digit up, inserting each one at the front. The loop
// tests n only after writing a digit, so 0 gives "0" and not an empty key part; 0x0409 gives
// "409", without the leading zero.
std::string hex(std::uint32_t n) {
  constexpr char digits[] = "0123456789abcdef";
  std::string s;
  do {
    s.insert(s.begin(), digits[n & 0xF]);
    n >>= 4;
  } while (n);
  return s;
}

// Both version numbers go into the key in hexadecimal, so version 17.0 is kept under "11.0".
// Registering and unregistering both build the key here, so the same numbers reach the same key.
std::string typeLibraryKey(const GUID& libid, std::uint16_t major, std::uint16_t minor) {
  return "TypeLib\\" + toString(libid) + "\\" + hex(major) + "." + hex(minor);
}

// A null path counts as not absolute, so callers need no separate null check.
bool isAbsolutePath(const char* path) { return path && std::filesystem::path(path).is_absolute(); }

HRESULT invalidArgument() { return setError(rt::err::InvalidArgument, "fvcom", rt::describe(rt::err::InvalidArgument)); }

}  // namespace

// Reads the default value of InprocServer32. A missing key, a missing value and a value that is no
// plain String all give nullopt, so the caller cannot tell them apart.
std::optional<std::string> registeredLibrary(const CLSID& clsid) {
  const auto key = reg::Key::open(hive, classKey(clsid) + "\\InprocServer32");
  if (!key) return std::nullopt;
  const auto value = key->query("");
  if (!value || value->type != reg::ValueType::String) return std::nullopt;
  return value->data;
}

HRESULT fvcom_register_class(const ClassRegistration* r) {
  // The order matters: r is tested before its fields are read. Bad arguments return here, before
  // any registry entry is touched.
  if (!r || !r->clsid || !isAbsolutePath(r->libraryPath)) return invalidArgument();
  return guard([&] {
    const std::string key = classKey(*r->clsid);
    reg::Batch entries(hive);
    // The old tree is removed in the same batch, ahead of the new values. Otherwise a TypeLib or
    // VERSION key from an earlier registration would outlive a new one that leaves that field
    // null.
    entries.removeTree(key)
        .setString(key, "", r->name ? r->name : "")
        .setString(key + "\\InprocServer32", "", r->libraryPath)
        .setString(key + "\\InprocServer32", "ThreadingModel", r->threadingModel ? r->threadingModel : "Apartment");
    if (r->typeLibrary) entries.setString(key + "\\TypeLib", "", toString(*r->typeLibrary));
    if (r->version) entries.setString(key + "\\VERSION", "", r->version);
    entries.commit();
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
    // Replaces only this version's key; other versions under the same libid stay. HELPDIR is the
    // directory that holds the library, and a locale of 0x0409 puts the path under "409\linux64".
    reg::Batch(hive)
        .removeTree(key)
        .setString(key, "", r->name ? r->name : "")
        .setString(key + "\\FLAGS", "", "0")
        .setString(key + "\\HELPDIR", "", std::filesystem::path(r->libraryPath).parent_path().string())
        .setString(key + "\\" + hex(r->locale) + "\\linux64", "", r->libraryPath)
        .commit();
  });
}

HRESULT fvcom_unregister_type_library(const GUID* libid, std::uint16_t major, std::uint16_t minor) {
  if (!libid) return invalidArgument();
  return guard([&] {
    reg::Key::removeTree(hive, typeLibraryKey(*libid, major, minor));
    const std::string library = "TypeLib\\" + toString(*libid);
    // Versions are siblings under the libid key, so that key goes only once its last version is
    // gone. With 17.0 and 18.0 registered, removing 17.0 leaves "12.0" and therefore the libid key
    // in place.
    if (const auto key = reg::Key::open(hive, library); key && key->subKeyNames().empty())
      reg::Key::removeTree(hive, library);
  });
}

}  // namespace com

#pragma once
// The functions of the com library (libfvcom.so), the one instance in a process that owns the automation
// string allocator, the error information of each thread, the class registrations and the loaded component
// libraries. C linkage and C types only; C++ code uses the wrappers in the other headers of this folder.

#include <cstdint>

#include "com/Interfaces.h"

#define FVCOM_API extern "C" __attribute__((visibility("default")))

namespace com {

// ---- Automation strings ----
// A new string holding length bytes copied from text (text may be null when length is 0); null only when
// memory ran out.
FVCOM_API BSTR fvcom_string_alloc(const char* text, std::uint32_t length);
// Frees a string made by fvcom_string_alloc; null is ignored.
FVCOM_API void fvcom_string_free(BSTR string);
// The byte count; 0 for null.
FVCOM_API std::uint32_t fvcom_string_length(BSTR string);

// ---- Variants ----
// Frees what the variant owns (its string, its reference to an object) and leaves it VT_EMPTY. A by-reference
// variant owns nothing.
FVCOM_API void fvcom_variant_clear(VARIANT* variant);
// Clears target, then makes it an independent copy of source (a new string, one more reference);
// E_OUTOFMEMORY leaves target empty.
FVCOM_API HRESULT fvcom_variant_copy(VARIANT* target, const VARIANT* source);

// ---- Error information of the calling thread ----
// Records the error of a failed call: the HRESULT the call returns, the error number, source and description
// (UTF-8 with their byte counts). Replaces what was recorded before.
FVCOM_API void fvcom_error_set(HRESULT result, std::int32_t number, const char* source, std::uint32_t sourceLength,
                               const char* description, std::uint32_t descriptionLength);
// When the recorded error belongs to result: hands number, source and description (the caller frees the
// strings), forgets the record and answers 1. Otherwise forgets any record and answers 0.
FVCOM_API std::int32_t fvcom_error_take(HRESULT result, std::int32_t* number, BSTR* source, BSTR* description);
FVCOM_API void fvcom_error_clear();

// ---- Registrations (in the registry stand-in's classes hive) ----
struct ClassRegistration {
  const CLSID* clsid;
  const char* name;            // the class key's default value
  const char* libraryPath;     // absolute path of the library that serves the class
  const char* threadingModel;  // "Apartment"
  const GUID* typeLibrary;     // may be null
  const char* version;         // the class's version ("17.0"); may be null
};
struct TypeLibraryRegistration {
  const GUID* libid;
  std::uint16_t major, minor;
  LCID locale;
  const char* name;         // the version key's default value
  const char* libraryPath;  // absolute path of the file that carries the type library
};
// Failures answer a failed HRESULT with error information recorded.
FVCOM_API HRESULT fvcom_register_class(const ClassRegistration* registration);
FVCOM_API HRESULT fvcom_unregister_class(const CLSID* clsid);
FVCOM_API HRESULT fvcom_register_type_library(const TypeLibraryRegistration* registration);
FVCOM_API HRESULT fvcom_unregister_type_library(const GUID* libid, std::uint16_t major, std::uint16_t minor);

// ---- Creation by class identifier ----
// Looks the class up in the registrations, loads its library (once per process), asks its DllGetClassObject
// for the class factory and the factory for an object with interface iid. A class that is not registered,
// or whose library cannot be loaded or does not serve it, fails with error 429 recorded.
FVCOM_API HRESULT fvcom_create_instance(const CLSID* clsid, const IID* iid, void** object);
// The class factory of a registered class (same look-up, same failures).
FVCOM_API HRESULT fvcom_get_class_object(const CLSID* clsid, const IID* iid, void** object);

// ---- Message boxes ----
// A component shows a message box through the handler the host program installs (the process has one); the
// texts are UTF-8 with their byte counts. Without a handler the title and text go to standard error.
inline constexpr std::uint32_t MB_ICONERROR = 0x10;
using MessageBoxHandler = void (*)(void* context, const char* text, std::uint32_t textLength, const char* title,
                                   std::uint32_t titleLength, std::uint32_t style);
FVCOM_API void fvcom_set_message_box_handler(MessageBoxHandler handler, void* context);
FVCOM_API void fvcom_message_box(const char* text, std::uint32_t textLength, const char* title,
                                 std::uint32_t titleLength, std::uint32_t style);

// The four functions every component library exports (see com/Server.h).
using DllCanUnloadNowFn = HRESULT (*)();
using DllGetClassObjectFn = HRESULT (*)(const CLSID* clsid, const IID* iid, void** object);
using DllRegisterServerFn = HRESULT (*)();
using DllUnregisterServerFn = HRESULT (*)();

}  // namespace com

// The four exports of libZolRecordSet.so: its six public classes (three creatable), its type library, and the
// version resource that registration writes beside the type library.
#include <cstdio>

#include "ComFieldCondition.h"
#include "ComTransferInfo.h"
#include "ComZolConnection.h"
#include "ComZolRecordSet.h"
#include "com/Server.h"
#include "registry/Registry.h"

namespace zolcom {
namespace {

const com::ClassEntry classes[] = {
    com::notCreatable<ComZolRecordSet>("ZolRecordSet.clsZolRecordSet"),
    com::notCreatable<ComFields>("ZolRecordSet.clsFields"),
    com::notCreatable<ComField>("ZolRecordSet.clsField"),
    com::creatable<ComZolConnection>("ZolRecordSet.clsZolConnection"),
    com::creatable<ComTransferInfo>("ZolRecordSet.clsTransferInfo"),
    com::creatable<ComFieldCondition>("ZolRecordSet.clsFieldCondition"),
};
const com::ServerInfo server{{zol::LIBID_ZolRecordSet, 17, 0, 0x0409, "ZolRecordSet"}, classes};

// The version resource of the library; registration keeps it under the type library's version key, which
// names the version in hexadecimal ("11.0" for 17.0).
void registerVersionResource() {
  char version[16];
  std::snprintf(version, sizeof version, "%x.%x", server.typeLibrary.major, server.typeLibrary.minor);
  const std::string key =
      "TypeLib\\" + com::toString(zol::LIBID_ZolRecordSet) + "\\" + version + "\\VersionInfo";
  reg::Batch(reg::Hive::ClassesRoot)
      .setString(key, "Language", "0407")
      .setString(key, "FileVersion", "0.1.0.14")
      .setString(key, "ProductVersion", "0.1.0.14")
      .setString(key, "ShownVersion", "0.01.0014")
      .setString(key, "ProductName", "ZolRecordSet")
      .setString(key, "InternalName", "ZolRecordSet")
      .setString(key, "OriginalFilename", "ZolRecordSet.dll")
      .setString(key, "CompanyName", "Vastrel-IT")
      .setString(key, "HelpFile", "ZolRecordSet.chm")
      .setString(key, "OLESelfRegister", "")
      .commit();
}

// The component's socket error box goes through the process's message box service.
const bool messageBoxRouted = [] {
  clsZolConnection::SetMessageBoxHandler([](const std::string& text, const std::string& title) {
    com::fvcom_message_box(text.data(), static_cast<std::uint32_t>(text.size()), title.data(),
                           static_cast<std::uint32_t>(title.size()), com::MB_ICONERROR);
  });
  return true;
}();

}  // namespace
}  // namespace zolcom

#define ZOL_EXPORT extern "C" __attribute__((visibility("default")))

ZOL_EXPORT com::HRESULT DllCanUnloadNow() { return com::serverCanUnloadNow(); }

ZOL_EXPORT com::HRESULT DllGetClassObject(const com::CLSID* clsid, const com::IID* iid, void** object) {
  return com::serverGetClassObject(zolcom::server, clsid, iid, object);
}

ZOL_EXPORT com::HRESULT DllRegisterServer() {
  const com::HRESULT registered = com::serverRegister(zolcom::server);
  if (com::FAILED(registered)) return registered;
  return com::guard([] { zolcom::registerVersionResource(); });
}

ZOL_EXPORT com::HRESULT DllUnregisterServer() { return com::serverUnregister(zolcom::server); }

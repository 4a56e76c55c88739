#pragma once
// What a database member of the tactics model is handed: the local database, the remote connection, or any other
// object, which each member answers as its description says (usually error 2009).

#include <memory>
#include <variant>

#include "ZolClient.h"

namespace dao {
class Database;
}  // namespace dao

namespace tactics {

struct OtherDatabase {};

using DatabaseKind = std::variant<OtherDatabase, std::shared_ptr<dao::Database>, zol::clsZolConnection>;

// The local database the handle holds, or none (also for an empty pointer).
inline dao::Database* localDatabase(const DatabaseKind& db) {
  const auto* p = std::get_if<std::shared_ptr<dao::Database>>(&db);
  return p ? p->get() : nullptr;
}

// The remote connection the handle holds, or none (also for an empty connection handle).
inline const zol::clsZolConnection* remoteConnection(const DatabaseKind& db) {
  const auto* p = std::get_if<zol::clsZolConnection>(&db);
  return p && *p ? p : nullptr;
}

}  // namespace tactics

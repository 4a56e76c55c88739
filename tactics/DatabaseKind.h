#pragma once
// What a database member of the tactics model is handed: the local database, the remote connection, or any other
// object, which each member answers as its description says (usually error 2009).

#include <memory>
#include <variant>

namespace dao {
class Database;
}  // namespace dao
class clsZolConnection;

namespace tactics {

struct OtherDatabase {};

using DatabaseKind =
    std::variant<OtherDatabase, std::shared_ptr<dao::Database>, std::shared_ptr<clsZolConnection>>;

// The local database the handle holds, or none (also for an empty pointer).
inline dao::Database* localDatabase(const DatabaseKind& db) {
  const auto* p = std::get_if<std::shared_ptr<dao::Database>>(&db);
  return p ? p->get() : nullptr;
}

// The remote connection the handle holds, or none.
inline clsZolConnection* remoteConnection(const DatabaseKind& db) {
  const auto* p = std::get_if<std::shared_ptr<clsZolConnection>>(&db);
  return p ? p->get() : nullptr;
}

}  // namespace tactics

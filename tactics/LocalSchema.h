#pragma once
// The tables of the local database, as SQL, and a new local database built from them.

#include <memory>
#include <string>

namespace dao {
class Database;
}  // namespace dao

namespace tactics {

// The CREATE TABLE statements of every local table, separated by ";\n".
std::string localSchemaSql();

// A new database file (3204 when the file exists) holding the empty tables.
std::shared_ptr<dao::Database> createLocalDatabase(const std::string& path);

}  // namespace tactics

#pragma once
// Fresh database files for the server: the game's remote tables, empty or with the demo data.

#include <string>
#include <string_view>

namespace zolserver {

enum class DatabaseContent { Schema, Demo };

// Creates the file anew (replacing one that is there only once the new one is complete).
// rt::Error 75 when it cannot be written.
void createDatabase(const std::string& path, DatabaseContent content = DatabaseContent::Demo);

// The SQL texts of server/schema.sql and server/demo.sql.
std::string_view schemaSql();
std::string_view demoSql();

}  // namespace zolserver

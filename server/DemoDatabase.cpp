/*
 * Builds the database under a temporary name beside the target and renames it into place once its
 * transaction is committed, so a failed build leaves a file already at the path untouched.
 */
#include "DemoDatabase.h"

#include <filesystem>
#include <system_error>

#include "Sqlite.h"
#include "runtime/Error.h"

namespace zolserver {

void createDatabase(const std::string& path, DatabaseContent content) {
  const std::string temporary = path + ".new";
  std::error_code ignored;
  std::filesystem::remove(temporary, ignored);
  try {
    {
      // The inner block ends the connection's life before the file is renamed or, after an
      // exception, removed.
      SqliteConnection connection(temporary, true);
      // A half-made file is thrown away anyway, so it needs no journal.
      connection.execScript("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;");
      connection.execScript(std::string(schemaSql()));
      if (content == DatabaseContent::Demo) connection.execScript(std::string(demoSql()));
      connection.execScript("COMMIT;");
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) rt::raise(rt::err::PathFileAccess, "zolserver", "Cannot write " + path + ": " + error.message());
  } catch (...) {
    std::filesystem::remove(temporary, ignored);
    throw;
  }
}

}  // namespace zolserver

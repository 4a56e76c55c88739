#pragma once
// An ODBC data source for one test: a SQLite file behind unixODBC's SQLite driver, declared in a temporary
// odbc.ini that the environment points unixODBC to.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_support {

class OdbcDataSource {
 public:
  // `folder` receives the ini files; `databaseFile` is the SQLite file the source stands for.
  OdbcDataSource(const std::filesystem::path& folder, const std::string& name, const std::string& databaseFile)
      : name_(name) {
    std::ofstream(folder / "odbcinst.ini") << "[SQLite3]\nDriver=" << driverPath() << "\n";
    std::ofstream(folder / "odbc.ini") << "[" << name << "]\nDriver=" << driverPath() << "\nDatabase="
                                       << databaseFile << "\nTimeout=5000\nSyncPragma=FULL\n";
    ::setenv("ODBCSYSINI", folder.c_str(), 1);
    ::setenv("ODBCINI", (folder / "odbc.ini").c_str(), 1);
  }

  const std::string& name() const { return name_; }

  // The SQLite driver of unixODBC, wherever the distribution put it; empty when it is not installed.
  static std::string driverPath() {
    std::error_code ec;
    for (const auto& dir : std::filesystem::directory_iterator("/usr/lib", ec)) {
      const auto candidate = dir.path() / "odbc" / "libsqlite3odbc.so";
      if (std::filesystem::exists(candidate, ec)) return candidate.string();
    }
    return {};
  }

 private:
  std::string name_;
};

}  // namespace testing_support

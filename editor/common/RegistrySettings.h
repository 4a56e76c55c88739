#pragma once
// The programs' settings in the current user's registry key, read through a cache: a stored non-empty value
// is read once (unless a reload is asked for), a missing or empty one again at every call.

#include <string>

inline constexpr const char* SettingsKey = "Software\\Vastrel-IT\\Fulvanto";

class RegistrySettings {
 public:
  std::string GetLastWorkingPath(bool reload = false) { return get("LastWorkingPath", lastWorkingPath_, reload); }
  std::string GetZolConnectionPath(bool reload = false) { return get("ZolConnectionPath", zolConnectionPath_, reload); }
  std::string GetDBName(bool reload = false) { return get("DBName", dbName_, reload); }
  std::string GetLastUserName(bool reload = false) { return get("LastUserName", lastUserName_, reload); }
  // Stores the name and reloads it into the cache.
  void SetLastUserName(const std::string& name);

 private:
  static std::string get(const char* valueName, std::string& cache, bool reload);

  std::string lastWorkingPath_;
  std::string zolConnectionPath_;
  std::string dbName_;
  std::string lastUserName_;
};

// The program's one cache.
RegistrySettings& AppSettings();

inline std::string GetLastWorkingPath(bool reload = false) { return AppSettings().GetLastWorkingPath(reload); }
inline std::string GetZolConnectionPath(bool reload = false) { return AppSettings().GetZolConnectionPath(reload); }
inline std::string GetDBName(bool reload = false) { return AppSettings().GetDBName(reload); }
inline std::string GetLastUserName(bool reload = false) { return AppSettings().GetLastUserName(reload); }
inline void SetLastUserName(const std::string& name) { AppSettings().SetLastUserName(name); }

#include "RegistrySettings.h"

#include "APIFunctions.h"

std::string RegistrySettings::get(const char* valueName, std::string& cache, bool reload) {
  if (cache.empty() || reload) cache = ReadRegValue(reg::Hive::CurrentUser, SettingsKey, valueName);
  return cache;
}

void RegistrySettings::SetLastUserName(const std::string& name) {
  WriteRegString(reg::Hive::CurrentUser, SettingsKey, "LastUserName", name);
  GetLastUserName(true);
}

RegistrySettings& AppSettings() {
  static RegistrySettings settings;
  return settings;
}

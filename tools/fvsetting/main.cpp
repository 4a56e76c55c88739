// Stores a text value under the programs' settings key of the current user: fvsetting NAME VALUE
// ("ZolConnectionPath", "DBName", "LastUserName", "LastWorkingPath"). FV_REGISTRY_DIR names another registry.

#include <iostream>
#include <string>

#include "APIFunctions.h"
#include "RegistrySettings.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: fvsetting NAME VALUE\n";
    return 2;
  }
  WriteRegString(reg::Hive::CurrentUser, SettingsKey, argv[1], argv[2]);
  if (ReadRegValue(reg::Hive::CurrentUser, SettingsKey, argv[1]) != argv[2]) {
    std::cerr << "fvsetting: the registry in " << reg::storageFolder() << " could not be written\n";
    return 1;
  }
  return 0;
}

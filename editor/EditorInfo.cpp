/*
 * Combines version numbers fixed at build time with the running program's name.
 */
#include "EditorInfo.h"

AppInfo EditorInfo() {
  return {"Fulvanto Taktik-Editor", FVTEAMSETUP_VERSION_MAJOR, FVTEAMSETUP_VERSION_MINOR, FVTEAMSETUP_VERSION_REVISION,
          "FVTeamSetup", "", runningExeName()};
}

#include "ViewerInfo.h"

AppInfo ViewerInfo() {
  return {"Fulvanto MatchViewer", FVMV_VERSION_MAJOR, FVMV_VERSION_MINOR, FVMV_VERSION_REVISION, "FVMV", "",
          runningExeName()};
}

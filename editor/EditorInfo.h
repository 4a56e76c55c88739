#pragma once
// The editor's version information and build settings, as its about box shows them.

#include "AppInfo.h"

AppInfo EditorInfo();

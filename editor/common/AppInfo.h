#pragma once
// What a program tells about itself in its about box: its version information and build settings.

#include <string>

struct AppInfo {
  std::string productName;
  int major = 0;
  int minor = 0;
  int revision = 0;
  std::string title;
  std::string comments;
  // The running program file's name without its extension.
  std::string exeName;
};

// The name of the program file at path, without its extension ("/opt/fv/FVMV" and "FVMV.bin" give "FVMV").
std::string exeNameOf(const std::string& path);
// The name of the running program file.
std::string runningExeName();

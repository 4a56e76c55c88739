// fvregsvr, run as the user runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "com/Client.h"
#include "registry/Registry.h"
#include "toy/ToyInterfaces.h"

namespace {

struct ToolRun {
  int exitCode;
  std::string output;  // standard output and error
};

// Runs the tool through the shell and reads its output to the end before closing the pipe, which
// yields the status. An exit code of -1 means that the pipe did not open or that the tool did not
// end by exiting, for example on a signal.
ToolRun fvregsvr(const std::string& arguments) {
  const std::string command = std::string(FVREGSVR) + " " + arguments + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// Keeps the shell from splitting or expanding a path, provided the path has no single quote
// itself.
std::string quoted(const std::string& path) { return "'" + path + "'"; }

// Tells whether the counter is registered by creating one and dropping it at once. An error other
// than 429 also fails the running test.
bool creatable() {
  try {
    com::createInstance<toy::_clsCounter>(toy::clsidCounter);
    return true;
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), 429);
    return false;
  }
}

class RegisterTool : public ::testing::Test {
 protected:
  // env_ takes its value from dir_, so dir_ must be declared first; destruction then runs in the
  // reverse order.
  testing_support::TempDir dir_;
  testing_support::ScopedEnv env_{reg::FolderVariable, dir_.path().string()};
  // The canonical path is what the tool's messages are compared with.
  const std::string toy_ = std::filesystem::canonical(TOY_LIBRARY).string();
};

TEST_F(RegisterTool, RegistersAndUnregistersALibrary) {
  EXPECT_FALSE(creatable());
  const ToolRun registered = fvregsvr(quoted(toy_));
  EXPECT_EQ(registered.exitCode, 0);
  EXPECT_EQ(registered.output, "DllRegisterServer in " + toy_ + " succeeded.\n");
  EXPECT_TRUE(creatable());

  const ToolRun unregistered = fvregsvr("-u -s " + quoted(toy_));
  EXPECT_EQ(unregistered.exitCode, 0);
  EXPECT_EQ(unregistered.output, "") << "-s is silent";
  EXPECT_FALSE(creatable());
}

TEST_F(RegisterTool, SaysWhyItCannot) {
  testing_support::writeBytes(dir_.file("notes.txt"), "not a library");
  testing_support::writeBytes(dir_.file("blocker"), "");
  struct Row {
    const char* name;
    std::string arguments;
    int exitCode;
    std::string output;  // the beginning of the message
  };
  const Row rows[] = {
      {"no arguments", "", 1, "Usage: fvregsvr [-u] [-s] LIBRARY\n"},
      {"unknown option", "-x " + quoted(toy_), 1, "Usage: fvregsvr"},
      {"missing file", quoted(dir_.file("missing.so")), 3, "fvregsvr: " + dir_.file("missing.so") + ": no such file"},
      {"no library", quoted(dir_.file("notes.txt")), 3, "fvregsvr: cannot load " + dir_.file("notes.txt") + ": "},
      {"no component", quoted(FVCOM_LIBRARY), 4,
       "fvregsvr: " + std::filesystem::canonical(FVCOM_LIBRARY).string() +
           " is no component library: it does not export DllRegisterServer\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const ToolRun run = fvregsvr(row.arguments);
    EXPECT_EQ(run.exitCode, row.exitCode);
    // Only the beginning is compared, because a load failure ends in text that varies by system.
    // Output shorter than expected still fails.
    EXPECT_EQ(run.output.substr(0, row.output.size()), row.output) << run.output;
  }

  // A plain file stands where a parent folder is needed, so the registry folder cannot be made,
  // whatever rights the user has.
  const testing_support::ScopedEnv unwritable{reg::FolderVariable, dir_.file("blocker") + "/registry"};
  const ToolRun failed = fvregsvr(quoted(toy_));
  EXPECT_EQ(failed.exitCode, 5);
  EXPECT_EQ(failed.output, "fvregsvr: DllRegisterServer in " + toy_ +
                               " failed: Path/File access error (error 75, Registry)\n");
}

}  // namespace

// fvregsvr: registers a component library (calls its DllRegisterServer) or unregisters it (-u).

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "com/Api.h"
#include "com/Errors.h"

namespace {

// The process exit codes, which let a calling script tell a bad command line from a library that
// fails to load, lacks the entry point or reports an error.
enum Exit { Done = 0, Usage = 1, CannotLoad = 3, NoEntry = 4, Failed = 5 };

// Returns the exit code so that main can print the text and leave in one statement.
int usage() {
  std::fputs("Usage: fvregsvr [-u] [-s] LIBRARY\n"
             "Registers the component library LIBRARY, or with -u unregisters it; -s prints nothing on success.\n",
             stderr);
  return Usage;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  bool silent = false;
  const char* library = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Options may stand before or after the library name. An unknown option, an empty argument or
    // a second library name ends in the usage text.
    if (arg == "-u") unregister = true;
    else if (arg == "-s") silent = true;
    else if (!arg.empty() && arg[0] != '-' && !library) library = argv[i];
    else return usage();
  }
  if (!library) return usage();

  // dlopen searches the system's library directories for a name without a slash. The resolved
  // absolute path makes it load exactly the file named, even for a plain "libfoo.so" in the
  // current directory.
  const std::unique_ptr<char, decltype(&std::free)> path(::realpath(library, nullptr), &std::free);
  if (!path) {
    std::fprintf(stderr, "fvregsvr: %s: no such file\n", library);
    return CannotLoad;
  }
  // RTLD_NOW resolves all functions at once, so a missing symbol is reported here and not halfway
  // through registration.
  void* handle = ::dlopen(path.get(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "fvregsvr: cannot load %s: %s\n", path.get(), ::dlerror());
    return CannotLoad;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  // One function type serves both entry points, as neither takes arguments and both return an
  // HRESULT.
  const auto function = reinterpret_cast<com::DllRegisterServerFn>(::dlsym(handle, entry));
  if (!function) {
    std::fprintf(stderr, "fvregsvr: %s is no component library: it does not export %s\n", path.get(), entry);
    return NoEntry;
  }
  if (const com::HRESULT hr = function(); com::FAILED(hr)) {
    const rt::Error e = com::errorFrom(hr);
    // The last two strings add the source only when there is one: "(error 53, fvcom)" as against
    // "(error 53)".
    std::fprintf(stderr, "fvregsvr: %s in %s failed: %s (error %d%s%s)\n", entry, path.get(), e.description().c_str(),
                 e.number(), e.source().empty() ? "" : ", ", e.source().c_str());
    return Failed;
  }
  if (!silent) std::printf("%s in %s succeeded.\n", entry, path.get());
  return Done;
}

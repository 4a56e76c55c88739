// Loads the input as a commentary file and looks up entries in it.
#include <cstdint>

#include "ClassMatchLog.h"
#include "FuzzFile.h"
#include "runtime/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzFile file(data, size);
  ClassMatchLog log;
  try {
    log.LoadLogFromFile(file.path());
  } catch (const rt::Error&) {
  }
  for (std::int32_t tick : {-1, 0, 1, 100, 2147483647}) (void)log.GetEntryAtTick(tick);
  return 0;
}

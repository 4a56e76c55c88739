// Reads the input as a wave file's format; whatever passes holds all the samples it declares.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto format = rt::readWaveFormat(bytes);
  if (format && (format->dataBytes > size || format->channels == 0 || format->sampleRate == 0)) std::abort();
  return 0;
}

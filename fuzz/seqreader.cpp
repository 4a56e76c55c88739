// Reads the input as a sequential text file with a mix of field types chosen by its first bytes.
#include <cstdint>

#include "FuzzFile.h"
#include "SeqReader.h"
#include "runtime/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t* program = data;
  constexpr std::size_t kProgram = 4;
  FuzzFile file(data + kProgram, size - kProgram);
  try {
    seq::Reader reader(file.path());
    for (std::size_t step = 0; step < 100000; ++step) {
      try {
        switch (program[step % kProgram] % 8) {
          case 0: (void)reader.readText(); break;
          case 1: (void)reader.readInt16(); break;
          case 2: (void)reader.readInt32(); break;
          case 3: (void)reader.readDouble(); break;
          case 4: (void)reader.readSingle(); break;
          case 5: (void)reader.readBool(); break;
          case 6: (void)reader.readDate(); break;
          case 7: (void)reader.atEnd(); break;
        }
      } catch (const rt::Error& e) {
        if (e.number() == rt::err::InputPastEnd) break;
        if (e.number() != rt::err::TypeMismatch && e.number() != rt::err::Overflow) __builtin_trap();
      }
    }
  } catch (const rt::Error&) {
  }
  return 0;
}

#pragma once
// The viewer's match sounds, synthesised: a referee's pea whistle, short and long, and a cheering crowd. The
// same samples come out at every run (fixed seeds, no clock); they are kept as 16-bit mono PCM wave files.

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 22050;

using Samples = std::vector<std::int16_t>;

// A throw-in: one short blast, about a third of a second.
Samples shortWhistle();
// Half time and full time: one long blast of about one and a half seconds.
Samples longWhistle();
// A goal: a crowd roaring and cheering for about three and a half seconds.
Samples cheeringCrowd();

struct MatchSound {
  const char* fileName;
  Samples (*make)();
};
// The three files the viewer plays, with the program's own file names.
const std::vector<MatchSound>& matchSounds();

// Writes the three files into the folder, each saved safely; 76 when the folder does not exist.
void writeMatchSounds(const std::string& folder);

}  // namespace soundgen

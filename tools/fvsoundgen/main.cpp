// fvsoundgen: writes the match viewer's three sound files into a folder.
#include <cstdio>
#include <string>

#include "SoundSynth.h"
#include "runtime/Error.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: fvsoundgen FOLDER\n  writes WhistleBlow.wav, WhistleShort.wav and Torjubel.wav into FOLDER\n",
               stderr);
    return 2;
  }
  try {
    soundgen::writeMatchSounds(argv[1]);
  } catch (const rt::Error& e) {
    std::fprintf(stderr, "fvsoundgen: %s (error %d)\n", e.description().c_str(), e.number());
    return 1;
  }
  return 0;
}

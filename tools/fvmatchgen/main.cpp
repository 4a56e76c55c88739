// fvmatchgen: writes a whole generated match as a recording file and its commentary file.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "MatchGenerator.h"
#include "runtime/Error.h"

namespace {

constexpr const char* kUsage =
    "usage: fvmatchgen [--minutes N] [--ticks-per-second N] [--seed N] [--decimals N] OUTPUT.fvr\n"
    "  writes OUTPUT.fvr and OUTPUT.fvl; defaults: 90 minutes, 10 ticks per second, seed 1,\n"
    "  coordinates in full precision (--decimals rounds them to 0 to 15 decimals)\n";

// Succeeds only if the whole text is a number from low to high, both included: "12x" stops short
// of the end, and " 12" or "+12" does not parse at all. On failure out keeps its old value.
template <class Int>
bool parseNumber(std::string_view text, Int low, Int high, Int& out) {
  Int value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

// Options and the output name may come in any order. Each ++i steps over an option's value so that
// the loop does not read it again as an argument.
bool parseArguments(int argc, char** argv, matchgen::Options& options, std::string& output) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--minutes" && hasValue) {
      if (!parseNumber(argv[++i], 2, 240, options.minutes)) return false;
    } else if (arg == "--ticks-per-second" && hasValue) {
      if (!parseNumber(argv[++i], 1, 100, options.ticksPerSecond)) return false;
    } else if (arg == "--seed" && hasValue) {
      // The type is spelled out because 0 and UINT64_MAX differ in type, so Int could not be
      // deduced.
      if (!parseNumber<std::uint64_t>(argv[++i], 0, UINT64_MAX, options.seed)) return false;
    } else if (arg == "--decimals" && hasValue) {
      if (!parseNumber(argv[++i], 0, 15, options.decimals)) return false;
    } else if (!arg.starts_with("-") && output.empty()) {
      // An option in last place has no value, so it falls through to here and is refused for its
      // dash. A second output name is refused because output is already filled.
      output = arg;
    } else {
      return false;
    }
  }
  return !output.empty();
}

}  // namespace

int main(int argc, char** argv) {
  matchgen::Options options;
  std::string output;
  if (!parseArguments(argc, argv, options, output)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    const auto match = matchgen::generateMatch(options);
    matchgen::writeMatch(*match, output);
    // Scenes are numbered from 1, so item(1) gives the first tick and item(LastSceneNo()) the
    // last.
    std::printf("%s: %d scenes, %d events, ticks %d to %d, %d commentary entries\n", output.c_str(),
                match->recording.LastSceneNo(), match->recording.Events().count(),
                match->recording.Scenes().item(1)->MinAbsTickNo(),
                match->recording.Scenes().item(match->recording.LastSceneNo())->MaxAbsTickNo(),
                match->log.Entries().count());
  } catch (const rt::Error& e) {
    std::fprintf(stderr, "fvmatchgen: %s (error %d)\n", e.description().c_str(), e.number());
    return 1;
  }
  return 0;
}

/*
 * Runs the simulation into a new GeneratedMatch and saves its recording and commentary side by
 * side.
 */
#include "MatchGenerator.h"

#include <filesystem>

#include "Rosters.h"

namespace matchgen {

GeneratedMatch::GeneratedMatch()
    : match(std::make_shared<SimTeam>(kRosters[0].teamID, kRosters[0].teamName),
            std::make_shared<SimTeam>(kRosters[1].teamID, kRosters[1].teamName)) {}

std::unique_ptr<GeneratedMatch> generateMatch(const Options& options) {
  // The simulator works through references to these members, so the object is made before it and
  // outlives it.
  auto out = std::make_unique<GeneratedMatch>();
  MatchSimulator(options, out->recording, out->log, out->match).run();
  return out;
}

std::string commentaryPathFor(const std::string& recordingPath) {
  // "a/cup.dat" becomes "a/cup.fvl"; a name without an extension gets one added.
  return std::filesystem::path(recordingPath).replace_extension("fvl").string();
}

void writeMatch(const GeneratedMatch& match, const std::string& recordingPath) {
  match.recording.SaveToFile(recordingPath, match.match);
  match.log.SaveLogToFile(commentaryPathFor(recordingPath));
}

}  // namespace matchgen

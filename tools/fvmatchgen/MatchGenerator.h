#pragma once
// A whole generated match: the recording, its commentary and the engine objects, written with the system's own
// writers to a recording file and the commentary file of the same name.

#include <memory>
#include <string>

#include "ClassMatchLog.h"
#include "ClassMatchRecording.h"
#include "EngineObjects.h"
#include "MatchSimulator.h"

namespace matchgen {

struct GeneratedMatch {
  GeneratedMatch();
  SimMatch match;
  ClassMatchRecording recording;
  ClassMatchLog log;
};

// The same options give the same match on every run.
std::unique_ptr<GeneratedMatch> generateMatch(const Options& options);
// The commentary file that belongs to a recording file: the same path with the extension "fvl".
std::string commentaryPathFor(const std::string& recordingPath);
void writeMatch(const GeneratedMatch& match, const std::string& recordingPath);

}  // namespace matchgen

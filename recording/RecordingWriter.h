#pragma once
// Writes a recording and the engine's match data as a recording file of version V0.1.1.

#include <string>

#include "MatchEngine.h"

class ClassMatchRecording;
class ClassMatchScene;
class ClassReplayTick;
namespace seq {
class Writer;
}

class RecordingWriter {
 public:
  RecordingWriter(const ClassMatchRecording& recording, const engine::Match& match);
  // A full disk asks Retry or Cancel and repeats the failed line on Retry; the file that was there before stays
  // until the new one is complete.
  void write(const std::string& path);

 private:
  void writeHead(seq::Writer& file) const;
  void writePlayers(seq::Writer& file, std::int16_t squad) const;
  void writeScene(seq::Writer& file, const ClassMatchScene& scene) const;
  void writeTick(seq::Writer& file, const ClassReplayTick& tick) const;

  const ClassMatchRecording& recording_;
  const engine::Match& match_;
};

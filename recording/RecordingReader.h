#pragma once
// Reads a recording file (.fvr, versions V0.1 to V0.1.x) into a recording, in one pass, field by field.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ScenePlayerData.h"
#include "SeqReader.h"

class ClassMatchRecording;
class ClassMatchScene;
class ClassMatchEvent;

class RecordingReader {
 public:
  // 53 when the file does not exist.
  RecordingReader(ClassMatchRecording& recording, const std::string& path);
  // 2001 for an unknown version; any read error as the file reports it. The file is closed in every case.
  void read();

 private:
  void readHeader();
  void readTeams();
  void readPlayers(std::int16_t squad, std::int16_t count);
  std::shared_ptr<ClassMatchEvent> readEvent();
  std::shared_ptr<ClassMatchScene> readScene();
  void readTick(ClassMatchScene& scene, std::int16_t goals0, std::int16_t goals1);
  std::span<const TickPlayer> readTickPlayers(std::int16_t count);

  ClassMatchRecording& recording_;
  seq::Reader file_;
  std::string version_;
  std::int32_t eventCount_ = 0;
  bool withSides_ = false;
  bool firstTick_ = true;
  std::vector<TickPlayer> players_;  // one squad of the tick being read; kept to reuse its strings
};

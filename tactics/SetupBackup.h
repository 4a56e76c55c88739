#pragma once
// Snapshots of a setup's editable state: the editor's single undo step.

#include <cstdint>
#include <memory>
#include <string>

#include "SetupCollections.h"

class ClassPlayerFile;

namespace tactics {

// What ClassTacticalSetup::GetSetupBackup records: deep copies of both sides, texts, distances and set-piece takers.
struct TacticalSetupBackup {
  PositionCollection OffSetup;
  PositionCollection DefSetup;
  std::string Name;
  std::string Description;
  std::int32_t PassLength = 0;
  std::int32_t ShotDistance = 0;
  std::int16_t KickOffPlayers[2] = {0, 0};
  std::int16_t CornerPlayers[2] = {0, 0};
};

using PlayerCollection = rt::Collection<std::shared_ptr<ClassPlayerFile>>;

// What ClassSquadSetup::GetSetupBackup records: the tactical part and the line-up. The players are the
// squad's own objects, not copies.
struct SetupBackup {
  TacticalSetupBackup Tactics;
  PlayerCollection PosPlayers;    // keyed by position number; empty positions have no entry
  PlayerCollection Substitutes;  // in bench order, keyed by PlayerID
};

}  // namespace tactics

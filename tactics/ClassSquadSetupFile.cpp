// The setup file of a squad setup: header, players on positions, bench, then the tactical section.
#include <utility>

#include "ClassSquadSetup.h"
#include "SeqReader.h"
#include "SeqWriter.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

using tactics::text;

namespace {

constexpr const char* kLoadSource = "ClassSquad.LoadSetupFromFile()";
constexpr const char* kVersion = "V1.0.2";
constexpr std::int16_t kMaxPositions = 11;
constexpr std::int32_t kMaxSubstitutes = 1000;
constexpr std::int32_t kDefaultPassLength = 40;
constexpr std::int32_t kDefaultShootingDistance = 25;

// The player line of an empty position.
const ClassPlayerFile& emptyPosition() {
  static const ClassPlayerFile empty = [] {
    ClassPlayerFile p;
    p.PlayerID("-1");
    return p;
  }();
  return empty;
}

}  // namespace

void ClassSquadSetup::SaveSetupToFile(const std::string& iFileName) {
  try {
    seq::Writer file(iFileName);
    file.write({kVersion});
    file.write({teamID_, teamName_});
    file.write({allowedPlayers_});
    for (std::int16_t p = 1; p <= allowedPlayers_; ++p) {
      const auto player = GetPositionPlayer(p);
      (player ? *player : emptyPosition()).WritePlayerToFile(file);
    }
    file.write({substitutes_.count()});
    for (const auto& player : substitutes_) player->WritePlayerToFile(file);
    tacticalSetup_->WriteSetupToFile(file);
    file.close();
  } catch (const rt::Error& e) {
    // The writer leaves the file that was there when it is not closed.
    rt::raise(2009, "ClassSquad.SaveSetupToFile()",
              "Error when saving: " + text(e.number()) + "\n" + e.description());
  }
  playersChanged_ = false;
  tacticalSetup_->changed_ = false;
}

void ClassSquadSetup::LoadSetupFromFile(const std::string& iFileName, std::int32_t iTeamID,
                                        const std::string& iTeamName, std::int32_t iSetupNo) {
  if (iFileName.empty()) return;
  seq::Reader file(iFileName);
  const std::string version = file.readText();
  if (version.compare(0, 4, "V1.0") != 0) rt::raise(2009, kLoadSource, "Wrong version of setup file!");

  // Everything is read into a new setup, which replaces this one only when the whole file is sound.
  ClassSquadSetup loaded;
  loaded.teamID_ = teamID_;
  loaded.teamName_ = teamName_;
  std::int32_t passLength = tacticalSetup_->MaxPassLength();
  std::int32_t shootingDistance = tacticalSetup_->MaxShootingDistance();
  if (version == kVersion || version == "V1.0.1") {
    loaded.teamID_ = file.readInt32();
    loaded.teamName_ = file.readText();
  }
  if (version == "V1.0.1") {
    passLength = rt::parseInt32(file.readText());
    shootingDistance = rt::parseInt32(file.readText());
  }
  if (iTeamID != -1) {
    loaded.teamID_ = iTeamID;
    loaded.teamName_ = iTeamName;
  }
  const std::int16_t positions = file.readInt16();
  if (positions < 1 || positions > kMaxPositions)
    rt::raise(2009, kLoadSource,
              "The setup file holds " + text(positions) + " positions; a setup has 1 to " + text(kMaxPositions) + "!");
  loaded.allowedPlayers_ = positions;

  // With a team the file's players are read over: the team's own players come from the database.
  const bool seatPlayers = iTeamID == -1;
  const auto refuseTwice = [&](const ClassPlayerFile& player) {
    if (loaded.players_.contains(player.PlayerID()) || loaded.substitutes_.contains(player.PlayerID()))
      rt::raise(2009, kLoadSource, "PlayerID=" + player.PlayerID() + " appears more than once in the setup file!");
  };
  for (std::int16_t p = 1; p <= positions; ++p) {
    auto player = std::make_shared<ClassPlayerFile>();
    player->ReadPlayerFromFile(file);
    if (seatPlayers && rt::parseInt32(player->PlayerID()) > -1) {
      refuseTwice(*player);
      loaded.AssignPlayerToPosition(player, p);
    }
  }
  const std::int32_t substitutes = file.readInt32();
  if (substitutes < 0 || substitutes > kMaxSubstitutes)
    rt::raise(2009, kLoadSource,
              "The setup file holds " + text(substitutes) + " substitutes; at most " + text(kMaxSubstitutes) +
                  " are possible!");
  for (std::int32_t s = 0; s < substitutes; ++s) {
    auto player = std::make_shared<ClassPlayerFile>();
    player->ReadPlayerFromFile(file);
    if (seatPlayers) {
      refuseTwice(*player);
      loaded.AddToSubstitutes(player);
    }
  }

  loaded.tacticalSetup_->MaxPassLength(passLength == 0 ? kDefaultPassLength : passLength);
  loaded.tacticalSetup_->MaxShootingDistance(shootingDistance == 0 ? kDefaultShootingDistance : shootingDistance);
  loaded.tacticalSetup_->ReadSetupFromFile(file, positions, version, iSetupNo);
  file.close();
  *this = std::move(loaded);
}

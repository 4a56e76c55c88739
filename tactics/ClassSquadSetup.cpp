/*
 * Manages who plays where: seated players are held both by ID and by position, and the bench is
 * held by ID. Assigning and releasing change the two seated collections together, and the moves
 * between pitch and bench are built from those steps. Player positions on the field belong to the
 * tactical setup, to which the edits are passed on. Moves and edits set a changed flag, which
 * restoring a backup clears.
 */
#include "ClassSquadSetup.h"

#include <utility>

#include "runtime/Convert.h"
#include "runtime/Error.h"

using tactics::text;

namespace {

constexpr const char* kAssignSource = "ClassSquadSetup.AssignPlayerToPosition()";

// The one key form for adding, removing and finding on the bench; a different form would miss the
// entry.
std::string benchKey(const ClassPlayerFile& player) { return std::string(rt::trimBlanks(player.PlayerID())); }

}  // namespace

ClassSquadSetup::ClassSquadSetup()
    : tacticalSetup_(std::make_shared<ClassTacticalSetup>()) {
  // Taken once from the new tactical setup; it is the upper limit for position numbers in the
  // checks and loops below.
  allowedPlayers_ = tacticalSetup_->AllowedPlayers();
}

void ClassSquadSetup::clearPlayers() {
  players_.clear();
  posPlayers_.clear();
  substitutes_.clear();
}

// Gives null for an empty position, which callers use as the test for a free place.
std::shared_ptr<ClassPlayerFile> ClassSquadSetup::GetPositionPlayer(std::int16_t iPositionNumber) const {
  const auto* player = posPlayers_.find(text(iPositionNumber));
  return player ? *player : nullptr;
}

std::shared_ptr<ClassPlayerFile> ClassSquadSetup::GetPlayerByNumber(std::int16_t iPlayerNumber) const {
  // Seated players are searched before the bench, so they win when a shirt number occurs twice.
  for (const auto* collection : {&players_, &substitutes_})
    for (const auto& player : *collection)
      if (player->PlayerNumber() == iPlayerNumber) return player;
  return nullptr;
}

std::shared_ptr<ClassCoordinates> ClassSquadSetup::GetPlayerPos(std::int16_t iPosNumber, double& iRelBallPosX,
                                                                double& iRelBallPosY, bool iOwnPossession) const {
  const ClassTacticalSetup& tactics = *tacticalSetup_;
  const tactics::CellCollection& off = tactics.side(true).item(text(iPosNumber));
  const tactics::CellCollection& def = tactics.side(false).item(text(iPosNumber));
  return tactics.grid().GetInterpolatedPosition(iOwnPossession ? off : def, iRelBallPosX, iRelBallPosY);
}

// Both checks come before the first change, so a refused call leaves the squad as it was. The
// player is then entered by ID and by position, and both entries are needed to release him later.
void ClassSquadSetup::AssignPlayerToPosition(const std::shared_ptr<ClassPlayerFile>& iPlayer, std::int16_t iPosition) {
  const std::string position = text(iPosition);
  if (posPlayers_.contains(position)) rt::raise(2009, kAssignSource, "Position is already occupied!");
  if (iPosition < 1 || iPosition > allowedPlayers_) rt::raise(2009, kAssignSource, "Invalid position number!");
  players_.add(iPlayer, iPlayer->PlayerID());
  posPlayers_.add(iPlayer, position);
}

void ClassSquadSetup::ReleasePosition(const std::string& iPlayerID, std::int16_t iPosition) {
  const std::string position = text(iPosition);
  // Both keys are checked before either is removed, so that a wrong pair of existing and unknown
  // key cannot leave a player in just one collection.
  if (!posPlayers_.contains(position) || !players_.contains(iPlayerID)) rt::raise(rt::err::InvalidArgument);
  posPlayers_.remove(position);
  players_.remove(iPlayerID);
}

void ClassSquadSetup::AddToSubstitutes(const std::shared_ptr<ClassPlayerFile>& iPlayer) {
  substitutes_.add(iPlayer, benchKey(*iPlayer));
}

void ClassSquadSetup::RemoveFromSubstitutes(const ClassPlayerFile& iPlayer) { substitutes_.remove(benchKey(iPlayer)); }

void ClassSquadSetup::MovePlayerToSubstitute(std::int16_t PosNumber) {
  // The local pointer keeps the player, and with him the ID passed by reference, alive while he is
  // taken out of the collections. An empty position moves nobody but still sets the changed flag.
  if (const auto player = GetPositionPlayer(PosNumber)) {
    AddToSubstitutes(player);
    ReleasePosition(player->PlayerID(), PosNumber);
  }
  playersChanged_ = true;
}

void ClassSquadSetup::MoveSubstituteToPlayer(std::int32_t PlayerID, std::int16_t PosNumber) {
  if (PosNumber < 1 || PosNumber > allowedPlayers_) rt::raise(2009, kAssignSource, "Invalid position number!");
  const std::shared_ptr<ClassPlayerFile> player = substitutes_.item(text(PlayerID));
  const std::shared_ptr<ClassPlayerFile> former = GetPositionPlayer(PosNumber);
  // Keys the move would add twice; refused before anything changes.
  const int seatedAs = players_.indexOf(player->PlayerID());
  // An index of 0 means not found. An ID already seated is acceptable only if it belongs to the
  // player being replaced, because his entry is removed before the new one is added.
  const bool seatedElsewhere = seatedAs != 0 && !(former && seatedAs == players_.indexOf(former->PlayerID()));
  // The former player's key may be on the bench only as the entry of the incoming player, which is
  // gone by the time the former one is added.
  const int formerOnBench = former ? substitutes_.indexOf(benchKey(*former)) : 0;
  if (seatedElsewhere || (formerOnBench != 0 && formerOnBench != substitutes_.indexOf(benchKey(*player))))
    rt::raise(rt::err::DuplicateKey);
  // The order matters: with player 12 on the bench and 7 on position 3, 12 leaves the bench, 7
  // moves there and frees position 3, and then 12 can be seated.
  RemoveFromSubstitutes(*player);
  if (former) MovePlayerToSubstitute(PosNumber);
  AssignPlayerToPosition(player, PosNumber);
  playersChanged_ = true;
}

void ClassSquadSetup::MovePosition(std::int16_t iPosNumber, const ClassCoordinates& NewCoord, double& RelBallX,
                                   double& RelBallY, bool OwnPossession) {
  tacticalSetup_->SetPlayerPosition(iPosNumber, NewCoord, RelBallX, RelBallY, OwnPossession);
  playersChanged_ = true;
}

void ClassSquadSetup::MirrorBallPosSetup(bool iOwnPossession, double iRelBallPosX, double iRelBallPosY,
                                         const tactics::MirrorSettings& iMirrorSettings) {
  tacticalSetup_->MirrorCellPositions(iOwnPossession, iRelBallPosX, iRelBallPosY, iMirrorSettings);
  playersChanged_ = true;
}

void ClassSquadSetup::CopyOffToDef() {
  tacticalSetup_->CopyPositions(true);
  playersChanged_ = true;
}

void ClassSquadSetup::CopyDefToOff() {
  tacticalSetup_->CopyPositions(false);
  playersChanged_ = true;
}

// The backup holds the same player objects, not copies, so it records who sits where but not the
// players' own values. Empty positions get no entry.
tactics::SetupBackup ClassSquadSetup::GetSetupBackup() const {
  tactics::SetupBackup backup{tacticalSetup_->GetSetupBackup(), {}, {}};
  for (std::int16_t i = 1; i <= allowedPlayers_; ++i)
    if (auto player = GetPositionPlayer(i)) backup.PosPlayers.add(std::move(player), text(i));
  for (const auto& player : substitutes_) backup.Substitutes.add(player, player->PlayerID());
  return backup;
}

std::int32_t ClassSquadSetup::RestoreSetup(const tactics::SetupBackup& iSetupBackup) {
  const std::int32_t result = tacticalSetup_->RestoreSetup(iSetupBackup.Tactics);
  // Every position whose player differs is freed first, so that a player who moved to another
  // position can be seated on his old one.
  for (std::int16_t i = 1; i <= allowedPlayers_; ++i) {
    const auto* wanted = iSetupBackup.PosPlayers.find(text(i));
    const auto current = GetPositionPlayer(i);
    // Players are compared by ID, so one who already sits on his backup position stays there.
    if (current && (!wanted || (*wanted)->PlayerID() != current->PlayerID())) MovePlayerToSubstitute(i);
  }
  // If 7 and 9 have swapped positions 3 and 5 since the backup, the first pass has freed both, and
  // this one seats 7 on 3 and 9 on 5 again.
  for (std::int16_t i = 1; i <= allowedPlayers_; ++i) {
    const auto* wanted = iSetupBackup.PosPlayers.find(text(i));
    if (wanted && !posPlayers_.contains(text(i))) AssignPlayerToPosition(*wanted, i);
  }
  // The first pass put the freed players on the bench, so it is emptied and refilled from the
  // backup.
  substitutes_.clear();
  for (const auto& player : iSetupBackup.Substitutes) AddToSubstitutes(player);
  // Must come after the moves above, since MovePlayerToSubstitute sets the flag.
  playersChanged_ = false;
  return result;
}

/*
 * Keeps a tick's players in one block of the scene data, squad 0 first and squad 1 directly
 * behind.
 */
#include "ClassReplayTick.h"

#include "runtime/Convert.h"

ClassReplayTick::ClassReplayTick(std::shared_ptr<ScenePlayerData> data)
    : ids_{&ScenePlayerData::emptyTable(), &ScenePlayerData::emptyTable()},
      data_(data ? std::move(data) : std::make_shared<ScenePlayerData>()) {
  first_ = static_cast<std::uint32_t>(data_->slots());
}

void ClassReplayTick::minute(std::int32_t iMinute) { minute_ = rt::toInt16(static_cast<std::int64_t>(iMinute)); }

void ClassReplayTick::SetPlayers(std::int16_t Squad, std::span<const TickPlayer> players) {
  const int s = model::squadIndex(Squad);
  const PlayerIDTable& table = data_->intern(players);
  // Sizes of the old block, needed before ids_ changes.
  const auto n0 = static_cast<std::uint32_t>(ids_[0]->count());
  const auto n1 = static_cast<std::uint32_t>(ids_[1]->count());
  first_ = s == 0 ? data_->replace(first_, 0, n0, n1, players) : data_->replace(first_, n0, n1, 0, players);
  // Set last, so a failure in intern or replace leaves the old identifiers in place.
  ids_[s] = &table;
}

#pragma once
// One recorded moment of play: tick number, minute, score, ball, and every present player's position,
// movement and prone state (kept in the scene's flat player data).

#include <cstdint>
#include <memory>
#include <span>

#include "ClassCoordinates.h"
#include "ModelSupport.h"
#include "PlayerView.h"
#include "ScenePlayerData.h"

class ClassReplayTick {
 public:
  // A tick keeps its players in the given scene data (ClassMatchScene::PlayerData), else in data of its own.
  explicit ClassReplayTick(std::shared_ptr<ScenePlayerData> data = nullptr);
  ClassReplayTick(const ClassReplayTick&) = delete;
  ClassReplayTick& operator=(const ClassReplayTick&) = delete;

  std::int32_t tick() const { return tick_; }
  void tick(std::int32_t iTick) { tick_ = iTick; }
  bool MatchStopped() const { return MatchStopped_; }
  void MatchStopped(bool iStopped) { MatchStopped_ = iStopped; }
  std::int32_t minute() const { return minute_; }
  // 6 when the minute does not fit 16 bits; the stored minute stays then.
  void minute(std::int32_t iMinute);
  std::int16_t Goals(std::int16_t Squad) const { return goals_[model::squadIndex(Squad)]; }
  void Goals(std::int16_t Squad, std::int16_t iValue) { goals_[model::squadIndex(Squad)] = iValue; }

  // The squad's players; the four share the identifiers as keys. 9 for a squad other than 0 and 1.
  const PlayerIDTable& PlayerID(std::int16_t Squad) const { return *ids_[model::squadIndex(Squad)]; }
  PlayerCoordView PlayerCoord(std::int16_t Squad) const { return view<PlayerCoordView>(Squad); }
  PlayerVectorView PlayerVector(std::int16_t Squad) const { return view<PlayerVectorView>(Squad); }
  PlayerProneView PlayerProne(std::int16_t Squad) const { return view<PlayerProneView>(Squad); }

  // The ball itself: changing it changes the tick.
  ClassCoordinates& BallCoord() { return BallCoord_; }
  const ClassCoordinates& BallCoord() const { return BallCoord_; }

  // Replaces the squad's players by these, in this order, identifiers trimmed. 9 for a bad squad; 457 for an
  // identifier listed twice (letter case ignored), with the tick unchanged.
  void SetPlayers(std::int16_t Squad, std::span<const TickPlayer> players);

 private:
  template <class View>
  View view(std::int16_t Squad) const {
    const int s = model::squadIndex(Squad);
    const auto start = first_ + (s == 1 ? static_cast<std::uint32_t>(ids_[0]->count()) : 0u);
    return View(data_, *ids_[s], start);
  }

  LiveObjectEntry entry_{"ClassReplayTick"};
  std::int32_t tick_ = 0;
  std::int16_t minute_ = 0;
  bool MatchStopped_ = false;
  std::int16_t goals_[2] = {0, 0};
  std::uint32_t first_ = 0;  // the first slot of the tick's block in data_
  const PlayerIDTable* ids_[2];
  std::shared_ptr<ScenePlayerData> data_;
  ClassCoordinates BallCoord_;
};

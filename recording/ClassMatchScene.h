#pragma once
// One stretch of play between two match events: its ticks, the score at its start, the players on the pitch
// and whether the squads play towards the opposite ends.

#include <cstdint>
#include <memory>
#include <string>

#include "ClassReplayTick.h"
#include "ModelSupport.h"
#include "ScenePlayerData.h"
#include "runtime/Collection.h"

class ClassMatchScene {
 public:
  using TickCollection = rt::Collection<std::shared_ptr<ClassReplayTick>>;

  ClassMatchScene();
  ClassMatchScene(const ClassMatchScene&) = delete;
  ClassMatchScene& operator=(const ClassMatchScene&) = delete;

  // Tick numbers of the last and the first tick; -1 without ticks.
  std::int32_t MaxAbsTickNo() const;
  std::int32_t MinAbsTickNo() const;
  // The scene's own collection; none after it was replaced by none.
  const std::shared_ptr<TickCollection>& ReplayTicks() const { return ReplayTicks_; }
  void ReplayTicks(std::shared_ptr<TickCollection> iReplayTicks) { ReplayTicks_ = std::move(iReplayTicks); }
  int TickCount() const { return ReplayTicks_ ? ReplayTicks_->count() : 0; }

  std::int16_t Goals(std::int16_t Index) const { return goals_[model::squadIndex(Index)]; }
  void Goals(std::int16_t Index, std::int16_t iValue) { goals_[model::squadIndex(Index)] = iValue; }
  // The identifiers of the squad's players on the pitch, each under itself as key.
  rt::Collection<std::string>& ActivePlayerIDs(std::int16_t Squad) { return active_[model::squadIndex(Squad)]; }
  const rt::Collection<std::string>& ActivePlayerIDs(std::int16_t Squad) const {
    return active_[model::squadIndex(Squad)];
  }
  bool InvertedSides() const { return InvertedSides_; }
  void InvertedSides(bool iData) { InvertedSides_ = iData; }

  // Where the scene's ticks keep their players: a tick made with it shares the scene's flat arrays.
  const std::shared_ptr<ScenePlayerData>& PlayerData() const { return data_; }
  std::shared_ptr<ClassReplayTick> NewReplayTick() const { return std::make_shared<ClassReplayTick>(data_); }

 private:
  LiveObjectEntry entry_{"ClassMatchScene"};
  std::shared_ptr<TickCollection> ReplayTicks_;
  std::int16_t goals_[2] = {0, 0};
  rt::Collection<std::string> active_[2];
  bool InvertedSides_ = false;
  std::shared_ptr<ScenePlayerData> data_;
};

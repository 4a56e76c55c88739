#pragma once
// The players of all ticks of one scene in flat arrays, with the identifier tables those ticks share:
// a 90-minute match holds over a million player positions, so no tick keeps objects of its own for them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Collection.h"

// Position (metres) and movement of one player in one tick.
struct PlayerSample {
  double x = 0, y = 0, Z = 0;
  double vx = 0, vy = 0, vZ = 0;
};

// One player of a tick as the recording reader or the match engine hands it over.
struct TickPlayer {
  std::string PlayerID;  // surrounding blanks are removed when stored
  PlayerSample sample;
  bool prone = false;
};

// The identifiers of one squad's players in a tick, in order; each item is the identifier under itself as key.
using PlayerIDTable = rt::Collection<std::string>;

class ScenePlayerData {
 public:
  ScenePlayerData() = default;
  ScenePlayerData(const ScenePlayerData&) = delete;
  ScenePlayerData& operator=(const ScenePlayerData&) = delete;

  // The table of exactly these identifiers (trimmed) in this order, made on first use and shared afterwards;
  // 457 for an identifier listed twice (letter case ignored), with nothing changed.
  const PlayerIDTable& intern(std::span<const TickPlayer> players);
  static const PlayerIDTable& emptyTable();

  // Writes one squad's part of a tick's block [first, first + before + after) anew and returns where the block
  // now starts: in place when it is the last block, else at the end (the old slots stay unused).
  // `before` and `after` are the slots of the squads in front of and behind the part being replaced.
  std::uint32_t replace(std::uint32_t first, std::uint32_t before, std::uint32_t part, std::uint32_t after,
                        std::span<const TickPlayer> players);

  const PlayerSample& sample(std::uint32_t slot) const { return samples_[slot]; }
  bool prone(std::uint32_t slot) const { return prone_[slot] != 0; }
  std::size_t slots() const { return samples_.size(); }
  // Gives back spare capacity once the scene is complete.
  void shrink();

 private:
  static bool lists(const PlayerIDTable& table, std::span<const TickPlayer> players);
  static std::size_t hashOf(std::span<const TickPlayer> players);
  void append(std::span<const TickPlayer> players);
  void appendSlots(std::uint32_t from, std::uint32_t count);

  std::vector<PlayerSample> samples_;
  std::vector<std::uint8_t> prone_;
  std::vector<std::unique_ptr<PlayerIDTable>> tables_;
  std::unordered_multimap<std::size_t, const PlayerIDTable*> byHash_;
  const PlayerIDTable* recent_[2] = {nullptr, nullptr};  // one per squad, as a reader alternates them
};

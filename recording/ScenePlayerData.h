#pragma once
// The players of all ticks of one scene in flat arrays, with the identifier tables those ticks share:
// a 90-minute match holds over a million player positions, so no tick keeps objects of its own for them.
// The arrays grow in blocks of 4,096 players, so that growing never copies what is stored; a block's memory is
// written only as players arrive. Recordings mostly write coordinates with few decimals and players on the ground,
// so a block keeps the plane values as whole numbers of its decimal unit where each one comes back bit for bit,
// and heights only for the players off the ground: a match then takes a third to a fifth of the memory of plain
// doubles, and a first load, which pays for every new page, gets that much faster.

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

  PlayerSample sample(std::uint32_t slot) const;
  bool prone(std::uint32_t slot) const { return (blocks_[slot >> kBlockBits].flag(slot & kMask) & kProne) != 0; }
  std::size_t slots() const { return slots_; }
  // Gives back the spare room of the last block once the scene is complete.
  void shrink();

 private:
  static constexpr std::uint32_t kBlockBits = 12;
  static constexpr std::uint32_t kMask = (1u << kBlockBits) - 1;
  static constexpr std::uint8_t kProne = 1;
  static constexpr std::uint8_t kOffGround = 2;  // the slot has an entry in heights_
  // x, y, vx and vy of a block's players, four per slot: 16- or 32-bit whole numbers of 10^-decimals, each of
  // which gives its value back bit for bit, or the doubles themselves.
  struct Planes {
    enum class Form : std::uint8_t { Narrow, Medium, Wide };
    Planes(std::size_t room, Form form, std::uint8_t decimals);
    static std::size_t slotBytes(Form form);
    Form form;
    std::uint8_t decimals;
    std::unique_ptr<std::byte[]> values;  // raw memory, written as players arrive
    void get(std::size_t i, double out[4]) const { getAt(values.get() + i * slotBytes(form), form, decimals, out); }
    // False, with the slot unchanged, when a value does not fit the form.
    bool put(std::size_t i, const double in[4]) { return putAt(values.get() + i * slotBytes(form), form, decimals, in); }
    static void getAt(const std::byte* at, Form form, std::uint8_t decimals, double out[4]);
    static bool putAt(std::byte* at, Form form, std::uint8_t decimals, const double in[4]);
  };
  // Room for kMask + 1 players, filled from the front; the last block may be cut to what it holds.
  struct Block {
    explicit Block(std::size_t room);
    static std::size_t flagBytes(std::size_t slots) { return (slots + 3) / 4; }
    std::uint8_t flag(std::size_t i) const { return (flags[i / 4] >> (i % 4 * 2)) & 3; }
    void flag(std::size_t i, std::uint8_t f) {
      const int shift = static_cast<int>(i % 4 * 2);
      flags[i / 4] = static_cast<std::uint8_t>((flags[i / 4] & ~(3 << shift)) | (f << shift));
    }
    std::size_t room;
    Planes planes;
    std::unique_ptr<std::uint8_t[]> flags;  // kProne and kOffGround, four slots to a byte
  };
  struct Height {
    std::uint32_t slot;
    double Z, vZ;
  };

  static bool lists(const PlayerIDTable& table, std::span<const TickPlayer> players);
  static std::size_t hashOf(std::span<const TickPlayer> players);
  void push(const PlayerSample& sample, std::uint8_t prone);
  static void fit(Block& block, std::size_t used, const double plane[4]);
  static bool refit(Block& block, std::size_t used, const double plane[4], Planes::Form form, std::uint8_t decimals);
  void resizeLast(std::size_t room);
  void truncate(std::uint32_t slots);
  void append(std::span<const TickPlayer> players);
  void appendSlots(std::uint32_t from, std::uint32_t count);

  std::vector<Block> blocks_;
  std::uint32_t slots_ = 0;
  std::vector<Height> heights_;  // by rising slot
  std::vector<std::unique_ptr<PlayerIDTable>> tables_;
  std::unordered_multimap<std::size_t, const PlayerIDTable*> byHash_;
  const PlayerIDTable* recent_[2] = {nullptr, nullptr};  // one per squad, as a reader alternates them
};

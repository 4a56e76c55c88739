#include "ScenePlayerData.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <string_view>

#include "runtime/Convert.h"
#include "runtime/Error.h"

const PlayerIDTable& ScenePlayerData::emptyTable() {
  static const PlayerIDTable empty;
  return empty;
}

bool ScenePlayerData::lists(const PlayerIDTable& table, std::span<const TickPlayer> players) {
  if (static_cast<std::size_t>(table.count()) != players.size()) return false;
  int i = 0;
  for (const TickPlayer& p : players)
    if (table.item(++i) != rt::trimBlanks(p.PlayerID)) return false;
  return true;
}

std::size_t ScenePlayerData::hashOf(std::span<const TickPlayer> players) {
  std::size_t h = players.size();
  for (const TickPlayer& p : players) h = h * 1000003u ^ std::hash<std::string_view>()(rt::trimBlanks(p.PlayerID));
  return h;
}

const PlayerIDTable& ScenePlayerData::intern(std::span<const TickPlayer> players) {
  if (players.empty()) return emptyTable();
  // The ticks of a scene nearly always list the same players as the tick before, squad by squad.
  for (const PlayerIDTable* t : recent_)
    if (t && lists(*t, players)) return *t;
  const std::size_t h = hashOf(players);
  const PlayerIDTable* found = nullptr;
  const auto [from, to] = byHash_.equal_range(h);
  for (auto it = from; it != to && !found; ++it)
    if (lists(*it->second, players)) found = it->second;
  if (!found) {
    auto table = std::make_unique<PlayerIDTable>();
    for (const TickPlayer& p : players) {
      const std::string id(rt::trimBlanks(p.PlayerID));
      table->add(id, id);
    }
    found = table.get();
    byHash_.emplace(h, found);
    tables_.push_back(std::move(table));
  }
  recent_[1] = recent_[0];
  recent_[0] = found;
  return *found;
}

ScenePlayerData::Block::Block(std::size_t room)
    : room(room),
      samples(static_cast<PlayerSample*>(::operator new(room * sizeof(PlayerSample)))),
      prone(std::make_unique_for_overwrite<std::uint8_t[]>(room)) {}

void ScenePlayerData::push(const PlayerSample& sample, std::uint8_t prone) {
  const std::uint32_t i = slots_ & kMask;
  if (i == 0) blocks_.emplace_back(kMask + 1);
  else if (i == blocks_.back().room) resizeLast(kMask + 1);  // players after a shrink
  Block& block = blocks_.back();
  block.samples[i] = sample;
  block.prone[i] = prone;
  ++slots_;
}

void ScenePlayerData::resizeLast(std::size_t room) {
  Block resized(room);
  Block& last = blocks_.back();
  const std::size_t kept = std::min(room, last.room);
  std::copy_n(last.samples.get(), kept, resized.samples.get());
  std::copy_n(last.prone.get(), kept, resized.prone.get());
  last = std::move(resized);
}

void ScenePlayerData::truncate(std::uint32_t slots) {
  blocks_.erase(blocks_.begin() + ((slots + kMask) >> kBlockBits), blocks_.end());
  slots_ = slots;
}

void ScenePlayerData::append(std::span<const TickPlayer> players) {
  for (const TickPlayer& p : players) push(p.sample, p.prone ? 1 : 0);
}

void ScenePlayerData::appendSlots(std::uint32_t from, std::uint32_t count) {
  for (std::uint32_t i = from; i < from + count; ++i) {
    // A copy: the block it comes from may be the one that grows.
    const PlayerSample copy = sample(i);
    push(copy, prone(i) ? 1 : 0);
  }
}

std::uint32_t ScenePlayerData::replace(std::uint32_t first, std::uint32_t before, std::uint32_t part,
                                       std::uint32_t after, std::span<const TickPlayer> players) {
  if (std::uint64_t{slots_} + before + after + players.size() > std::numeric_limits<std::uint32_t>::max())
    rt::raise(rt::err::Overflow, "ScenePlayerData");
  const bool lastBlock = first + before + part + after == slots_;
  if (lastBlock && after == 0) {
    truncate(first + before);
    append(players);
    return first;
  }
  const std::uint32_t moved = slots_;
  appendSlots(first, before);
  append(players);
  appendSlots(first + before + part, after);
  return moved;
}

void ScenePlayerData::shrink() {
  if (blocks_.empty()) return;
  resizeLast(slots_ - (static_cast<std::size_t>(blocks_.size() - 1) << kBlockBits));
  blocks_.shrink_to_fit();
}

#include "ScenePlayerData.h"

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

void ScenePlayerData::append(std::span<const TickPlayer> players) {
  for (const TickPlayer& p : players) {
    samples_.push_back(p.sample);
    prone_.push_back(p.prone ? 1 : 0);
  }
}

void ScenePlayerData::appendSlots(std::uint32_t from, std::uint32_t count) {
  // By index: the arrays may move while they grow.
  for (std::uint32_t i = from; i < from + count; ++i) {
    samples_.push_back(samples_[i]);
    prone_.push_back(prone_[i]);
  }
}

std::uint32_t ScenePlayerData::replace(std::uint32_t first, std::uint32_t before, std::uint32_t part,
                                       std::uint32_t after, std::span<const TickPlayer> players) {
  if (samples_.size() + before + after + players.size() > std::numeric_limits<std::uint32_t>::max())
    rt::raise(rt::err::Overflow, "ScenePlayerData");
  const bool lastBlock = first + before + part + after == samples_.size();
  if (lastBlock && after == 0) {
    samples_.resize(first + before);
    prone_.resize(first + before);
    append(players);
    return first;
  }
  const auto moved = static_cast<std::uint32_t>(samples_.size());
  appendSlots(first, before);
  append(players);
  appendSlots(first + before + part, after);
  return moved;
}

void ScenePlayerData::shrink() {
  samples_.shrink_to_fit();
  prone_.shrink_to_fit();
}

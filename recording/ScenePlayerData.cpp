#include "ScenePlayerData.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <limits>
#include <string_view>

#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace {

constexpr std::uint8_t kMostDecimals = 9;
constexpr const double* kUnits = rt::decimal::kExact;  // exact powers of ten, up to 10^22

std::uint64_t bitsOf(double v) { return std::bit_cast<std::uint64_t>(v); }

// The whole number of 10^-decimals that gives the value back bit for bit, the type's smallest number standing for
// -0; false when the type has none. Both the number and the power of ten are exact doubles, so the one rounding of
// their quotient is the decimal's value: the check merely finds out whether the value is such a decimal.
template <class Int>
bool encode(double v, std::uint8_t decimals, Int& code) {
  constexpr Int kLowest = std::numeric_limits<Int>::min();
  if (bitsOf(v) == bitsOf(-0.0)) {
    code = kLowest;
    return true;
  }
  // Rounded to a whole number by adding and taking away 1.5 * 2^52, without a branch on the sign; far beyond the
  // type's range the result is no whole number but fails the range check all the same. Any nearby number would
  // do, as the check decides.
  constexpr double kRounder = 6755399441055744.0;
  const double rounded = (v * kUnits[decimals] + kRounder) - kRounder;
  if (!(rounded >= kLowest + 1.0 && rounded <= std::numeric_limits<Int>::max())) return false;
  const Int k = static_cast<Int>(rounded);
  if (bitsOf(static_cast<double>(k) / kUnits[decimals]) != bitsOf(v)) return false;
  code = k;
  return true;
}

template <class Int>
double decode(Int code, std::uint8_t decimals) {
  return code == std::numeric_limits<Int>::min() ? -0.0 : static_cast<double>(code) / kUnits[decimals];
}

template <class Int>
void getCodes(const std::byte* at, std::uint8_t decimals, double out[4]) {
  Int codes[4];
  std::memcpy(codes, at, sizeof codes);
  for (int k = 0; k < 4; ++k) out[k] = decode(codes[k], decimals);
}

template <class Int>
bool putCodes(std::byte* at, std::uint8_t decimals, const double in[4]) {
  Int codes[4];
  for (int k = 0; k < 4; ++k)
    if (!encode(in[k], decimals, codes[k])) return false;
  std::memcpy(at, codes, sizeof codes);
  return true;
}

}  // namespace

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

std::size_t ScenePlayerData::Planes::slotBytes(Form form) {
  switch (form) {
    case Form::Narrow: return 4 * sizeof(std::int16_t);
    case Form::Medium: return 4 * sizeof(std::int32_t);
    case Form::Wide: break;
  }
  return 4 * sizeof(double);
}

ScenePlayerData::Planes::Planes(std::size_t room, Form form, std::uint8_t decimals)
    : form(form),
      decimals(decimals),
      values(room ? std::make_unique_for_overwrite<std::byte[]>(room * slotBytes(form)) : nullptr) {}

void ScenePlayerData::Planes::getAt(const std::byte* at, Form form, std::uint8_t decimals, double out[4]) {
  switch (form) {
    case Form::Narrow: return getCodes<std::int16_t>(at, decimals, out);
    case Form::Medium: return getCodes<std::int32_t>(at, decimals, out);
    case Form::Wide: std::memcpy(out, at, 4 * sizeof(double));
  }
}

bool ScenePlayerData::Planes::putAt(std::byte* at, Form form, std::uint8_t decimals, const double in[4]) {
  switch (form) {
    case Form::Narrow: return putCodes<std::int16_t>(at, decimals, in);
    case Form::Medium: return putCodes<std::int32_t>(at, decimals, in);
    case Form::Wide: std::memcpy(at, in, 4 * sizeof(double));
  }
  return true;
}

ScenePlayerData::Block::Block(std::size_t room)
    : room(room), planes(0, Planes::Form::Narrow, 0), flags(std::make_unique<std::uint8_t[]>(flagBytes(room))) {}

PlayerSample ScenePlayerData::sample(std::uint32_t slot) const {
  const Block& block = blocks_[slot >> kBlockBits];
  const std::size_t i = slot & kMask;
  double plane[4];
  block.planes.get(i, plane);
  PlayerSample s{plane[0], plane[1], 0, plane[2], plane[3], 0};
  if (block.flag(i) & kOffGround) {
    const auto h = std::lower_bound(heights_.begin(), heights_.end(), slot,
                                    [](const Height& a, std::uint32_t b) { return a.slot < b; });
    s.Z = h->Z;
    s.vZ = h->vZ;
  }
  return s;
}

// The block's first `used` slots and the plane for slot `used`, held in this form from now on; false, with nothing
// changed, when a value does not fit.
bool ScenePlayerData::refit(Block& block, std::size_t used, const double plane[4], Planes::Form form,
                            std::uint8_t decimals) {
  std::byte probe[4 * sizeof(double)];
  if (!Planes::putAt(probe, form, decimals, plane)) return false;
  Planes next(block.room, form, decimals);
  next.put(used, plane);
  double earlier[4];
  for (std::size_t i = 0; i < used; ++i) {
    block.planes.get(i, earlier);
    if (!next.put(i, earlier)) return false;
  }
  block.planes = std::move(next);
  return true;
}

// Forms are tried from the narrowest up and never below the block's, so a block only ever widens, and every value
// it held comes back as before. A new block starts narrow with no decimals; a wide one takes any value, so it
// never comes here.
void ScenePlayerData::fit(Block& block, std::size_t used, const double plane[4]) {
  using Form = Planes::Form;
  const bool narrow = block.planes.form == Form::Narrow;
  for (std::uint8_t d = block.planes.decimals; d <= kMostDecimals; ++d) {
    if (narrow && refit(block, used, plane, Form::Narrow, d)) return;
    if (refit(block, used, plane, Form::Medium, d)) return;
  }
  refit(block, used, plane, Form::Wide, 0);
}

void ScenePlayerData::push(const PlayerSample& sample, std::uint8_t prone) {
  const std::uint32_t i = slots_ & kMask;
  if (i == 0) blocks_.emplace_back(kMask + 1);
  else if (i == blocks_.back().room) resizeLast(kMask + 1);  // players after a shrink
  Block& block = blocks_.back();
  const double plane[4] = {sample.x, sample.y, sample.vx, sample.vy};
  if (i == 0 || !block.planes.put(i, plane)) fit(block, i, plane);
  const bool offGround = (bitsOf(sample.Z) | bitsOf(sample.vZ)) != 0;
  if (offGround) heights_.push_back({slots_, sample.Z, sample.vZ});
  block.flag(i, static_cast<std::uint8_t>(prone | (offGround ? kOffGround : 0)));
  ++slots_;
}

void ScenePlayerData::resizeLast(std::size_t room) {
  Block& last = blocks_.back();
  Block resized(room);
  resized.planes = Planes(room, last.planes.form, last.planes.decimals);
  const std::size_t kept = std::min(room, last.room);
  std::copy_n(last.planes.values.get(), kept * Planes::slotBytes(last.planes.form), resized.planes.values.get());
  std::copy_n(last.flags.get(), Block::flagBytes(kept), resized.flags.get());
  last = std::move(resized);
}

void ScenePlayerData::truncate(std::uint32_t slots) {
  blocks_.erase(blocks_.begin() + ((slots + kMask) >> kBlockBits), blocks_.end());
  while (!heights_.empty() && heights_.back().slot >= slots) heights_.pop_back();
  slots_ = slots;
}

void ScenePlayerData::append(std::span<const TickPlayer> players) {
  for (const TickPlayer& p : players) push(p.sample, p.prone ? 1 : 0);
}

void ScenePlayerData::appendSlots(std::uint32_t from, std::uint32_t count) {
  for (std::uint32_t i = from; i < from + count; ++i) {
    push(sample(i), prone(i) ? 1 : 0);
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
  heights_.shrink_to_fit();
}

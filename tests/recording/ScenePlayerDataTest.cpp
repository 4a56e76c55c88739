#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "ScenePlayerData.h"

namespace {

// A player whose six values all derive from v, so each field of the sample is tried with it.
TickPlayer playerWith(int n, double v, double height = 0) {
  return {"P" + std::to_string(n), {v, -v, height, v / 8, v, -height}, n % 3 == 0};
}

// A short coordinate such as most recordings write, different for every player.
TickPlayer plainPlayer(int n) {
  const double v = (n % 10000) / 100.0 - 50;
  return {"P" + std::to_string(n), {v, v / 2, 0, 1.25, -0.5, 0}, n % 2 == 0};
}

void append(ScenePlayerData& data, const std::vector<TickPlayer>& players) {
  data.replace(static_cast<std::uint32_t>(data.slots()), 0, 0, 0, players);
}

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

void expectSame(const ScenePlayerData& data, const std::vector<TickPlayer>& given, const std::string& what) {
  ASSERT_EQ(data.slots(), given.size()) << what;
  for (std::uint32_t slot = 0; slot < given.size(); ++slot) {
    const PlayerSample got = data.sample(slot);
    const PlayerSample& want = given[slot].sample;
    const double gotValues[] = {got.x, got.y, got.Z, got.vx, got.vy, got.vZ};
    const double wantValues[] = {want.x, want.y, want.Z, want.vx, want.vy, want.vZ};
    for (int k = 0; k < 6; ++k)
      ASSERT_EQ(bits(gotValues[k]), bits(wantValues[k])) << what << ", slot " << slot << ", value " << k;
    ASSERT_EQ(data.prone(slot), given[slot].prone) << what << ", slot " << slot;
  }
}

// Values of every shape, each arriving amid short coordinates in the middle of a block and of a later block:
// every value stored before and after it comes back bit for bit.
TEST(ScenePlayerData, EveryValueComesBackBitForBit) {
  const double nan = std::bit_cast<double>(std::uint64_t{0x7FF8000000012345});
  const double values[] = {0.0,        -0.0,       43.15,        -2.1,      105,      327.67,   327.68,
                           -327.68,    0.001,      0.0005,       123456.789, -2147483.648, 21474836.48,
                           0.1 + 0.2,  1e-9,       5e-324,       -1e300,    41.53392975830727,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), nan};
  for (const double v : values) {
    ScenePlayerData data;
    std::vector<TickPlayer> given;
    for (int n = 0; n < 6000; ++n) {
      given.push_back(n == 1000 || n == 4500 ? playerWith(n, v, v) : plainPlayer(n));
      if (n % 22 == 21) append(data, {given.end() - 22, given.end()});
    }
    append(data, {given.end() - static_cast<std::ptrdiff_t>(6000 % 22), given.end()});
    expectSame(data, given, "value " + std::to_string(v));
    data.shrink();
    for (int n = 6000; n < 6010; ++n) given.push_back(n == 6005 ? playerWith(n, v, 1) : plainPlayer(n));
    append(data, {given.end() - 10, given.end()});
    expectSame(data, given, "after a shrink, value " + std::to_string(v));
  }
}

// Players off the ground keep their heights when ticks are cut and refilled, and the ground players around them
// stay at zero.
TEST(ScenePlayerData, HeightsFollowTheirPlayersThroughRefills) {
  ScenePlayerData data;
  const std::vector<TickPlayer> first = {playerWith(1, 3.5, 1.75), plainPlayer(2), playerWith(3, 7, -0.0)};
  const std::vector<TickPlayer> second = {playerWith(4, 1, 0.5), plainPlayer(5)};
  append(data, first);
  append(data, second);
  // The second tick is the last block: it is cut and written anew in place.
  const std::vector<TickPlayer> cut = {playerWith(6, 4, 3), plainPlayer(7)};
  EXPECT_EQ(data.replace(3, 0, 2, 0, cut), 3u);
  std::vector<TickPlayer> expected = first;
  expected.insert(expected.end(), cut.begin(), cut.end());
  expectSame(data, expected, "cut");
  // The first tick is not: it moves to the end, its old slots left unused.
  const std::vector<TickPlayer> refilled = {playerWith(8, 2, 2.25)};
  EXPECT_EQ(data.replace(0, 1, 1, 1, refilled), 5u);
  for (const TickPlayer& p : {first[0], refilled[0], first[2]}) expected.push_back(p);
  expectSame(data, expected, "moved");
}

}  // namespace

#pragma once
// The two clubs of the generated match: names, player identifiers, shirt numbers and the formation they play.

#include <array>
#include <cstdint>
#include <string>

namespace matchgen {

struct RosterPlayer {
  const char* id;
  std::int16_t number;
  const char* name;
};

struct Roster {
  std::int32_t teamID;
  const char* teamName;
  std::array<RosterPlayer, 16> players;  // 11 starters in formation order, then 5 substitutes
};

extern const Roster kRosters[2];

// A 4-4-2 in the frame of a team attacking towards growing x: share of the length from the own goal line, share of
// the width from the left touchline.
struct FormationSpot {
  double along, across;
};
extern const std::array<FormationSpot, 11> kFormation;

}  // namespace matchgen

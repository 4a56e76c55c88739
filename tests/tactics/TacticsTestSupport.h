#pragma once
// Helpers shared by the tactics tests.

#include <cstdint>
#include <string>

#include "ClassTacticalSetup.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace tactics_test {

// The number of the error the call raises, 0 when it raises none.
template <class F>
std::int32_t errorOf(F&& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

// "number source: description" of the error the call raises, "none" when it raises none.
template <class F>
std::string errorText(F&& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return std::to_string(e.number()) + " " + e.source() + ": " + e.description();
  }
  return "none";
}

// A different point for every position, cell and side, so that a value shows where it came from.
inline ClassCoordinates distinctPoint(std::int32_t position, std::int32_t column, std::int32_t row, bool own) {
  return {column / 10.0 + position / 1000.0, row / 10.0 + (own ? 0.05 : 0.01), 0};
}

// A default setup of eleven positions with every point distinct; the change flag is cleared.
inline void initDistinct(ClassTacticalSetup& setup) {
  setup.InitSetup(nullptr, nullptr, nullptr, "Test", "", 11);
  for (bool own : {true, false})
    for (std::int16_t i = 1; i <= 11; ++i)
      for (std::int32_t c = 0; c < 7; ++c)
        for (std::int32_t r = 0; r < 5; ++r) {
          const ClassCoordinates p = distinctPoint(i, c, r, own);
          setup.SetCellPosition(i, c, r, own, p.x(), p.y());
        }
  setup.RestoreSetup(setup.GetSetupBackup());  // clears the change flag
}

inline const ClassCoordinates& pointOf(const ClassTacticalSetup& setup, bool own, int position,
                                       const std::string& key) {
  const auto& side = own ? setup.OffCoords() : setup.DefCoords();
  return *side->item(std::to_string(position)).item(key);
}

// Every point, taker, distance and text of a setup, as text: a failing comparison of two shows what differs.
inline std::string describe(const ClassTacticalSetup& s) {
  std::string out = s.Name() + "|" + s.Description() + "|" + std::to_string(s.MaxShootingDistance()) + "|" +
                    std::to_string(s.MaxPassLength()) + "|" + std::to_string(s.KickOffPlayerIndex(0)) +
                    std::to_string(s.KickOffPlayerIndex(1)) + std::to_string(s.CornerPlayerIndex(0)) +
                    std::to_string(s.CornerPlayerIndex(1));
  for (bool own : {true, false})
    for (int i = 1; i <= s.AllowedPlayers(); ++i)
      for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 5; ++r) {
          const ClassCoordinates& p = pointOf(s, own, i, tactics::cellKey(c, r));
          out += "|" + rt::formatDouble(p.x()) + "," + rt::formatDouble(p.y()) + "," + rt::formatDouble(p.Z());
        }
  return out;
}

}  // namespace tactics_test

#include <memory>
#include <vector>

#include "ClassPlayerFile.h"
#include "ClassSquadSetup.h"

namespace tactics_test {

inline std::shared_ptr<ClassPlayerFile> makePlayer(const std::string& id, std::int16_t number = 0) {
  auto p = std::make_shared<ClassPlayerFile>();
  p->PlayerID(id);
  p->PlayerNumber(number);
  return p;
}

// A squad of eleven positions with distinct points, players 101..(100 + bench) on the bench and nothing changed.
inline void initSquad(ClassSquadSetup& squad, int bench) {
  initDistinct(*squad.TacticalSetup());
  for (int i = 1; i <= bench; ++i) squad.AddToSubstitutes(makePlayer(std::to_string(100 + i), std::int16_t(i)));
  squad.RestoreSetup(squad.GetSetupBackup());
}

inline std::vector<std::string> ids(const tactics::PlayerCollection& players) {
  std::vector<std::string> out;
  for (const auto& p : players) out.push_back(p->PlayerID());
  return out;
}

// "position:ID" of every occupied position, in position order.
inline std::vector<std::string> lineUp(const ClassSquadSetup& squad) {
  std::vector<std::string> out;
  for (std::int16_t i = 1; i <= squad.AllowedPlayers(); ++i)
    if (const auto p = squad.GetPositionPlayer(i)) out.push_back(std::to_string(i) + ":" + p->PlayerID());
  return out;
}

}  // namespace tactics_test

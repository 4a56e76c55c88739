// Loads the input as a setup file, for no team and for a team; whatever loads must then serve every
// position lookup, snapshot and save without failing, since the reader checked it.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "ClassSquadSetup.h"
#include "FuzzFile.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace {

// The ID of the first bench player when it is a whole number, as the editor's IDs are.
std::optional<std::int32_t> benchPlayerNumber(const ClassSquadSetup& squad) {
  if (squad.Substitutes().empty()) return std::nullopt;
  const std::string& id = squad.Substitutes().item(1)->PlayerID();
  try {
    const std::int32_t n = rt::parseInt32(id);
    if (tactics::text(n) == id) return n;
  } catch (const rt::Error&) {
  }
  return std::nullopt;
}

// Every stored point lies on the pitch, as the reader requires.
bool onPitch(const ClassSquadSetup& squad) {
  for (const auto& side : {squad.TacticalSetup()->OffCoords(), squad.TacticalSetup()->DefCoords()})
    for (const auto& cells : *side)
      for (const auto& p : cells)
        if (!(p->x() >= 0 && p->x() <= 1 && p->y() >= 0 && p->y() <= 1)) return false;
  return true;
}

void useLoadedSetup(ClassSquadSetup& squad) {
  if (!onPitch(squad)) std::abort();
  for (bool own : {true, false})
    for (std::int16_t p = 1; p <= squad.AllowedPlayers(); ++p)
      for (double ball : {-1.0, 0.0, 0.3, 0.5, 0.77, 1.0, 2.0}) {
        double x = ball, y = 1 - ball;
        (void)squad.GetPlayerPos(p, x, y, own);
      }
  const auto backup = squad.GetSetupBackup();
  squad.MovePlayerToSubstitute(1);
  if (const auto id = benchPlayerNumber(squad)) squad.MoveSubstituteToPlayer(*id, squad.AllowedPlayers());
  squad.RestoreSetup(backup);
  squad.SaveSetupToFile("/dev/null");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzFile file(data, size);
  for (std::int32_t team : {-1, 12}) {
    ClassSquadSetup squad;
    try {
      squad.LoadSetupFromFile(file.path(), team, "Team", 3);
    } catch (const rt::Error&) {
      continue;
    }
    try {
      useLoadedSetup(squad);
    } catch (const rt::Error&) {
      std::abort();  // a setup that passed the reader's checks must be whole
    }
  }
  return 0;
}

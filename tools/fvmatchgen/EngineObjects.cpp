/*
 * Looks up one of the two teams, turning down other squad numbers before the array is indexed.
 */
#include "EngineObjects.h"

#include "runtime/Error.h"

namespace matchgen {

const std::shared_ptr<SimTeam>& SimMatch::team(std::int16_t squad) const {
  if (squad != 0 && squad != 1) rt::raise(rt::err::SubscriptOutOfRange, "SimMatch.Squad");
  return teams_[squad];
}

}  // namespace matchgen

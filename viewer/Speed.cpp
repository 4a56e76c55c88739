/*
 * Turns a slider position into a timer interval and its label; each step up halves the interval.
 */
#include "Speed.h"

#include <cmath>
#include <cstdlib>

#include "runtime/Convert.h"

GameSpeed GameSpeedFor(int value, int minimum, int maximum) {
  // From -3 to 4, value 0 gives 100 ms and 4 gives 6.25, rounded to 6.
  const int interval = rt::toInt32(100 * std::pow(2.0, maximum + minimum - value - 1));
  const std::int64_t factor = std::int64_t{1} << std::min(62, std::abs(value));
  return {interval, value < 0 ? "x 1/" + std::to_string(factor) : "x " + std::to_string(factor)};
}

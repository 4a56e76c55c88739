#include "Random.h"

#include <cmath>

namespace rt {

Random& Random::instance() {
  static Random generator;
  return generator;
}

double Random::next() {
  if (source_) return source_();
  // 24-bit linear congruential generator, so a sequence is the same on every machine.
  state_ = (state_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return static_cast<double>(state_) / 16777216.0;
}

int Random::between(int low, int high) {
  if (high <= low) return low;
  const double span = static_cast<double>(high) - low + 1.0;
  const int offset = static_cast<int>(std::floor(next() * span));
  return low + (offset >= span ? static_cast<int>(span) - 1 : offset);
}

void Random::reset() { state_ = kStartState; }

}  // namespace rt

#pragma once
// The generator's random numbers: one seeded sequence, so that a seed gives the same match on every run.

#include <cstdint>
#include <random>

namespace matchgen {

class Dice {
 public:
  explicit Dice(std::uint64_t seed) : engine_(seed) {}
  // In [0, 1), from the top 53 bits, the same on every platform.
  double uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  double between(double low, double high) { return low + (high - low) * uniform(); }
  bool chance(double p) { return uniform() < p; }
  // 0 .. n - 1.
  int index(int n) { return static_cast<int>(uniform() * n); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace matchgen

#pragma once
// The program's one pseudo-random generator; it starts from the same state at every run.

#include <cstdint>
#include <functional>

namespace rt {

class Random {
 public:
  static Random& instance();

  // The next number in [0, 1).
  double next();
  // A whole number from low to high, both included.
  int between(int low, int high);
  // Back to the state every run starts from.
  void reset();
  // Tests draw from their own sequence; an empty function returns to the generator.
  void setSource(std::function<double()> source) { source_ = std::move(source); }

 private:
  static constexpr std::uint32_t kStartState = 0x50000;
  std::uint32_t state_ = kStartState;
  std::function<double()> source_;
};

}  // namespace rt

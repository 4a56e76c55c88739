#pragma once
// The playback speeds of the speed slider: a timer interval and the factor shown beside the slider.

#include <string>

struct GameSpeed {
  int interval;  // milliseconds
  std::string label;
};

// For a slider value between minimum and maximum: 100 x 2 to the power (maximum + minimum - value - 1) ms,
// rounded half to even; "x 1/8" below 0, "x 16" above.
GameSpeed GameSpeedFor(int value, int minimum = -3, int maximum = 4);

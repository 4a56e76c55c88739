/*
 * Runs a QTimer only while the switch is on and the interval is above 0, a state apply()
 * re-establishes after a change.
 */
#include "IntervalTimer.h"

#include <algorithm>

#include "Unhandled.h"

namespace forms {

IntervalTimer::IntervalTimer(QObject* parent, int intervalMs) : QObject(parent), interval_(std::max(0, intervalMs)) {
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, [this] { guarded([this] { Timer(); }); });
}

void IntervalTimer::interval(int ms) {
  interval_ = std::max(0, ms);
  apply();
}

void IntervalTimer::enabled(bool on) {
  // Without this return, switching on a running timer again would restart its count.
  if (on == enabled_) return;
  enabled_ = on;
  apply();
}

void IntervalTimer::apply() {
  if (enabled_ && interval_ > 0)
    timer_.start(interval_);
  else
    timer_.stop();
}

}  // namespace forms

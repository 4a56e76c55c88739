#pragma once
// The platform's timer control: an interval in milliseconds and an on/off switch; raises Timer at every
// interval while on. An interval of 0 never fires. Fine intervals are kept precisely.

#include <QObject>
#include <QTimer>

#include "runtime/Event.h"

namespace forms {

class IntervalTimer : public QObject {
 public:
  explicit IntervalTimer(QObject* parent = nullptr, int intervalMs = 0);

  int interval() const { return interval_; }
  // Restarts the count when the timer is on.
  void interval(int ms);
  bool enabled() const { return enabled_; }
  void enabled(bool on);

  rt::Event<> Timer;

 private:
  void apply();

  QTimer timer_;
  int interval_ = 0;
  bool enabled_ = false;
};

}  // namespace forms

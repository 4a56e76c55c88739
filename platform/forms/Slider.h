#pragma once
// A horizontal slider with the events of the platform's slider control: Scroll whenever the user moves the
// thumb (at every step of a drag, and for keys and clicks on the track), Change whenever the value changes,
// by the user or by the program (a range change that moves the value included). A drag raises Change once,
// when the thumb is released at another value; keys and clicks raise Scroll, then Change. Click follows the
// Change of every change the user made (keys, the wheel, clicks on the track, a drag at its release), never one
// the program made by setting the value or the range.

#include <QSlider>

#include "runtime/Event.h"

namespace forms {

class Slider : public QSlider {
 public:
  explicit Slider(QWidget* parent);

  // The platform's names for step sizes and tick spacing.
  void smallChange(int n) { setSingleStep(n); }
  void largeChange(int n) { setPageStep(n); }
  void tickFrequency(int n) { setTickInterval(n); }
  int tickFrequency() const { return tickInterval(); }

  rt::Event<> Scroll;
  rt::Event<> Change;
  rt::Event<> Click;

 private:
  void onAction();
  void onValue();
  void onRelease();

  bool userStep_ = false;
  bool dragMoved_ = false;
};

}  // namespace forms

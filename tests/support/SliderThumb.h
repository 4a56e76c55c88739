#pragma once
// Where a slider's thumb is drawn, as its style places it: where a user presses to drag it.

#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

namespace testing_support {

inline QRect thumbOf(const QSlider& s) {
  QStyleOptionSlider option;
  option.initFrom(&s);
  option.orientation = s.orientation();
  option.minimum = s.minimum();
  option.maximum = s.maximum();
  option.sliderPosition = s.sliderPosition();
  option.sliderValue = s.value();
  option.tickPosition = s.tickPosition();
  option.tickInterval = s.tickInterval();
  option.pageStep = s.pageStep();
  option.singleStep = s.singleStep();
  return s.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &s);
}

}  // namespace testing_support

/*
 * Keeps the exact position beside the whole number that the bar shows.
 */
#include "ProgressBar.h"

#include <cmath>

#include "runtime/Error.h"

namespace forms {

ProgressBar::ProgressBar(QWidget* parent) : QProgressBar(parent) {
  setRange(0, 100);
  setValue(0);
  setTextVisible(false);
}

void ProgressBar::position(double value) {
  // Negated so that NaN, which fails both comparisons, is refused too.
  if (!(value >= minimum() && value <= maximum())) rt::raise(rt::err::InvalidPropertyValue, "ProgressBar");
  position_ = value;
  setValue(static_cast<int>(std::floor(value)));
}

}  // namespace forms

/*
 * Turns Qt's slider signals into Scroll, Change and Click. onAction() marks a step as the user's,
 * and the value change that follows uses up the mark.
 */
#include "Slider.h"

#include <utility>

#include "Unhandled.h"

namespace forms {

Slider::Slider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setTickPosition(QSlider::TicksBelow);
  setFocusPolicy(Qt::StrongFocus);
  connect(this, &QAbstractSlider::actionTriggered, this, [this] { onAction(); });
  connect(this, &QAbstractSlider::valueChanged, this, [this] { onValue(); });
  connect(this, &QAbstractSlider::sliderReleased, this, [this] { onRelease(); });
}

// Comes before the value is set; the position already holds the new value.
void Slider::onAction() { userStep_ = sliderPosition() != value(); }

void Slider::onValue() {
  // Cleared before any handler runs, so a value set inside a handler counts as the program's.
  const bool user = std::exchange(userStep_, false);
  if (isSliderDown()) {
    dragMoved_ = true;
    guarded([this] { Scroll(); });
    return;
  }
  if (user) guarded([this] { Scroll(); });
  guarded([this] { Change(); });
  if (user) guarded([this] { Click(); });
}

void Slider::onRelease() {
  // A press and release without movement raises nothing.
  if (!std::exchange(dragMoved_, false)) return;
  guarded([this] { Change(); });
  guarded([this] { Click(); });
}

}  // namespace forms

#pragma once
// A slider on a form, held by the user: its thumb pressed and dragged on, the button not yet let go.

#include <gtest/gtest.h>
#include <QSlider>
#include <QTest>
#include "SliderThumb.h"
#include "forms/Form.h"

class HeldSlider {
 public:
  explicit HeldSlider(forms::Form& form) : slider(new QSlider(Qt::Horizontal, &form.client())) {
    slider->setGeometry(0, 80, 200, 20);
    QObject::connect(slider, &QSlider::sliderReleased, [this] { ++released; });
  }
  HeldSlider(const HeldSlider&) = delete;
  HeldSlider& operator=(const HeldSlider&) = delete;

  // Shows the form active, presses the thumb and drags it on; value is where the drag brought it.
  void hold(forms::Form& form) {
    form.showModeless();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    QTest::mousePress(slider, Qt::LeftButton, {}, testing_support::thumbOf(*slider).center());
    QTest::mouseMove(slider, QPoint(100, 10));
    value = slider->value();
    ASSERT_GT(value, 0);
  }

  QSlider* slider;
  int released = 0;
  int value = 0;
};

#pragma once
// Qt's pixels and the device's at a fractional scale factor.

#include <QMargins>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QScreen>
#include <QSizeF>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

namespace forms {

// The X server counts the device's pixels, Qt's geometry logical ones: the device's divided by the scale factor of
// the window's screen (a desktop's 125 %, QT_SCREEN_SCALE_FACTORS), counted from the screen's corner, where both
// agree.
class DeviceScale {
 public:
  explicit DeviceScale(const QWidget& window)
      : origin_(window.screen() ? window.screen()->geometry().topLeft() : QPoint()),
        ratio_(window.windowHandle() ? window.windowHandle()->devicePixelRatio() : window.devicePixelRatioF()) {}

  bool exact() const { return ratio_ == 1; }
  QPoint toLogical(const QPoint& device) const { return origin_ + (QPointF(device - origin_) / ratio_).toPoint(); }
  QPoint toDevice(const QPoint& logical) const { return origin_ + (QPointF(logical - origin_) * ratio_).toPoint(); }
  QSize toDevice(const QSize& logical) const { return (QSizeF(logical) * ratio_).toSize(); }
  QSize toLogical(const QSize& device) const { return (QSizeF(device) / ratio_).toSize(); }
  QRect toDevice(const QRect& logical) const { return {toDevice(logical.topLeft()), toDevice(logical.size())}; }
  // No more than the device's size once Qt rounds it back.
  QSize floorToLogical(const QSize& device) const {
    return {static_cast<int>(std::floor(device.width() / ratio_)),
            static_cast<int>(std::floor(device.height() / ratio_))};
  }
  QRect toLogical(const QRect& device) const {
    return {toLogical(device.topLeft()), toLogical(device.size())};
  }
  // The frame's width and height converted as a whole: its sides rounded one by one would over- or under-count the
  // frame by a pixel against the screen or the window beside it. The far sides take the rest.
  QMargins toLogical(const QMargins& device) const {
    const int left = length(device.left());
    const int top = length(device.top());
    return {left, top, std::max(0, length(device.left() + device.right()) - left),
            std::max(0, length(device.top() + device.bottom()) - top)};
  }

 private:
  int length(int device) const { return qRound(device / ratio_); }

  QPoint origin_;
  qreal ratio_;
};

template <class T>
std::optional<T> inLogicalPixels(const QWidget& window, const std::optional<T>& device) {
  if (!device) return std::nullopt;
  return DeviceScale(window).toLogical(*device);
}

}  // namespace forms

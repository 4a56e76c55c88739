#include "WindowFrame.h"

#include <QGuiApplication>
#include <QRect>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <array>
#include <limits>
#include <optional>
#include <unordered_map>

#include "WindowPlacement.h"
#include "X11Frames.h"

namespace forms {

namespace {

bool decorated(const QWidget& w) {
  if (!w.isWindow() || w.windowFlags().testFlag(Qt::FramelessWindowHint)) return false;
  switch (w.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Tool:
      return true;
    default:
      return false;
  }
}

QMargins qtMargins(const QWidget& w) {
  const QRect inner = w.geometry();
  const QRect outer = w.frameGeometry();
  return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
          outer.bottom() - inner.bottom()};
}

// A window's last frame told, and the last told for a window of each kind: the frame a window not told its own yet
// will most likely have. Kinds from the closest, as window managers decorate windows by their type, by whether
// they can be resized and by whether they have an owner, to any window at all.
constexpr const char* kLastFrame = "fvLastFrame";

std::array<int, 3> kindsOf(const QWidget& window) {
  const int type = static_cast<int>(window.windowType());
  const int fixed = window.minimumSize() == window.maximumSize() ? 1 : 0;
  const int owned = window.parentWidget() ? 1 : 0;
  return {(type * 2 + fixed) * 2 + owned, -1 - (type * 2 + fixed), std::numeric_limits<int>::min()};
}

std::unordered_map<int, QMargins>& kindFrames() {
  static std::unordered_map<int, QMargins> frames;
  return frames;
}

// Read at every look at a window's geometry: stored only when it changed.
KnownFrame remembered(const QWidget& window, const QMargins& frame) {
  const QRect sides(frame.left(), frame.top(), frame.right(), frame.bottom());
  if (const QVariant last = window.property(kLastFrame); !last.isValid() || last.toRect() != sides) {
    const_cast<QWidget&>(window).setProperty(kLastFrame, sides);
    for (const int kind : kindsOf(window)) kindFrames()[kind] = frame;
  }
  return {frame, true};
}

// A top-level window on the screen, whose native window the X server can be asked about.
bool shownNatively(const QWidget& window) {
  return window.isWindow() && window.isVisible() && window.testAttribute(Qt::WA_WState_Created);
}

bool onWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// Qt's Wayland platform makes the frame it draws as it shows the window's native window, after the window's show.
bool framedByQt(const QWidget& window) { return window.windowHandle() && window.windowHandle()->isVisible(); }

KnownFrame guessed(const QWidget& window) {
  if (const QVariant last = window.property(kLastFrame); last.isValid()) {
    const QRect r = last.toRect();
    return {{r.x(), r.y(), r.width(), r.height()}};
  }
  for (const int kind : kindsOf(window))
    if (const auto known = kindFrames().find(kind); known != kindFrames().end()) return {known->second};
  return {};
}

}  // namespace

KnownFrame normalFrame(const QWidget& window) {
  if (!decorated(window)) return {{}, true};
  if (!window.testAttribute(Qt::WA_WState_Created)) return guessed(window);
  X11Frames* x11 = X11Frames::instance();
  // Elsewhere the platform knows its windows' frames as soon as it has made them, or on Wayland shown them.
  if (!x11) return !onWayland() || framedByQt(window) ? remembered(window, qtMargins(window)) : guessed(window);
  if (std::optional<QMargins> frame = x11->normalFrameOf(const_cast<QWidget&>(window)))
    return remembered(window, *frame);
  return guessed(window);
}

bool frameKnownOnceExposed() { return onWayland(); }

bool frameUnknowable(const QWidget& window) {
  return onWayland() && decorated(window) && framedByQt(window) && qtMargins(window).isNull();
}

bool enlargedByWindowManager(const QWidget& window) {
  if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return true;
  if (!shownNatively(window)) return false;
  X11Frames* x11 = X11Frames::instance();
  return x11 && x11->enlarged(window);
}

Qt::Orientations maximisedSides(const QWidget& window) {
  if (!shownNatively(window)) return {};
  X11Frames* x11 = X11Frames::instance();
  return x11 ? x11->maximised(window) : Qt::Orientations{};
}

void restoreNormalState(const QWidget& window) {
  if (!shownNatively(window)) return;
  if (X11Frames* x11 = X11Frames::instance()) x11->restoreNormalState(window);
}

std::optional<QPoint> placeOnDevice(const QWidget& window, const QPoint& corner, bool afterQt, Qt::Orientations sides,
                                    const QRect& within) {
  if (!shownNatively(window)) return std::nullopt;
  X11Frames* x11 = X11Frames::instance();
  return x11 ? x11->placeOnDevice(window, corner, afterQt, sides, within) : std::nullopt;
}

void requestSize(const QWidget& window, const QSize& size) {
  if (!shownNatively(window)) return;
  if (X11Frames* x11 = X11Frames::instance()) x11->requestSize(window, size);
}

namespace {

// One side's length in Qt's pixels, or the next smaller one, that the window manager keeps as Qt names it; a step is
// at most a few of Qt's pixels.
int grantedLength(const DeviceScale& scale, int length, int step, int base) {
  const auto device = [&](int l) { return scale.toDevice(QSize(l, 0)).width(); };
  const auto logical = [&](int d) { return scale.toLogical(QSize(d, 0)).width(); };
  for (int l = length; l > std::max(0, length - 4); --l) {
    const int asked = device(l);
    const int kept = asked <= base ? asked : base + (asked - base) / step * step;
    if (logical(kept) == l) return l;
  }
  return length;
}

}  // namespace

QSize grantedSize(const QWidget& window, const QSize& size) {
  const DeviceScale scale(window);
  if (scale.exact() || !X11Frames::instance() || window.minimumSize() == window.maximumSize()) return size;
  const QSize step =
      scale.toDevice(window.sizeIncrement().isEmpty() ? QSize(1, 1) : window.sizeIncrement()).expandedTo({1, 1});
  const QSize base = scale.toDevice(window.baseSize());
  return {grantedLength(scale, size.width(), step.width(), base.width()),
          grantedLength(scale, size.height(), step.height(), base.height())};
}

QSize innerRoom(const QWidget& window, const QSize& free, const QMargins& frame) {
  const QSize logical = (free - QSize(frame.left() + frame.right(), frame.top() + frame.bottom())).expandedTo({0, 0});
  if (!window.testAttribute(Qt::WA_WState_Created)) return logical;
  X11Frames* x11 = X11Frames::instance();
  return x11 ? x11->innerRoom(window, free).value_or(logical) : logical;
}

QRect innerGeometry(const QWidget& window) {
  QRect inner = window.geometry();
  if (!shownNatively(window)) return inner;
  if (X11Frames* x11 = X11Frames::instance())
    if (std::optional<QPoint> at = x11->correctionFor(window)) inner.moveTopLeft(*at);
  return inner;
}

std::optional<QRect> innerOnServer(const QWidget& window) {
  if (!shownNatively(window)) return std::nullopt;
  X11Frames* x11 = X11Frames::instance();
  return x11 ? x11->onServer(window) : std::nullopt;
}

std::optional<QPoint> placeToldByWindowManager(const QWidget& window) {
  if (!shownNatively(window)) return std::nullopt;
  X11Frames* x11 = X11Frames::instance();
  return x11 ? x11->placeTold(window) : std::nullopt;
}

QMargins frameMargins(const QWidget& window) {
  if (!decorated(window)) return {};
  // Only a native window has a frame to ask for; it is made when the window is first shown.
  if (!window.testAttribute(Qt::WA_WState_Created)) return {};
  if (X11Frames* x11 = X11Frames::instance())
    if (std::optional<QMargins> frame = x11->frameOf(const_cast<QWidget&>(window))) return *frame;
  return qtMargins(window);
}

}  // namespace forms

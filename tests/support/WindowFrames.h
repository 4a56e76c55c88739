#pragma once
// Windows as the window system shows them, for tests that run offscreen and on an X display with a window manager
// (the display tests set FV_TEST_WINDOW_MANAGER): waiting until a window's frame is on the screen, and each
// window's inner area when it was first painted, to tell a window fitted before it appeared from one that jumped.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <QEvent>
#include <QMap>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "forms/Twips.h"
#include "forms/WindowFrame.h"

namespace testing_support {

// A window manager frames the windows on this display.
inline bool framedDisplay() { return qEnvironmentVariableIsSet("FV_TEST_WINDOW_MANAGER"); }

// An X display that no window manager runs on.
inline bool bareXDisplay() { return QGuiApplication::platformName() == QLatin1String("xcb") && !framedDisplay(); }

// Waits until the window is on the screen where it was last placed and Qt sees its frame where the window manager
// told it would be; under a window manager the frame must be a real one.
inline bool frameShown(const QWidget& window) {
  return QTest::qWaitFor(
      [&] {
        const QMargins told = forms::frameMargins(window);
        // Qt rounds each side of a frame to its pixels on its own, the program the frame's width and height.
        const QRect qt = window.frameGeometry();
        const QRect ours = window.geometry().marginsAdded(told);
        const bool same = qt.topLeft() == ours.topLeft() && std::abs(qt.right() - ours.right()) <= 1 &&
                          std::abs(qt.bottom() - ours.bottom()) <= 1;
        return window.windowHandle() && window.windowHandle()->isExposed() && forms::stillWherePlaced(window) &&
               same && (!framedDisplay() || !told.isNull());
      },
      5000);
}

// Waits until the window's frame is centred on the area (within a pixel each way), as far as the screen's free area
// lets it: a window manager may tell a dialog's frame only as it frames it, and the dialog is centred again then.
// The frame as Qt has it, or as frameOf reads it (the X server's, where Qt learns a frame only from the window tree).
inline bool centredOn(const QWidget& window, const QRect& area,
                      const std::function<QRect(const QWidget&)>& frameOf = &QWidget::frameGeometry) {
  const auto centred = [](int at, int length, int aroundAt, int aroundLength, int screenAt, int screenLength) {
    const int wanted = aroundAt + (aroundLength - length) / 2;
    const int kept = std::clamp(wanted, screenAt, std::max(screenAt, screenAt + screenLength - length));
    return std::abs(at - kept) <= 1;
  };
  return QTest::qWaitFor(
      [&] {
        const QRect frame = frameOf(window);
        const QRect screen = window.screen()->availableGeometry();
        return centred(frame.x(), frame.width(), area.x(), area.width(), screen.x(), screen.width()) &&
               centred(frame.y(), frame.height(), area.y(), area.height(), screen.y(), screen.height());
      },
      5000);
}

// Where the program keeps a window whose frame it places at frame: on the free area of the screen that holds most of
// that frame (the nearest where none holds any), moved just enough to lie wholly on it.
inline QRect keptOnScreen(const QRect& frame) {
  const QScreen* best = QGuiApplication::primaryScreen();
  qint64 most = std::numeric_limits<qint64>::min();
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect s = screen->geometry();
    const QRect on = s.intersected(frame);
    const qint64 dx = std::max({0, s.left() - frame.right(), frame.left() - s.right()});
    const qint64 dy = std::max({0, s.top() - frame.bottom(), frame.top() - s.bottom()});
    const qint64 area = on.isEmpty() ? -(dx * dx + dy * dy) : qint64(on.width()) * on.height();
    if (area > most) {
      most = area;
      best = screen;
    }
  }
  const QRect free = best->availableGeometry();
  const auto onto = [](int at, int length, int from, int freeLength) {
    return std::clamp(at, from, std::max(from, from + freeLength - length));
  };
  return {onto(frame.x(), frame.width(), free.x(), free.width()),
          onto(frame.y(), frame.height(), free.y(), free.height()), frame.width(), frame.height()};
}

// The screens from left to right.
inline QList<QScreen*> screensLeftToRight() {
  QList<QScreen*> screens = QGuiApplication::screens();
  std::sort(screens.begin(), screens.end(), [](QScreen* a, QScreen* b) { return a->geometry().x() < b->geometry().x(); });
  return screens;
}

// Records the inner geometry of every window when it is first painted on the screen after it was last shown.
class FirstPaints : public QObject {
 public:
  FirstPaints() { QCoreApplication::instance()->installEventFilter(this); }
  ~FirstPaints() override { QCoreApplication::instance()->removeEventFilter(this); }
  FirstPaints(const FirstPaints&) = delete;
  FirstPaints& operator=(const FirstPaints&) = delete;

  // The inner geometry the window first appeared with; null when it has not appeared.
  QRect of(const QWidget& window) const { return painted_.value(&window); }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (!watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (e->type() == QEvent::Hide && widget->isWindow()) painted_.remove(widget);
    if (e->type() == QEvent::Paint && !painted_.contains(widget->window()))
      painted_.insert(widget->window(), widget->window()->geometry());
    return false;
  }

 private:
  QMap<const QWidget*, QRect> painted_;
};

}  // namespace testing_support

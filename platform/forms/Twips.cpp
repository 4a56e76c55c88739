#include "Twips.h"

#include <QGuiApplication>
#include <QRect>
#include <QRectF>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "Form.h"
#include "WindowFrame.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace forms {

namespace {

constexpr const char* kStored = "fvTwips";
// Which of a window's stored width (1) and height (2) are those of its inner area.
constexpr const char* kInner = "fvTwipsInner";
// The inner pixels a window was last placed at, to tell whether it was moved or resized since.
constexpr const char* kPlaced = "fvPlacedAt";
// The window is centred on its owner (or the screen) until it is placed otherwise: centred again at every refit.
constexpr const char* kCentred = "fvCentred";
constexpr int kInnerWidth = 1;
constexpr int kInnerHeight = 2;
constexpr const char* kSource = "forms";

// Twips as set: for a window, the inner bits say which side lengths leave out the frame.
struct Placement {
  TwipRect r;
  int inner = 0;
};

// Pixel geometry as the twip properties see it: frame place and size for windows. A window neither placed nor
// shown yet has no place of its own: its frame starts where Qt has put its inner area.
QRect outerPixels(const QWidget& w) {
  if (!w.isWindow()) return w.geometry();
  QRect outer = w.geometry().marginsAdded(frameMargins(w));
  if (!w.property(kPlaced).isValid() && !w.isVisible()) outer.moveTopLeft(w.geometry().topLeft());
  return outer;
}

void placePixels(QWidget& w, const QRect& r, int inner) {
  if (!w.isWindow()) {
    w.setGeometry(r);
    return;
  }
  const QMargins frame = frameMargins(w);
  const int width = inner & kInnerWidth ? r.width() : r.width() - frame.left() - frame.right();
  const int height = inner & kInnerHeight ? r.height() : r.height() - frame.top() - frame.bottom();
  // The inner area's place: with the frame known, its corner lands where it was asked to, whatever the gravity.
  w.setGeometry(r.x() + frame.left(), r.y() + frame.top(), std::max(0, width), std::max(0, height));
  w.setProperty(kPlaced, w.geometry());
  if (auto* form = qobject_cast<Form*>(&w)) form->layOutHidden();
}

// The stored twips of each side where they still give the widget's pixels, else the pixels in twips.
Placement current(const QWidget& w) {
  const QRect px = outerPixels(w);
  Placement p{{toTwips(px.x()), toTwips(px.y()), toTwips(px.width()), toTwips(px.height())}};
  const QVariant stored = w.property(kStored);
  if (!stored.isValid()) return p;
  const QRectF s = stored.toRectF();
  const int inner = w.property(kInner).toInt();
  if (toPixels(s.x()) == px.x()) p.r.left = s.x();
  if (toPixels(s.y()) == px.y()) p.r.top = s.y();
  if (toPixels(s.width()) == (inner & kInnerWidth ? w.width() : px.width())) {
    p.r.width = s.width();
    p.inner |= inner & kInnerWidth;
  }
  if (toPixels(s.height()) == (inner & kInnerHeight ? w.height() : px.height())) {
    p.r.height = s.height();
    p.inner |= inner & kInnerHeight;
  }
  return p;
}

// What the twip properties read: the whole window, frame included.
TwipRect readBack(const QWidget& w) {
  Placement p = current(w);
  if (p.inner) {
    const QMargins frame = frameMargins(w);
    if (p.inner & kInnerWidth) p.r.width += toTwips(frame.left() + frame.right());
    if (p.inner & kInnerHeight) p.r.height += toTwips(frame.top() + frame.bottom());
  }
  return p.r;
}

void checkSize(double twips) {
  if (!std::isfinite(twips) || twips < 0) rt::raise(rt::err::InvalidPropertyValue, kSource);
}

void place(QWidget& w, const Placement& p) {
  checkSize(p.r.width);
  checkSize(p.r.height);
  const QRect px(toPixels(p.r.left), toPixels(p.r.top), toPixels(p.r.width), toPixels(p.r.height));
  placePixels(w, px, p.inner);
  w.setProperty(kStored, QRectF(p.r.left, p.r.top, p.r.width, p.r.height));
  w.setProperty(kInner, p.inner);
}

// One side changed, the others as they read now; a side length set is the whole window's.
void setSide(QWidget& w, double TwipRect::*side, double twips) {
  Placement p = current(w);
  p.r.*side = twips;
  if (side == &TwipRect::width) p.inner &= ~kInnerWidth;
  if (side == &TwipRect::height) p.inner &= ~kInnerHeight;
  if (side == &TwipRect::left || side == &TwipRect::top) w.setProperty(kCentred, {});
  place(w, p);
}

TwipRect screenArea(const QWidget& w) {
  const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
  const QRect area = screen->availableGeometry();
  return {toTwips(area.x()), toTwips(area.y()), toTwips(area.width()), toTwips(area.height())};
}

void placeCentred(QWidget& w) {
  const QWidget* owner = w.parentWidget() ? w.parentWidget()->window() : nullptr;
  const TwipRect around = owner ? readBack(*owner) : screenArea(w);
  const TwipRect outer = readBack(w);
  // A dialog Qt has sized keeps its inner size.
  Placement p = w.property(kStored).isValid()
                    ? current(w)
                    : Placement{{0, 0, toTwips(w.width()), toTwips(w.height())}, kInnerWidth | kInnerHeight};
  // Kept on the screen where it fits, as the window system keeps a dialog there.
  const TwipRect screen = screenArea(w);
  p.r.left = std::clamp(around.left + (around.width - outer.width) / 2, screen.left,
                        std::max(screen.left, screen.left + screen.width - outer.width));
  p.r.top = std::clamp(around.top + (around.height - outer.height) / 2, screen.top,
                       std::max(screen.top, screen.top + screen.height - outer.height));
  place(w, p);
}

}  // namespace

int toPixels(double twips) {
  if (!std::isfinite(twips)) rt::raise(rt::err::InvalidPropertyValue, kSource);
  return rt::toInt32(twips / TwipsPerPixel);
}

double toTwips(int pixels) { return pixels * TwipsPerPixel; }

TwipRect geometry(const QWidget& w) { return readBack(w); }
double left(const QWidget& w) { return readBack(w).left; }
double top(const QWidget& w) { return readBack(w).top; }
double width(const QWidget& w) { return readBack(w).width; }
double height(const QWidget& w) { return readBack(w).height; }

void setGeometry(QWidget& w, const TwipRect& r) {
  w.setProperty(kCentred, {});
  place(w, {r});
}

void setClientSize(QWidget& w, double width, double height) {
  Placement p = current(w);
  p.r.width = width;
  p.r.height = height;
  p.inner = w.isWindow() ? kInnerWidth | kInnerHeight : 0;
  place(w, p);
}

void setFixedClientSize(QWidget& window, double width, double height) {
  setClientSize(window, width, height);
  window.setFixedSize(window.size());
}

void centreOnOwner(QWidget& window) {
  if (!window.isWindow()) return;
  window.setProperty(kCentred, true);
  placeCentred(window);
}

void refitWindow(QWidget& window) {
  const QVariant stored = window.property(kStored);
  if (!window.isWindow() || !stored.isValid()) return;
  if (window.property(kCentred).isValid()) {
    placeCentred(window);
    return;
  }
  const QRectF s = stored.toRectF();
  place(window, {{s.x(), s.y(), s.width(), s.height()}, window.property(kInner).toInt()});
}

bool stillWherePlaced(const QWidget& window) {
  const QVariant placed = window.property(kPlaced);
  const Qt::WindowStates state = window.windowState();
  return placed.isValid() && placed.toRect() == window.geometry() &&
         !(state & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

void setLeft(QWidget& w, double twips) { setSide(w, &TwipRect::left, twips); }
void setTop(QWidget& w, double twips) { setSide(w, &TwipRect::top, twips); }
void setWidth(QWidget& w, double twips) { setSide(w, &TwipRect::width, twips); }
void setHeight(QWidget& w, double twips) { setSide(w, &TwipRect::height, twips); }

}  // namespace forms

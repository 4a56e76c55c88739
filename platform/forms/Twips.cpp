#include "Twips.h"

#include <QRect>
#include <QRectF>
#include <QVariant>
#include <QWidget>
#include <cmath>

#include "WindowPlacement.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace forms {

namespace {

constexpr const char* kStored = "fvTwips";
constexpr const char* kSource = "forms";

// The stored twips of each side where they still give the control's pixels, else the pixels in twips.
TwipRect current(const QWidget& w) {
  const QRect px = w.geometry();
  TwipRect r{toTwips(px.x()), toTwips(px.y()), toTwips(px.width()), toTwips(px.height())};
  const QVariant stored = w.property(kStored);
  if (!stored.isValid()) return r;
  const QRectF s = stored.toRectF();
  if (toPixels(s.x()) == px.x()) r.left = s.x();
  if (toPixels(s.y()) == px.y()) r.top = s.y();
  if (toPixels(s.width()) == px.width()) r.width = s.width();
  if (toPixels(s.height()) == px.height()) r.height = s.height();
  return r;
}

// For a window, the whole window, frame included.
TwipRect readBack(const QWidget& w) {
  return w.isWindow() ? WindowPlacement::of(const_cast<QWidget&>(w)).read() : current(w);
}

void checkSize(double twips) {
  if (!std::isfinite(twips) || twips < 0) rt::raise(rt::err::InvalidPropertyValue, kSource);
}

void place(QWidget& w, const TwipRect& r) {
  checkSize(r.width);
  checkSize(r.height);
  w.setGeometry(toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height));
  w.setProperty(kStored, QRectF(r.left, r.top, r.width, r.height));
}

void setSide(QWidget& w, double TwipRect::*side, double twips) {
  if (w.isWindow()) {
    WindowPlacement::of(w).setSide(side, twips);
    return;
  }
  TwipRect r = current(w);
  r.*side = twips;
  place(w, r);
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
  if (w.isWindow())
    WindowPlacement::of(w).setGeometry(r);
  else
    place(w, r);
}

void setClientSize(QWidget& w, double width, double height) {
  if (w.isWindow()) {
    WindowPlacement::of(w).setClientSize(width, height);
    return;
  }
  TwipRect r = current(w);
  r.width = width;
  r.height = height;
  place(w, r);
}

void setFixedClientSize(QWidget& window, double width, double height) {
  // Fixed before it is placed, so that it is placed by the frame of a fixed window.
  window.setFixedSize(toPixels(width), toPixels(height));
  setClientSize(window, width, height);
}

void setClientHeight(QWidget& w, double height) {
  if (w.isWindow())
    WindowPlacement::of(w).setClientHeight(height);
  else
    setHeight(w, height);
}

void centreOnOwner(QWidget& window) {
  if (window.isWindow()) WindowPlacement::of(window).centre();
}

bool stillWherePlaced(const QWidget& window) {
  const WindowPlacement* placement = WindowPlacement::find(window);
  return placement && placement->stillWherePlaced();
}

void setLeft(QWidget& w, double twips) { setSide(w, &TwipRect::left, twips); }
void setTop(QWidget& w, double twips) { setSide(w, &TwipRect::top, twips); }
void setWidth(QWidget& w, double twips) { setSide(w, &TwipRect::width, twips); }
void setHeight(QWidget& w, double twips) { setSide(w, &TwipRect::height, twips); }

void move(QWidget& w, double left, double top) {
  if (w.isWindow()) {
    WindowPlacement::of(w).moveTo(left, top);
    return;
  }
  TwipRect r = current(w);
  r.left = left;
  r.top = top;
  place(w, r);
}

}  // namespace forms

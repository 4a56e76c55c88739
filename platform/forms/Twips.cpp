#include "Twips.h"

#include <QRect>
#include <QRectF>
#include <QVariant>
#include <QWidget>
#include <cmath>

#include "Form.h"
#include "runtime/Convert.h"
#include "runtime/Error.h"

namespace forms {

namespace {

constexpr const char* kStored = "fvTwips";
constexpr const char* kSource = "forms";

// Pixel geometry as the twip properties see it: frame place and size for windows.
QRect pixelRect(const QWidget& w) {
  if (!w.isWindow()) return w.geometry();
  return QRect(w.pos(), w.frameGeometry().size());
}

void placePixels(QWidget& w, const QRect& r) {
  if (!w.isWindow()) {
    w.setGeometry(r);
    return;
  }
  const QSize frameExtra = w.frameGeometry().size() - w.size();
  w.move(r.topLeft());
  w.resize(std::max(0, r.width() - frameExtra.width()), std::max(0, r.height() - frameExtra.height()));
  if (auto* form = qobject_cast<Form*>(&w)) form->layOutHidden();
}

// The stored twips of each side where they still give the widget's pixels, else the pixels in twips.
TwipRect readBack(const QWidget& w) {
  const QRect px = pixelRect(w);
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

void checkSize(double twips) {
  if (!std::isfinite(twips) || twips < 0) rt::raise(rt::err::InvalidPropertyValue, kSource);
}

}  // namespace

// One side changed, the others as they read now.
static void setSide(QWidget& w, double TwipRect::*side, double twips) {
  TwipRect r = readBack(w);
  r.*side = twips;
  setGeometry(w, r);
}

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
  checkSize(r.width);
  checkSize(r.height);
  const QRect px(toPixels(r.left), toPixels(r.top), toPixels(r.width), toPixels(r.height));
  placePixels(w, px);
  w.setProperty(kStored, QRectF(r.left, r.top, r.width, r.height));
}

void refitWindow(QWidget& window) {
  const QVariant stored = window.property(kStored);
  if (!window.isWindow() || !stored.isValid()) return;
  const QRectF s = stored.toRectF();
  setGeometry(window, {s.x(), s.y(), s.width(), s.height()});
}

void setLeft(QWidget& w, double twips) { setSide(w, &TwipRect::left, twips); }
void setTop(QWidget& w, double twips) { setSide(w, &TwipRect::top, twips); }
void setWidth(QWidget& w, double twips) { setSide(w, &TwipRect::width, twips); }
void setHeight(QWidget& w, double twips) { setSide(w, &TwipRect::height, twips); }

}  // namespace forms

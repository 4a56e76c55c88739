#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "Form.h"
#include "WindowFrame.h"
#include "runtime/Error.h"

namespace forms {

namespace {

constexpr const char* kSource = "forms";

bool inNormalState(const QWidget& w) {
  return !(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The frame the window's pixels are read with: in its normal state the one it has there, even while the window
// manager still tells the frame of a maximised window.
QMargins frameNow(const QWidget& w) { return inNormalState(w) ? normalFrame(w).margins : frameMargins(w); }

void checkSize(double twips) {
  if (!std::isfinite(twips) || twips < 0) rt::raise(rt::err::InvalidPropertyValue, kSource);
}

QRect screenPixels(const QWidget& w) {
  const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
  return screen->availableGeometry();
}

TwipRect screenArea(const QWidget& w) {
  const QRect area = screenPixels(w);
  return {toTwips(area.x()), toTwips(area.y()), toTwips(area.width()), toTwips(area.height())};
}

}  // namespace

WindowPlacement::WindowPlacement(QWidget& window) : QObject(&window), window_(window) {
  setObjectName(QStringLiteral("fvWindowPlacement"));
  window.installEventFilter(this);
}

WindowPlacement& WindowPlacement::of(QWidget& window) {
  if (auto* known = const_cast<WindowPlacement*>(find(window))) return *known;
  return *new WindowPlacement(window);
}

const WindowPlacement* WindowPlacement::find(const QWidget& window) {
  return window.findChild<WindowPlacement*>(QString(), Qt::FindDirectChildrenOnly);
}

void WindowPlacement::frameKnown(QWidget& window, bool framing) {
  if (auto* placement = const_cast<WindowPlacement*>(find(window))) placement->fit(framing);
}

// Where Qt has the inner area as long as that is where the program put it, which the X server has only once the
// window manager has moved it there; once Qt has it elsewhere, where the window system has it, as Qt may have taken
// a wrong word for it.
QRect WindowPlacement::inner() const {
  const QRect qt = window_.geometry();
  return qt == placedAt_ ? qt : innerGeometry(window_);
}

// A window neither placed nor shown yet has no place of its own: its frame starts where Qt has put its inner area.
QRect WindowPlacement::outerPixels() const {
  QRect outer = inner().marginsAdded(frameNow(window_));
  if (placedAt_.isNull() && !window_.isVisible()) outer.moveTopLeft(window_.geometry().topLeft());
  return outer;
}

// The twips of each side as set where they still give the window's pixels, else the pixels in twips.
WindowPlacement::Sides WindowPlacement::current() const {
  const QRect px = outerPixels();
  Sides p{{toTwips(px.x()), toTwips(px.y()), toTwips(px.width()), toTwips(px.height())}};
  if (!hasTwips_) return p;
  const TwipRect& s = twips_.r;
  if (positioned_ && toPixels(s.left) == px.x()) p.r.left = s.left;
  if (positioned_ && toPixels(s.top) == px.y()) p.r.top = s.top;
  if (toPixels(s.width) == (twips_.inner & InnerWidth ? window_.width() : px.width())) {
    p.r.width = s.width;
    p.inner |= twips_.inner & InnerWidth;
  }
  if (toPixels(s.height) == (twips_.inner & InnerHeight ? window_.height() : px.height())) {
    p.r.height = s.height;
    p.inner |= twips_.inner & InnerHeight;
  }
  return p;
}

TwipRect WindowPlacement::read() const {
  Sides p = current();
  if (p.inner) {
    const QMargins frame = frameNow(window_);
    if (p.inner & InnerWidth) p.r.width += toTwips(frame.left() + frame.right());
    if (p.inner & InnerHeight) p.r.height += toTwips(frame.top() + frame.bottom());
  }
  return p.r;
}

// The frame's corner lands where the twips say: the inner area goes at it plus the frame, in the state the window
// is placed in, its normal one. A window the program gave no place keeps the one the window manager gives it.
void WindowPlacement::place(const Sides& p) {
  checkSize(p.r.width);
  checkSize(p.r.height);
  // Maximised or full screen, it keeps what the window manager gave it, as on the original platform: Qt would end
  // that state at any change of the window's geometry.
  if (enlargedByWindowManager(window_)) return;
  const QRect px(toPixels(p.r.left), toPixels(p.r.top), toPixels(p.r.width), toPixels(p.r.height));
  const KnownFrame frame = normalFrame(window_);
  const QMargins& f = frame.margins;
  // No larger than the screen's free area, frame included, as the original platform keeps a window: a window
  // manager would otherwise move it to fit, its title bar off the screen.
  const QRect free = screenPixels(window_);
  const int width = std::clamp(p.inner & InnerWidth ? px.width() : px.width() - f.left() - f.right(), 0,
                               std::max(0, free.width() - f.left() - f.right()));
  const int height = std::clamp(p.inner & InnerHeight ? px.height() : px.height() - f.top() - f.bottom(), 0,
                                std::max(0, free.height() - f.top() - f.bottom()));
  // Set first: what the window's resize handling reads of it meanwhile is where it is being put.
  placedAt_ = QRect(positioned_ ? QPoint(px.x() + f.left(), px.y() + f.top()) : window_.geometry().topLeft(),
                    QSize(width, height));
  if (positioned_)
    window_.setGeometry(placedAt_);
  else
    window_.resize(width, height);
  placedAt_ = window_.geometry();
  frameUsed_ = f;
  awaitingFrame_ = !frame.told;
  twips_ = p;
  hasTwips_ = true;
  if (auto* form = qobject_cast<Form*>(&window_)) form->layOutHidden();
}

void WindowPlacement::setSide(double TwipRect::*side, double twips) {
  Sides p = current();
  p.r.*side = twips;
  if (side == &TwipRect::width) p.inner &= ~InnerWidth;
  if (side == &TwipRect::height) p.inner &= ~InnerHeight;
  if (side == &TwipRect::left || side == &TwipRect::top) {
    positioned_ = true;
    centred_ = false;
  }
  place(p);
}

void WindowPlacement::setGeometry(const TwipRect& r) {
  positioned_ = true;
  centred_ = false;
  place({r});
}

void WindowPlacement::setClientSize(double width, double height) {
  Sides p = current();
  p.r.width = width;
  p.r.height = height;
  p.inner = InnerWidth | InnerHeight;
  place(p);
}

void WindowPlacement::centre() {
  const QWidget* owner = window_.parentWidget() ? window_.parentWidget()->window() : nullptr;
  const TwipRect around = owner ? geometry(*owner) : screenArea(window_);
  const TwipRect outer = read();
  // A dialog Qt has sized keeps its inner size.
  Sides p = hasTwips_ ? current()
                      : Sides{{0, 0, toTwips(window_.width()), toTwips(window_.height())}, InnerWidth | InnerHeight};
  // Kept on the screen where it fits, as the window system keeps a dialog there.
  const TwipRect screen = screenArea(window_);
  p.r.left = std::clamp(around.left + (around.width - outer.width) / 2, screen.left,
                        std::max(screen.left, screen.left + screen.width - outer.width));
  p.r.top = std::clamp(around.top + (around.height - outer.height) / 2, screen.top,
                       std::max(screen.top, screen.top + screen.height - outer.height));
  positioned_ = true;
  centred_ = true;
  place(p);
}

bool WindowPlacement::stillWherePlaced() const {
  if (placedAt_.isNull() || !inNormalState(window_)) return false;
  const QRect now = inner();
  return now.size() == placedAt_.size() && (!positioned_ || now.topLeft() == placedAt_.topLeft());
}

// Once: a window whose frame was not known when it was placed, or that the window manager framed with another frame
// than it told, goes where its twips say by the frame it has, unless something else has moved or resized it since.
void WindowPlacement::fit(bool framing) {
  if (!hasTwips_ || (!awaitingFrame_ && !framing)) return;
  const KnownFrame frame = normalFrame(window_);
  if (!frame.told) return;
  awaitingFrame_ = false;
  if (frame.margins == frameUsed_ || !stillWherePlaced()) return;
  if (centred_)
    centre();
  else
    place(twips_);
}

// Shown by the program: its native window exists now, and the window manager can be asked for its frame.
bool WindowPlacement::eventFilter(QObject* watched, QEvent* e) {
  if (watched == &window_ && e->type() == QEvent::Show && !e->spontaneous()) fit(false);
  return false;
}

}  // namespace forms

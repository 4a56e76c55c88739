#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

#include "Form.h"
#include "WindowFrame.h"
#include "runtime/Error.h"

namespace forms {

namespace {

constexpr const char* kSource = "forms";
// How long after a maximise of its own is ended a window manager may still give the window a size of its choosing.
constexpr int kSettlingMs = 2000;
// How many of the sizes the program asked for last may still be on their way.
constexpr qsizetype kAskedLately = 4;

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

// The free area of the screen that holds most of the frame, else of the one nearest to it; the window's own screen
// where others hold no more.
QRect screenPixelsHolding(const QWidget& w, const QRect& frame) {
  const auto holds = [&](const QScreen* screen) -> qint64 {
    const QRect on = screen->geometry().intersected(frame);
    if (!on.isEmpty()) return qint64(on.width()) * on.height();
    const QRect s = screen->geometry();
    const qint64 dx = std::max({0, s.left() - frame.right(), frame.left() - s.right()});
    const qint64 dy = std::max({0, s.top() - frame.bottom(), frame.top() - s.bottom()});
    return -(dx * dx + dy * dy);
  };
  const QScreen* best = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
  for (const QScreen* screen : QGuiApplication::screens())
    if (holds(screen) > holds(best)) best = screen;
  return best->availableGeometry();
}

TwipRect twipsOf(const QRect& px) {
  return {toTwips(px.x()), toTwips(px.y()), toTwips(px.width()), toTwips(px.height())};
}

class DepthScope {
 public:
  explicit DepthScope(int& depth) : depth_(depth) { ++depth_; }
  ~DepthScope() { --depth_; }
  DepthScope(const DepthScope&) = delete;
  DepthScope& operator=(const DepthScope&) = delete;

 private:
  int& depth_;
};

}  // namespace

TwipRect screenArea(const QWidget& w) { return twipsOf(screenPixels(w)); }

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
  auto* placement = const_cast<WindowPlacement*>(find(window));
  if (!placement) return;
  placement->fit(framing);
  // Shown, or framed, where Qt put it, which Qt rounded.
  placement->settleOnDevice(false);
}

// Where Qt has the inner area, or is about to have it: never asked of the X server, which has a window's place in
// the middle of a window manager's move or animation when the program looks.
QRect WindowPlacement::inner() const { return innerGeometry(window_); }

// A window neither placed nor shown yet has no place of its own: its frame starts where Qt has put its inner area.
// Read for the program, where the window is now: where the X server has a window in its normal state, for Qt may
// not have read yet what the window manager told of a move.
QRect WindowPlacement::outerPixels(bool now) const {
  QRect area = inner();
  if (now && inNormalState(window_))
    if (const std::optional<QRect> onServer = innerOnServer(window_)) area.moveTopLeft(onServer->topLeft());
  QRect outer = area.marginsAdded(frameNow(window_));
  if (placedAt_.isNull() && !window_.isVisible()) outer.moveTopLeft(window_.geometry().topLeft());
  return outer;
}

// The twips of each side as set where they still give the window's pixels, else the pixels in twips.
WindowPlacement::Sides WindowPlacement::current(bool now) const {
  const QRect px = outerPixels(now);
  Sides p{twipsOf(px)};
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
  Sides p = current(true);
  if (p.inner) {
    const QMargins frame = frameNow(window_);
    if (p.inner & InnerWidth) p.r.width += toTwips(frame.left() + frame.right());
    if (p.inner & InnerHeight) p.r.height += toTwips(frame.top() + frame.bottom());
  }
  return p.r;
}

// The frame's corner lands where the twips say: the inner area goes at it plus the frame, in the state the window
// is placed in, its normal one; with keepPlace, or where the program gave the window no place, the window stays
// where it is and is only sized. A window changes only where it is to be otherwise than it is.
void WindowPlacement::place(const Sides& p, bool keepPlace, bool wholly) {
  checkSize(p.r.width);
  checkSize(p.r.height);
  // Maximised or full screen, it keeps what the window manager gave it, as on the original platform: Qt would end
  // that state at any change of the window's geometry.
  if (enlargedByWindowManager(window_)) return;
  const QRect px(toPixels(p.r.left), toPixels(p.r.top), toPixels(p.r.width), toPixels(p.r.height));
  const KnownFrame frame = normalFrame(window_);
  const QMargins& f = frame.margins;
  const QSize wanted(p.inner & InnerWidth ? px.width() : px.width() - f.left() - f.right(),
                     p.inner & InnerHeight ? px.height() : px.height() - f.top() - f.bottom());
  const bool moves = positioned_ && !keepPlace;
  // A window the program placed and nobody moved since keeps the program's place, whatever passing place the window
  // manager told meanwhile. Qt's place for a window it is to leave where the window manager put it: a move would
  // make it the program's.
  const bool ownPlace = positioned_ && keepPlace && keepsOwnPlace();
  // Moved by someone else since, its place is theirs: the program's is void.
  if (positioned_ && keepPlace && !ownPlace) programPlace_.reset();
  // Sized again by the window's own resize handling while it is being placed: where it is being put.
  const QPoint kept = placing_ > 0 ? placedAt_.topLeft()
                      : ownPlace   ? *programPlace_
                      : window_.isVisible() ? innerPlaceNow()
                                            : window_.geometry().topLeft();
  QRect target(moves ? QPoint(px.x() + f.left(), px.y() + f.top()) : kept, wanted);
  const QPoint beforeKept = target.topLeft();
  keepOnFreeArea(target, f, moves || ownPlace, wholly);
  // The sides kept on the free area that were someone else's place: the program's along them now.
  const Qt::Orientations keptOnto = (target.x() != beforeKept.x() ? Qt::Horizontal : Qt::Orientations{}) |
                                    (target.y() != beforeKept.y() ? Qt::Vertical : Qt::Orientations{});
  const QRect now = window_.geometry();
  // Set first: what the window's resize handling reads of it meanwhile is where it is being put.
  placedAt_ = target;
  askedLately_.append(target.size());
  if (askedLately_.size() > kAskedLately) askedLately_.removeFirst();
  const DepthScope depth(placing_);
  // Sized for the program now and on the X server from the event loop, where it stays where it is.
  bool sizedOnly = false;
  // A Wayland compositor places the windows it shows itself: a place asked for there would only make Qt take the
  // window to be on the screen of that place, which need not be the one it is shown on.
  if (frameKnownOnceExposed() && !moves && window_.isVisible()) {
    if (target.size() != now.size()) window_.resize(target.size());
  } else if (target.topLeft() != now.topLeft() || (moves && !window_.testAttribute(Qt::WA_Moved))) {
    const std::optional<QRect> onServer = innerOnServer(window_);
    // Only the program's own place is kept against what the window manager tells before it has carried it out.
    movePending_ = (moves || ownPlace) && onServer && onServer->topLeft() != target.topLeft();
    if (movePending_) moveSentFrom_ = onServer->topLeft();
    // The request names the size as well.
    sizeToSend_.reset();
    // Qt would name the size it last asked for beside the new place, not one the X server is still to be asked for.
    if (window_.isVisible() && window_.windowHandle() && now.size() == target.size() &&
        window_.windowHandle()->size() != target.size()) {
      setGeometryQuietly(target, true);
      window_.windowHandle()->setGeometry(target);
    } else {
      window_.setGeometry(target);
    }
  } else if (!moves && sizesLater(target)) {
    // Before the resize handling, which may size it again, or let Qt move it with the size it has now.
    sizeToSend_ = withinLimits(target.size());
    setGeometryQuietly(target, ownPlace);
    sizedOnly = true;
  } else if (target.size() != now.size() || !window_.testAttribute(Qt::WA_Resized)) {
    sizeToSend_.reset();
    // A size never set, though it is Qt's default one, is one Qt's show would replace by the window's size hint.
    // Qt's resize asks for the place it last heard of, which may be from before a move of the program's that the
    // window manager has not carried out yet: a window with a place of the program's is sized at that place.
    // A window whose place is the window manager's or the user's is sized alone on the X server, as Qt would name
    // beside the size the place it last asked for, which the window manager may have changed since.
    if (moves || ownPlace) {
      window_.setGeometry(target);
    } else if (window_.isVisible() && window_.testAttribute(Qt::WA_Resized) && innerOnServer(window_)) {
      setGeometryQuietly(target, false);
      requestSize(window_, withinLimits(target.size()));
    } else {
      window_.resize(target.size());
    }
  }
  const bool sent = target != now && !sizedOnly;
  placedAt_ = window_.geometry();
  // A place kept at the program's corner keeps that corner, which the device's pixels may name more exactly.
  if (moves || (ownPlace && target.topLeft() != kept)) programCorner_ = target.topLeft() - QPoint(f.left(), f.top());
  if (moves || ownPlace) programPlace_ = target.topLeft();
  // A place kept was worked out with the frame used before, which a window still waiting for its frame is fitted
  // from.
  if (!keepPlace || !awaitingFrame_) {
    frameUsed_ = f;
    awaitingFrame_ = !frame.told;
    awaitingManager_ = false;
  }
  twips_ = p;
  hasTwips_ = true;
  if (sent && (moves || ownPlace))
    settleOnDevice(true);
  else if (sent && keptOnto && positioned_ && inNormalState(window_))
    keepOnDevice(target.topLeft() - QPoint(f.left(), f.top()), keptOnto);
  if (auto* form = qobject_cast<Form*>(&window_)) form->layOutHidden();
  if (placing_ == 1 && sizeToSend_) sendSizeSoon();
}

// Qt keeps a window it sizes within its limits; a size asked of the X server directly is kept there too.
QSize WindowPlacement::withinLimits(const QSize& size) const {
  return size.boundedTo(window_.maximumSize()).expandedTo(window_.minimumSize());
}

// Only a window shown on X11 that Qt has given a size since it made it (Qt would replace a size never set by the
// window's size hint at its show, and hides a window too small to show), that the X server has where it is to stay
// (a request of the size alone leaves a move on its way, or a place of the window manager's, as it is), and that the
// window manager has done placing: while it may still place or size the window on its own (kwin places a window a
// moment after it framed it, or after a maximise of its own), the program's place goes with each request, as a move
// of the program's, which it then keeps.
bool WindowPlacement::sizesLater(const QRect& target) const {
  if (!window_.isVisible() || !window_.windowHandle() || !window_.testAttribute(Qt::WA_Resized) || target.isEmpty())
    return false;
  if (awaitingFrame_ || awaitingManager_ || restoring_ || !settling_.hasExpired()) return false;
  const std::optional<QRect> onServer = innerOnServer(window_);
  return onServer && onServer->topLeft() == target.topLeft();
}

// Qt's widget has the geometry at once and the window's resize handling runs as Qt runs it, but Qt asks the X server
// for nothing: a window that is not visible only keeps the geometry it is given for its show. place: as a move does,
// the geometry is the window's own from now on, and Qt asks for it again at a show.
void WindowPlacement::setGeometryQuietly(const QRect& target, bool place) {
  const QRect before = window_.geometry();
  window_.setAttribute(Qt::WA_WState_Visible, false);
  if (place)
    window_.setGeometry(target);
  else
    window_.resize(target.size());
  window_.setAttribute(Qt::WA_WState_Visible, true);
  window_.setAttribute(Qt::WA_PendingMoveEvent, false);
  window_.setAttribute(Qt::WA_PendingResizeEvent, false);
  const QRect after = window_.geometry();
  if (after.topLeft() != before.topLeft()) {
    QMoveEvent moved(after.topLeft(), before.topLeft());
    QCoreApplication::sendEvent(&window_, &moved);
  }
  if (after.size() != before.size()) {
    QResizeEvent resized(after.size(), before.size());
    QCoreApplication::sendEvent(&window_, &resized);
    window_.update();
  }
}

void WindowPlacement::sendSizeSoon() {
  if (std::exchange(sendingSoon_, true)) return;
  QTimer::singleShot(0, this, [this] {
    sendingSoon_ = false;
    sendSize();
  });
}

// The size alone, in the device's pixels as Qt counts them: the window manager keeps the window's place as it has it,
// which Qt may name only to a device pixel near it at a fractional scale, or from before a move it has not carried out
// yet. Not while the window is being placed, which the window's resize handling may let events through in: from the
// event loop once it is placed. Hidden since, the window is asked for its size by Qt as it is shown again; maximised,
// it keeps the window manager's.
void WindowPlacement::sendSize() {
  if (placing_ > 0) return;
  const std::optional<QSize> size = std::exchange(sizeToSend_, std::nullopt);
  if (!size || !window_.isVisible() || !window_.windowHandle() || !inNormalState(window_) ||
      enlargedByWindowManager(window_))
    return;
  requestSize(window_, *size);
}

// No larger than the screen's free area, frame included, as the original platform keeps a window: a window manager
// would otherwise move it to fit, its title bar off the screen. Cut to the free area along a side, its frame goes
// onto it there; a size it has already is no cut, so that a window the user moved partly off the screen stays. A
// window the program places (beside another one, say) or centres is moved just enough to have its frame on the free
// area, so that the user can reach it: of the screen its target is on, which need not be the one it is on now. A
// window the window manager places is left to it until it is shown.
void WindowPlacement::keepOnFreeArea(QRect& inner, const QMargins& f, bool placed, bool wholly) const {
  const QRect free = positioned_ ? screenPixelsHolding(window_, inner.marginsAdded(f)) : screenPixels(window_);
  const QSize room = innerRoom(window_, free.size(), f);
  const bool shown = window_.isVisible();
  // The program sizes a window the window manager places only as it designed it: cut, it goes onto the free area.
  const bool onto = wholly || !positioned_ || !shown;
  const bool wide = inner.width() > room.width() && (onto || window_.width() != room.width());
  const bool high = inner.height() > room.height() && (onto || window_.height() != room.height());
  inner.setSize(grantedSize(window_, inner.size().boundedTo(room).expandedTo({0, 0})));
  if (!positioned_ && !shown) return;
  const auto along = [](int at, int length, int from, int freeLength) {
    return std::clamp(at, from, std::max(from, from + freeLength - length));
  };
  const QRect outer = inner.marginsAdded(f);
  if (wide)
    inner.moveLeft(free.left() + f.left());
  else if (placed)
    inner.moveLeft(along(outer.left(), outer.width(), free.left(), free.width()) + f.left());
  if (high)
    inner.moveTop(free.top() + f.top());
  else if (placed)
    inner.moveTop(along(outer.top(), outer.height(), free.top(), free.height()) + f.top());
}

QRect WindowPlacement::freeAreaHolding(const QRect& inner) const {
  return screenPixelsHolding(window_, inner.marginsAdded(frameNow(window_)));
}

// That side alone: a width or height set leaves the window where it is, a left or top its size as it is.
void WindowPlacement::setSide(double TwipRect::*side, double twips) {
  Sides p = current();
  p.r.*side = twips;
  if (side == &TwipRect::width) p.inner &= ~InnerWidth;
  if (side == &TwipRect::height) p.inner &= ~InnerHeight;
  const bool moves = side == &TwipRect::left || side == &TwipRect::top;
  if (moves) {
    positioned_ = true;
    centred_ = false;
  }
  place(p, !moves);
}

void WindowPlacement::moveTo(double left, double top) {
  Sides p = current();
  p.r.left = left;
  p.r.top = top;
  positioned_ = true;
  centred_ = false;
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

void WindowPlacement::setClientHeight(double height) {
  Sides p = current();
  p.r.height = height;
  p.inner |= InnerHeight;
  place(p, true);
}

// A window without an owner belongs to no screen yet: Qt gives it the one at the desktop's origin, which need not be
// the primary one the desktop opens windows on.
void WindowPlacement::centre() {
  const QWidget* owner = window_.parentWidget() ? window_.parentWidget()->window() : nullptr;
  const TwipRect around = owner ? geometry(*owner) : twipsOf(QGuiApplication::primaryScreen()->availableGeometry());
  const TwipRect outer = read();
  // A dialog Qt has sized keeps its inner size.
  Sides p = hasTwips_ ? current()
                      : Sides{{0, 0, toTwips(window_.width()), toTwips(window_.height())}, InnerWidth | InnerHeight};
  p.r.left = around.left + (around.width - outer.width) / 2;
  p.r.top = around.top + (around.height - outer.height) / 2;
  positioned_ = true;
  centred_ = true;
  place(p);
}

bool WindowPlacement::stillWherePlaced() const { return stillAt(inner()); }

// Where the program put it and not moved since: the window manager is still placing it, Qt has it there, or the X
// server has (Qt may not have read yet what the window manager told since), or the X server has not carried out the
// program's last move yet (what the window manager tells meanwhile is from before it).
//
// Elsewhere on the X server, it was moved by the user or the window manager since, unless Qt still has it at the
// program's place and the window manager told no other: fluxbox frames a new window at a passing place without a
// word, but carries out a move with a resize by resizing first, while Qt still has the place from before.
bool WindowPlacement::keepsOwnPlace() const {
  if (!programPlace_) return false;
  if (awaitingManager_) return true;
  const std::optional<QRect> onServer = innerOnServer(window_);
  if (movePending_ && (!onServer || onServer->topLeft() != moveSentFrom_)) movePending_ = false;
  if (movePending_) return true;
  const bool qtHasIt = inner().topLeft() == *programPlace_;
  if (!onServer) return qtHasIt;
  if (onServer->topLeft() == *programPlace_) return true;
  return qtHasIt && placeToldByWindowManager(window_) != onServer->topLeft();
}

// Where the window is now: where Qt has it, unless the window manager told another place, where the X server has it,
// that Qt has not read yet. Not where the X server alone has it, which may be a passing place of an animation.
QPoint WindowPlacement::innerPlaceNow() const {
  const QPoint qt = inner().topLeft();
  const std::optional<QPoint> told = placeToldByWindowManager(window_);
  if (!told || *told == qt || !inNormalState(window_)) return qt;
  const std::optional<QRect> onServer = innerOnServer(window_);
  return onServer && onServer->topLeft() == *told ? *told : qt;
}

// Only in its normal state: a maximised window is the window manager's to place.
void WindowPlacement::settleOnDevice(bool afterQt) {
  if (!positioned_ || !programPlace_ || enlargedByWindowManager(window_) || !keepsOwnPlace()) return;
  if (const std::optional<QPoint> at =
          placeOnDevice(window_, programCorner_, afterQt, Qt::Horizontal | Qt::Vertical, freeAreaHolding(placedAt_))) {
    programPlace_ = *at;
    placedAt_.moveTopLeft(*at);
  }
}

// A side moved onto the free area at a fractional scale has its frame on the area's edge in the device's pixels too,
// not a pixel off it by Qt's rounding; the other side stays where the user or the window manager put it.
void WindowPlacement::keepOnDevice(const QPoint& corner, Qt::Orientations sides) {
  if (const std::optional<QPoint> at = placeOnDevice(window_, corner, true, sides, freeAreaHolding(placedAt_)))
    placedAt_.moveTopLeft(*at);
}

bool WindowPlacement::stillAt(const QRect& now) const {
  if (placedAt_.isNull() || !inNormalState(window_)) return false;
  return now.size() == placedAt_.size() && (!positioned_ || now.topLeft() == placedAt_.topLeft());
}

bool WindowPlacement::awaitsFrame(const QWidget& window) {
  const WindowPlacement* placement = find(window);
  return placement && placement->awaitingFrame_;
}

void WindowPlacement::placedByWindowManager(QWidget& window) {
  auto* placement = const_cast<WindowPlacement*>(find(window));
  if (!placement) return;
  placement->fit(false, true);
  placement->settleOnDevice(false);
}

void WindowPlacement::stateChanged(QWidget& window) {
  if (auto* placement = const_cast<WindowPlacement*>(find(window))) placement->windowManagerState();
}

// The sides along which the window as the program last put it, in the frame the window manager draws now, does not
// fit the screen's free area.
Qt::Orientations WindowPlacement::beyondFreeArea() const {
  const QRect outer = placedAt_.marginsAdded(frameMargins(window_));
  const QRect free = screenPixels(window_);
  Qt::Orientations sides;
  if (outer.width() >= free.width()) sides |= Qt::Horizontal;
  if (outer.height() >= free.height()) sides |= Qt::Vertical;
  return sides;
}

// A window manager may answer a window too large for the screen's free area, by the frame it draws and the program
// did not know yet, with a maximise along the sides it does not fit (kwin does). That maximise is not the user's:
// the window is taken out of it and placed again by its real frame, and stays the program's to size. A maximise
// along a side the window fitted is the user's, and stays.
void WindowPlacement::windowManagerState() {
  if (!hasTwips_ || placedAt_.isNull()) return;
  if (const Qt::Orientations sides = maximisedSides(window_)) {
    // Asked once: the window manager tells the state again as it carries the request out.
    if (!restoring_ && !(sides & ~beyondFreeArea()) && !(window_.windowState() & Qt::WindowFullScreen)) {
      restoring_ = true;
      restoreNormalState(window_);
    }
    return;
  }
  placeRestored();
}

// Where the program last put it, by the frame it has now: centred again, or at its twips. wholly: its frame goes onto
// the free area along a side it is cut to, whatever size it has now.
void WindowPlacement::placeAgain(bool wholly) {
  if (centred_)
    centre();
  else
    place(twips_, false, wholly);
}

// Once both the window manager and Qt have it in its normal state again. The window manager may give it a size of
// its own a moment later (kwin holds no size to go back to from a maximise it made itself and gives it two thirds of
// the screen): a size the program did not ask for while that may come is answered by placing the window once more.
void WindowPlacement::placeRestored() {
  if (!restoring_ || maximisedSides(window_) || enlargedByWindowManager(window_)) return;
  restoring_ = false;
  awaitingFrame_ = awaitingManager_ = false;
  settling_.setRemainingTime(kSettlingMs);
  placeAgain(true);
}

// A size the program asked for lately may still come in after the window manager's; one it did not ask for is the
// window manager's own. Answered from the event loop, not from inside the resize handling that may be running now: a
// window's own handling may ignore a resize that comes while it redraws.
void WindowPlacement::resizedWhileSettling() {
  if (settling_.hasExpired() || placingAgain_ || !inNormalState(window_) || enlargedByWindowManager(window_)) return;
  if (askedLately_.contains(window_.size())) return;
  placingAgain_ = true;
  QTimer::singleShot(0, this, [this] {
    placingAgain_ = false;
    if (inNormalState(window_) && !enlargedByWindowManager(window_)) placeAgain(true);
  });
}

// Once: a window whose frame was not known when it was placed, or that the window manager framed with another frame
// than it told, goes where its twips say by the frame it has, unless something else has moved or resized it since.
// A window waiting for its frame is fitted once its frame is known, by where the X server has it, whatever the window
// manager told on the way: at once where the window is where it was put, else once the window manager has said
// where it placed it, as kwin and fluxbox tell a frame while they still move the window about, or move a window whose
// frame they found too large for the screen.
void WindowPlacement::fit(bool framing, bool managerPlaced) {
  if (!hasTwips_ || (!awaitingFrame_ && !framing)) return;
  const KnownFrame frame = normalFrame(window_);
  if (!frame.told) return;
  if (awaitingFrame_) {
    const std::optional<QRect> onServer = innerOnServer(window_);
    // fluxbox puts the frame's corner where the inner area was to go, where the frame would leave the screen.
    const QPoint frameAtPlace(frame.margins.left() - frameUsed_.left(), frame.margins.top() - frameUsed_.top());
    const bool there =
        onServer ? stillAt(*onServer) || stillAt(onServer->translated(-frameAtPlace)) : stillWherePlaced();
    const bool placed = managerPlaced && awaitingManager_ && inNormalState(window_) && !enlargedByWindowManager(window_);
    if (!there && !placed) {
      awaitingManager_ = true;
      return;
    }
    awaitingFrame_ = awaitingManager_ = false;
    if (frame.margins == frameUsed_) return;
  } else if (frame.margins == frameUsed_ || !stillWherePlaced()) {
    return;
  }
  placeAgain();
}

// Shown by the program: its native window exists now, and the window manager can be asked for its frame; or it is
// known once the window system has shown the window.
bool WindowPlacement::eventFilter(QObject* watched, QEvent* e) {
  QWindow* shown = window_.windowHandle();
  if (watched == &window_ && e->type() == QEvent::Show && !e->spontaneous()) {
    restoring_ = false;  // a maximise of the window manager's own is one of the window as shown now
    if (shown && frameKnownOnceExposed()) shown->installEventFilter(this);
    fit(false);
  }
  if (shown && watched == shown && e->type() == QEvent::Expose && shown->isExposed()) fit(false);
  // Qt may learn of the restore after the window manager's word on it.
  if (watched == &window_ && e->type() == QEvent::WindowStateChange) placeRestored();
  if (watched == &window_ && e->type() == QEvent::Resize) resizedWhileSettling();
  return false;
}

}  // namespace forms

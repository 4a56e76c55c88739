#include "X11Frames.h"

#include <poll.h>

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "WindowPlacement.h"

namespace forms {

namespace {

using Clock = std::chrono::steady_clock;

// How long a window about to be shown waits for the window manager's answer. One that has answered before answers
// in a millisecond, but a busy machine may take a good part of a second; one that has not answered yet may never
// do so, though it offers to, and is not waited for long.
constexpr std::chrono::milliseconds kAnswerTime{1000};
constexpr std::chrono::milliseconds kFirstAnswerTime{250};
// Wider is no frame but a confused window manager.
constexpr std::uint32_t kWidestSide = 1024;

// A frame within the area in Qt's pixels is moved into it on the device: from its far edges first, so that one
// longer than the area has its start on it.
QPoint keptWithin(const QPoint& inner, const QSize& size, const QMargins& frame, const DeviceScale& scale,
                  const QRect& within) {
  const QRect area = scale.toDevice(within);
  const QRect outer = QRect(inner, size).marginsAdded(frame);
  if (!within.contains(scale.toLogical(outer).adjusted(1, 1, -1, -1))) return inner;
  QPoint shift;
  const auto along = [](int start, int length, int from, int room) {
    return std::max(from, std::min(start, from + room - length)) - start;
  };
  shift.setX(along(outer.x(), outer.width(), area.x(), area.width()));
  shift.setY(along(outer.y(), outer.height(), area.y(), area.height()));
  return inner + shift;
}

}  // namespace

namespace {

X11Frames*& current() {
  static X11Frames* frames = nullptr;
  return frames;
}

}  // namespace

X11Frames* X11Frames::instance() {
  static bool tried = false;
  if (tried) return current();
  tried = true;
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || !x11->connection()) return nullptr;
  int screen = 0;
  xcb_connection_t* own = xcb_connect(nullptr, &screen);
  if (xcb_connection_has_error(own)) {
    xcb_disconnect(own);
    return nullptr;
  }
  xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(own));
  for (int i = 0; i < screen && roots.rem; ++i) xcb_screen_next(&roots);
  if (!roots.rem) {
    xcb_disconnect(own);
    return nullptr;
  }
  current() = new X11Frames(own, x11->connection(), roots.data->root);
  qAddPostRoutine([] { delete std::exchange(current(), nullptr); });
  return current();
}

X11Frames::X11Frames(xcb_connection_t* own, xcb_connection_t* qt, xcb_window_t root)
    : conn_(own),
      qt_(qt),
      root_(root),
      extents_(atom("_NET_FRAME_EXTENTS")),
      request_(atom("_NET_REQUEST_FRAME_EXTENTS")),
      state_(atom("_NET_WM_STATE")),
      maximisedVert_(atom("_NET_WM_STATE_MAXIMIZED_VERT")),
      maximisedHorz_(atom("_NET_WM_STATE_MAXIMIZED_HORZ")),
      fullScreen_(atom("_NET_WM_STATE_FULLSCREEN")),
      supported_(atom("_NET_SUPPORTED")),
      check_(atom("_NET_SUPPORTING_WM_CHECK")),
      notifier_(new QSocketNotifier(xcb_get_file_descriptor(own), QSocketNotifier::Read, this)),
      drainSoon_(new QTimer(this)) {
  connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
  drainSoon_->setSingleShot(true);
  drainSoon_->setInterval(0);
  connect(drainSoon_, &QTimer::timeout, this, [this] { drain(); });
}

X11Frames::~X11Frames() {
  delete notifier_;
  xcb_disconnect(conn_);
}

xcb_atom_t X11Frames::atom(const char* name) const {
  const Owned<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

X11Frames::Watched& X11Frames::watch(QWidget& window) {
  const auto id = static_cast<xcb_window_t>(window.winId());
  if (const auto known = watched_.find(id); known != watched_.end()) return known->second;
  bool asked = false;
  const std::optional<QMargins> frame = ask(id, asked);
  Watched& w = watched_[id];
  w.frame = frame;
  w.enlarged = enlarged(id);
  w.normal = frame && !w.enlarged ? frame : std::nullopt;
  w.framing = asked;
  // Reports of what was read meanwhile.
  drainSoon_->start();
  return w;
}

std::optional<QMargins> X11Frames::frameOf(QWidget& window) { return inLogicalPixels(window, watch(window).frame); }

std::optional<QMargins> X11Frames::normalFrameOf(QWidget& window) {
  return inLogicalPixels(window, watch(window).normal);
}

// What the window manager said meanwhile, read off the socket or left in the queue by a reply waited for.
void X11Frames::handleArrived() {
  bool unused = false;
  bool read = false;
  while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
    handle(*e, XCB_WINDOW_NONE, unused);
    std::free(e);
    read = true;
  }
  if (read) drainSoon_->start();
}

std::optional<QPoint> X11Frames::placeTold(const QWidget& window) {
  handleArrived();
  const auto found = watched_.find(static_cast<xcb_window_t>(window.winId()));
  return found == watched_.end() ? std::nullopt : inLogicalPixels(window, found->second.told);
}

std::optional<QPoint> X11Frames::correctionFor(const QWidget& window) {
  const auto id = static_cast<xcb_window_t>(window.winId());
  if (const auto found = watched_.find(id); found == watched_.end() || !found->second.correcting) return std::nullopt;
  // What the window manager said meanwhile goes before the correction.
  handleArrived();
  // Looked up again: the window may have gone meanwhile.
  const auto found = watched_.find(id);
  if (found == watched_.end()) return std::nullopt;
  std::optional<QPoint>& correcting = found->second.correcting;
  const QPoint believed = window.geometry().topLeft();
  const std::optional<QPoint> at = inLogicalPixels(window, correcting);
  if (at && (believed == *at || believed != found->second.correctedFrom)) correcting.reset();
  return correcting ? at : std::nullopt;
}

// Whether the window manager was asked: not for a window it framed already.
std::optional<QMargins> X11Frames::ask(xcb_window_t window, bool& asked) {
  // Qt's connection has made the window; it must exist on the server before this connection names it.
  std::free(xcb_get_input_focus_reply(qt_, xcb_get_input_focus(qt_), nullptr));
  const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
  xcb_change_window_attributes(conn_, window, XCB_CW_EVENT_MASK, &mask);
  if (std::optional<QMargins> frame = told(window); frame && !frame->isNull()) return frame;  // framed already
  if (!managerAnswers()) return std::nullopt;
  asked = true;
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = request_;
  xcb_send_event(conn_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  flush();
  // A window manager that kept a window waiting is not waited for again until it answers: its answers come as
  // reports.
  if (!prompt_ || !waitForAnswer(window, answers_ ? kAnswerTime : kFirstAnswerTime)) {
    prompt_ = false;
    return std::nullopt;
  }
  answers_ = true;
  return told(window);
}

// A window manager runs and offers to tell frames before windows are shown.
bool X11Frames::managerAnswers() const { return managerOffers(request_); }

// A window manager runs (its check window names itself, as the standard asks) and lists what it offers.
bool X11Frames::managerOffers(xcb_atom_t what) const {
  const xcb_window_t manager = checkWindow(root_);
  if (manager == XCB_WINDOW_NONE || checkWindow(manager) != manager) return false;
  const std::vector<xcb_atom_t> offered = atomsOf(root_, supported_);
  return std::find(offered.begin(), offered.end(), what) != offered.end();
}

// A property that lists atoms; none where it is not set.
std::vector<xcb_atom_t> X11Frames::atomsOf(xcb_window_t window, xcb_atom_t property) const {
  const auto reply = replied(
      xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, window, property, XCB_ATOM_ATOM, 0, 4096), nullptr));
  if (!reply || reply->format != 32) return {};
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  return {atoms, atoms + xcb_get_property_value_length(reply.get()) / 4};
}

xcb_window_t X11Frames::checkWindow(xcb_window_t of) const {
  const auto reply =
      replied(xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, of, check_, XCB_ATOM_WINDOW, 0, 1), nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) return XCB_WINDOW_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

bool X11Frames::waitForAnswer(xcb_window_t window, std::chrono::milliseconds patience) {
  const Clock::time_point deadline = Clock::now() + patience;
  bool answered = false;
  for (;;) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
      handle(*e, window, answered);
      std::free(e);
    }
    if (answered || xcb_connection_has_error(conn_)) return answered;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd readable{xcb_get_file_descriptor(conn_), POLLIN, 0};
    const int polled = ::poll(&readable, 1, static_cast<int>(left));
    if (polled == 0 || (polled < 0 && errno != EINTR)) return false;
  }
}

// The frame set on the window: left, right, top, bottom.
std::optional<QMargins> X11Frames::told(xcb_window_t window) const {
  const auto reply = replied(
      xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, window, extents_, XCB_ATOM_CARDINAL, 0, 4), nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return std::nullopt;
  const auto* side = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  if (std::any_of(side, side + 4, [](std::uint32_t s) { return s > kWidestSide; })) return std::nullopt;
  return QMargins(static_cast<int>(side[0]), static_cast<int>(side[2]), static_cast<int>(side[1]),
                  static_cast<int>(side[3]));
}

// The frame around the window as it is on the screen: the window manager's window that holds it, its border
// included.
std::optional<QMargins> X11Frames::drawn(xcb_window_t window) const {
  xcb_window_t frame = window;
  for (;;) {
    const auto tree = replied(xcb_query_tree_reply(conn_, xcb_query_tree(conn_, frame), nullptr));
    if (!tree) return std::nullopt;
    if (tree->parent == tree->root) break;
    frame = tree->parent;
  }
  const auto outer = replied(xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, frame), nullptr));
  const auto inner = replied(xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, window), nullptr));
  const auto at =
      replied(xcb_translate_coordinates_reply(conn_, xcb_translate_coordinates(conn_, window, root_, 0, 0), nullptr));
  if (!outer || !inner || !at) return std::nullopt;
  const int border = 2 * outer->border_width;
  const QRect drawnFrame(outer->x, outer->y, outer->width + border, outer->height + border);
  const QRect area(at->dst_x, at->dst_y, inner->width, inner->height);
  const QMargins m(area.left() - drawnFrame.left(), area.top() - drawnFrame.top(),
                   drawnFrame.right() - area.right(), drawnFrame.bottom() - area.bottom());
  const bool sane = m.left() >= 0 && m.top() >= 0 && m.right() >= 0 && m.bottom() >= 0;
  return sane ? std::optional<QMargins>(m) : std::nullopt;
}

// The window manager has made the window larger than its normal state: maximised or full screen, where it may
// draw another frame or none.
bool X11Frames::enlarged(xcb_window_t window) const {
  const std::vector<xcb_atom_t> states = atomsOf(window, state_);
  return std::any_of(states.begin(), states.end(), [this](xcb_atom_t a) {
    return a == maximisedVert_ || a == maximisedHorz_ || a == fullScreen_;
  });
}

// The sides it is maximised along: a window manager may maximise a window along one side alone.
Qt::Orientations X11Frames::maximised(xcb_window_t window) const {
  Qt::Orientations sides;
  for (const xcb_atom_t a : atomsOf(window, state_)) {
    if (a == maximisedHorz_) sides |= Qt::Horizontal;
    if (a == maximisedVert_) sides |= Qt::Vertical;
  }
  return sides;
}

// As a program asks for a state change of a window it has shown (EWMH _NET_WM_STATE): out of a maximise along
// both sides.
void X11Frames::restoreNormalState(const QWidget& window) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = static_cast<xcb_window_t>(window.winId());
  message.type = state_;
  constexpr std::uint32_t kRemove = 0;
  constexpr std::uint32_t kFromApplication = 1;
  message.data.data32[0] = kRemove;
  message.data.data32[1] = maximisedVert_;
  message.data.data32[2] = maximisedHorz_;
  message.data.data32[3] = kFromApplication;
  xcb_send_event(conn_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  flush();
}

// The inner area where the frame's corner is at the place given, in the device's pixels, on the X server; after
// what Qt asked of the window, which it rounded to the device's pixels by itself. A request of Qt's just sent may
// not be carried out yet, whatever the X server shows: the place is asked for after it all the same.
std::optional<QPoint> X11Frames::placeOnDevice(const QWidget& window, const QPoint& corner, bool afterQt,
                                              Qt::Orientations sides, const QRect& within) {
  const DeviceScale scale(window);
  const auto id = static_cast<xcb_window_t>(window.winId());
  const auto found = watched_.find(id);
  if (scale.exact() || found == watched_.end() || !found->second.normal) return std::nullopt;
  const std::optional<QRect> now = serverGeometry(id);
  if (!now) return std::nullopt;
  Watched& w = found->second;
  QPoint inner = scale.toDevice(corner) + QPoint(w.normal->left(), w.normal->top());
  if (!(sides & Qt::Horizontal)) inner.setX(now->x());
  if (!(sides & Qt::Vertical)) inner.setY(now->y());
  inner = keptWithin(inner, scale.toDevice(window.geometry()).size(), *w.normal, scale, within);
  if (!afterQt && now->topLeft() == inner) w.askedOnDevice.reset();
  if (!afterQt && (now->topLeft() == inner || w.askedOnDevice == inner)) return scale.toLogical(inner);
  w.askedOnDevice = inner;
  std::free(xcb_get_input_focus_reply(qt_, xcb_get_input_focus(qt_), nullptr));
  const std::uint32_t at[] = {static_cast<std::uint32_t>(inner.x()), static_cast<std::uint32_t>(inner.y())};
  xcb_configure_window(conn_, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
  flush();
  return scale.toLogical(inner);
}

void X11Frames::requestSize(const QWidget& window, const QSize& size) const {
  const QSize device = DeviceScale(window).toDevice(size).expandedTo({1, 1});
  const std::uint32_t sides[] = {static_cast<std::uint32_t>(device.width()),
                                 static_cast<std::uint32_t>(device.height())};
  xcb_configure_window(qt_, static_cast<xcb_window_t>(window.winId()),
                       XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, sides);
  xcb_flush(qt_);
}

// The free area's length on the device, less the frame's, in whole pixels of Qt's that Qt rounds to no more.
std::optional<QSize> X11Frames::innerRoom(const QWidget& window, const QSize& free) const {
  const DeviceScale scale(window);
  const auto found = watched_.find(static_cast<xcb_window_t>(window.winId()));
  if (scale.exact() || found == watched_.end() || !found->second.normal) return std::nullopt;
  const QMargins& f = *found->second.normal;
  const QSize device = scale.toDevice(free) - QSize(f.left() + f.right(), f.top() + f.bottom());
  return scale.floorToLogical(device.expandedTo({0, 0}));
}

void X11Frames::handle(const xcb_generic_event_t& e, xcb_window_t awaited, bool& answered) {
  switch (e.response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(e);
      if (changed.atom == extents_ && changed.state == XCB_PROPERTY_NEW_VALUE && changed.window == awaited) {
        answered = true;
        return;
      }
      if (changed.atom != extents_ && changed.atom != state_) return;
      const auto w = watched_.find(changed.window);
      if (w == watched_.end() || w->second.withdrawn) return;
      // An answer that came too late: the window manager answers after all, and is waited for again.
      if (changed.atom == extents_ && w->second.framing && !w->second.framed) prompt_ = answers_ = true;
      pending_.push_back({changed.window, w->second.framing,
                          changed.atom == extents_ ? Report::Frame : Report::State, changed.time});
      return;
    }
    case XCB_CONFIGURE_NOTIFY:
      configured(reinterpret_cast<const xcb_configure_notify_event_t&>(e));
      return;
    case XCB_REPARENT_NOTIFY: {
      const auto& moved = reinterpret_cast<const xcb_reparent_notify_event_t&>(e);
      const auto w = watched_.find(moved.window);
      if (w == watched_.end()) return;
      w->second.framed = moved.parent != root_;
      w->second.reframed = w->second.framed;
      w->second.told.reset();
      w->second.heardReal = false;
      return;
    }
    case XCB_UNMAP_NOTIFY: {
      const auto w = watched_.find(reinterpret_cast<const xcb_unmap_notify_event_t&>(e).window);
      if (w == watched_.end()) return;
      w->second.withdrawn = true;
      return;
    }
    case XCB_MAP_NOTIFY: {
      const xcb_window_t shown = reinterpret_cast<const xcb_map_notify_event_t&>(e).window;
      const auto w = watched_.find(shown);
      if (w == watched_.end()) return;
      // Framed: as the window manager told it while the window was still unmapped.
      const bool framing = std::exchange(w->second.withdrawn, false) || w->second.framing;
      w->second.framing = false;
      // A window restored after a minimise keeps its frame; the window manager may be animating that frame now.
      if (std::exchange(w->second.reframed, false)) correctPlace(shown, w->second);
      pending_.push_back({shown, framing});
      return;
    }
    case XCB_DESTROY_NOTIFY:
      watched_.erase(reinterpret_cast<const xcb_destroy_notify_event_t&>(e).window);
      return;
    default:
      return;  // errors for windows gone meanwhile, and the rest of the structure events
  }
}

// What the window manager tells the window of its place: Qt takes a sent ConfigureNotify's place as it stands and
// asks the X server after a real one.
void X11Frames::configured(const xcb_configure_notify_event_t& e) {
  if (e.event != e.window) return;
  const auto found = watched_.find(e.window);
  if (found == watched_.end()) return;
  Watched& w = found->second;
  const bool sent = e.response_type & 0x80;
  const QPoint at(e.x, e.y);
  if (sent && w.echo && at == *w.echo) {
    w.echo.reset();
    w.told = at;
    // Qt has read what came before it too, and has the correction's place now: where the window is, unless the
    // window manager moved it meanwhile, or resized it after the correction was sent.
    if (std::exchange(w.overtaken, false))
      correctPlace(e.window, w, QSize(e.width, e.height));
    else
      correctSize(e.window, w, QRect(at, QSize(e.width, e.height)));
    return;
  }
  if (w.echo) w.overtaken = true;
  if (sent) {
    w.told = at;
    if (w.askedOnDevice == at) w.askedOnDevice.reset();
    // openbox may tell a window its new place with the size it had before its last resize, a moment after that
    // resize: Qt takes the size told as it stands.
    correctSize(e.window, w, QRect(at, QSize(e.width, e.height)));
    // Its word on where it has placed a window: kwin and fluxbox tell a new window's frame while they still move it,
    // and may carry out a place Qt asked for, which Qt rounded to the device's pixels, after the program's own.
    if (QWidget* widget = QWidget::find(e.window);
        widget && (WindowPlacement::awaitsFrame(*widget) || !DeviceScale(*widget).exact()))
      pending_.push_back({e.window, false, Report::Placed});
  } else {
    w.told.reset();
    w.heardReal = true;
  }
  if (w.correcting && (!sent || at != *w.correcting)) w.correcting.reset();
}

// Once the window manager has framed, placed and mapped the window, Qt learns where the window is, as the window
// manager should have told it: icewm before 3.3.4 tells a newly managed modal window where it framed it before it
// placed it, or its place with the title bar's height added, and Qt believes it. Menus, drags and dialogs work out
// their places from Qt's.
void X11Frames::correctPlace(xcb_window_t id, Watched& w, std::optional<QSize> sizeTold) {
  QWidget* widget = QWidget::find(id);
  if (!widget) return;
  const std::optional<QRect> truth = serverGeometry(id);
  if (!truth) return;
  const QPoint believed = w.told        ? *w.told
                         : w.heardReal ? truth->topLeft()
                                       : DeviceScale(*widget).toDevice(widget->geometry().topLeft());
  if (believed != truth->topLeft() || (sizeTold && *sizeTold != truth->size())) tellTruth(id, w, *truth);
}

// Only where the place told is the window's: a window manager may tell a place on the way while it moves it.
void X11Frames::correctSize(xcb_window_t id, Watched& w, const QRect& told) {
  const std::optional<QRect> truth = serverGeometry(id);
  if (truth && truth->topLeft() == told.topLeft() && truth->size() != told.size()) tellTruth(id, w, *truth);
}

void X11Frames::tellTruth(xcb_window_t id, Watched& w, const QRect& truth) {
  QWidget* widget = QWidget::find(id);
  if (!widget) return;
  xcb_configure_notify_event_t place{};
  place.response_type = XCB_CONFIGURE_NOTIFY;
  place.event = place.window = id;
  place.x = static_cast<std::int16_t>(truth.x());
  place.y = static_cast<std::int16_t>(truth.y());
  place.width = static_cast<std::uint16_t>(truth.width());
  place.height = static_cast<std::uint16_t>(truth.height());
  xcb_send_event(conn_, 0, id, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&place));
  flush();
  w.told = w.correcting = w.echo = truth.topLeft();
  w.correctedFrom = widget->geometry().topLeft();
  w.overtaken = false;
}

// The inner area of a window on the screen, as the X server has it; none when it is unmapped. Its frame may be
// mapped only a moment after it.
std::optional<QRect> X11Frames::serverGeometry(xcb_window_t window) const {
  const auto attributesCookie = xcb_get_window_attributes(conn_, window);
  const auto sizeCookie = xcb_get_geometry(conn_, window);
  const auto atCookie = xcb_translate_coordinates(conn_, window, root_, 0, 0);
  const auto attributes = replied(xcb_get_window_attributes_reply(conn_, attributesCookie, nullptr));
  const auto size = replied(xcb_get_geometry_reply(conn_, sizeCookie, nullptr));
  const auto at = replied(xcb_translate_coordinates_reply(conn_, atCookie, nullptr));
  if (!attributes || attributes->map_state == XCB_MAP_STATE_UNMAPPED || !size || !at) return std::nullopt;
  return QRect(at->dst_x, at->dst_y, size->width, size->height);
}

void X11Frames::flush() const {
  xcb_flush(conn_);
  drainSoon_->start();
}

void X11Frames::drain() {
  if (xcb_connection_has_error(conn_)) {
    notifier_->setEnabled(false);  // a lost display reads as always readable
    return;
  }
  for (;;) {
    bool unused = false;
    while (xcb_generic_event_t* e = xcb_poll_for_event(conn_)) {
      handle(*e, XCB_WINDOW_NONE, unused);
      std::free(e);
    }
    if (pending_.empty()) return;
    const Report next = pending_.front();
    pending_.pop_front();
    reported(next);
  }
}

namespace {

// The window manager maximises, restores or makes full screen by changing the window's state and its frame, one
// after the other, while this connection reads each as it now is: a frame told within a moment of such a change
// goes with it.
bool together(xcb_timestamp_t a, xcb_timestamp_t b) {
  constexpr xcb_timestamp_t kMoment = 500;  // ms
  return a - b < kMoment || b - a < kMoment;
}

}  // namespace

void X11Frames::reported(const Report& report) {
  if (report.what == Report::Placed) {
    if (QWidget* widget = QWidget::find(report.window)) WindowPlacement::placedByWindowManager(*widget);
    return;
  }
  std::optional<QMargins> frame = told(report.window);
  // A window manager that tells no frame (it knows no such property) still draws one; one that tells frames may
  // still be building it as it maps the window, and tells it when done.
  if (!frame && report.what == Report::Mapped && !managerOffers(extents_)) frame = drawn(report.window);
  const bool normal = !enlarged(report.window);
  // A frame told after the window was mapped is no longer the one it was framed with: its report, which came
  // before the answer just read, says so.
  bool unused = false;
  while (xcb_generic_event_t* e = xcb_poll_for_queued_event(conn_)) {
    handle(*e, XCB_WINDOW_NONE, unused);
    std::free(e);
  }
  const bool framing = report.framing && std::none_of(pending_.begin(), pending_.end(), [&](const Report& later) {
                         return later.window == report.window && !later.framing;
                       });
  const auto found = watched_.find(report.window);
  // Let go since the report: what the window manager tells now is no frame the window will be shown with.
  if (found == watched_.end() || found->second.withdrawn) return;
  Watched& w = found->second;
  if (frame) w.frame = frame;
  if (report.what == Report::State) {
    stateReported(w, !normal, report.time, frame);
    if (QWidget* widget = QWidget::find(report.window)) WindowPlacement::stateChanged(*widget);
    return;
  }
  if (!frame || !normal || !normalReported(w, report, *frame)) return;
  if (QWidget* widget = QWidget::find(report.window)) WindowPlacement::frameKnown(*widget, framing);
}

void X11Frames::stateReported(Watched& w, bool enlarged, xcb_timestamp_t time, const std::optional<QMargins>& frame) {
  if (enlarged == std::exchange(w.enlarged, enlarged)) return;
  w.enlargedAt = time;
  if (!enlarged) {
    // A window shown maximised from the start learns the frame of its normal state only now.
    if (!w.normal) w.normal = frame;
    return;
  }
  // Told just before the window was maximised, and read before it was: the frame of its maximised state.
  if (w.normalToldAt && together(*w.normalToldAt, time)) {
    w.normal = w.normalBefore;
    w.normalToldAt.reset();
  }
}

// Whether the frame told is taken as the one the window has in its normal state.
bool X11Frames::normalReported(Watched& w, const Report& report, const QMargins& frame) {
  if (report.what == Report::Frame) {
    // Told with a maximise: the frame of the maximised state. One told with a restore is the normal one.
    if (w.enlarged && w.enlargedAt && together(*w.enlargedAt, report.time)) return false;
    if (frame != w.normal) {
      w.normalBefore = w.normal;
      w.normalToldAt = report.time;
    }
  }
  w.normal = frame;
  return true;
}

}  // namespace forms

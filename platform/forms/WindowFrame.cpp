#include "WindowFrame.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPointF>
#include <QRect>
#include <QScreen>
#include <QSizeF>
#include <QSocketNotifier>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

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

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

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
  QRect toLogical(const QRect& device) const {
    return {toLogical(device.topLeft()), (QSizeF(device.size()) / ratio_).toSize()};
  }
  QMargins toLogical(const QMargins& device) const {
    return {length(device.left()), length(device.top()), length(device.right()), length(device.bottom())};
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

// The window manager's frames (_NET_FRAME_EXTENTS), asked for with _NET_REQUEST_FRAME_EXTENTS before a window is
// mapped. On a connection of its own, so that waiting for an answer runs no event loop (nothing else happens
// meanwhile) and takes none of Qt's events.
class X11Frames : public QObject {
 public:
  // None where the platform is no X11 or the display cannot be reached.
  static X11Frames* instance();
  ~X11Frames() override;

  // The frame the window manager draws around the window now, and the one it has in its normal state (in Qt's
  // pixels, as everything this class hands out).
  std::optional<QMargins> frameOf(QWidget& window);
  std::optional<QMargins> normalFrameOf(QWidget& window);
  // Where Qt is about to have the window's inner area: the place it was told in a correction that it has not read
  // yet. None when Qt has the place it is told.
  std::optional<QPoint> correctionFor(const QWidget& window);
  bool enlarged(const QWidget& window) const { return enlarged(static_cast<xcb_window_t>(window.winId())); }
  Qt::Orientations maximised(const QWidget& window) const {
    return maximised(static_cast<xcb_window_t>(window.winId()));
  }
  void restoreNormalState(const QWidget& window);
  std::optional<QPoint> placeOnDevice(const QWidget& window, const QPoint& corner, bool afterQt);
  std::optional<QRect> onServer(const QWidget& window) const {
    return inLogicalPixels(window, serverGeometry(static_cast<xcb_window_t>(window.winId())));
  }
  std::optional<QPoint> placeTold(const QWidget& window);

 private:
  // What is known of a window asked about.
  struct Watched {
    // As the window manager told it; nothing when it did not answer.
    std::optional<QMargins> frame;
    // As it told it while the window was neither maximised nor full screen.
    std::optional<QMargins> normal;
    // The window manager is framing the window (first shown, or shown again) and has not mapped it yet: the frame
    // it tells until then fits the window again whatever Qt says of its place meanwhile, which changes while the
    // window is framed.
    bool framing = false;
    // Unmapped since last mapped: a window manager that lets a window go clears its frame, which is no frame
    // the window will have when it is shown again.
    bool withdrawn = false;
    // Put into a frame of the window manager's since it was asked about: a frame told from then on is no answer.
    bool framed = false;
    // Maximised or full screen, as last reported.
    bool enlarged = false;
    // Put into a frame since it was last mapped: the window manager has just placed it.
    bool reframed = false;
    // Where Qt takes the window to be by what it was told since it was framed: the place a ConfigureNotify sent
    // by the window manager (or by this connection) named, or none where Qt asked the X server itself or heard
    // nothing.
    std::optional<QPoint> told;
    bool heardReal = false;
    // The place of a correction sent, until Qt has it or the window manager tells another, and Qt's place then:
    // a correction is void once the program has moved the window.
    std::optional<QPoint> correcting;
    QPoint correctedFrom;
    // The place of the correction last sent until it comes back, and whether anything told the window a place
    // before it did: the X server may take the correction only after the window manager's next word.
    std::optional<QPoint> echo;
    bool overtaken = false;
    // When the window manager last maximised, restored or made it full screen, and when it last told another
    // normal frame, with the one before: a frame told together with such a change goes with it, in whichever order
    // the two are told and read.
    std::optional<xcb_timestamp_t> enlargedAt;
    std::optional<xcb_timestamp_t> normalToldAt;
    std::optional<QMargins> normalBefore;
    // The inner place in the device's pixels asked for the program's corner, until the window manager tells it
    // carried out or the X server has the window there: not asked again meanwhile, unless the program places the
    // window anew, so that a window manager that puts the window elsewhere is not asked on and on.
    std::optional<QPoint> askedOnDevice;
  };
  // A window whose frame may have changed, whether the window manager was framing it then, and what it changed
  // when (for a frame or a state told; the server's time); or a window waiting for its frame that the window manager
  // told where it has placed it.
  struct Report {
    enum What { Mapped, Frame, State, Placed };
    xcb_window_t window;
    bool framing;
    What what = Mapped;
    xcb_timestamp_t time = 0;
  };

  X11Frames(xcb_connection_t* own, xcb_connection_t* qt, xcb_window_t root);

  xcb_atom_t atom(const char* name) const;
  Watched& watch(QWidget& window);
  std::optional<QMargins> ask(xcb_window_t window, bool& asked);
  bool managerAnswers() const;
  bool managerOffers(xcb_atom_t what) const;
  std::vector<xcb_atom_t> atomsOf(xcb_window_t window, xcb_atom_t property) const;
  xcb_window_t checkWindow(xcb_window_t of) const;
  bool waitForAnswer(xcb_window_t window, std::chrono::milliseconds patience);
  std::optional<QMargins> told(xcb_window_t window) const;
  std::optional<QMargins> drawn(xcb_window_t window) const;
  bool enlarged(xcb_window_t window) const;
  Qt::Orientations maximised(xcb_window_t window) const;
  void handle(const xcb_generic_event_t& e, xcb_window_t awaited, bool& answered);
  void configured(const xcb_configure_notify_event_t& e);
  void correctPlace(xcb_window_t id, Watched& w, std::optional<QSize> sizeTold = std::nullopt);
  void correctSize(xcb_window_t id, Watched& w, const QRect& told);
  void tellTruth(xcb_window_t id, Watched& w, const QRect& truth);
  std::optional<QRect> serverGeometry(xcb_window_t window) const;
  // Every reply waited for on this connection goes through it, and every flush through flush().
  template <class Reply>
  Owned<Reply> replied(Reply* reply) const {
    drainSoon_->start();
    return Owned<Reply>(reply, &std::free);
  }
  void flush() const;
  void handleArrived();
  void drain();
  void reported(const Report& report);
  void stateReported(Watched& w, bool enlarged, xcb_timestamp_t time, const std::optional<QMargins>& frame);
  bool normalReported(Watched& w, const Report& report, const QMargins& frame);

  xcb_connection_t* const conn_;
  xcb_connection_t* const qt_;
  const xcb_window_t root_;
  const xcb_atom_t extents_;
  const xcb_atom_t request_;
  const xcb_atom_t state_;
  const xcb_atom_t maximisedVert_;
  const xcb_atom_t maximisedHorz_;
  const xcb_atom_t fullScreen_;
  const xcb_atom_t supported_;
  const xcb_atom_t check_;
  QSocketNotifier* notifier_;
  // A reply waited for, or a flush that has to wait to write, reads the events that came meanwhile off the socket,
  // which then wakes no notifier: they are read once the events at hand are handled.
  QTimer* const drainSoon_;
  std::unordered_map<xcb_window_t, Watched> watched_;
  // Looked at once the events at hand are handled, in turn.
  std::deque<Report> pending_;
  // The window manager has answered a request before the window asked about was framed.
  bool answers_ = false;
  // It answered the last request in time, or has answered one late since: it is waited for.
  bool prompt_ = true;
};

X11Frames*& current() {
  static X11Frames* frames = nullptr;
  return frames;
}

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
std::optional<QPoint> X11Frames::placeOnDevice(const QWidget& window, const QPoint& corner, bool afterQt) {
  const DeviceScale scale(window);
  const auto id = static_cast<xcb_window_t>(window.winId());
  const auto found = watched_.find(id);
  if (scale.exact() || found == watched_.end() || !found->second.normal) return std::nullopt;
  const std::optional<QRect> now = serverGeometry(id);
  if (!now) return std::nullopt;
  Watched& w = found->second;
  const QPoint inner = scale.toDevice(corner) + QPoint(w.normal->left(), w.normal->top());
  if (!afterQt && now->topLeft() == inner) w.askedOnDevice.reset();
  if (!afterQt && (now->topLeft() == inner || w.askedOnDevice == inner)) return scale.toLogical(inner);
  w.askedOnDevice = inner;
  std::free(xcb_get_input_focus_reply(qt_, xcb_get_input_focus(qt_), nullptr));
  const std::uint32_t at[] = {static_cast<std::uint32_t>(inner.x()), static_cast<std::uint32_t>(inner.y())};
  xcb_configure_window(conn_, id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
  flush();
  return scale.toLogical(inner);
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

// The window manager maximises, restores or makes full screen by changing the window's state and its frame, one
// after the other, while this connection reads each as it now is: a frame told within a moment of such a change
// goes with it.
bool together(xcb_timestamp_t a, xcb_timestamp_t b) {
  constexpr xcb_timestamp_t kMoment = 500;  // ms
  return a - b < kMoment || b - a < kMoment;
}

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

std::optional<QPoint> placeOnDevice(const QWidget& window, const QPoint& corner, bool afterQt) {
  if (!shownNatively(window)) return std::nullopt;
  X11Frames* x11 = X11Frames::instance();
  return x11 ? x11->placeOnDevice(window, corner, afterQt) : std::nullopt;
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

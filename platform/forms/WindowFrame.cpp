#include "WindowFrame.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

#include "Twips.h"

namespace forms {

namespace {

using Clock = std::chrono::steady_clock;

// How long a window about to be shown waits for the window manager's answer; openbox answers in a millisecond, a
// busy machine may take a good part of a second.
constexpr std::chrono::milliseconds kAnswerTime{1000};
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

// The window manager's frames (_NET_FRAME_EXTENTS), asked for with _NET_REQUEST_FRAME_EXTENTS before a window is
// mapped. On a connection of its own, so that waiting for an answer runs no event loop (nothing else happens
// meanwhile) and takes none of Qt's events.
class X11Frames : public QObject {
 public:
  // None where the platform is no X11 or the display cannot be reached.
  static X11Frames* instance();
  ~X11Frames() override;

  std::optional<QMargins> frameOf(QWidget& window);

 private:
  // What is known of a window asked about.
  struct Watched {
    // As the window manager told it; nothing when it did not answer.
    std::optional<QMargins> frame;
    // The window manager is framing the window (first shown, or shown again) and has not mapped it yet: the frame
    // it tells until then fits the window again whatever Qt says of its place meanwhile, which changes while the
    // window is framed.
    bool framing = false;
    // Unmapped since last mapped: a window manager that lets a window go clears its frame, which is no frame
    // the window will have when it is shown again.
    bool withdrawn = false;
  };
  // A window whose frame may have changed, and whether the window manager was framing it then.
  struct Report {
    xcb_window_t window;
    bool framing;
  };

  X11Frames(xcb_connection_t* own, xcb_connection_t* qt, xcb_window_t root);

  xcb_atom_t atom(const char* name) const;
  std::optional<QMargins> ask(xcb_window_t window, bool& asked);
  bool managerAnswers() const;
  xcb_window_t checkWindow(xcb_window_t of) const;
  bool waitForAnswer(xcb_window_t window);
  std::optional<QMargins> told(xcb_window_t window) const;
  void handle(const xcb_generic_event_t& e, xcb_window_t awaited, bool& answered);
  void drain();
  void reported(const Report& report);

  xcb_connection_t* const conn_;
  xcb_connection_t* const qt_;
  const xcb_window_t root_;
  const xcb_atom_t extents_;
  const xcb_atom_t request_;
  const xcb_atom_t supported_;
  const xcb_atom_t check_;
  QSocketNotifier* notifier_;
  std::unordered_map<xcb_window_t, Watched> watched_;
  // Looked at once the events at hand are handled, in turn.
  std::deque<Report> pending_;
  // The window manager has answered every request in time.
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
      supported_(atom("_NET_SUPPORTED")),
      check_(atom("_NET_SUPPORTING_WM_CHECK")),
      notifier_(new QSocketNotifier(xcb_get_file_descriptor(own), QSocketNotifier::Read, this)) {
  connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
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

std::optional<QMargins> X11Frames::frameOf(QWidget& window) {
  const auto id = static_cast<xcb_window_t>(window.winId());
  if (const auto known = watched_.find(id); known != watched_.end()) return known->second.frame;
  bool asked = false;
  const std::optional<QMargins> frame = ask(id, asked);
  watched_[id] = {frame, asked, false};
  // Events read meanwhile wake no socket notifier.
  QMetaObject::invokeMethod(this, [this] { drain(); }, Qt::QueuedConnection);
  return frame;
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
  xcb_flush(conn_);
  // A window manager that once kept a window waiting is not waited for again: its answers come as reports.
  if (!prompt_ || !waitForAnswer(window)) {
    prompt_ = false;
    return std::nullopt;
  }
  return told(window);
}

// A window manager runs (its check window names itself, as the standard asks) and offers to tell frames.
bool X11Frames::managerAnswers() const {
  const xcb_window_t manager = checkWindow(root_);
  if (manager == XCB_WINDOW_NONE || checkWindow(manager) != manager) return false;
  const Owned<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, root_, supported_, XCB_ATOM_ATOM, 0, 4096), nullptr),
      &std::free);
  if (!reply || reply->format != 32) return false;
  const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const auto* end = atoms + xcb_get_property_value_length(reply.get()) / 4;
  return std::find(atoms, end, request_) != end;
}

xcb_window_t X11Frames::checkWindow(xcb_window_t of) const {
  const Owned<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, of, check_, XCB_ATOM_WINDOW, 0, 1), nullptr),
      &std::free);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4) return XCB_WINDOW_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

bool X11Frames::waitForAnswer(xcb_window_t window) {
  const Clock::time_point deadline = Clock::now() + kAnswerTime;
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
  const Owned<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, window, extents_, XCB_ATOM_CARDINAL, 0, 4), nullptr),
      &std::free);
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 16) return std::nullopt;
  const auto* side = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  if (std::any_of(side, side + 4, [](std::uint32_t s) { return s > kWidestSide; })) return std::nullopt;
  return QMargins(static_cast<int>(side[0]), static_cast<int>(side[2]), static_cast<int>(side[1]),
                  static_cast<int>(side[3]));
}

void X11Frames::handle(const xcb_generic_event_t& e, xcb_window_t awaited, bool& answered) {
  switch (e.response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
      const auto& changed = reinterpret_cast<const xcb_property_notify_event_t&>(e);
      if (changed.atom != extents_ || changed.state != XCB_PROPERTY_NEW_VALUE) return;
      if (changed.window == awaited) {
        answered = true;
        return;
      }
      const auto w = watched_.find(changed.window);
      if (w != watched_.end() && !w->second.withdrawn) pending_.push_back({changed.window, w->second.framing});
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

void X11Frames::reported(const Report& report) {
  const std::optional<QMargins> frame = told(report.window);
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
  if (!frame || found == watched_.end() || found->second.withdrawn || frame == found->second.frame) return;
  found->second.frame = frame;
  QWidget* widget = QWidget::find(report.window);
  if (!widget) return;
  const bool normal = !(widget->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
  if ((framing && normal) || stillWherePlaced(*widget)) refitWindow(*widget);
}

}  // namespace

QMargins frameMargins(const QWidget& window) {
  if (!decorated(window)) return {};
  // Only a native window has a frame to ask for; it is made when the window is first shown.
  if (!window.testAttribute(Qt::WA_WState_Created)) return {};
  if (X11Frames* x11 = X11Frames::instance())
    if (std::optional<QMargins> frame = x11->frameOf(const_cast<QWidget&>(window))) return *frame;
  return qtMargins(window);
}

}  // namespace forms

#include "PretendWindowManager.h"

#include <gtest/gtest.h>

#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "WindowManagerActions.h"

namespace testing_support {

namespace {

using wm::Owned;

constexpr std::uint32_t kNormalState = 1;
constexpr std::uint32_t kWithdrawnState = 0;

}  // namespace

PretendWindowManager::PretendWindowManager(Placing placing, const QMargins& frame, bool maximisesWhatDoesNotFit)
    : conn_(xcb_connect(nullptr, nullptr)), placing_(placing), frame_(frame), maximises_(maximisesWhatDoesNotFit) {
  if (xcb_connection_has_error(conn_)) {
    ADD_FAILURE() << "no X display";
    return;
  }
  screen_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
  wmState_ = wm::atom("WM_STATE");
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  const Owned<xcb_generic_error_t> refused(
      xcb_request_check(conn_, xcb_change_window_attributes_checked(conn_, screen_->root, XCB_CW_EVENT_MASK, &mask)),
      &std::free);
  if (refused) {
    ADD_FAILURE() << "another window manager runs";
    return;
  }
  running_ = true;
  if (placing_ != Placing::AtOnce) nameItself();
  notifier_ = new QSocketNotifier(xcb_get_file_descriptor(conn_), QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, [this] { drain(); });
}

PretendWindowManager::~PretendWindowManager() {
  delete notifier_;
  while (!frames_.empty()) letGo(frames_.begin()->first, false);
  if (check_ != XCB_WINDOW_NONE) {
    xcb_delete_property(conn_, screen_->root, wm::atom("_NET_SUPPORTING_WM_CHECK"));
    xcb_delete_property(conn_, screen_->root, wm::atom("_NET_SUPPORTED"));
    xcb_destroy_window(conn_, check_);
  }
  xcb_flush(conn_);
  xcb_disconnect(conn_);
}

// Also after what it does between events: a reply waited for, or a flush that has to wait to write, reads what came
// meanwhile off the socket, which then wakes no notifier.
void PretendWindowManager::drain() {
  for (;;) {
    xcb_generic_event_t* e = xcb_poll_for_event(conn_);
    if (!e) {
      xcb_flush(conn_);
      e = xcb_poll_for_queued_event(conn_);
    }
    if (!e) return;
    handle(*e);
    std::free(e);
  }
}

void PretendWindowManager::handle(const xcb_generic_event_t& e) {
  switch (e.response_type & 0x7f) {
    case XCB_MAP_REQUEST: {
      const xcb_window_t client = reinterpret_cast<const xcb_map_request_event_t&>(e).window;
      if (!frames_.count(client)) frame(client);
      return;
    }
    case XCB_CONFIGURE_REQUEST: {
      const auto& request = reinterpret_cast<const xcb_configure_request_event_t&>(e);
      requests_[request.window].push_back(
          {request.value_mask, QRect(request.x, request.y, request.width, request.height)});
      if (placing_ != Placing::WhileBusy) {
        configure(request);
        return;
      }
      QTimer::singleShot(BusyMs, this, [this, request] {
        configure(request);
        drain();
      });
      return;
    }
    case XCB_CLIENT_MESSAGE: {
      const auto& message = reinterpret_cast<const xcb_client_message_event_t&>(e);
      if (!frames_.count(message.window)) return;
      if (maximises_ && message.type == wm::atom("_NET_WM_STATE")) changeState(message);
      if (message.type == wm::atom("_NET_MOVERESIZE_WINDOW")) moveResize(message);
      return;
    }
    case XCB_UNMAP_NOTIFY: {
      const auto& unmapped = reinterpret_cast<const xcb_unmap_notify_event_t&>(e);
      const auto framed = frames_.find(unmapped.window);
      if (framed != frames_.end() && unmapped.event == framed->second) letGo(unmapped.window, false);
      return;
    }
    case XCB_DESTROY_NOTIFY: {
      const xcb_window_t client = reinterpret_cast<const xcb_destroy_notify_event_t&>(e).window;
      if (frames_.count(client)) letGo(client, true);
      return;
    }
    default:
      return;
  }
}

std::vector<PretendWindowManager::Request> PretendWindowManager::requestsOf(xcb_window_t client) const {
  const auto found = requests_.find(client);
  return found == requests_.end() ? std::vector<Request>{} : found->second;
}

// As icewm frames a modal window: into the frame, told its place as if the frame stood at the screen's corner, then
// shown. Or as kwin does: shown at the corner first, its frame told, then moved where it belongs. Or as fluxbox does:
// its frame's corner where the inner area was to go, moved up where it would reach below the screen, shown, and its
// frame and place told after.
void PretendWindowManager::frame(xcb_window_t client) {
  QRect inner = innerOf(client);
  if (inner.isNull()) return;
  if (!placedByProgram(client)) inner.moveTopLeft(OwnPlace);
  if (maximises_) {
    const QSize outerSize = inner.marginsAdded(frame_).size();
    const bool wide = outerSize.width() >= screen_->width_in_pixels;
    const bool high = outerSize.height() >= screen_->height_in_pixels;
    if (wide || high) {
      inner = maximised(inner, wide, high);
      maximised_[client] = {wide, high, {}};
      tellState(client);
    }
  }
  // A frame that would reach below the screen is moved up to end at its bottom, its title bar off the top, as
  // fluxbox does.
  const auto movedUp = [this](const QRect& outer) {
    return outer.translated(0, -std::max(0, outer.bottom() + 1 - screen_->height_in_pixels));
  };
  if (placing_ == Placing::WhileBusy)
    inner = movedUp(QRect(inner.topLeft(), inner.marginsAdded(frame_).size())).marginsRemoved(frame_);
  const QRect outer = placing_ == Placing::Later ? QRect(QPoint(0, 0), inner.marginsAdded(frame_).size())
                                                 : inner.marginsAdded(frame_);
  const xcb_window_t frame = xcb_generate_id(conn_);
  const std::uint32_t values[] = {screen_->white_pixel,
                                  XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
  xcb_create_window(conn_, XCB_COPY_FROM_PARENT, frame, screen_->root, static_cast<std::int16_t>(outer.x()),
                    static_cast<std::int16_t>(outer.y()), static_cast<std::uint16_t>(outer.width()),
                    static_cast<std::uint16_t>(outer.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    screen_->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  // Kept by the X server when this connection goes.
  xcb_change_save_set(conn_, XCB_SET_MODE_INSERT, client);
  xcb_reparent_window(conn_, client, frame, static_cast<std::int16_t>(frame_.left()),
                      static_cast<std::int16_t>(frame_.top()));
  // In the size of a maximise.
  const std::uint32_t size[] = {static_cast<std::uint32_t>(inner.width()), static_cast<std::uint32_t>(inner.height())};
  xcb_configure_window(conn_, client, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  frames_[client] = frame;
  movedByProgram_.erase(client);
  // The place of a frame at the screen's corner.
  if (placing_ != Placing::WhileBusy) tell(client, QRect(QPoint(frame_.left(), frame_.top()), inner.size()));
  setState(client, kNormalState);
  xcb_map_window(conn_, client);
  xcb_map_window(conn_, frame);
  if (placing_ == Placing::AtOnce) return;
  tellFrame(client);
  if (placing_ == Placing::WhileBusy) {
    tell(client, inner);
    return;
  }
  xcb_flush(conn_);
  QTimer::singleShot(PlacingMs, this, [this, client, frame, movedUp, inner] {
    const auto framed = frames_.find(client);
    if (framed == frames_.end() || framed->second != frame || movedByProgram_.count(client)) return;
    // In the size the window has now: the program may have resized it meanwhile.
    const QRect now(inner.topLeft(), innerOf(client).size());
    moveFrame(client, movedUp(now.marginsAdded(frame_)).marginsRemoved(frame_));
    drain();
  });
}

// Maximised along the sides given: the frame fills the screen along them.
QRect PretendWindowManager::maximised(const QRect& inner, bool horizontally, bool vertically) const {
  QRect r = inner;
  if (horizontally) {
    r.setLeft(frame_.left());
    r.setWidth(screen_->width_in_pixels - frame_.left() - frame_.right());
  }
  if (vertically) {
    r.setTop(frame_.top());
    r.setHeight(screen_->height_in_pixels - frame_.top() - frame_.bottom());
  }
  return r;
}

// A maximise asked for along either side (EWMH: remove 0, add 1, toggle 2), or ended.
void PretendWindowManager::changeState(const xcb_client_message_event_t& message) {
  const xcb_atom_t horizontal = wm::atom("_NET_WM_STATE_MAXIMIZED_HORZ");
  const xcb_atom_t vertical = wm::atom("_NET_WM_STATE_MAXIMIZED_VERT");
  const xcb_window_t client = message.window;
  Maximise now = maximised_.count(client) ? maximised_[client] : Maximise{};
  const auto apply = [&](bool& side) {
    const std::uint32_t action = message.data.data32[0];
    side = action == 2 ? !side : action == 1;
  };
  for (const std::uint32_t named : {message.data.data32[1], message.data.data32[2]}) {
    if (named == horizontal) apply(now.horizontally);
    if (named == vertical) apply(now.vertically);
  }
  const QRect inner = innerOf(client);
  if (now.horizontally || now.vertically) {
    if (!maximised_.count(client)) now.before = inner;
    const QRect from = now.before.isNull() ? inner : now.before;
    maximised_[client] = now;
    moveFrame(client, maximised(from, now.horizontally, now.vertically));
  } else {
    const Maximise was = maximised_.count(client) ? maximised_[client] : Maximise{};
    maximised_.erase(client);
    if (!now.before.isNull()) moveFrame(client, now.before);
    if (now.before.isNull() && placing_ == Placing::Later) restoreLater(client, was);
  }
  tellState(client);
}

// As kwin ends a maximise it made on its own: it holds no size to go back to, and a moment after the state is
// cleared it gives the window two thirds of the screen along the sides it had maximised, telling the state again.
void PretendWindowManager::restoreLater(xcb_window_t client, const Maximise& was) {
  const xcb_window_t frame = frames_.at(client);
  xcb_flush(conn_);
  QTimer::singleShot(RestoreMs, this, [this, client, frame, was] {
    const auto framed = frames_.find(client);
    if (framed == frames_.end() || framed->second != frame || maximised_.count(client)) return;
    QRect outer = innerOf(client).marginsAdded(frame_);
    if (was.horizontally) outer.setWidth(screen_->width_in_pixels * 2 / 3);
    if (was.vertically) outer.setHeight(screen_->height_in_pixels * 2 / 3);
    moveFrame(client, outer.marginsRemoved(frame_));
    tellState(client);
    drain();
  });
}

// A move with a resize asked for by a pager or the user's drag (gravity static: x and y are the inner area's); as
// fluxbox does, carried out as a whole, late on a busy machine.
void PretendWindowManager::moveResize(const xcb_client_message_event_t& message) {
  xcb_configure_request_event_t request{};
  request.window = message.window;
  request.value_mask = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
  request.x = static_cast<std::int16_t>(message.data.data32[1]);
  request.y = static_cast<std::int16_t>(message.data.data32[2]);
  request.width = static_cast<std::uint16_t>(message.data.data32[3]);
  request.height = static_cast<std::uint16_t>(message.data.data32[4]);
  const auto carryOut = [this, request] {
    if (!frames_.count(request.window)) return;
    configure(request);
    movedByProgram_.erase(request.window);
    drain();
  };
  if (placing_ == Placing::WhileBusy)
    QTimer::singleShot(BusyMs, this, carryOut);
  else
    carryOut();
}

void PretendWindowManager::tellState(xcb_window_t client) {
  std::vector<xcb_atom_t> states;
  if (const auto found = maximised_.find(client); found != maximised_.end()) {
    if (found->second.vertically) states.push_back(wm::atom("_NET_WM_STATE_MAXIMIZED_VERT"));
    if (found->second.horizontally) states.push_back(wm::atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
  }
  xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, client, wm::atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(states.size()), states.data());
}

// Names itself as the standard asks, offering to tell frames once windows are framed, and to maximise windows.
void PretendWindowManager::nameItself() {
  check_ = xcb_generate_id(conn_);
  xcb_create_window(conn_, XCB_COPY_FROM_PARENT, check_, screen_->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  const xcb_atom_t checkAtom = wm::atom("_NET_SUPPORTING_WM_CHECK");
  std::vector<xcb_atom_t> offered{wm::atom("_NET_FRAME_EXTENTS")};
  if (maximises_)
    for (const char* name : {"_NET_WM_STATE", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"})
      offered.push_back(wm::atom(name));
  for (xcb_window_t on : {screen_->root, check_})
    xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, on, checkAtom, XCB_ATOM_WINDOW, 32, 1, &check_);
  xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, screen_->root, wm::atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(offered.size()), offered.data());
}

void PretendWindowManager::tellFrame(xcb_window_t client) {
  const std::uint32_t sides[] = {static_cast<std::uint32_t>(frame_.left()), static_cast<std::uint32_t>(frame_.right()),
                                 static_cast<std::uint32_t>(frame_.top()), static_cast<std::uint32_t>(frame_.bottom())};
  xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, client, wm::atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 32, 4,
                      sides);
}

// A window placed with static gravity, as Qt places a window by its inner area: x and y are those of the inner
// area.
void PretendWindowManager::configure(const xcb_configure_request_event_t& request) {
  const auto framed = frames_.find(request.window);
  if (framed == frames_.end()) {
    std::vector<std::uint32_t> values;
    const std::uint16_t mask = request.value_mask;
    if (mask & XCB_CONFIG_WINDOW_X) values.push_back(static_cast<std::uint32_t>(request.x));
    if (mask & XCB_CONFIG_WINDOW_Y) values.push_back(static_cast<std::uint32_t>(request.y));
    if (mask & XCB_CONFIG_WINDOW_WIDTH) values.push_back(request.width);
    if (mask & XCB_CONFIG_WINDOW_HEIGHT) values.push_back(request.height);
    if (mask & XCB_CONFIG_WINDOW_BORDER_WIDTH) values.push_back(request.border_width);
    if (mask & XCB_CONFIG_WINDOW_SIBLING) values.push_back(request.sibling);
    if (mask & XCB_CONFIG_WINDOW_STACK_MODE) values.push_back(request.stack_mode);
    xcb_configure_window(conn_, request.window, mask, values.data());
    return;
  }
  QRect inner = innerOf(request.window);
  const QPoint before = inner.topLeft();
  if (request.value_mask & XCB_CONFIG_WINDOW_X) inner.moveLeft(request.x);
  if (request.value_mask & XCB_CONFIG_WINDOW_Y) inner.moveTop(request.y);
  if (inner.topLeft() != before) movedByProgram_.insert(request.window);
  if (request.value_mask & XCB_CONFIG_WINDOW_WIDTH) inner.setWidth(request.width);
  if (request.value_mask & XCB_CONFIG_WINDOW_HEIGHT) inner.setHeight(request.height);
  inner.setSize(inSteps(request.window, inner.size()));
  // A maximised side stays as the maximise made it.
  if (const auto found = maximised_.find(request.window); found != maximised_.end())
    inner = maximised(inner, found->second.horizontally, found->second.vertically);
  moveFrame(request.window, inner);
}

// As window managers size a window: in the steps its size hints ask for (Qt asks for steps of two of the device's
// pixels at 150 %), down from the size asked for.
QSize PretendWindowManager::inSteps(xcb_window_t client, const QSize& size) const {
  constexpr std::uint32_t kResizeSteps = 1u << 6;
  constexpr std::uint32_t kBaseSize = 1u << 8;
  const auto reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>(
      xcb_get_property_reply(
          conn_, xcb_get_property(conn_, 0, client, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18), nullptr),
      &std::free);
  if (!reply || xcb_get_property_value_length(reply.get()) < 18 * 4) return size;
  const auto* hints = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  if (!(hints[0] & kResizeSteps) || hints[9] < 1 || hints[10] < 1) return size;
  const QSize base = hints[0] & kBaseSize ? QSize(int(hints[15]), int(hints[16])) : QSize();
  const auto stepped = [](int length, int from, int step) {
    return length < from ? length : from + (length - from) / step * step;
  };
  return {stepped(size.width(), base.width(), int(hints[9])), stepped(size.height(), base.height(), int(hints[10]))};
}

// The window's frame moved and sized around the inner area given, and the window told its place.
void PretendWindowManager::moveFrame(xcb_window_t client, const QRect& inner) {
  const QRect outer = inner.marginsAdded(frame_);
  const std::uint32_t frameValues[] = {static_cast<std::uint32_t>(outer.x()), static_cast<std::uint32_t>(outer.y()),
                                       static_cast<std::uint32_t>(outer.width()),
                                       static_cast<std::uint32_t>(outer.height())};
  xcb_configure_window(conn_, frames_.at(client),
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                       frameValues);
  const std::uint32_t size[] = {static_cast<std::uint32_t>(inner.width()),
                                static_cast<std::uint32_t>(inner.height())};
  xcb_configure_window(conn_, client, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
  tell(client, inner);
}

// Back on the screen's root where it is, its frame gone, once this returns: with the frame goes the X input focus
// where the window had it, and a change the X server carried out only after the program's next requests (on a busy
// machine it may take another client's first) would be later than the time the program gives its next window's
// activation, which the X server then ignores.
void PretendWindowManager::letGo(xcb_window_t client, bool destroyed) {
  const xcb_window_t frame = frames_[client];
  frames_.erase(client);
  maximised_.erase(client);
  movedByProgram_.erase(client);
  if (!destroyed) {
    const QRect inner = innerOf(client);
    xcb_reparent_window(conn_, client, screen_->root, static_cast<std::int16_t>(inner.x()),
                        static_cast<std::int16_t>(inner.y()));
    xcb_change_save_set(conn_, XCB_SET_MODE_DELETE, client);
    setState(client, kWithdrawnState);
  }
  xcb_destroy_window(conn_, frame);
  std::free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
}

// What a window manager tells a window of its place, in a ConfigureNotify of its own.
void PretendWindowManager::tell(xcb_window_t client, const QRect& inner) {
  xcb_configure_notify_event_t told{};
  told.response_type = XCB_CONFIGURE_NOTIFY;
  told.event = told.window = client;
  told.x = static_cast<std::int16_t>(inner.x());
  told.y = static_cast<std::int16_t>(inner.y());
  told.width = static_cast<std::uint16_t>(inner.width());
  told.height = static_cast<std::uint16_t>(inner.height());
  xcb_send_event(conn_, 0, client, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&told));
}

void PretendWindowManager::setState(xcb_window_t client, std::uint32_t state) {
  const std::uint32_t value[] = {state, XCB_WINDOW_NONE};
  xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, client, wmState_, wmState_, 32, 2, value);
}

// The window's inner area on the screen, as the X server has it after this connection's requests.
QRect PretendWindowManager::innerOf(xcb_window_t client) const { return wm::innerOnServer(conn_, client); }

// The program gave the window a place of its own: the flags of its WM_NORMAL_HINTS say so.
bool PretendWindowManager::placedByProgram(xcb_window_t client) const {
  constexpr std::uint32_t userPosition = 1;
  constexpr std::uint32_t programPosition = 4;
  const Owned<xcb_get_property_reply_t> hints(
      xcb_get_property_reply(
          conn_, xcb_get_property(conn_, 0, client, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 1), nullptr),
      &std::free);
  if (!hints || hints->format != 32 || xcb_get_property_value_length(hints.get()) < 4) return false;
  const std::uint32_t flags = *static_cast<const std::uint32_t*>(xcb_get_property_value(hints.get()));
  return flags & (userPosition | programPosition);
}

}  // namespace testing_support

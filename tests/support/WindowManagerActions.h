#pragma once
// What a user does to a window through the window manager, and what the X server says of a window, for tests that
// run on an X display under a window manager: closing, moving and resizing, minimising, restoring and maximising
// as the frame's buttons or a task bar do it (the requests a pager sends), and a window's owner, inner area and
// drawn frame as the server has them, whatever Qt believes.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QRect>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

namespace testing_support::wm {

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

inline std::string rectText(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

inline xcb_connection_t* connection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

inline xcb_window_t idOf(const QWidget& window) { return static_cast<xcb_window_t>(window.winId()); }

inline xcb_window_t root() { return xcb_setup_roots_iterator(xcb_get_setup(connection())).data->root; }

inline xcb_atom_t atom(const char* name) {
  const Owned<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(connection(),
                            xcb_intern_atom(connection(), 0, static_cast<std::uint16_t>(std::strlen(name)), name),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// A request to the window manager about the window, as a pager (source 2) sends it.
inline void ask(const QWidget& window, const char* type, std::array<std::uint32_t, 5> data) {
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = idOf(window);
  message.type = atom(type);
  std::memcpy(message.data.data32, data.data(), sizeof message.data.data32);
  xcb_send_event(connection(), 0, root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection());
}

// The close button of the frame: the window manager asks the program to close the window.
inline void close(const QWidget& window) { ask(window, "_NET_CLOSE_WINDOW", {0, 2, 0, 0, 0}); }

// Dragged and resized by its frame to the inner area given (gravity static: x and y are the inner area's).
inline void moveResize(const QWidget& window, const QRect& inner) {
  constexpr std::uint32_t staticGravity = 10;
  constexpr std::uint32_t xywh = 0xF << 8;
  constexpr std::uint32_t fromUser = 2 << 12;
  ask(window, "_NET_MOVERESIZE_WINDOW",
      {staticGravity | xywh | fromUser, static_cast<std::uint32_t>(inner.x()), static_cast<std::uint32_t>(inner.y()),
       static_cast<std::uint32_t>(inner.width()), static_cast<std::uint32_t>(inner.height())});
}

// The minimise button of the frame.
inline void minimise(const QWidget& window) {
  constexpr std::uint32_t iconic = 3;
  ask(window, "WM_CHANGE_STATE", {iconic, 0, 0, 0, 0});
}

// Its entry in the task bar clicked: shown again and activated.
inline void restore(const QWidget& window) { ask(window, "_NET_ACTIVE_WINDOW", {2, 0, 0, 0, 0}); }

inline void maximise(const QWidget& window, bool on) {
  ask(window, "_NET_WM_STATE",
      {on ? 1u : 0u, atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2, 0});
}

// The window the window manager keeps it above and centres it on (WM_TRANSIENT_FOR).
inline xcb_window_t transientFor(const QWidget& window) {
  const Owned<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection(),
                             xcb_get_property(connection(), 0, idOf(window), XCB_ATOM_WM_TRANSIENT_FOR,
                                              XCB_ATOM_WINDOW, 0, 1),
                             nullptr),
      &std::free);
  if (!reply || xcb_get_property_value_length(reply.get()) != 4) return XCB_WINDOW_NONE;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

// The inner area where the server has it, asked on the connection given.
inline QRect innerOnServer(xcb_connection_t* conn, xcb_window_t window) {
  const xcb_window_t screenRoot = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
  const Owned<xcb_get_geometry_reply_t> size(xcb_get_geometry_reply(conn, xcb_get_geometry(conn, window), nullptr),
                                             &std::free);
  const Owned<xcb_translate_coordinates_reply_t> at(
      xcb_translate_coordinates_reply(conn, xcb_translate_coordinates(conn, window, screenRoot, 0, 0), nullptr),
      &std::free);
  if (!size || !at) return {};
  return {at->dst_x, at->dst_y, size->width, size->height};
}

inline QRect innerOnServer(const QWidget& window) { return innerOnServer(connection(), idOf(window)); }

// The frame the window manager draws around the window, on the screen: the window it put the window in, with its
// border. Null while the window is not framed.
inline QRect drawnFrame(const QWidget& window) {
  xcb_window_t frame = idOf(window);
  for (;;) {
    const Owned<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection(), xcb_query_tree(connection(), frame), nullptr), &std::free);
    if (!tree) return {};
    if (tree->parent == tree->root) break;
    frame = tree->parent;
  }
  if (frame == idOf(window)) return {};
  const Owned<xcb_get_geometry_reply_t> g(
      xcb_get_geometry_reply(connection(), xcb_get_geometry(connection(), frame), nullptr), &std::free);
  if (!g) return {};
  return {g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width};
}

// Waits, running no event loop, until the X server says what holds of the window: so that what the window
// system reports meanwhile is read later in one go, as on a busy machine.
inline bool serverSays(const QWidget& window, const std::function<bool(xcb_connection_t*, xcb_window_t)>& holds) {
  for (int tries = 0; tries < 200; ++tries) {
    if (holds(connection(), idOf(window))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The window is maximised along either side, as the window manager says in the window's state.
inline bool maximisedAlongASide(const QWidget& window) {
  const Owned<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(connection(),
                             xcb_get_property(connection(), 0, idOf(window), atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 0,
                                              64),
                             nullptr),
      &std::free);
  if (!reply || reply->format != 32) return false;
  const auto* states = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  const int count = xcb_get_property_value_length(reply.get()) / 4;
  const xcb_atom_t sides[] = {atom("_NET_WM_STATE_MAXIMIZED_VERT"), atom("_NET_WM_STATE_MAXIMIZED_HORZ")};
  return std::any_of(states, states + count,
                     [&](xcb_atom_t a) { return std::find(std::begin(sides), std::end(sides), a) != std::end(sides); });
}

// As a user does: drags and resizes the window by its frame to the inner area given, minimises it and restores it
// from the task bar; then waits a moment, as what would move it again comes at once.
inline void moveResizeMinimiseRestore(QWidget& window, const QRect& to) {
  moveResize(window, to);
  ASSERT_TRUE(QTest::qWaitFor([&] { return innerOnServer(window) == to && window.geometry() == to; }))
      << "where the user put it; the X server has it at " << rectText(innerOnServer(window)) << ", Qt at "
      << rectText(window.geometry());
  minimise(window);
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.isMinimized(); }));
  restore(window);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isMinimized() && window.windowHandle()->isExposed(); }));
  QTest::qWait(100);
}

}  // namespace testing_support::wm

/*
 * Moves the pointer and presses its buttons through XTest, then lets Qt's event loop run so that
 * the program reacts. Button events carry no position of their own: they land where the pointer
 * last moved, so a move has to come first. Places on controls are worked out from the server's
 * geometry of the window.
 */
#include "XPointer.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <utility>

#include "WindowManagerActions.h"

namespace testing_support::pointer {

namespace {

// Long enough for the program to have read and handled what the X server sent it.
constexpr int kStepMs = 60;

xcb_connection_t* connection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

void send(std::uint8_t type, std::uint8_t detail, QPoint at = {}) {
  xcb_connection_t* conn = connection();
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn)).data->root;
  xcb_test_fake_input(conn, type, detail, XCB_CURRENT_TIME, root, static_cast<std::int16_t>(at.x()),
                      static_cast<std::int16_t>(at.y()), 0);
}

// Must follow send, which only queues its request in xcb: waiting for a reply flushes the queue.
void handled() {
  // The X server has taken what was sent once it answers.
  xcb_connection_t* conn = connection();
  std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
  QTest::qWait(kStepMs);
}

void fake(std::uint8_t type, std::uint8_t detail, QPoint at = {}) {
  send(type, detail, at);
  handled();
}

}  // namespace

// Detail 0 makes the motion absolute, in the root window's coordinates, rather than relative to
// the pointer.
void moveTo(QPoint onScreen) { fake(XCB_MOTION_NOTIFY, 0, onScreen); }
void press(int button) { fake(XCB_BUTTON_PRESS, static_cast<std::uint8_t>(button)); }
void release(int button) { fake(XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button)); }

// Both events go out before the event loop runs, unlike press followed by release, which waits
// after each.
void click(int button) {
  send(XCB_BUTTON_PRESS, static_cast<std::uint8_t>(button));
  send(XCB_BUTTON_RELEASE, static_cast<std::uint8_t>(button));
  handled();
}

// For points A, B, C: move to A, press, move to B, move to C, release. The press has to wait for
// the first move, or the drag would start wherever the pointer was.
void drag(std::initializer_list<QPoint> path) {
  bool first = true;
  for (const QPoint& at : path) {
    moveTo(at);
    if (std::exchange(first, false)) press();
  }
  release();
}

// mapTo counts from the window's inner corner, so the server's inner area is added, not the frame.
// An inner area at (100, 80) and a pixel mapped to (10, 20) give (110, 100).
QPoint onScreen(const QWidget& control, QPoint pixel) {
  const QWidget& window = *control.window();
  return wm::innerOnServer(window).topLeft() + control.mapTo(&window, pixel);
}

void click(const QWidget& control, QPoint pixel, int button) {
  moveTo(onScreen(control, pixel));
  press(button);
  release(button);
}

}  // namespace testing_support::pointer

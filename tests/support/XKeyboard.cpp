/*
 * Looks keysyms up in the X server's keyboard mapping and feeds the key codes to it through XTest,
 * on the xcb connection Qt itself uses, so a QGuiApplication on the xcb platform must exist. Keys
 * go down in the order given and come up in reverse. What differs is when Qt's events run: after
 * each key step, or once after the last.
 */
#include "XKeyboard.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <QGuiApplication>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace testing_support::keyboard {

namespace {

// Long enough for the program to have read and handled what the X server sent it.
constexpr int kStepMs = 60;

xcb_connection_t* connection() {
  return qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
}

// The key that gives the keysym without a modifier.
xcb_keycode_t keycodeOf(unsigned keysym) {
  xcb_connection_t* conn = connection();
  const xcb_setup_t* setup = xcb_get_setup(conn);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  // The reply is one flat table with keysyms_per_keycode entries for each key, the first being the
  // one without a modifier. With min_keycode 8 and 7 entries a key, key code 10 is k = 2 and its
  // plain keysym is syms[14].
  const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
      xcb_get_keyboard_mapping_reply(conn, xcb_get_keyboard_mapping(conn, setup->min_keycode, count), nullptr),
      &std::free);
  if (!map) throw std::runtime_error("no keyboard mapping");
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
  for (int k = 0; k < count; ++k)
    if (syms[k * map->keysyms_per_keycode] == keysym) return static_cast<xcb_keycode_t>(setup->min_keycode + k);
  throw std::runtime_error("no key gives keysym " + std::to_string(keysym));
}

// Blocks for the server's answer without running Qt's event loop, so the program handles nothing
// between two sends; chord depends on that.
void send(std::uint8_t type, xcb_keycode_t key) {
  xcb_connection_t* conn = connection();
  xcb_test_fake_input(conn, type, key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  // The X server has taken it once it answers.
  std::free(xcb_get_input_focus_reply(conn, xcb_get_input_focus(conn), nullptr));
}

void fake(std::uint8_t type, xcb_keycode_t key) {
  send(type, key);
  QTest::qWait(kStepMs);
}

// The step decides whether the program's events run between keys: fake lets them, send does not.
void pressAndRelease(std::initializer_list<unsigned> keysyms, void (*step)(std::uint8_t, xcb_keycode_t)) {
  std::vector<xcb_keycode_t> held;
  for (unsigned sym : keysyms) {
    held.push_back(keycodeOf(sym));
    step(XCB_KEY_PRESS, held.back());
  }
  for (auto it = held.rbegin(); it != held.rend(); ++it) step(XCB_KEY_RELEASE, *it);
}

}  // namespace

void press(std::initializer_list<unsigned> keysyms) { pressAndRelease(keysyms, fake); }

void chord(std::initializer_list<unsigned> keysyms) {
  pressAndRelease(keysyms, send);
  QTest::qWait(kStepMs);
}

void holding(unsigned keysym, const std::function<void()>& meanwhile) {
  // Looked up before anything is pressed, so a keysym no key gives throws with no key held down.
  const xcb_keycode_t key = keycodeOf(keysym);
  fake(XCB_KEY_PRESS, key);
  meanwhile();
  fake(XCB_KEY_RELEASE, key);
}

void type(const std::string& text) {
  // A printable ASCII character's keysym is its own code ('a' is 0x61). Shift is not added, so a
  // character found only with Shift makes keycodeOf throw.
  for (char c : text) press({c == ' ' ? unsigned{XK_space} : static_cast<unsigned char>(c)});
}

}  // namespace testing_support::keyboard

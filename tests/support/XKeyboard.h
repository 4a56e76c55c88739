#pragma once
// The keyboard of an X display pressed as a user's hand does (XTest): the keys go to whichever window the X server
// gives the keyboard, through the window system's own key handling (shortcut overrides, a menu bar's Alt), not
// straight into a widget as Qt's test keys do.

#include <X11/keysym.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace testing_support::keyboard {

// Presses the keys in turn, holding each, then lets them go in reverse order: {XK_Control_L, XK_c} is Ctrl+C,
// {XK_Alt_L} Alt pressed and released alone. The program sees each step as it comes.
void press(std::initializer_list<unsigned> keysyms);
// The same, all sent before the program reads any of it, as a quick hand types a shortcut: a command that opens a
// modal window on the press finds the keys already let go.
void chord(std::initializer_list<unsigned> keysyms);
// Holds the key while meanwhile runs (a click with Ctrl held), then lets it go.
void holding(unsigned keysym, const std::function<void()>& meanwhile);
// Types the text's characters one after another: letters, digits and the space.
void type(const std::string& text);

}  // namespace testing_support::keyboard

#pragma once
// The pointer of an X display moved and pressed as a user's hand does (XTest), for tests of what the window system
// makes of it: where on the screen a press lands is for the X server to say, not for Qt, whose idea of a window's
// place may be wrong.

#include <QPoint>
#include <initializer_list>

class QWidget;

namespace testing_support::pointer {

// The program sees each step as it comes: its events run between them.
void moveTo(QPoint onScreen);
// Button 1 is the left one, 3 the right one.
void press(int button = 1);
void release(int button = 1);
// Pressed and released at once, as a quick hand does: the program reads the release with the press.
void click(int button = 1);
// Pressed at the first point, moved through the others, released at the last.
void drag(std::initializer_list<QPoint> path);
// Where a pixel of a control is on the screen, as the X server has its window.
QPoint onScreen(const QWidget& control, QPoint pixel);
// Moved to the pixel of the control, pressed and released there.
void click(const QWidget& control, QPoint pixel, int button = 1);

}  // namespace testing_support::pointer

#pragma once
// Places and sizes in twips (15 to the pixel): kept as set and turned into pixels only when a widget is placed,
// so that what the code reads back is what it wrote, as long as the widget was not moved or resized otherwise.
// For a window, left and top are those of its frame and width and height include the frame; the window is placed
// by its frame as the window manager tells it (WindowFrame.h). A window the program gives no left, top or centring
// is placed by the window manager; the program only sizes it (WindowPlacement.h).

class QWidget;

namespace forms {

inline constexpr double TwipsPerPixel = 15.0;

// 380 for a value that is not finite, 6 when the pixels do not fit an int.
int toPixels(double twips);
double toTwips(int pixels);

struct TwipRect {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

double left(const QWidget& w);
double top(const QWidget& w);
double width(const QWidget& w);
double height(const QWidget& w);
TwipRect geometry(const QWidget& w);

// 380 for a value that is not finite or a negative width or height; the widget is unchanged then.
void setLeft(QWidget& w, double twips);
void setTop(QWidget& w, double twips);
void setWidth(QWidget& w, double twips);
void setHeight(QWidget& w, double twips);
void setGeometry(QWidget& w, const TwipRect& r);
// Left and top at once, the size as it reads: a window goes there in one step, and is kept on the free area of the
// screen that holds most of its frame there, not of one it would pass on the way.
void move(QWidget& w, double left, double top);
// The size of a window's inner area, as a window is designed; the frame goes around it, and the width and height
// read back include the frame. For a control, its size. The place stays as it reads now.
void setClientSize(QWidget& w, double width, double height);
// The height of a window's inner area alone, its width and place as they read now: a window whose content sets its
// height keeps it when it is fitted to a frame told late. For a control, its height.
void setClientHeight(QWidget& w, double height);
// The same for a window with a fixed border: the user cannot change the size, and the window manager knows so
// before the window is shown, so that the frame it tells is the one it draws.
void setFixedClientSize(QWidget& window, double width, double height);
// Centres a window on its owner's window, or on the screen's free area when it has none, frame included; it is
// centred again when it is fitted to its frame, until it is placed otherwise.
void centreOnOwner(QWidget& window);
// The free area (without the desktop's panels) of the screen the window is on.
TwipRect screenArea(const QWidget& window);
// The window has its inner size, and its inner place unless the window manager places it, as last placed (not
// moved or resized since), in its normal state.
bool stillWherePlaced(const QWidget& window);

}  // namespace forms

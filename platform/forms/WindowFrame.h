#pragma once
// The frame a window manager draws around a top-level window (title bar and borders), in pixels per side.
// Qt learns it only once the window is on the screen; on X11 the window manager is asked for it before, so that
// a window can be placed and sized by its frame before it appears, without a jump. Where the window manager does
// not tell it before (it does not answer, or knows no such request), the frame is the one the window had before,
// or that a window of its kind had, until it is known; the window is then fitted to it (WindowPlacement.h).
// Once the window manager has framed and mapped a window, Qt's idea of its place is made to agree with the X
// server's, so that menus, drags and dialogs, which Qt places by it, land where the window is.

#include <QMargins>
#include <Qt>
#include <QRect>
#include <QSize>
#include <optional>

class QWidget;

namespace forms {

// The frame of a top-level window as the window manager draws it now: as it last reported or told it for the
// window as it now exists, else Qt's own idea (none before the window is on the screen). None before the
// window's native window is made, which happens when it is first shown; on X11 the window manager is asked the
// first time after that, waiting a short while for its answer. No frame for a widget that is no window of its own
// or that gets no decoration (popups, tooltips, frameless windows).
QMargins frameMargins(const QWidget& window);

struct KnownFrame {
  QMargins margins;
  // Told by the window manager (or seen drawn) for the window as it now exists; otherwise a guess.
  bool told = false;
};

// The frame of a window in its normal state (neither maximised nor full screen), which its place and size are
// worked out with: as told for the window as it now exists, asking as frameMargins does; else the frame the window
// last had, else the one last told for a window of its kind (a dialog, a fixed one, one with an owner), else none.
KnownFrame normalFrame(const QWidget& window);

// The inner area of a top-level window where Qt has it. Qt takes a window manager's word for a window's place, which
// may be wrong (icewm tells a window it has just framed where it framed it before it placed it, or its place with
// the title bar's height added); on X11 Qt is told the place the X server has once the window is framed and mapped,
// and until it has read that, this is the place it was told.
QRect innerGeometry(const QWidget& window);

// The inner area of a top-level window shown on X11 as the X server has it now, which may be in the middle of a window
// manager's placing, move or animation; none elsewhere, and while the window is not mapped.
std::optional<QRect> innerOnServer(const QWidget& window);

// The inner place the window manager last told a window shown on X11 since it framed it; none elsewhere, and where it
// told none.
std::optional<QPoint> placeToldByWindowManager(const QWidget& window);

// Qt's Wayland platform draws the frames of the windows it decorates itself, and makes a window's frame only as it
// shows the window: the frame is known once the window is exposed, and the window is fitted to it then.
bool frameKnownOnceExposed();
// The window has a frame that the program cannot learn: a Wayland compositor draws it, and Qt tells none.
bool frameUnknowable(const QWidget& window);

// The window is maximised or full screen: as Qt has it, or, on X11, as the window manager has made it already,
// which it may tell Qt only after the window's new size.
bool enlargedByWindowManager(const QWidget& window);

// The sides along which the window manager has maximised the window, as it has made it already: a window manager
// may maximise one side alone (kwin does so with a window that it finds too tall for the screen). None elsewhere
// than on X11.
Qt::Orientations maximisedSides(const QWidget& window);

// Asks the window manager to take the window out of a maximise along either side, as the program's own request.
void restoreNormalState(const QWidget& window);

// At a fractional scale factor (a desktop's 125 %) Qt rounds a window's place to the device's pixels by itself, which
// may leave its frame a pixel off the place it was given, or over the screen's edge, where a window manager moves it
// back. On X11, puts a shown window's inner area where its frame, as the window manager draws it, has its corner at
// the place given (in Qt's pixels), and returns that inner place in Qt's pixels, as the X server will tell it. None
// where nothing needs doing: elsewhere, or where Qt's pixels are the device's. afterQt: Qt has just asked for a
// place or size of the window; else the place is asked for only where the window is elsewhere and was not asked
// for there yet. Only along the sides given: along the others the window stays where the X server has it. A frame
// that the place puts within the area given (a screen's free area) is within it in the device's pixels too, where
// the fractions of its sides would take it a pixel past the area's edge.
std::optional<QPoint> placeOnDevice(const QWidget& window, const QPoint& corner, bool afterQt, Qt::Orientations sides,
                                    const QRect& within);

// On X11, asks the X server for a shown window's inner size alone, in the device's pixels as Qt counts them, on Qt's
// own connection, after what Qt asked: the window manager keeps the window where it has it.
void requestSize(const QWidget& window, const QSize& size);

// At a fractional scale factor Qt asks the window manager to size a window on X11 in steps of its own pixel's
// length in the device's pixels, rounded (two at 150 %), which the window manager keeps to, down from the size asked:
// the inner size given, or the next smaller one that Qt's pixels name as the window manager will size the window. Else
// the size given.
QSize grantedSize(const QWidget& window, const QSize& size);

// The largest inner size (in Qt's pixels) whose window, with the frame it has in its normal state, fits the free area
// given: in the device's pixels where Qt's are fractions of them, as Qt's rounding of the inner size and the frame's
// fractions could otherwise take it a pixel over the area's edge.
QSize innerRoom(const QWidget& window, const QSize& free, const QMargins& frame);

}  // namespace forms

#pragma once
// The frame a window manager draws around a top-level window (title bar and borders), in pixels per side.
// Qt learns it only once the window is on the screen; on X11 the window manager is asked for it before, so that
// a window can be placed and sized by its frame before it appears, without a jump. A frame that the window
// manager reports later and that differs from the one known fits the window again (refitWindow), unless the
// window was moved or resized since it was placed.

#include <QMargins>

class QWidget;

namespace forms {

// The frame of a top-level window: as the window manager last reported or told it for the window as it now
// exists, else Qt's own idea (none before the window is on the screen). None before the window's native window
// is made, which happens when it is first shown; on X11 the window manager is asked the first time after that,
// waiting a short while for its answer. No frame for a widget that is no window of its own or that gets no
// decoration (popups, tooltips, frameless windows).
QMargins frameMargins(const QWidget& window);

}  // namespace forms

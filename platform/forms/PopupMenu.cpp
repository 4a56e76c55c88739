#include "PopupMenu.h"

#include <xcb/xcb.h>

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <cstdlib>

namespace forms {

namespace {

// The pointer held by the program on an X display from before the menu is shown until it has closed. A menu shown
// under the pointer after a quick click's release takes the pointer out of the window in a crossing the window
// manager sees; one whose focus follows the pointer (twm) then gives the keyboard to the desktop, which Qt takes for
// the program's deactivation, and it closes the menu at once. The grab reports the program's own windows' input as
// before, and the menu's own grab takes its place once the menu is on the screen.
class PointerHeld {
 public:
  PointerHeld() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    conn_ = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
    std::free(xcb_grab_pointer_reply(
        conn_,
        xcb_grab_pointer(conn_, 1, root, XCB_EVENT_MASK_NO_EVENT, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE,
                         XCB_NONE, XCB_CURRENT_TIME),
        nullptr));
  }
  ~PointerHeld() {
    if (!conn_) return;
    xcb_ungrab_pointer(conn_, XCB_CURRENT_TIME);
    xcb_flush(conn_);
  }
  PointerHeld(const PointerHeld&) = delete;
  PointerHeld& operator=(const PointerHeld&) = delete;

 private:
  xcb_connection_t* conn_ = nullptr;
};

}  // namespace

QPoint popupPosition(QPoint pointer, QSize menu, int flags) {
  int x = pointer.x();
  if (flags & popup::CenterAlign)
    x -= menu.width() / 2;
  else if (flags & popup::RightAlign)
    x -= menu.width();
  return {x, pointer.y()};
}

void popupMenu(QMenu& menu, int flags) {
  menu.ensurePolished();
  const PointerHeld held;
  menu.exec(popupPosition(QCursor::pos(), menu.sizeHint(), flags));
}

}  // namespace forms

#pragma once
// Unloading a control or a menu entry, also from inside one of its own events. Qt goes on delivering an event to
// its receiver after the handlers have run, so the control is hidden, taken out of its window and deaf to the mouse
// at once, and deleted only once the event being delivered has ended (as Qt itself replaces a window's menu bar).

class QAction;
class QWidget;

namespace forms {

void discard(QWidget& control);
// The entry leaves every menu at once.
void discard(QAction& entry);

}  // namespace forms

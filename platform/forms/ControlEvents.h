#pragma once
// The mouse and drag events of a control as the original platform raises them, attached to any widget. Mouse moves
// arrive without a button held too; a double-click raises DblClick alone (never a second MouseDown); a control with
// events never passes its mouse input on to its container, and a disabled one (or one in a disabled container) raises
// no mouse events. X and Y are in the control's scale units: twips from its top-left corner, or a picture box's own
// scale. They are measured from the window's surface (its pixels times 15) minus the twips at which the control and its
// containers were placed, so that a control's left edge plus X is the pointer in its container, whichever control
// received it.
// Button: 1 left, 2 right, 4 middle (for MouseMove the buttons held); Shift: 1 Shift, 2 Ctrl, 4 Alt.

#include <QObject>
#include <QPointF>

#include "runtime/Event.h"

class QWidget;

namespace forms {

// States of DragOver.
enum DragState { DragEnter = 0, DragLeave = 1, DragMove = 2 };

class ControlEvents : public QObject {
  Q_OBJECT

 public:
  explicit ControlEvents(QWidget& control);

  rt::Event<int, int, double, double> MouseDown;
  rt::Event<int, int, double, double> MouseMove;
  rt::Event<int, int, double, double> MouseUp;
  rt::Event<> DblClick;
  // A manual drag (forms::drag) over and dropped on this control: the dragged control, X, Y (and the state).
  rt::Event<QWidget&, double, double, int> DragOver;
  rt::Event<QWidget&, double, double> DragDrop;
  // On a window's surface: a drag started in the window has ended, with or without a drop.
  rt::Event<QWidget&> DragEnd;

  // For a control being unloaded: no event is raised any more, not even to the handlers of the one being raised.
  void detach();
  bool detached() const { return detached_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget& control_;
  bool detached_ = false;
};

// The control's events, attached on first use.
ControlEvents& events(QWidget& control);
// The control's events when they were attached (and not detached since), else none.
ControlEvents* attachedEvents(const QWidget& control);
// The surface of a window on which its controls lie: a form's inner area, else the window itself.
QWidget& surface(QWidget& window);
// The global pointer position in the control's scale units, measured as above.
QPointF pointerIn(const QWidget& control, QPointF global);
// The global position of the mouse event being handled (the last one seen), else the cursor's.
QPointF pointerNow();

}  // namespace forms

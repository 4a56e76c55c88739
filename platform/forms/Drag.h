#pragma once
// Manual drag and drop within one window, as the original platform's Drag method gives it: the dragged control stays
// where it is while an outline of its size follows the pointer, and the controls under the pointer get DragOver (enter,
// every move, leave; a first move out of the control the drag began over enters and leaves it) and, where the button is
// released, DragDrop (forms::events), in their scale units. Hidden and mouse-transparent widgets are passed over, a
// disabled one passes to its enabled container, a control without handlers takes the events and does nothing. While a
// drag runs no control sees a mouse move, press or release; the pointer is the dragged control's MousePointer. A
// release outside the window, a loss of activation or cancelDrag ends the drag without a drop. Every end is announced
// by DragEnd on the window's surface.

class QWidget;

namespace forms {

// Starts dragging control (hidden ones too) at once; a drag that was running ends without a drop first.
void drag(QWidget& control);
// The control being dragged; none when no drag runs.
QWidget* dragSource();
// Ends a running drag without a drop.
void cancelDrag();

}  // namespace forms

#pragma once
// The mouse pointer a control shows while the mouse is over it (its MousePointer): 0 the default arrow, 11 the
// hourglass, 12 the no-drop sign. A drag shows the dragged control's pointer wherever the mouse is.

#include <QCursor>

class QWidget;

namespace forms {

int mousePointer(const QWidget& control);
// 380 for another value; the pointer is unchanged then.
void mousePointer(QWidget& control, int value);
// The cursor of a pointer value (the arrow for 0).
QCursor cursorOf(int mousePointer);

}  // namespace forms

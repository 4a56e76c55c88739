/*
 * Keeps a control's pointer value as a dynamic property on the widget and sets the matching Qt
 * cursor.
 */
#include "MousePointer.h"

#include <QVariant>
#include <QWidget>

#include "runtime/Error.h"

namespace forms {

namespace {
constexpr const char* kProperty = "fvMousePointer";
}

// A control never given a value has no such property, which reads as 0.
int mousePointer(const QWidget& control) { return control.property(kProperty).toInt(); }

void mousePointer(QWidget& control, int value) {
  if (value != 0 && value != 11 && value != 12) rt::raise(rt::err::InvalidPropertyValue, "MousePointer");
  control.setProperty(kProperty, value);
  // Unsetting lets the control take its parent's cursor again, which a set arrow would override.
  if (value == 0)
    control.unsetCursor();
  else
    control.setCursor(cursorOf(value));
}

QCursor cursorOf(int mousePointer) {
  switch (mousePointer) {
    case 11:
      return Qt::WaitCursor;
    case 12:
      return Qt::ForbiddenCursor;
    default:
      return Qt::ArrowCursor;
  }
}

}  // namespace forms

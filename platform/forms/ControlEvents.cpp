#include "ControlEvents.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include "Form.h"
#include "PictureBox.h"
#include "Twips.h"
#include "Unhandled.h"

namespace forms {

namespace {

QPointF& lastPointer() {
  static QPointF p;
  return p;
}
bool& pointerSeen() {
  static bool seen = false;
  return seen;
}

int shiftOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// The platform's button numbers are Qt's for the three buttons it knows.
int buttonsOf(Qt::MouseButtons b) { return static_cast<int>(b & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)); }

}  // namespace

ControlEvents::ControlEvents(QWidget& control) : QObject(&control), control_(control) {
  control.setMouseTracking(true);
  control.setAttribute(Qt::WA_NoMousePropagation);
  control.installEventFilter(this);
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* e) {
  const QEvent::Type type = e->type();
  if (watched != &control_ || (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
                               type != QEvent::MouseMove && type != QEvent::MouseButtonDblClick))
    return false;
  // Qt hands a disabled control's mouse to its filters all the same.
  if (!control_.isEnabled()) return false;
  const auto& me = *static_cast<QMouseEvent*>(e);
  lastPointer() = me.globalPosition();
  pointerSeen() = true;
  const QPointF at = pointerIn(control_, me.globalPosition());
  const int shift = shiftOf(me.modifiers());
  const QPointer<ControlEvents> alive(this);
  guarded([&] {
    if (type == QEvent::MouseButtonPress) MouseDown(buttonsOf(me.button()), shift, at.x(), at.y());
    if (type == QEvent::MouseButtonRelease) MouseUp(buttonsOf(me.button()), shift, at.x(), at.y());
    if (type == QEvent::MouseMove) MouseMove(buttonsOf(me.buttons()), shift, at.x(), at.y());
    if (type == QEvent::MouseButtonDblClick) DblClick();
  });
  // A handler deleted the control outright, and these events with it: the event must not reach it.
  return !alive;
}

void ControlEvents::detach() {
  detached_ = true;
  control_.removeEventFilter(this);
  MouseDown.disconnectAll();
  MouseMove.disconnectAll();
  MouseUp.disconnectAll();
  DblClick.disconnectAll();
  DragOver.disconnectAll();
  DragDrop.disconnectAll();
  DragEnd.disconnectAll();
}

ControlEvents& events(QWidget& control) {
  if (ControlEvents* found = attachedEvents(control)) return *found;
  return *new ControlEvents(control);
}

ControlEvents* attachedEvents(const QWidget& control) {
  for (ControlEvents* events : control.findChildren<ControlEvents*>(QString(), Qt::FindDirectChildrenOnly))
    if (!events->detached()) return events;
  return nullptr;
}

QWidget& surface(QWidget& window) {
  if (auto* form = qobject_cast<Form*>(&window)) return form->client();
  return window;
}

QPointF pointerIn(const QWidget& control, QPointF global) {
  const QWidget& area = surface(*control.window());
  QPointF origin;
  const QWidget* w = &control;
  for (; w && w != &area && !w->isWindow(); w = w->parentWidget()) origin += QPointF(left(*w), top(*w));
  // Outside the surface (a menu bar) only the control's own pixels can tell.
  const QPointF twips =
      w == &area ? area.mapFromGlobal(global) * TwipsPerPixel - origin : control.mapFromGlobal(global) * TwipsPerPixel;
  if (const auto* box = dynamic_cast<const PictureBox*>(&control)) return box->scalePoint(twips);
  return twips;
}

QPointF pointerNow() { return pointerSeen() ? lastPointer() : QPointF(QCursor::pos()); }

}  // namespace forms

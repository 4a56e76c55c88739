#include "Drag.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <cmath>

#include "ControlEvents.h"
#include "MousePointer.h"
#include "Unhandled.h"

namespace forms {

namespace {

// The dragged control's outline, drawn over everything in the window and transparent to the mouse.
class Outline : public QWidget {
 public:
  Outline(QWidget& window, QSize size) : QWidget(&window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    resize(size);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(QPen(Qt::black, 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(rect().adjusted(1, 1, -2, -2));
  }
};

// Qt's inner parts of a control (scroll area viewports and bars, spin box editors) stand for the control.
bool isInnerPart(const QWidget& w) {
  const QWidget* parent = w.parentWidget();
  return w.objectName().startsWith("qt_") || (parent && parent->objectName().startsWith("qt_"));
}

// The topmost visible widget under pos (in w's pixels) that takes mouse input, w itself when no child does.
QWidget* widgetAt(QWidget& w, QPoint pos) {
  const QObjectList& kids = w.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if (!(*it)->isWidgetType()) continue;
    auto* child = static_cast<QWidget*>(*it);
    if (child->isWindow() || child->isHidden() || child->testAttribute(Qt::WA_TransparentForMouseEvents)) continue;
    if (child->geometry().contains(pos)) return widgetAt(*child, pos - child->pos());
  }
  return &w;
}

class DragManager : public QObject {
 public:
  void start(QWidget& control);
  void cancel() { finish(nullptr, {}); }
  QWidget* source() const { return active_ ? source_.data() : nullptr; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QWidget* controlAt(QPointF global) const;
  void move(QPointF global);
  // Ends the drag, drops on target when there is one, and announces the end.
  void finish(QWidget* target, QPointF global);
  void over(QWidget& target, QPointF global, int state);

  bool active_ = false;
  int generation_ = 0;
  QPointer<QWidget> source_;
  QPointer<QWidget> window_;
  QPointer<QWidget> target_;
  QPointer<Outline> outline_;
  QPointF grip_;  // the pointer's offset from the dragged control's top-left corner, pixels
  QPointF startedAt_;
  bool moved_ = false;  // since the drag began
};

DragManager& manager() {
  static auto* m = new DragManager;  // lives as long as the program
  return *m;
}

void DragManager::start(QWidget& control) {
  if (active_) cancel();
  const QPointF at = pointerNow();
  active_ = true;
  ++generation_;
  source_ = &control;
  window_ = control.window();
  target_ = nullptr;
  startedAt_ = at;
  moved_ = false;
  grip_ = at - control.mapToGlobal(QPointF(0, 0));
  outline_ = new Outline(*window_, control.size());
  outline_->move((window_->mapFromGlobal(at) - grip_).toPoint());
  outline_->show();
  outline_->raise();
  QApplication::setOverrideCursor(cursorOf(mousePointer(control)));
  qApp->installEventFilter(this);
}

bool DragManager::eventFilter(QObject* watched, QEvent* e) {
  if (!active_) return false;
  switch (e->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      // The window system's own copy goes on to the widgets, where it is taken.
      if (!watched->isWidgetType()) return false;
      const QPointF global = static_cast<QMouseEvent*>(e)->globalPosition();
      if (e->type() == QEvent::MouseMove) move(global);
      if (e->type() == QEvent::MouseButtonRelease) finish(controlAt(global), global);
      return true;
    }
    case QEvent::CursorChange:
      if (watched == source_) QApplication::changeOverrideCursor(cursorOf(mousePointer(*source_)));
      return false;
    case QEvent::WindowDeactivate:
      if (watched == window_) cancel();
      return false;
    case QEvent::ApplicationDeactivate:
      cancel();
      return false;
    default:
      return false;
  }
}

QWidget* DragManager::controlAt(QPointF global) const {
  if (!window_) return nullptr;
  const QPointF local = window_->mapFromGlobal(global);
  const QPoint pixel(static_cast<int>(std::floor(local.x())), static_cast<int>(std::floor(local.y())));
  if (!window_->rect().contains(pixel)) return nullptr;
  QWidget* w = widgetAt(*window_, pixel);
  while (w != window_ && (!w->isEnabled() || isInnerPart(*w))) w = w->parentWidget();
  QWidget& area = surface(*window_);
  return w == window_ ? &area : w;
}

void DragManager::over(QWidget& target, QPointF global, int state) {
  ControlEvents* events = attachedEvents(target);
  if (!events || !source_) return;
  const QPointF at = pointerIn(target, global);
  guarded([&] { events->DragOver(*source_, at.x(), at.y(), state); });
}

void DragManager::move(QPointF global) {
  if (!source_ || !window_) return cancel();
  const int drag = generation_;
  QWidget* target = controlAt(global);
  // A first move that leaves the control the drag began over (the dragged row itself, say) enters it and leaves
  // it, however far that move goes; it is entered only now, once the handler that began the drag has ended.
  if (!moved_) {
    moved_ = true;
    QWidget* first = controlAt(startedAt_);
    if (first && first != target) {
      target_ = first;
      over(*first, startedAt_, DragEnter);
      if (drag != generation_) return;
    }
  }
  if (target != target_) {
    if (QWidget* left = target_) over(*left, global, DragLeave);
    if (drag != generation_) return;
    target_ = target;
    if (target) over(*target, global, DragEnter);
  } else if (target) {
    over(*target, global, DragMove);
  }
  if (drag == generation_ && outline_) outline_->move((window_->mapFromGlobal(global) - grip_).toPoint());
}

void DragManager::finish(QWidget* target, QPointF global) {
  if (!active_) return;
  active_ = false;
  qApp->removeEventFilter(this);
  QApplication::restoreOverrideCursor();
  delete outline_.data();
  const QPointer<QWidget> source = source_;
  const QPointer<QWidget> window = window_;
  source_ = window_ = target_ = nullptr;
  if (!source) return;
  if (target) {
    ControlEvents* events = attachedEvents(*target);
    const QPointF at = pointerIn(*target, global);
    if (events) guarded([&] { events->DragDrop(*source, at.x(), at.y()); });
  }
  if (!source || !window) return;
  if (ControlEvents* events = attachedEvents(surface(*window))) guarded([&] { events->DragEnd(*source); });
}

}  // namespace

void drag(QWidget& control) { manager().start(control); }
QWidget* dragSource() { return manager().source(); }
void cancelDrag() { manager().cancel(); }

}  // namespace forms

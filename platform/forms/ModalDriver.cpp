#include "ModalDriver.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace forms {

namespace {

bool names(const QWidget& w, const std::string& name) {
  return w.objectName().toStdString() == name || w.inherits(name.c_str());
}

std::string nameOf(const QWidget& w) {
  return w.objectName().isEmpty() ? w.metaObject()->className() : w.objectName().toStdString();
}

}  // namespace

ModalDriver::ModalDriver() { qApp->installEventFilter(this); }

ModalDriver::~ModalDriver() { qApp->removeEventFilter(this); }

void ModalDriver::when(std::string window, Step step) { steps_.push_back({std::move(window), std::move(step)}); }

bool ModalDriver::eventFilter(QObject* watched, QEvent* e) {
  if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) return false;
  auto* w = static_cast<QWidget*>(watched);
  // Shown by the program: a window the window system shows again, restored after a minimise, is no new one.
  if (e->type() == QEvent::Show && !e->spontaneous()) shown(*w);
  if (e->type() == QEvent::WindowActivate) activated(*w);
  if (e->type() == QEvent::Destroy || e->type() == QEvent::Hide)
    std::erase_if(shownInactive_, [w](const auto& p) { return p.first == w; });
  return false;
}

// Queued: it runs from inside the window's own modal loop, as a user's input would.
void ModalDriver::runSoon(QWidget& w, Step step) {
  QTimer::singleShot(0, &w, [target = QPointer<QWidget>(&w), step = std::move(step)] {
    if (target) step(*target);
  });
}

void ModalDriver::activated(QWidget& w) {
  for (auto it = shownInactive_.begin(); it != shownInactive_.end(); ++it) {
    if (it->first != &w) continue;
    Step step = std::move(it->second);
    shownInactive_.erase(it);
    runSoon(w, std::move(step));
    return;
  }
}

void ModalDriver::shown(QWidget& w) {
  for (auto it = steps_.begin(); it != steps_.end(); ++it) {
    if (!names(w, it->window)) continue;
    Step step = std::move(it->step);
    steps_.erase(it);
    if (w.isActiveWindow())
      runSoon(w, std::move(step));
    else
      shownInactive_.emplace_back(&w, std::move(step));
    return;
  }
  if (w.windowModality() == Qt::NonModal) return;
  unexpected_.push_back(nameOf(w));
  QTimer::singleShot(0, &w, [target = QPointer<QWidget>(&w)] {
    if (target) target->close();
  });
}

}  // namespace forms

#include "ModalDriver.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <algorithm>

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
    std::erase_if(shownInactive_, [w](const Parked& p) { return p.window == w; });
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
    if (it->window != &w) continue;
    Step step = std::move(it->step);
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
      awaitActivation(w, std::move(step));
    return;
  }
  if (w.windowModality() == Qt::NonModal) return;
  closeUnexpected(w, nameOf(w));
}

// Given up on once the limit has passed: closing the window ends its modal loop, and its step waits for the
// window's next show.
void ModalDriver::awaitActivation(QWidget& w, Step step) {
  auto& parked = shownInactive_.emplace_back(Parked{&w, std::move(step), std::make_unique<QObject>()});
  QTimer::singleShot(ActivationLimitMs, parked.limit.get(), [this, target = QPointer<QWidget>(&w)] {
    if (target) activationLapsed(*target);
  });
}

void ModalDriver::activationLapsed(QWidget& w) {
  const auto parked =
      std::find_if(shownInactive_.begin(), shownInactive_.end(), [&](const Parked& p) { return p.window == &w; });
  steps_.insert(steps_.begin(), {nameOf(w), std::move(parked->step)});
  parked->limit.release()->deleteLater();  // the timer that called runs from it
  shownInactive_.erase(parked);
  closeUnexpected(w, nameOf(w) + " (not active " + std::to_string(ActivationLimitMs) + " ms after it was shown)");
}

void ModalDriver::closeUnexpected(QWidget& w, std::string record) {
  unexpected_.push_back(std::move(record));
  QTimer::singleShot(0, &w, [target = QPointer<QWidget>(&w)] {
    if (target) target->close();
  });
}

}  // namespace forms

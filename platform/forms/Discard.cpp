#include "Discard.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "ControlEvents.h"

namespace forms {

namespace {

// Where discarded controls wait for their deletion, out of every window; they go with the application at the latest.
QWidget& holder() {
  static QPointer<QWidget> held;
  if (!held) {
    held = new QWidget;
    held->setObjectName(QStringLiteral("forms::discarded"));
    qAddPostRoutine([] { delete held.data(); });
  }
  return *held;
}

// While the application object goes, no event is delivered any more and nothing would delete later.
bool deleteNow() { return !QCoreApplication::instance() || QCoreApplication::closingDown(); }

}  // namespace

void discard(QWidget& control) {
  if (ControlEvents* events = attachedEvents(control)) events->detach();
  if (deleteNow()) {
    delete &control;
    return;
  }
  control.hide();
  control.setParent(&holder());
  control.deleteLater();
}

void discard(QAction& entry) {
  for (QObject* user : entry.associatedObjects())
    if (auto* widget = qobject_cast<QWidget*>(user)) widget->removeAction(&entry);
  if (deleteNow())
    delete &entry;
  else
    entry.deleteLater();
}

}  // namespace forms

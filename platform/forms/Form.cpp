#include "Form.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include "MenuBar.h"
#include "MousePointer.h"
#include "Unhandled.h"
#include "runtime/Error.h"

namespace forms {

namespace {

int& modalCount() {
  static int n = 0;
  return n;
}

QPointer<Form>& lastActive() {
  static QPointer<Form> form;
  return form;
}

bool shown(const QWidget* w) { return w && w->isVisible() && !w->isMinimized(); }

class ModalScope {
 public:
  ModalScope() { ++modalCount(); }
  ~ModalScope() { --modalCount(); }
  ModalScope(const ModalScope&) = delete;
  ModalScope& operator=(const ModalScope&) = delete;
};

// Input that begins or carries on something: a command, a drag, a menu.
bool isCommandInput(const QEvent& e) {
  switch (e.type()) {
    case QEvent::KeyPress:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

// After these the release that ends a drag on a slider of the window may never come: a modal window takes the
// pointer, and the X server drops the pointer grab of a window that is unmapped (hidden or minimised) or that the
// window manager deactivates.
bool losesPointer(const QEvent& e, const QWidget& window) {
  switch (e.type()) {
    case QEvent::WindowBlocked:
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
      return true;
    case QEvent::WindowStateChange:
      return window.isMinimized();
    default:
      return false;
  }
}

// Releases every held slider of the window as the lost release would have: the drag ends where it is.
void endSliderDrags(QWidget& window) {
  for (QAbstractSlider* slider : window.findChildren<QAbstractSlider*>()) {
    if (!slider->isSliderDown()) continue;
    const QPointF at = QRectF(slider->rect()).center();
    QMouseEvent release(QEvent::MouseButtonRelease, at, slider->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(slider, &release);
    if (slider->isSliderDown()) slider->setSliderDown(false);  // a slider that takes no mouse release
  }
}

// The character code of a typed key, 0 for keys that type nothing.
int keyAsciiOf(const QKeyEvent& e) {
  const QString text = e.text();
  if (text.size() != 1) return 0;
  const char16_t c = text.front().unicode();
  return c < 256 ? c : 0;
}

// A menu entry the user can choose now: shown and enabled, in a menu that is so too, up to a shown menu bar.
bool reachable(const QAction& entry) {
  if (!entry.isVisible() || !entry.isEnabled()) return false;
  for (QObject* holder : entry.associatedObjects()) {
    if (auto* menu = qobject_cast<QMenu*>(holder); menu && reachable(*menu->menuAction())) return true;
    if (auto* bar = qobject_cast<QMenuBar*>(holder); bar && bar->isVisible()) return true;
  }
  return false;
}

}  // namespace

Form::Form(QWidget* parent, QWidget* client) : QMainWindow(parent), client_(client ? client : new QWidget) {
  setCentralWidget(client_);
  client_->setAutoFillBackground(true);
  qApp->installEventFilter(this);
}

Form::~Form() {
  qApp->removeEventFilter(this);
  if (mousePointer_ != 0) QApplication::restoreOverrideCursor();
}

void Form::mousePointer(int pointer) {
  if (pointer != 0 && pointer != 11) rt::raise(rt::err::InvalidPropertyValue, objectName().toStdString());
  if (pointer == mousePointer_) return;
  if (pointer == 11)
    QApplication::setOverrideCursor(cursorOf(11));
  else
    QApplication::restoreOverrideCursor();
  mousePointer_ = pointer;
}

void Form::backColor(const QColor& color) {
  QPalette p = client_->palette();
  p.setColor(QPalette::Window, color);
  client_->setPalette(p);
}

void Form::layOutHidden() {
  if (isVisible()) return;
  int top = 0;
  if (QWidget* bar = menuWidget()) {
    top = bar->sizeHint().height();
    bar->setGeometry(0, 0, width(), top);
  }
  client_->setGeometry(0, top, width(), std::max(0, height() - top));
}

void Form::load() {
  if (loaded_) return;
  loaded_ = true;
  awaitingShow_ = true;
  try {
    formLoad();
  } catch (...) {
    loaded_ = false;
    hide();
    throw;
  }
}

void Form::showModal() {
  load();
  if (!loaded_) return;  // unloaded itself while loading
  ModalScope scope;
  const QPointer<QWidget> owner = commandWindow();
  setWindowModality(Qt::ApplicationModal);
  show();
  QEventLoop loop;
  modalLoop_ = &loop;
  if (loaded_) loop.exec(QEventLoop::DialogExec);
  modalLoop_ = nullptr;
  // The window the user came from takes the keys back, as on the original platform, not whichever window the window
  // manager chooses as this one goes: kwin now and then chose none, the owner being still disabled for the command
  // that showed this one.
  if (shown(owner) && owner != this) owner->activateWindow();
}

void Form::showModeless() {
  if (modalCount() > 0 && !isVisible()) rt::raise(rt::err::ModelessFromModal, objectName().toStdString());
  load();
  if (loaded_) show();
}

bool Form::unload() { return !loaded_ || runUnload(UnloadMode::Code); }

bool Form::runUnload(UnloadMode mode) {
  bool cancel = false;
  guarded([&] { formQueryUnload(cancel, mode); });
  if (cancel) return false;
  guarded([&] { formUnload(); });
  loaded_ = false;
  hide();
  if (modalLoop_) modalLoop_->quit();
  return true;
}

bool Form::event(QEvent* e) {
  // Being shown counts as a resize, as on the original platform: the window arranges itself for what it shows
  // (its placement has fitted it to its frame before, where the frame was not known yet).
  if (e->type() == QEvent::Show) {
    awaitingShow_ = false;
    if (loaded_) guarded([this] { formResize(); });
  }
  if (e->type() == QEvent::WindowActivate) {
    lastActive() = this;
    if (loaded_) guarded([this] { formActivate(); });
  }
  if (losesPointer(*e, *this)) endSliderDrags(*this);
  return QMainWindow::event(e);
}

void Form::closeEvent(QCloseEvent* e) {
  if (!loaded_ || runUnload(UnloadMode::ControlMenu))
    e->accept();
  else
    e->ignore();
}

void Form::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  if (loaded_ && !awaitingShow_) guarded([this] { formResize(); });
}

// Input on its way to the window and its controls. A press on the window ends its menu bar's keyboard mode before Qt
// moves the focus for it, so that the control that had the keys before validates as the focus leaves it. A key is
// seen once, on its way to the widget with the focus (the window itself when none has it); an open menu takes the
// keys before they come here.
bool Form::eventFilter(QObject* watched, QEvent* e) {
  if (busy_ && isCommandInput(*e) && addresses(*watched)) return true;
  if (!loaded_ || !isActiveWindow()) return false;
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (watched == static_cast<QObject*>(windowHandle())) pressedAt(static_cast<QMouseEvent*>(e)->position());
      return false;
    case QEvent::ShortcutOverride:
      // A control that would keep the key for itself (a text box's Ctrl+C) does not get to.
      return isKeyTarget(*watched) && choosesMenuEntry(*static_cast<QKeyEvent*>(e));
    case QEvent::KeyPress:
      return isKeyTarget(*watched) && !keyboardMenuBar() && preview(*static_cast<QKeyEvent*>(e));
    default:
      return false;
  }
}

// What neither a menu nor the control with the focus took.
void Form::keyPressEvent(QKeyEvent* e) {
  if (keyboardMenuBar() || !pressButtonFor(*e)) QMainWindow::keyPressEvent(e);
}

bool Form::isKeyTarget(const QObject& watched) const {
  const QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : this;
  return &watched == target && target->window() == this;
}

// True when formKeyPress swallowed the key.
bool Form::preview(const QKeyEvent& key) {
  if (!keyPreview_) return false;
  int keyAscii = keyAsciiOf(key);
  if (keyAscii == 0) return false;
  guarded([&] { formKeyPress(keyAscii); });
  return keyAscii == 0;
}

bool Form::pressButtonFor(const QKeyEvent& key) {
  if (key.modifiers() & ~Qt::KeypadModifier) return false;
  QPushButton* button = nullptr;
  if (key.key() == Qt::Key_Escape) {
    button = cancelButton_;
  } else if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) {
    button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (!button || button->window() != this) button = defaultButton_;
  }
  if (!button || !button->isVisible() || !button->isEnabled()) return false;
  button->click();
  return true;
}

bool Form::choosesMenuEntry(const QKeyEvent& key) const {
  QWidget* bar = menuWidget();
  if (!bar) return false;
  const QKeySequence typed(key.keyCombination());
  for (const QAction* entry : bar->findChildren<QAction*>())
    if (entry->shortcuts().contains(typed) && reachable(*entry)) return true;
  return false;
}

MenuBar* Form::keyboardMenuBar() const {
  auto* bar = qobject_cast<MenuBar*>(menuWidget());
  return bar && bar->holdsKeyboard() ? bar : nullptr;
}

// A press on one of the bar's titles is the bar's own.
void Form::pressedAt(QPointF inWindow) {
  MenuBar* bar = keyboardMenuBar();
  if (!bar) return;
  const QPoint onBar = bar->mapFrom(this, inWindow.toPoint());
  if (!bar->rect().contains(onBar) || !bar->actionAt(onBar)) bar->endKeyboardMode();
}

// The window, a control on it, one of its menus (which open as windows of their own), or a menu entry or shortcut
// of one of them.
bool Form::addresses(QObject& target) const {
  QObject* object = &target;
  while (object && !object->isWidgetType()) object = object->parent();
  auto* widget = static_cast<QWidget*>(object);
  while (widget && widget->window() != this && widget->window()->windowType() == Qt::Popup)
    widget = widget->window()->parentWidget();
  return widget && widget->window() == this;
}

int modalDepth() { return modalCount(); }

QWidget* commandWindow() {
  for (QWidget* w : {QApplication::activeWindow(), QApplication::activeModalWidget()})
    if (shown(w)) return w;
  return shown(lastActive()) ? lastActive().data() : nullptr;
}

int execModal(QDialog& dialog) {
  ModalScope scope;
  return dialog.exec();
}

void doEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace forms

#pragma once
// A window in the original style: loaded once before it is first shown (its Load handling may fail the
// show), shown modally or modeless, with Activate, key preview (the window sees each typed character before
// the control with the focus), Resize (also when it is shown), and a closing query that may refuse before the
// window unloads.
// The controls sit on client(), below the menu bar (a forms::MenuBar). A key has one owner: an open menu, or the
// menu bar while it holds the keyboard (a click anywhere else in the window, a dialog or another window ends that),
// takes every key; else the key preview sees it, then the control with the focus, and what the control leaves rises
// to the window, where Enter presses the default button (a focused button presses itself) and Esc the cancel button.
// A key of a menu entry that the user can reach now chooses that entry whatever control has the focus.

#include <QMainWindow>

class QDialog;
class QEventLoop;
class QKeyEvent;
class QPushButton;

namespace forms {

class MenuBar;

// Why a window is being closed (the platform's numbers).
enum class UnloadMode { ControlMenu = 0, Code = 1, AppWindows = 2, TaskManager = 3 };

class Form : public QMainWindow {
  Q_OBJECT

 public:
  // The inner area is client (a plain widget when none is given), which the window takes over.
  explicit Form(QWidget* parent = nullptr, QWidget* client = nullptr);
  ~Form() override;

  QWidget& client() const { return *client_; }
  void backColor(const QColor& color);

  // Runs the Load handling unless the window is loaded; a failure there unloads it and passes on.
  void load();
  bool isLoaded() const { return loaded_; }
  // Loads, shows modally and returns when the window has unloaded.
  void showModal();
  // Loads and shows without blocking; 401 while a modal window is shown.
  void showModeless();
  // Closes from code: false when the closing query refused.
  bool unload();
  void keyPreview(bool on) { keyPreview_ = on; }
  // A hidden window gets no resize events: places the menu bar and the inner area at once, so that what is read
  // of them before the window is shown is true. Nothing happens while it is shown.
  void layOutHidden();

  void defaultButton(QPushButton* button) { defaultButton_ = button; }
  void cancelButton(QPushButton* button) { cancelButton_ = button; }
  // 0 the default pointer, 11 the hourglass, shown over the whole program while set; 380 for other values.
  int mousePointer() const { return mousePointer_; }
  void mousePointer(int pointer);
  // A busy window is in the middle of work that lets events through only so that it repaints: it takes no
  // command from the user meanwhile. Key presses, its shortcuts, presses and moves of the mouse and the wheel on
  // it and on its menus are dropped, so that a drag begun before stops where it is; releases pass, so that
  // nothing stays pressed.
  bool busy() const { return busy_; }
  void busy(bool on) { busy_ = on; }

 protected:
  virtual void formLoad() {}
  virtual void formActivate() {}
  // keyAscii 0 on return swallows the key.
  virtual void formKeyPress(int& keyAscii) { (void)keyAscii; }
  virtual void formResize() {}
  virtual void formQueryUnload(bool& cancel, UnloadMode mode) { (void)cancel, (void)mode; }
  virtual void formUnload() {}

  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool runUnload(UnloadMode mode);
  bool isKeyTarget(const QObject& watched) const;
  bool preview(const QKeyEvent& key);
  bool pressButtonFor(const QKeyEvent& key);
  bool choosesMenuEntry(const QKeyEvent& key) const;
  MenuBar* keyboardMenuBar() const;
  void pressedAt(QPointF inWindow);
  bool addresses(QObject& target) const;

  QWidget* client_;
  QEventLoop* modalLoop_ = nullptr;
  bool loaded_ = false;
  bool keyPreview_ = false;
  // Loaded and not shown since: the resize events that come with showing wait for the frame to be known.
  bool awaitingShow_ = false;
  QPushButton* defaultButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  int mousePointer_ = 0;
  bool busy_ = false;
};

// Keeps a window busy for as long as it lives.
class BusyScope {
 public:
  explicit BusyScope(Form& form) : form_(form) { form_.busy(true); }
  ~BusyScope() { form_.busy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  Form& form_;
};

// The number of windows shown modally right now (forms and dialogs run through execModal).
int modalDepth();
// The window whose command runs now, which owns the boxes and dialogs the command shows: the active window; while
// the window manager has not handed the activation back after a box or dialog closed, the modal window on top, else
// the window of the program last active that is still shown. None when no window is shown.
QWidget* commandWindow();
// Runs a dialog modally, counted as a modal window.
int execModal(QDialog& dialog);
// Lets the window system deliver what is pending (repaints, input, timers) and returns.
void doEvents();

}  // namespace forms

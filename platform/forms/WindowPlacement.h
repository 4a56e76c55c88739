#pragma once
// Where the program put a top-level window, kept with the window: the twips last set, whether the program gave
// it a place at all (a window given none is placed by the window manager, which the program then only sizes),
// and the pixels and the frame it was put there with.
//
// A window's place and size change only when the program sets them, or when the user or the window manager moves,
// resizes, maximises or restores it. Nothing else moves it: not a reopen, a restore, or a frame the window manager
// tells later or changes; with one exception: a window placed before its frame was known is fitted to the frame
// once, when the window manager tells it or Qt learns it, if the window is still where it was put (where the X
// server has it, whatever the window manager told it meanwhile), or else once the window manager has said where it
// placed it.
//
// A shown window that the program only sizes, once the window manager has done placing it, is sized at once as far
// as the program sees it (what it reads back, the window's resize handling), and on the X server once control is
// back in the event loop, in one request for all the sizes it was given meanwhile, which names its size alone: a
// window manager never shows a size on the way, as the new width at the old height.

#include <QDeadlineTimer>
#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <optional>

#include "Twips.h"

class QWidget;

namespace forms {

class WindowPlacement : public QObject {
  Q_OBJECT

 public:
  // The placement of the window, made on first use.
  static WindowPlacement& of(QWidget& window);
  static const WindowPlacement* find(const QWidget& window);
  // The window's frame is known now, or has changed: the window manager told it (as it framed the window for
  // showing it, when framing), or Qt learnt it. Fits the window once where it is still waiting for its frame.
  static void frameKnown(QWidget& window, bool framing);
  // The window was placed before its frame was known and has not been fitted to it yet.
  static bool awaitsFrame(const QWidget& window);
  // The window manager has said where it placed a window that awaits its frame.
  static void placedByWindowManager(QWidget& window);
  // The window manager has maximised the window along a side or both, or restored it.
  static void stateChanged(QWidget& window);

  // What the twip properties read: the whole window, frame included.
  TwipRect read() const;
  // One side set, the others as they read now; a side length set is the whole window's.
  void setSide(double TwipRect::*side, double twips);
  void setGeometry(const TwipRect& r);
  void moveTo(double left, double top);
  void setClientSize(double width, double height);
  void setClientHeight(double height);
  // On its owner's window, or on the screen's free area, by its frame; again at every fit until placed otherwise.
  void centre();
  bool stillWherePlaced() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // Which of the stored width and height are those of the inner area.
  static constexpr int InnerWidth = 1;
  static constexpr int InnerHeight = 2;
  // Twips as set: the inner bits say which side lengths leave out the frame.
  struct Sides {
    TwipRect r;
    int inner = 0;
  };

  explicit WindowPlacement(QWidget& window);

  Sides current(bool now = false) const;
  QRect inner() const;
  QRect outerPixels(bool now = false) const;
  void place(const Sides& sides, bool keepPlace = false, bool wholly = false);
  void keepOnFreeArea(QRect& inner, const QMargins& frame, bool placed, bool wholly) const;
  QRect freeAreaHolding(const QRect& inner) const;
  bool stillAt(const QRect& inner) const;
  bool keepsOwnPlace() const;
  QPoint innerPlaceNow() const;
  void settleOnDevice(bool afterQt);
  void keepOnDevice(const QPoint& corner, Qt::Orientations sides);
  void fit(bool framing, bool managerPlaced = false);
  Qt::Orientations beyondFreeArea() const;
  void windowManagerState();
  void placeRestored();
  void resizedWhileSettling();
  void placeAgain(bool wholly = false);
  bool sizesLater(const QRect& target) const;
  QSize withinLimits(const QSize& size) const;
  void setGeometryQuietly(const QRect& target, bool place);
  void sendSizeSoon();
  void sendSize();

  QWidget& window_;
  Sides twips_;
  bool hasTwips_ = false;
  // The program gave the window a place (a left, a top, or centring); else the window manager places it.
  bool positioned_ = false;
  bool centred_ = false;
  // The inner pixels it was last put at, and the frame they were worked out with.
  QRect placedAt_;
  QMargins frameUsed_;
  // That frame was not told for the window as it now exists: it is fitted once the real one is known.
  bool awaitingFrame_ = false;
  // It was elsewhere when its frame became known: the window manager was still placing it.
  bool awaitingManager_ = false;
  // The inner place the program last moved it to, as Qt has it once there, and its frame's corner then.
  std::optional<QPoint> programPlace_;
  QPoint programCorner_;
  // A move sent that the X server does not show carried out yet, and where the X server had the window then: until
  // it has moved there, or elsewhere, what the window manager tells of the window's place is from before the move.
  mutable bool movePending_ = false;
  QPoint moveSentFrom_;
  // Taken out of a maximise the window manager made on its own: placed again once back in its normal state, and once
  // more if the window manager then gives it a size the program did not ask for, until the deadline.
  bool restoring_ = false;
  QDeadlineTimer settling_{0};
  bool placingAgain_ = false;
  // How deep place() runs now: the window's resize handling may size it again from inside.
  int placing_ = 0;
  // The inner sizes the program asked for last, oldest first.
  QList<QSize> askedLately_;
  // The size the window has for the program that the X server is still to be asked for, from the event loop.
  std::optional<QSize> sizeToSend_;
  bool sendingSoon_ = false;
};

}  // namespace forms

#pragma once
// The X11 side of the window frames: a watcher of the window manager's word on each top-level window (its frame,
// its state, the places it tells), on an X connection of its own. Only WindowFrame.cpp uses it.

#include <xcb/xcb.h>

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <Qt>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "DeviceScale.h"

class QSocketNotifier;
class QWidget;

namespace forms {

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// The window manager's frames (_NET_FRAME_EXTENTS), asked for with _NET_REQUEST_FRAME_EXTENTS before a window is
// mapped. On a connection of its own, so that waiting for an answer runs no event loop (nothing else happens
// meanwhile) and takes none of Qt's events.
class X11Frames : public QObject {
 public:
  // None where the platform is no X11 or the display cannot be reached.
  static X11Frames* instance();
  ~X11Frames() override;

  // The frame the window manager draws around the window now, and the one it has in its normal state (in Qt's
  // pixels, as everything this class hands out).
  std::optional<QMargins> frameOf(QWidget& window);
  std::optional<QMargins> normalFrameOf(QWidget& window);
  // Where Qt is about to have the window's inner area: the place it was told in a correction that it has not read
  // yet. None when Qt has the place it is told.
  std::optional<QPoint> correctionFor(const QWidget& window);
  bool enlarged(const QWidget& window) const { return enlarged(static_cast<xcb_window_t>(window.winId())); }
  Qt::Orientations maximised(const QWidget& window) const {
    return maximised(static_cast<xcb_window_t>(window.winId()));
  }
  void restoreNormalState(const QWidget& window);
  std::optional<QPoint> placeOnDevice(const QWidget& window, const QPoint& corner, bool afterQt,
                                      Qt::Orientations sides, const QRect& within);
  void requestSize(const QWidget& window, const QSize& size) const;
  // None where Qt's pixels are the device's, or the window's normal frame is not known.
  std::optional<QSize> innerRoom(const QWidget& window, const QSize& free) const;
  std::optional<QRect> onServer(const QWidget& window) const {
    return inLogicalPixels(window, serverGeometry(static_cast<xcb_window_t>(window.winId())));
  }
  std::optional<QPoint> placeTold(const QWidget& window);

 private:
  // What is known of a window asked about.
  struct Watched {
    // As the window manager told it; nothing when it did not answer.
    std::optional<QMargins> frame;
    // As it told it while the window was neither maximised nor full screen.
    std::optional<QMargins> normal;
    // The window manager is framing the window (first shown, or shown again) and has not mapped it yet: the frame
    // it tells until then fits the window again whatever Qt says of its place meanwhile, which changes while the
    // window is framed.
    bool framing = false;
    // Unmapped since last mapped: a window manager that lets a window go clears its frame, which is no frame
    // the window will have when it is shown again.
    bool withdrawn = false;
    // Put into a frame of the window manager's since it was asked about: a frame told from then on is no answer.
    bool framed = false;
    // Maximised or full screen, as last reported.
    bool enlarged = false;
    // Put into a frame since it was last mapped: the window manager has just placed it.
    bool reframed = false;
    // Where Qt takes the window to be by what it was told since it was framed: the place a ConfigureNotify sent
    // by the window manager (or by this connection) named, or none where Qt asked the X server itself or heard
    // nothing.
    std::optional<QPoint> told;
    bool heardReal = false;
    // The place of a correction sent, until Qt has it or the window manager tells another, and Qt's place then:
    // a correction is void once the program has moved the window.
    std::optional<QPoint> correcting;
    QPoint correctedFrom;
    // The place of the correction last sent until it comes back, and whether anything told the window a place
    // before it did: the X server may take the correction only after the window manager's next word.
    std::optional<QPoint> echo;
    bool overtaken = false;
    // When the window manager last maximised, restored or made it full screen, and when it last told another
    // normal frame, with the one before: a frame told together with such a change goes with it, in whichever order
    // the two are told and read.
    std::optional<xcb_timestamp_t> enlargedAt;
    std::optional<xcb_timestamp_t> normalToldAt;
    std::optional<QMargins> normalBefore;
    // The inner place in the device's pixels asked for the program's corner, until the window manager tells it
    // carried out or the X server has the window there: not asked again meanwhile, unless the program places the
    // window anew, so that a window manager that puts the window elsewhere is not asked on and on.
    std::optional<QPoint> askedOnDevice;
  };
  // A window whose frame may have changed, whether the window manager was framing it then, and what it changed
  // when (for a frame or a state told; the server's time); or a window waiting for its frame that the window manager
  // told where it has placed it.
  struct Report {
    enum What { Mapped, Frame, State, Placed };
    xcb_window_t window;
    bool framing;
    What what = Mapped;
    xcb_timestamp_t time = 0;
  };

  X11Frames(xcb_connection_t* own, xcb_connection_t* qt, xcb_window_t root);

  xcb_atom_t atom(const char* name) const;
  Watched& watch(QWidget& window);
  std::optional<QMargins> ask(xcb_window_t window, bool& asked);
  bool managerAnswers() const;
  bool managerOffers(xcb_atom_t what) const;
  std::vector<xcb_atom_t> atomsOf(xcb_window_t window, xcb_atom_t property) const;
  xcb_window_t checkWindow(xcb_window_t of) const;
  bool waitForAnswer(xcb_window_t window, std::chrono::milliseconds patience);
  std::optional<QMargins> told(xcb_window_t window) const;
  std::optional<QMargins> drawn(xcb_window_t window) const;
  bool enlarged(xcb_window_t window) const;
  Qt::Orientations maximised(xcb_window_t window) const;
  void handle(const xcb_generic_event_t& e, xcb_window_t awaited, bool& answered);
  void configured(const xcb_configure_notify_event_t& e);
  void correctPlace(xcb_window_t id, Watched& w, std::optional<QSize> sizeTold = std::nullopt);
  void correctSize(xcb_window_t id, Watched& w, const QRect& told);
  void tellTruth(xcb_window_t id, Watched& w, const QRect& truth);
  std::optional<QRect> serverGeometry(xcb_window_t window) const;
  // Every reply waited for on this connection goes through it, and every flush through flush().
  template <class Reply>
  Owned<Reply> replied(Reply* reply) const {
    drainSoon_->start();
    return Owned<Reply>(reply, &std::free);
  }
  void flush() const;
  void handleArrived();
  void drain();
  void reported(const Report& report);
  void stateReported(Watched& w, bool enlarged, xcb_timestamp_t time, const std::optional<QMargins>& frame);
  bool normalReported(Watched& w, const Report& report, const QMargins& frame);

  xcb_connection_t* const conn_;
  xcb_connection_t* const qt_;
  const xcb_window_t root_;
  const xcb_atom_t extents_;
  const xcb_atom_t request_;
  const xcb_atom_t state_;
  const xcb_atom_t maximisedVert_;
  const xcb_atom_t maximisedHorz_;
  const xcb_atom_t fullScreen_;
  const xcb_atom_t supported_;
  const xcb_atom_t check_;
  QSocketNotifier* notifier_;
  // A reply waited for, or a flush that has to wait to write, reads the events that came meanwhile off the socket,
  // which then wakes no notifier: they are read once the events at hand are handled.
  QTimer* const drainSoon_;
  std::unordered_map<xcb_window_t, Watched> watched_;
  // Looked at once the events at hand are handled, in turn.
  std::deque<Report> pending_;
  // The window manager has answered a request before the window asked about was framed.
  bool answers_ = false;
  // It answered the last request in time, or has answered one late since: it is waited for.
  bool prompt_ = true;
};

}  // namespace forms

#pragma once
// A window manager of the test's own, for an X display that has none, which tells a window a false place as it
// frames it, as icewm before 3.3.4 tells a newly managed modal window where it framed it before it placed it: as if
// the frame stood at the screen's corner. Otherwise it is a plain one: it puts every window that is mapped into a
// frame of its own drawing (the window manager names itself nowhere, so the frame is known only from the window
// tree, as under twm), a window the program placed where the program asked and one it did not at a place of its own
// choosing; it carries out the moves and resizes it is asked for and tells their place truly, and lets a window go
// when the program hides it. It takes no part in focus, stacking or minimising.
//
// Or it frames a window as kwin does: it names itself and offers to tell frames (_NET_FRAME_EXTENTS) but not before
// a window is mapped (no _NET_REQUEST_FRAME_EXTENTS); it shows the window in a frame at the screen's corner, tells
// its frame, and moves the frame where the window belongs only a moment later (up where it would reach below the
// screen), telling the window its place then, unless the program has moved the window meanwhile.
//
// Or as fluxbox on a busy machine: it names itself the same way and frames a window where it belongs (up where it
// would reach below the screen) without telling the window its place, shows it, tells its frame and, a moment later,
// the window's place; it carries out every move and resize only a moment after it is asked, in turn.
//
// As kwin, it may also maximise a window along the sides its frame does not fit the screen when it frames it (the
// window's state says so, _NET_WM_STATE), and carries out a program's or a user's request to maximise a window or to
// end a maximise: a window maximised as it was framed keeps its size then, or, placed later as kwin places, is given
// two thirds of the screen along those sides a moment after; one maximised later goes back to the size and place it
// had. It carries out a move with a resize (_NET_MOVERESIZE_WINDOW), as a pager or a user's drag asks for one.

#include <xcb/xcb.h>

#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <map>
#include <set>
#include <vector>

class QSocketNotifier;

namespace testing_support {

class PretendWindowManager : public QObject {
 public:
  // The frame around every window unless told another: a title bar and borders.
  static constexpr QMargins Frame{4, 20, 4, 4};
  // Where it puts the inner area of a window the program gave no place.
  static constexpr QPoint OwnPlace{327, 24};
  // How long a window stays at the screen's corner when it is placed later.
  static constexpr int PlacingMs = 100;
  // How long a busy one takes to carry out a move or resize.
  static constexpr int BusyMs = 150;
  // How long after a maximise it made on its own is ended it gives the window a size of its own choosing.
  static constexpr int RestoreMs = 80;

  enum class Placing { AtOnce, Later, WhileBusy };

  // Takes over the display's windows from now on; fails the test when another window manager runs.
  explicit PretendWindowManager(Placing placing = Placing::AtOnce, const QMargins& frame = Frame,
                                bool maximisesWhatDoesNotFit = false);
  // Lets every window go, where it is.
  ~PretendWindowManager() override;
  PretendWindowManager(const PretendWindowManager&) = delete;
  PretendWindowManager& operator=(const PretendWindowManager&) = delete;

  bool running() const { return running_; }

  // A move or resize a client asked for, as it came: the sides it names and their values, the inner area's.
  struct Request {
    std::uint16_t mask = 0;
    QRect asked;
  };
  // What the window asked for since this manager took over or last forgot, oldest first.
  std::vector<Request> requestsOf(xcb_window_t client) const;
  void forgetRequests() { requests_.clear(); }

 private:
  void drain();
  void handle(const xcb_generic_event_t& e);
  void frame(xcb_window_t client);
  void configure(const xcb_configure_request_event_t& request);
  void changeState(const xcb_client_message_event_t& message);
  struct Maximise;
  void restoreLater(xcb_window_t client, const Maximise& was);
  void moveResize(const xcb_client_message_event_t& message);
  QRect maximised(const QRect& inner, bool horizontally, bool vertically) const;
  void tellState(xcb_window_t client);
  void letGo(xcb_window_t client, bool destroyed);
  void tell(xcb_window_t client, const QRect& inner);
  void setState(xcb_window_t client, std::uint32_t state);
  void nameItself();
  void tellFrame(xcb_window_t client);
  QSize inSteps(xcb_window_t client, const QSize& size) const;
  void moveFrame(xcb_window_t client, const QRect& inner);
  QRect innerOf(xcb_window_t client) const;
  bool placedByProgram(xcb_window_t client) const;

  xcb_connection_t* conn_;
  const Placing placing_;
  const QMargins frame_;
  const bool maximises_;
  xcb_screen_t* screen_ = nullptr;
  xcb_window_t check_ = XCB_WINDOW_NONE;
  xcb_atom_t wmState_ = XCB_ATOM_NONE;
  QSocketNotifier* notifier_ = nullptr;
  bool running_ = false;
  // The frame of each window framed.
  std::map<xcb_window_t, xcb_window_t> frames_;
  // The sides each window is maximised along, and the inner area it had before, where it had one.
  struct Maximise {
    bool horizontally = false;
    bool vertically = false;
    QRect before;
  };
  std::map<xcb_window_t, Maximise> maximised_;
  // The windows the program moved since they were framed: where it wants them, which a later placing keeps.
  std::set<xcb_window_t> movedByProgram_;
  std::map<xcb_window_t, std::vector<Request>> requests_;
};

}  // namespace testing_support

#pragma once
// For tests of modal windows: steps queued for a window run, one each, once that window has been shown and
// become active, from inside its modal loop. A window is named by its object name or its class name ("QMessageBox").
// A modal window that shows with no step waiting for it is closed at once and recorded, so a test never
// hangs on a window it did not expect; so is one that does not become active within a time limit, its step waiting
// again for the window to show, so a test never hangs on a window the window system never activates.

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace forms {

class ModalDriver : public QObject {
 public:
  using Step = std::function<void(QWidget&)>;

  ModalDriver();
  ~ModalDriver() override;

  // How long a shown window may take to become active.
  static constexpr int ActivationLimitMs = 10000;

  void when(std::string window, Step step);
  // The steps that have not run: waiting for their window, or for its activation.
  std::size_t pending() const { return steps_.size() + shownInactive_.size(); }
  // The windows the driver closed itself, by name; one closed for not becoming active says so.
  const std::vector<std::string>& unexpected() const { return unexpected_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  struct Waiting {
    std::string window;
    Step step;
  };
  void shown(QWidget& w);
  void activated(QWidget& w);
  void awaitActivation(QWidget& w, Step step);
  void activationLapsed(QWidget& w);
  void closeUnexpected(QWidget& w, std::string record);
  static void runSoon(QWidget& w, Step step);

  // A step for a window shown but not yet active, and what ends the wait at the time limit.
  struct Parked {
    QWidget* window;
    Step step;
    std::unique_ptr<QObject> limit;
  };

  std::vector<Waiting> steps_;
  std::vector<Parked> shownInactive_;
  std::vector<std::string> unexpected_;
};

}  // namespace forms

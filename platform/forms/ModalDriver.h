#pragma once
// For tests of modal windows: steps queued for a window run, one each, once that window has been shown and
// become active, from inside its modal loop. A window is named by its object name or its class name ("QMessageBox").
// A modal window that shows with no step waiting for it is closed at once and recorded, so a test never
// hangs on a window it did not expect.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace forms {

class ModalDriver : public QObject {
 public:
  using Step = std::function<void(QWidget&)>;

  ModalDriver();
  ~ModalDriver() override;

  void when(std::string window, Step step);
  std::size_t pending() const { return steps_.size(); }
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
  static void runSoon(QWidget& w, Step step);

  std::vector<Waiting> steps_;
  std::vector<std::pair<QWidget*, Step>> shownInactive_;
  std::vector<std::string> unexpected_;
};

}  // namespace forms

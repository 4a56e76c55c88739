#pragma once
// A status bar aligned to the bottom edge of its container, across its whole width (it follows the container's
// size), with panels of text numbered from 1; the last panel takes the width the others leave. The bar stays one
// line high: a panel shows its text up to the first line break, and the whole text as its tooltip.

#include <QLabel>
#include <QWidget>
#include <string>
#include <vector>

namespace forms {

class StatusBar : public QWidget {
 public:
  StatusBar(QWidget* parent, int panels = 1);

  int panelCount() const { return static_cast<int>(panels_.size()); }
  // 9 for a panel number outside 1..panelCount().
  std::string panelText(int index) const;
  void panelText(int index, const std::string& text);
  QLabel& panel(int index) const;
  // The first panel's text.
  std::string text() const { return panelText(1); }
  void text(const std::string& value) { panelText(1, value); }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void align();
  // The place of a panel number in the vectors; 9 outside 1..panelCount().
  std::size_t at(int index) const;

  std::vector<QLabel*> panels_;
  std::vector<std::string> texts_;  // as set, line breaks and all
};

}  // namespace forms

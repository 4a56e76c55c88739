#pragma once
// A label as the windows use it: plain text (never markup), transparent unless given a back colour, optionally
// sized to its text whenever the caption changes.

#include <QColor>
#include <QLabel>
#include <string>

namespace forms {

class Label : public QLabel {
 public:
  explicit Label(QWidget* parent, const std::string& caption = {});

  std::string caption() const { return text().toStdString(); }
  void caption(const std::string& text);
  bool autoSize() const { return autoSize_; }
  void autoSize(bool on);
  void foreColor(const QColor& color);
  // An opaque back colour; transparent until one is set.
  QColor backColor() const;
  void backColor(const QColor& color);

 private:
  bool autoSize_ = false;
};

}  // namespace forms

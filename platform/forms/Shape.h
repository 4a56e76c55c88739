#pragma once
// A shape control drawn as a filled circle, the largest that fits its box, with a one-pixel border.

#include <QColor>
#include <QWidget>

namespace forms {

class Shape : public QWidget {
 public:
  explicit Shape(QWidget* parent);

  QColor fillColor() const { return fill_; }
  void fillColor(const QColor& c);
  QColor borderColor() const { return border_; }
  void borderColor(const QColor& c);

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  QColor fill_ = Qt::white;
  QColor border_ = Qt::black;
};

}  // namespace forms

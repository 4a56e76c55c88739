#pragma once
// A picture control: shows one picture and takes that picture's size, keeping its top left corner.

#include <QLabel>
#include <QPixmap>

namespace forms {

class Picture : public QLabel {
 public:
  explicit Picture(QWidget* parent);

  void picture(const QPixmap& pixmap);
  // The picture shown (a null pixmap before one is set); the same picture keeps its cache key.
  QPixmap picture() const { return pixmap(); }
};

}  // namespace forms

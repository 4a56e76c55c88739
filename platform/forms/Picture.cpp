/*
 * Shows a pixmap unscaled in a label that takes the pixmap's own size.
 */
#include "Picture.h"

namespace forms {

Picture::Picture(QWidget* parent) : QLabel(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  setScaledContents(false);
}

void Picture::picture(const QPixmap& pixmap) {
  setPixmap(pixmap);
  resize(pixmap.size());
}

}  // namespace forms

#include "PopupMenu.h"

#include <QCursor>
#include <QMenu>

namespace forms {

QPoint popupPosition(QPoint pointer, QSize menu, int flags) {
  int x = pointer.x();
  if (flags & popup::CenterAlign)
    x -= menu.width() / 2;
  else if (flags & popup::RightAlign)
    x -= menu.width();
  return {x, pointer.y()};
}

void popupMenu(QMenu& menu, int flags) {
  menu.ensurePolished();
  menu.exec(popupPosition(QCursor::pos(), menu.sizeHint(), flags));
}

}  // namespace forms

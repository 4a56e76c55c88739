#pragma once
// The titles of a menu bar as the user meets them on an X display: clicked with the pointer, and seen highlighted.

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include "XPointer.h"

namespace testing_support {

inline void clickTitle(QMenuBar& bar, const QMenu& menu) {
  pointer::click(bar, bar.actionGeometry(menu.menuAction()).center());
}

// The title is drawn in the highlight colour, as that of an open menu is.
inline bool highlighted(QMenuBar& bar, const QMenu& menu) {
  const QRect title = bar.actionGeometry(menu.menuAction());
  return bar.grab().toImage().pixelColor(title.left() + 2, title.center().y()) ==
         bar.palette().color(QPalette::Highlight);
}

// The bar has the keys, on the menu's title.
inline testing::AssertionResult holdsTheKeysOn(QMenuBar& bar, const QMenu& menu) {
  if (!bar.hasFocus()) return testing::AssertionFailure() << "the bar has no keys";
  if (!highlighted(bar, menu)) return testing::AssertionFailure() << menu.title().toStdString() << " not highlighted";
  return testing::AssertionSuccess();
}

}  // namespace testing_support

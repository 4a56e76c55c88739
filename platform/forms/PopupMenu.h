#pragma once
// Menus opened at the mouse pointer, as the platform's PopupMenu does: the call returns once the menu has
// closed, after the chosen entry's Click has run.

#include <QPoint>
#include <QSize>

class QMenu;

namespace forms {

// Where the menu stands beside the pointer (the platform's flags).
namespace popup {
inline constexpr int LeftAlign = 0;
inline constexpr int CenterAlign = 4;
inline constexpr int RightAlign = 8;
}  // namespace popup

// The top left corner of a menu of that size opened at the pointer: its left edge, its middle or its right
// edge at the pointer as the flags say, its top at the pointer's height.
QPoint popupPosition(QPoint pointer, QSize menu, int flags);

// Opens the menu at the mouse pointer and waits until it closes.
void popupMenu(QMenu& menu, int flags = popup::LeftAlign);

}  // namespace forms

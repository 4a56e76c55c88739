#pragma once
// The editor's icons, drawn by code: the program's (a pitch with a ball) and those of the setup list's
// buttons (open for editing, create, delete).

#include <QIcon>
#include <QPixmap>

QIcon EditorIcon();
// 16 x 16 pixels, on a transparent ground.
QPixmap EditSetupPicture();
QPixmap CreateSetupPicture();
QPixmap DeleteSetupPicture();

#pragma once
// The viewer's own pictures, drawn by code: the player figures of both squads, the ball, its shadow and the
// program's icon.

#include <QColor>
#include <QIcon>
#include <QPixmap>

struct Kit {
  QColor shirt;
  QColor shorts;
};

// Squad 0: red shirts and purple shorts, the goalkeeper pink and dark red; squad 1: blue and dark teal, the
// goalkeeper light blue and navy.
Kit KitOf(int squad, bool goalkeeper);

// 25 x 35 pixels, transparent around the figure.
QPixmap RunningFigure(const Kit& kit, bool toTheLeft);
// 35 x 25 pixels.
QPixmap ProneFigure(const Kit& kit);
// 5 x 5 pixels.
QPixmap BallPicture();
// 7 x 1 pixels.
QPixmap BallShadowPicture();
QIcon ProgramIcon();

#pragma once
// Formations in the editor window's tests: every place of a tactical setup by side, position and cell, the ball
// put on a cell of the pitch, and the places a copy of one cell onto others gives.

#include <QTest>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ClassTacticalSetup.h"
#include "TeamSetup.h"
#include "forms/Twips.h"

namespace editor_test {

// "off 3 2#1" (own possession, position 3, cell 2#1) to the place's x and y.
using Points = std::map<std::string, std::pair<double, double>>;

inline std::string pointKey(bool own, int position, const std::string& cell) {
  return std::string(own ? "off " : "def ") + std::to_string(position) + " " + cell;
}

inline std::vector<std::string> allCells() {
  std::vector<std::string> cells;
  for (int c = 0; c < 7; ++c)
    for (int r = 0; r < 5; ++r) cells.push_back(tactics::cellKey(c, r));
  return cells;
}

inline Points pointsOf(const ClassTacticalSetup& setup) {
  Points out;
  for (bool own : {true, false})
    for (int i = 1; i <= setup.AllowedPlayers(); ++i)
      for (const std::string& cell : allCells()) {
        const auto& p = (own ? setup.OffCoords() : setup.DefCoords())->item(std::to_string(i)).item(cell);
        out[pointKey(own, i, cell)] = {p->x(), p->y()};
      }
  return out;
}

// The places of the positions (all eleven when none are named) in one cell copied onto other cells.
inline void copyCell(Points& p, bool fromOwn, const std::string& from, bool toOwn, const std::vector<std::string>& to,
                     std::vector<int> positions = {}) {
  if (positions.empty())
    for (int i = 1; i <= 11; ++i) positions.push_back(i);
  const Points before = p;
  for (int i : positions)
    for (const std::string& cell : to) p[pointKey(toOwn, i, cell)] = before.at(pointKey(fromOwn, i, from));
}

// The ball with its centre at the relative pitch point, as a drop leaves it.
inline void placeBallAt(TeamSetup& w, double relX, double relY) {
  const double W = forms::width(*w.PicField);
  const double H = forms::height(*w.PicField);
  forms::setLeft(*w.BallIcon, W - W * relY - forms::width(*w.BallIcon) / 2);
  forms::setTop(*w.BallIcon, H - H * relX - forms::height(*w.BallIcon) / 2);
}

// The ball on the centre of ball cell column#row (0..6 along the pitch, 0..4 across).
inline void placeBall(TeamSetup& w, int column, int row) { placeBallAt(w, (column + 0.5) / 7, (row + 0.5) / 5); }

inline void clickCentre(QWidget& w) { QTest::mouseClick(&w, Qt::LeftButton, {}, w.rect().center()); }

// A pixel of the pitch as a point of another control, to hand an event to that control as to a grabber.
inline QPoint on(const QWidget& control, const TeamSetup& w, QPoint pitchPixel) {
  return control.mapFromGlobal(w.PicField->mapToGlobal(pitchPixel));
}

// Where a control's pixel lies on the pitch.
inline QPoint pitchPixelOf(const QWidget& control, const TeamSetup& w, QPoint pixel) {
  return w.PicField->mapFromGlobal(control.mapToGlobal(pixel));
}

// Presses on control at its pixel grab, moves through the pitch pixels and releases at the last, every event
// handed to the control.
inline void dragAlong(const TeamSetup& w, QWidget& control, QPoint grab, const std::vector<QPoint>& path) {
  QTest::mousePress(&control, Qt::LeftButton, {}, grab);
  for (QPoint p : path) QTest::mouseMove(&control, on(control, w, p));
  QTest::mouseRelease(&control, Qt::LeftButton, {}, on(control, w, path.back()));
}

}  // namespace editor_test

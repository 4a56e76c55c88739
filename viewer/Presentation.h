#pragma once
// The viewer's projection routines and the metre constants of its pitch drawings.

#include <memory>

#include "ClassCoordinates.h"

namespace pitch {
inline constexpr double Margin = 5;
inline constexpr double CentreCircle = 9.15;
inline constexpr double PenaltyMark = 11;
inline constexpr double PenaltyAreaHalfWidth = 20.16;
inline constexpr double PenaltyAreaDepth = 16.5;
inline constexpr double GoalAreaHalfWidth = 9.16;
inline constexpr double GoalAreaDepth = 5.5;
inline constexpr double GoalHalfWidth = 3.66;
inline constexpr double GoalHeight = 2.2;
inline constexpr double PenaltyArc = 9.15;
inline constexpr double CornerArc = 1.5;
// The pseudo-3-D view is never drawn at fewer twips per metre.
inline constexpr double SmallestScale = 30;
// How far in the far touchline starts, per metre of depth: (100/2 - (100/2) * 100/175) / 75 = 2/7.
inline constexpr double Inset = (100.0 / 2 - (100.0 / 2) * 100 / 175) / 75;
// Pi as the viewer takes it.
inline constexpr double Pi = 3.1415926535898;
}  // namespace pitch

// The horizontal drawing coordinate of the pitch point (x along, y across) in the pseudo-3-D view: the near
// touchline keeps its length, at depth y the pitch is shortened by 2/7 y at both ends. 11 for a length of 0.
double PerspectiveX(double x, double y, double length);

// The point projected from an eye at height eyeDistance on the z axis onto the ground plane; the angle has no
// effect. 11 when the point lies at the eye's height.
std::shared_ptr<ClassCoordinates> ProjectPoint(const ClassCoordinates& point, double angle, float eyeDistance);

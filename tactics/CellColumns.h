#pragma once
// The names of a position row's cell columns: "PosX_3_2" holds the x of the position when the ball is in the cell
// "3#2", "PosY_3_2" its y.

#include <string>

namespace tactics {

inline std::string posXColumn(int x, int y) { return "PosX_" + std::to_string(x) + "_" + std::to_string(y); }
inline std::string posYColumn(int x, int y) { return "PosY_" + std::to_string(x) + "_" + std::to_string(y); }

}  // namespace tactics

#pragma once
// Where list and combo boxes keep the integer that each entry carries.

#include <Qt>

namespace forms {

inline constexpr int ItemDataRole = Qt::UserRole;

}  // namespace forms

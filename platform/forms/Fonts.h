#pragma once
// The fonts the windows were designed with, mapped to fonts this system has, at the designed pixel size
// (points at 96 dots per inch, the resolution the twip sizes assume).

#include <QFont>
#include <string_view>

namespace forms {

QFont designFont(std::string_view family, double points, bool bold = false);

}  // namespace forms

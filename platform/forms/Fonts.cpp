/*
 * Picks one of three Liberation families by the case-folded name and sizes the font in pixels, not
 * points.
 */
#include "Fonts.h"

#include <algorithm>
#include <cmath>

#include "runtime/Cp1252.h"

namespace forms {

namespace {

QString familyFor(std::string_view family) {
  const std::string f = rt::foldCase(family);
  if (f == "times new roman") return QStringLiteral("Liberation Serif");
  if (f == "courier new" || f == "courier") return QStringLiteral("Liberation Mono");
  return QStringLiteral("Liberation Sans");  // MS Sans Serif, Tahoma, Arial and the rest
}

}  // namespace

QFont designFont(std::string_view family, double points, bool bold) {
  QFont font(familyFor(family));
  font.setStyleHint(QFont::SansSerif);
  // 8.25 points give 11 pixels; the floor of 1 is needed because Qt rejects a pixel size of 0.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * 96.0 / 72.0))));
  font.setBold(bold);
  return font;
}

}  // namespace forms

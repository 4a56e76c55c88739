#pragma once
// The text tag of any control (its Tag): empty until set.

#include <string>

class QWidget;

namespace forms {

std::string tag(const QWidget& control);
void tag(QWidget& control, const std::string& text);

}  // namespace forms

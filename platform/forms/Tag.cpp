#include "Tag.h"

#include <QVariant>
#include <QWidget>

namespace forms {

namespace {
constexpr const char* kProperty = "fvTag";
}

std::string tag(const QWidget& control) { return control.property(kProperty).toString().toStdString(); }

void tag(QWidget& control, const std::string& text) {
  control.setProperty(kProperty, QString::fromStdString(text));
}

}  // namespace forms

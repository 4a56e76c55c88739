#include "CommandButton.h"

#include "Unhandled.h"

namespace forms {

CommandButton::CommandButton(QWidget* parent, const std::string& caption)
    : QPushButton(QString::fromStdString(caption), parent) {
  setAutoDefault(false);
  connect(this, &QAbstractButton::clicked, this, [this] { guarded([this] { Click(); }); });
}

void CommandButton::picture(const QPixmap& pixmap) {
  setIcon(QIcon(pixmap));
  setIconSize(pixmap.deviceIndependentSize().toSize());
}

}  // namespace forms

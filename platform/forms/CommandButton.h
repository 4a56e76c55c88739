#pragma once
// A command button with a caption, or an image button showing a picture (greyed while disabled). Click comes
// when the user presses it (mouse, Space, or Enter and Esc through its window's default and cancel buttons) or
// when code calls click().

#include <QPixmap>
#include <QPushButton>
#include <string>

#include "runtime/Event.h"

namespace forms {

class CommandButton : public QPushButton {
 public:
  explicit CommandButton(QWidget* parent, const std::string& caption = {});

  std::string caption() const { return text().toStdString(); }
  void caption(const std::string& value) { setText(QString::fromStdString(value)); }
  // Shows the picture in the middle of the button, at its own size.
  void picture(const QPixmap& pixmap);

  rt::Event<> Click;
};

}  // namespace forms

#pragma once
// A frame: a captioned border that holds controls, placed from its own top-left corner; disabling it disables
// what it holds.

#include <QGroupBox>
#include <string>

namespace forms {

class Frame : public QGroupBox {
 public:
  Frame(QWidget* parent, const std::string& caption);

  std::string caption() const { return title().toStdString(); }
  void caption(const std::string& text) { setTitle(QString::fromStdString(text)); }
};

}  // namespace forms

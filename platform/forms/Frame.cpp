/*
 * Builds the group box, converting its caption from UTF-8.
 */
#include "Frame.h"

namespace forms {

Frame::Frame(QWidget* parent, const std::string& caption) : QGroupBox(QString::fromStdString(caption), parent) {}

}  // namespace forms

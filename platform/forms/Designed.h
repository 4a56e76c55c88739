#pragma once

#include <QString>
#include <QWidget>

#include "forms/Twips.h"

namespace forms {

// A control as a window's design lays it out: named as the system names it (so tests and the modal driver
// find it) and placed in twips.
template <typename Control>
Control* designed(Control* control, const char* name, const TwipRect& place) {
  control->setObjectName(QString::fromLatin1(name));
  setGeometry(*control, place);
  return control;
}

}  // namespace forms

#pragma once
// Helpers that the editor window's sources share for making controls in their design states.

#include <string>

#include "forms/Label.h"
#include "forms/PictureBox.h"
#include "forms/Twips.h"

namespace teamsetup_design {

// A label in the window's font; a place without width and height sizes the label to its caption.
forms::Label* makeLabel(QWidget& parent, const char* name, const std::string& caption, const forms::TwipRect& place,
                        bool bold = false, const std::string& tooltip = {});
// A borderless picture box filled with its back colour.
forms::PictureBox* makePanel(QWidget& parent, const char* name, const forms::TwipRect& place, forms::Colour back);

}  // namespace teamsetup_design

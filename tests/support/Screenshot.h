#pragma once
// Screenshots of widgets for tests: grabbed into an image, written as PNG to build/screenshots for a person
// to look at, and probed at known places.

#include <QColor>
#include <QImage>
#include <string>

class QWidget;

namespace testing_support {

// Grabs the widget, saves it as <name>.png in the screenshot folder and returns the image.
QImage screenshot(QWidget& widget, const std::string& name);
std::string screenshotFolder();

// The colour of the pixel at (x, y) in device-independent pixels of the grabbed widget.
QColor probe(const QImage& image, int x, int y);
// True when every colour channel lies within tolerance of the expected one.
bool near(const QColor& actual, const QColor& expected, int tolerance = 8);

}  // namespace testing_support

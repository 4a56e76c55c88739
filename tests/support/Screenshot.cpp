#include "Screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

namespace testing_support {

std::string screenshotFolder() { return FV_SCREENSHOT_DIR; }

QImage screenshot(QWidget& widget, const std::string& name) {
  QImage image = widget.grab().toImage();
  QDir().mkpath(QString::fromStdString(screenshotFolder()));
  image.save(QString::fromStdString(screenshotFolder() + "/" + name + ".png"));
  return image;
}

QColor probe(const QImage& image, int x, int y) {
  const double ratio = image.devicePixelRatio();
  return image.pixelColor(static_cast<int>(x * ratio), static_cast<int>(y * ratio));
}

bool near(const QColor& actual, const QColor& expected, int tolerance) {
  return std::abs(actual.red() - expected.red()) <= tolerance &&
         std::abs(actual.green() - expected.green()) <= tolerance &&
         std::abs(actual.blue() - expected.blue()) <= tolerance;
}

}  // namespace testing_support

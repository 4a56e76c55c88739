// The main of every test program that needs Qt: one QApplication on the offscreen platform (unless the
// environment names another), the registry in a temporary folder, then GoogleTest.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "TempDir.h"

namespace {

// The offscreen platform's notes about what it cannot do say nothing about the program under test.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.contains(QLatin1String("propagateSizeHints"))) return;
  qt_message_output(type, context, message);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // No test may read or change the user's own settings.
  testing_support::TempDir registry;
  ::setenv("FV_REGISTRY_DIR", registry.path().c_str(), 1);
  testing_support::TempDir runtime;
  ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 0);
  qInstallMessageHandler(quietHandler);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

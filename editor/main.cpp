// FVTeamSetup: the tactics editor; it reads no command line.
#include <QApplication>

#include "EditorInfo.h"
#include "basAppMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(EditorInfo().title));
  InstallComponentMessageBoxes();
  return 0;
}

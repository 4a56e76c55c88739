// FVTeamSetup: the tactics editor; it reads no command line.
#include <QApplication>
#include <QTranslator>
#include <QWidget>

#include "EditorInfo.h"
#include "QtTranslation.h"
#include "basAppMain.h"

namespace {

bool anyWindowShown() {
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(EditorInfo().title));
  QTranslator qtGerman;
  installQtGerman(qtGerman);
  InstallComponentMessageBoxes();
  Main();
  // The program lives while a window that Main left open is shown (the setup list); closing the last one ends it.
  const int rc = anyWindowShown() ? QApplication::exec() : 0;
  AppZolDB() = {};
  return rc;
}

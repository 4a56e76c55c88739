// FVMV: replays a recorded match; the recording file may be named on the command line.
#include <QApplication>
#include <QTranslator>

#include "QtTranslation.h"
#include "ViewerInfo.h"
#include "basFVMVMain.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromStdString(ViewerInfo().title));
  QTranslator qtGerman;
  installQtGerman(qtGerman);
  std::vector<std::string> arguments;
  for (const QString& a : QApplication::arguments().mid(1)) arguments.push_back(a.toStdString());
  Main(arguments);
  return 0;
}

#include "AppInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

std::string exeNameOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).completeBaseName().toStdString();
}

std::string runningExeName() { return exeNameOf(QCoreApplication::applicationFilePath().toStdString()); }

#pragma once
// The editor against zolserver: the server, the registered component and a demo connection of ZolFixture; the
// settings emptied and pointing the login dialog at the server; message boxes scripted; modal windows stepped.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "APIFunctions.h"
#include "RegistrySettings.h"
#include "ZolFixture.h"
#include "basAppMain.h"
#include "forms/MessageBox.h"
#include "forms/ModalDriver.h"
#include "frmLogin.h"
#include "frmSetupMaint.h"

namespace editor_test {

class EditorTest : public testing_support::ZolFixture {
 public:
  void SetUp() override {
    ZolFixture::SetUp();
    // Boxes without a title of their own carry the program's.
    QApplication::setApplicationName(QStringLiteral("FVTeamSetup"));
    reg::Key::removeTree(reg::Hive::CurrentUser, SettingsKey);
    WriteRegString(reg::Hive::CurrentUser, SettingsKey, "ZolConnectionPath", url());
    AppSettings() = RegistrySettings();
    AppZolDB() = {};
    LoggedInUserName("");
    InstallComponentMessageBoxes();
  }

  void TearDown() override {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmSetupMaint") w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AppZolDB() = {};
    zol::SetMessageBoxHandler({});
    ZolFixture::TearDown();
  }

  // The value stored under the settings key, "" when none.
  static std::string setting(const char* name) { return ReadRegValue(reg::Hive::CurrentUser, SettingsKey, name); }
  static void setting(const char* name, const std::string& value) {
    WriteRegString(reg::Hive::CurrentUser, SettingsKey, name, value);
  }

  // The setup list the start-up left open, or none.
  static frmSetupMaint* openList() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmSetupMaint" && w->isVisible()) return static_cast<frmSetupMaint*>(w);
    return nullptr;
  }
  // The windows shown right now, by object name.
  static std::vector<std::string> shownWindows() {
    std::vector<std::string> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible()) out.push_back(w->objectName().toStdString());
    return out;
  }

  forms::ScriptedMessageBox boxes;
  forms::ScopedMessageBoxService scopedBoxes{boxes};
  forms::ModalDriver driver;
};

// Types into the login dialog's fields and presses a button with the mouse.
inline void typeLogin(QWidget& dialog, const std::string& user, const std::string& password) {
  auto* userField = dialog.findChild<QLineEdit*>("txtUserID");
  auto* passwordField = dialog.findChild<QLineEdit*>("txtPassword");
  userField->setText(QString::fromStdString(user));
  passwordField->setText(QString::fromStdString(password));
}
inline void press(QWidget& window, const char* button) {
  QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
}

}  // namespace editor_test

#pragma once
// The data-source chooser's world for tests: zolserver on loopback with the account dervank (scripts under "/" and
// under "/Fulvanto/Zol"), the local demo database in two SQLite files (one also the ODBC data source "Fulvanto" of
// a temporary odbc.ini), the presets in the temporary registry and both presets' passwords in a credentials file
// of a temporary config folder; the chooser stepped by the modal driver, boxes scripted.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QWindow>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "APIFunctions.h"
#include "Credentials.h"
#include "LocalDemo.h"
#include "OdbcDataSource.h"
#include "RegistrySettings.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "ZolFixture.h"
#include "dao/Database.h"
#include "forms/ListBox.h"
#include "forms/MessageBox.h"
#include "forms/ModalDriver.h"
#include "frmSelectDataSources.h"
#include "server/Database.h"

namespace editor_test {

inline constexpr const char* kPassword = "geheim mit Blanks";
inline constexpr const char* kPresetSettings[] = {"InternetHost",     "InternetScriptPath",  "InternetDBName",
                                                  "DeveloperMachine", "ProjectDatabaseFile", "LocalDatabaseFile"};

inline void select(forms::ListBox& list, int row) { list.listIndex(row); }

class DataSourcesTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { testing_support::ZolFixture::SetUpTestSuite(); }

  void SetUp() override {
    const std::string zol = dir.file("zol.sqlite");
    zolserver::createDatabase(zol);
    zolserver::Database(zol).setPasswordHash("dervank", zolserver::hashPassword(kPassword));
    server = std::make_unique<zolserver::ZolServer>(zolserver::ServerOptions{zol, "/Fulvanto/Zol/"});
    server->start();
    demo::createLocalDemoDatabase(projectFile);
    demo::createLocalDemoDatabase(odbcFile);
    presetSetting("InternetHost", server->address());
    presetSetting("InternetScriptPath", "/");
    presetSetting("InternetDBName", "Fulvanto");
    presetSetting("DeveloperMachine", server->address());
    presetSetting("ProjectDatabaseFile", projectFile);
    presetSetting("LocalDatabaseFile", localFile);
    writeCredentials(standardCredentials(), 0600);
    before = zol::clsZolConnection::Create();
    connection = before;
  }

  void TearDown() override {
    for (const char* name : kPresetSettings) reg::Key::create(reg::Hive::CurrentUser, SettingsKey).remove(name);
  }

  static void presetSetting(const char* name, const std::string& value) {
    WriteRegString(reg::Hive::CurrentUser, SettingsKey, name, value);
  }

  // Both presets' lines (one ending in CR LF) after a comment.
  std::string standardCredentials() const {
    return "# address, user, password\n" + server->address() + "/ dervank " + kPassword + "\r\n" + server->address() +
           "/Fulvanto/Zol dervank " + kPassword + "\n";
  }

  void writeCredentials(const std::string& content, mode_t mode) {
    std::filesystem::create_directories(dir.path() / "config" / "fulvanto");
    testing_support::writeBytes(credentials::filePath(), content);
    ::chmod(credentials::filePath().c_str(), mode);
  }

  // Opens the chooser and runs step in it; the database it hands back.
  using Step = std::function<void(frmSelectDataSources&)>;
  std::shared_ptr<dao::Database> choose(Step step) {
    // The offscreen platform leaves the focus on a hidden window, so that showing it again activates nothing:
    // the dialog gets a new native window for each call, as it would on a desktop.
    if (QWindow* native = dialog.windowHandle()) native->destroy();
    driver.when("frmSelectDataSources", [&](QWidget&) { step(dialog); });
    std::shared_ptr<dao::Database> db = dialog.SelectDataSources(connection);
    EXPECT_EQ(driver.pending(), 0u);
    EXPECT_TRUE(driver.unexpected().empty());
    EXPECT_FALSE(dialog.isVisible());
    return db;
  }

  bool connectionStored() const { return connection.get() != before.get(); }

  testing_support::TempDir dir;
  testing_support::ScopedEnv config{"XDG_CONFIG_HOME", (dir.path() / "config").string()};
  testing_support::ScopedEnv odbcIni{"ODBCINI", ""};
  testing_support::ScopedEnv odbcSysIni{"ODBCSYSINI", ""};
  const std::string projectFile = dir.file("project.db");
  const std::string localFile = dir.file("local.db");
  const std::string odbcFile = dir.file("odbc.db");
  testing_support::OdbcDataSource odbc{dir.path(), "Fulvanto", odbcFile};
  std::unique_ptr<zolserver::ZolServer> server;
  zol::clsZolConnection before;
  zol::clsZolConnection connection;
  forms::ModalDriver driver;
  forms::ScriptedMessageBox boxes;
  forms::ScopedMessageBoxService service{boxes};
  frmSelectDataSources dialog;
};

}  // namespace editor_test
